#pragma once
// Reading the game's JSON files safely. Every failure is a LoadError that names the file, the JSON
// path of the place and what is wrong; nothing of the library's own exceptions gets out. Refused
// while parsing: nesting deeper than 64 levels (a deeper tree would overflow the stack when written
// back), a key given twice in one object (the later one would silently win), and a number beyond
// the range of a double.
#include "engine/core/TypeRegistry.h"

#include <string>

namespace Engine {

constexpr int MaxJsonDepth = 64;

// Parses text; `file` names it in errors. Linear in the size of the text.
Json ParseJson(const std::string& text, const std::string& file);
// Reads and parses a file (refusing a folder or anything else that is not a plain file).
Json ReadJsonFile(const std::string& fsPath);

// Runs `read` on parsed JSON. The readers check each value's type before converting it; should an
// exception of the JSON library still get through, it becomes a LoadError naming `file`.
template <class F>
auto ReadJsonGuarded(const std::string& file, F&& read) -> decltype(read()) {
    try {
        return read();
    } catch (const Json::exception& e) {
        throw LoadError(file, "", std::string("a value of the expected kind (") + e.what() + ")");
    }
}

// Whether anything is at a file-system path, without throwing. False when nothing is there; false
// with `problem` set when the system can't tell (a name too long, a folder that can't be searched).
bool FileExists(const std::string& fsPath, std::string& problem);

// The longest part of a path most file systems accept, in bytes.
constexpr size_t MaxPathPartBytes = 255;

// Asset paths name files under the assets folder: relative, '/'-separated, made of letters,
// digits, '_', '-', '.' and ' ', with no empty, "." or ".." part and no part longer than 255
// bytes. Returns an empty string when valid, else what is wrong.
std::string CheckAssetPath(std::string_view path);

}  // namespace Engine
