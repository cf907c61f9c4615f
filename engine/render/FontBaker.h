#pragma once
// BakedFont: a TrueType font read from a file and its chosen code ranges baked into a coverage
// bitmap (one byte per pixel, row 0 at the top), with each glyph's place in the bitmap, its box
// about the pen and its advance. The 3D text font (Font) and the UI font (UIFont) both bake with it;
// each turns the pixel metrics into its own layout units.
//
// The file is checked before the rasteriser reads it: the rasteriser trusts every offset and count
// in the file, so a file cut short, or one that is not a font, would make it read past the data.
// The check covers the header, the table directory and the tables the rasteriser indexes into
// (bounds of every table, the character map, the glyph locations); glyph outlines are trusted once
// they lie inside the glyph table.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

// Code points first .. first + count - 1.
struct CodeRange {
    uint32_t first;
    int count;
};

// What FontBakeSettings::pixels measures.
enum class FontScale {
    LineHeight,  // ascent - descent (the font's own line, without its gap)
    Em,          // the em square
};

struct FontBakeSettings {
    std::span<const CodeRange> ranges;  // kept by the font after baking (copied)
    float pixels = 64;
    FontScale scale = FontScale::LineHeight;
    int width = 1024, height = 1024;  // of the bitmap
    int padding = 1;                  // empty pixels left of and above each glyph
    // Ends the messages logged when baking fails, e.g. "UI text is not drawn".
    std::string_view consequence = "text is not drawn";
};

// One baked glyph, in bitmap pixels.
struct BakedGlyph {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;              // its box in the bitmap
    float xoff = 0, yoff = 0, xoff2 = 0, yoff2 = 0;  // the same box from the pen on the baseline, y down
    float advance = 0;
};

// Vertical metrics in font units, and the em they are measured against.
struct FontMetrics {
    int ascent = 0, descent = 0, lineGap = 0;  // descent is negative
    int unitsPerEm = 0;
};

class BakedFont {
public:
    // Reads and bakes the font. False, with the reason logged (naming the file), when the file is
    // missing, is not a TrueType font, or does not fit the bitmap; the font is then empty.
    bool Bake(const std::string& path, const FontBakeSettings& settings);
    bool IsBaked() const { return m_Baked; }

    // Where a code point's glyph is kept (glyphs are numbered range by range); -1 when the code
    // point is outside the ranges or the font has no glyph for it.
    int IndexOf(uint32_t codePoint) const;
    const BakedGlyph& Glyph(int index) const { return m_Glyphs[static_cast<size_t>(index)]; }
    size_t GlyphCount() const { return m_Glyphs.size(); }
    // The glyph of a code point; nullptr where IndexOf is -1.
    const BakedGlyph* Find(uint32_t codePoint) const {
        const int index = IndexOf(codePoint);
        return index >= 0 ? &Glyph(index) : nullptr;
    }

    const FontMetrics& Metrics() const { return m_Metrics; }
    const std::vector<uint8_t>& Bitmap() const { return m_Bitmap; }
    int Width() const { return m_Width; }
    int Height() const { return m_Height; }

private:
    std::vector<CodeRange> m_Ranges;
    std::vector<BakedGlyph> m_Glyphs;  // range by range
    std::vector<uint8_t> m_Present;    // per glyph: 1 when the font has it
    std::vector<uint8_t> m_Bitmap;
    FontMetrics m_Metrics;
    int m_Width = 0, m_Height = 0;
    bool m_Baked = false;
};

// Why `data` cannot be handed to the rasteriser, or empty when it can; `offset` receives where the
// font starts in the data (a collection's first font).
std::string CheckTrueTypeData(std::span<const uint8_t> data, int& offset);

}  // namespace Engine
