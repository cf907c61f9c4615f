#pragma once
// Font files that are not usable fonts, for the font loaders' tests: each case writes its bytes to
// a file named after the case. The shipped font is the source of the truncated ones, so the table
// directory they start with is a real one.
#include "testing/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace Testing {

struct BadFontFile {
    const char* name;
    std::vector<char> bytes;
};

inline std::vector<char> ReadFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return std::vector<char>((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

inline uint32_t ReadU32(const std::vector<char>& d, size_t at) {
    uint32_t v = 0;
    for (size_t k = 0; k < 4; ++k) v = v << 8 | static_cast<uint8_t>(d[at + k]);
    return v;
}
inline void WriteU32(std::vector<char>& d, size_t at, uint32_t v) {
    for (size_t k = 0; k < 4; ++k) d[at + k] = static_cast<char>(v >> (24 - 8 * k));
}
// Where a table of a whole font starts (0 when it has none).
inline size_t TableOffset(const std::vector<char>& d, const char* tag) {
    const size_t count = static_cast<size_t>(static_cast<uint8_t>(d[4]) << 8 | static_cast<uint8_t>(d[5]));
    for (size_t i = 0; i < count; ++i)
        if (std::string(&d[12 + 16 * i], 4) == tag) return ReadU32(d, 12 + 16 * i + 8);
    return 0;
}

// `font` is a real TrueType file with 32-bit glyph locations.
inline std::vector<BadFontFile> BadFontFiles(const std::string& font) {
    const std::vector<char> real = ReadFile(font);
    const auto prefix = [&](size_t n) { return std::vector<char>(real.begin(), real.begin() + static_cast<long>(n)); };
    const std::string text = "This is a text file that someone named .ttf by mistake.\n";
    // Whole files with one offset sent far past the end: every character map, and a glyph's place.
    std::vector<char> farMaps = real, farGlyph = real;
    const size_t cmap = TableOffset(real, "cmap");
    const size_t maps = static_cast<size_t>(static_cast<uint8_t>(real[cmap + 2]) << 8 | static_cast<uint8_t>(real[cmap + 3]));
    for (size_t i = 0; i < maps; ++i) WriteU32(farMaps, cmap + 4 + 8 * i + 4, 0x7FFFFF00u);
    WriteU32(farGlyph, TableOffset(real, "loca") + 4 * 36, 0x7FFFFF00u);
    return {
        {"empty", {}},
        {"cut_inside_the_header", prefix(6)},
        {"cut_inside_the_table_directory", prefix(100)},
        {"cut_after_the_table_directory", prefix(4096)},
        {"cut_in_half", prefix(real.size() / 2)},
        {"text", std::vector<char>(text.begin(), text.end())},
        {"no_tables", {0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"character_maps_past_the_end", farMaps},
        {"glyph_placed_past_the_end", farGlyph},
    };
}

inline std::string WriteFile(const std::string& folder, const BadFontFile& file) {
    const std::string path = folder + "/" + file.name + ".ttf";
    std::ofstream out(path, std::ios::binary);
    out.write(file.bytes.data(), static_cast<std::streamsize>(file.bytes.size()));
    return path;
}

// Writes each bad file into a fresh folder and calls check(path) for it, traced by the case's name.
template <class Check>
void ForEachBadFontFile(const std::string& font, Check check) {
    TempFolder folder("sarvo-font");
    for (const BadFontFile& bad : BadFontFiles(font)) {
        SCOPED_TRACE(bad.name);
        check(WriteFile(folder.Path(), bad));
    }
}

}  // namespace Testing
