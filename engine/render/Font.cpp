/*
 * Bakes a font into an atlas and turns UTF-8 text into textured quads measured in line heights, so
 * one line is 1 unit tall. Load must succeed first; until then Layout adds nothing and
 * MeasureWidth returns 0. Both walk the text with NextCodePoint and look glyphs up through
 * GlyphOf, so they agree on substitutes and advances.
 */
#include "engine/render/Font.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace Engine {
namespace {

// Each pair is a first code and a count: 32 to 126 and 160 to 255. The first includes '?', the
// substitute glyph.
constexpr std::array<CodeRange, 2> kRanges = {{{32, 95}, {160, 96}}};

}  // namespace

// Needs i < text.size() and always moves i by at least one byte, so callers' loops end. A broken
// sequence gives '?' and leaves i on the byte that broke it, so a '\n' there still ends the line.
uint32_t NextCodePoint(std::string_view text, size_t& i) {
    const auto byte = [&](size_t k) { return static_cast<uint8_t>(text[k]); };
    const uint8_t b0 = byte(i++);
    if (b0 < 0x80) return b0;
    const int extra = b0 >= 0xF8 ? -1 : b0 >= 0xF0 ? 3 : b0 >= 0xE0 ? 2 : b0 >= 0xC0 ? 1 : -1;
    if (extra < 0) return '?';
    // Keeps the lead byte's payload bits. For E2 82 AC, extra is 2 and the mask 0x0F, giving 2,
    // then 0x82, then 0x20AC.
    uint32_t cp = b0 & (0x3Fu >> extra);
    for (int k = 0; k < extra; ++k) {
        if (i >= text.size() || (byte(i) & 0xC0) != 0x80) return '?';
        cp = (cp << 6) | (byte(i++) & 0x3F);
    }
    return cp;
}

Font::Font() = default;
Font::~Font() = default;

bool Font::Load(const std::string& path, float pixelHeight, int atlasSize) {
    FontBakeSettings settings;
    settings.ranges = kRanges;
    settings.pixels = pixelHeight;
    settings.scale = FontScale::LineHeight;
    settings.width = settings.height = atlasSize;
    settings.padding = 1;
    settings.consequence = "3D text is not drawn";
    if (!m_Baked.Bake(path, settings)) return false;
    const FontMetrics& m = m_Baked.Metrics();
    // The ascent's share of ascent to descent, with descent negative below the baseline: 1600 and
    // -400 give 0.8. The fixed value avoids dividing by zero.
    m_Ascent = m.ascent - m.descent != 0 ? static_cast<float>(m.ascent) / static_cast<float>(m.ascent - m.descent) : 0.8f;
    m_PixelHeight = pixelHeight;
    return true;
}

// Still null if '?' is missing too, so callers must check.
const BakedGlyph* Font::GlyphOf(uint32_t codePoint) const {
    const BakedGlyph* glyph = m_Baked.Find(codePoint);
    return glyph ? glyph : m_Baked.Find('?');
}

void Font::Layout(std::string_view text, TextAlignment alignment, std::vector<GlyphQuad>& out) const {
    if (!IsLoaded()) return;
    int lines = 1;
    for (char c : text) lines += c == '\n';
    const float scale = 1.0f / m_PixelHeight;
    const float texel = 1.0f / static_cast<float>(AtlasSize());
    // Centres the block vertically on 0. Two lines with an ascent of 0.8 get baselines at 0.2 and
    // -0.8.
    float baseline = 0.5f * static_cast<float>(lines) - m_Ascent;
    size_t i = 0;
    // The <= lets an empty last line take its turn; the ++i below then steps past the end.
    while (i <= text.size()) {
        const size_t lineStart = out.size();
        float x = 0;  // the pen, in baked pixels
        while (i < text.size() && text[i] != '\n') {
            const BakedGlyph* g = GlyphOf(NextCodePoint(text, i));
            if (!g) continue;
            // The box snapped to whole pixels (y down from the baseline), as it was baked.
            const float left = std::floor(x + g->xoff + 0.5f), top = std::floor(g->yoff + 0.5f);
            const float right = left + static_cast<float>(g->x1 - g->x0), bottom = top + static_cast<float>(g->y1 - g->y0);
            // Glyphs without area, such as a space, add no quad but still advance the pen. The
            // atlas rows run downwards, so the quad's lower edge takes y1.
            if (right > left && bottom > top)
                out.push_back({left * scale, baseline - bottom * scale, right * scale, baseline - top * scale,
                               static_cast<float>(g->x0) * texel, static_cast<float>(g->y1) * texel,
                               static_cast<float>(g->x1) * texel, static_cast<float>(g->y0) * texel});
            x += g->advance;
        }
        const float width = x * scale;
        const float shift = alignment == TextAlignment::Left ? 0.0f : alignment == TextAlignment::Center ? -0.5f * width : -width;
        // Starts at lineStart, so earlier lines and quads already in `out` stay put.
        for (size_t k = lineStart; k < out.size(); ++k) {
            out[k].x0 += shift;
            out[k].x1 += shift;
        }
        baseline -= 1.0f;
        ++i;  // past the '\n' (or the end)
    }
}

float Font::MeasureWidth(std::string_view text) const {
    if (!IsLoaded()) return 0;
    float widest = 0, x = 0;
    size_t i = 0;
    while (i < text.size()) {
        if (text[i] == '\n') {
            widest = std::max(widest, x);
            x = 0;
            ++i;
            continue;
        }
        if (const BakedGlyph* g = GlyphOf(NextCodePoint(text, i))) x += g->advance;
    }
    // The last line has no '\n' to record it, so it is compared here.
    return std::max(widest, x) / m_PixelHeight;
}

}  // namespace Engine
