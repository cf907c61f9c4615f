#pragma once
// Reading the game's JSON files safely: nesting deeper than 64 levels is refused while parsing (a
// deeper tree would overflow the stack when written back), and every failure is a LoadError that
// names the file and what is wrong.
#include "engine/core/TypeRegistry.h"

#include <string>

namespace Engine {

constexpr int MaxJsonDepth = 64;

// Parses text; `file` names it in errors.
Json ParseJson(const std::string& text, const std::string& file);
// Reads and parses a file.
Json ReadJsonFile(const std::string& fsPath);

// Asset paths name files under the assets folder: relative, '/'-separated, made of letters,
// digits, '_', '-', '.' and ' ', with no empty, "." or ".." part. Returns an empty string when
// valid, else what is wrong.
std::string CheckAssetPath(std::string_view path);

}  // namespace Engine
