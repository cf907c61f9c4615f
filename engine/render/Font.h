#pragma once
// Font: a TrueType font baked once into a glyph atlas (one coverage byte per pixel), and the
// layout of text with it. The renderer bakes DejaVu Sans at start-up and uploads the atlas once.
//
// Layout units: one line is 1 unit high (ascent - descent = 1); x grows to the right, y up, the
// first line's box starts at the top. The printable characters of Latin-1 (32..126, 160..255) are
// baked; others, characters the font lacks, and malformed UTF-8 show as '?'. Lines break at '\n'.
// No kerning. Pen positions snap to whole baked pixels, so glyphs sample the atlas texel for texel.
#include "engine/render/FontBaker.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

enum class TextAlignment { Left = 0, Center = 1, Right = 2 };

struct GlyphQuad {
    float x0, y0, x1, y1;  // layout units: bottom-left and top-right
    float u0, v0, u1, v1;  // atlas coordinates (0..1) of the same corners, v down the atlas
};

class Font {
public:
    static constexpr const char* kDefaultPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

    Font();
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    // Reads and bakes the font. False, with the reason logged, when the file is missing, is not
    // a font, or does not fit the atlas.
    bool Load(const std::string& path, float pixelHeight = 64, int atlasSize = 1024);
    bool IsLoaded() const { return m_Baked.IsBaked(); }
    int AtlasSize() const { return m_Baked.Width(); }
    const std::vector<uint8_t>& AtlasPixels() const { return m_Baked.Bitmap(); }  // row 0 at the top

    // Lays the text out centred vertically on y = 0 and aligned about x = 0 (Left: starting at
    // 0, Center: centred, Right: ending at 0). Appends to `out` (reuse it to avoid allocating).
    void Layout(std::string_view text, TextAlignment alignment, std::vector<GlyphQuad>& out) const;
    // The width in layout units of the widest line.
    float MeasureWidth(std::string_view text) const;

private:
    // The glyph shown for a code point; nullptr when neither it nor '?' is baked.
    const BakedGlyph* GlyphOf(uint32_t codePoint) const;

    BakedFont m_Baked;
    float m_PixelHeight = 64;
    float m_Ascent = 0.8f;  // layout units above the baseline
};

// The next code point of UTF-8 text at `i` (advanced past it); '?' for a malformed sequence.
uint32_t NextCodePoint(std::string_view text, size_t& i);

}  // namespace Engine
