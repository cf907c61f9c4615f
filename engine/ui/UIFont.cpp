#include "engine/ui/UIFont.h"

#include <array>

namespace Engine {
namespace {

// What the UI bakes: printable ASCII, Latin-1 and Latin Extended-A, Arabic-Indic and Persian
// digits (numbers can be written with them), general punctuation (dashes, quotes, bullet,
// ellipsis) and the euro sign.
constexpr std::array<CodeRange, 6> kRanges = {{{32, 95}, {160, 224}, {0x0660, 10}, {0x06F0, 10}, {0x2010, 24}, {0x20AC, 1}}};

}  // namespace

UIFont::UIFont() = default;
UIFont::~UIFont() = default;

const UIFont& UIFont::Default() {
    static UIFont font;
    static bool tried = false;
    if (!tried) {
        tried = true;
        font.Load(kDefaultPath);
    }
    return font;
}

bool UIFont::Load(const std::string& path) {
    m_Loaded = false;
    m_Glyphs.clear();
    FontBakeSettings settings;
    settings.ranges = kRanges;
    settings.pixels = kBakeEmPixels;
    settings.scale = FontScale::Em;
    settings.width = kBitmapWidth;
    settings.height = kBitmapHeight;
    settings.padding = 2;  // two pixels between glyphs keep linear filtering from bleeding a neighbour in
    settings.consequence = "UI text is not drawn";
    if (!m_Baked.Bake(path, settings)) return false;

    const FontMetrics& m = m_Baked.Metrics();
    const float emScale = 1.0f / static_cast<float>(m.unitsPerEm);  // font units to em
    m_Ascent = static_cast<float>(m.ascent) * emScale;
    m_Descent = static_cast<float>(m.descent) * emScale;
    m_LineGap = static_cast<float>(m.lineGap) * emScale;

    // A code point the font lacks keeps an empty glyph and reads as missing.
    m_Glyphs.assign(m_Baked.GlyphCount(), UIGlyph{});
    for (const CodeRange& r : kRanges) {
        for (int k = 0; k < r.count; ++k) {
            const int index = m_Baked.IndexOf(r.first + static_cast<uint32_t>(k));
            if (index < 0) continue;
            const BakedGlyph& p = m_Baked.Glyph(index);
            UIGlyph& g = m_Glyphs[static_cast<size_t>(index)];
            constexpr float s = 1.0f / kBakeEmPixels;
            g.x0 = p.xoff * s;
            g.x1 = p.xoff2 * s;
            g.y0 = -p.yoff2 * s;
            g.y1 = -p.yoff * s;
            g.u0 = static_cast<float>(p.x0);
            g.v0 = static_cast<float>(p.y0);
            g.u1 = static_cast<float>(p.x1);
            g.v1 = static_cast<float>(p.y1);
            g.advance = p.advance * s;
        }
    }
    m_Question = m_Baked.IndexOf('?');
    m_Loaded = true;
    return true;
}

bool UIFont::HasGlyph(uint32_t codePoint) const {
    const int index = m_Baked.IndexOf(codePoint);
    return m_Loaded && index >= 0 && m_Glyphs[static_cast<size_t>(index)].advance > 0;
}

const UIGlyph& UIFont::Glyph(uint32_t codePoint) const {
    if (!m_Loaded) return m_Empty;
    if (HasGlyph(codePoint)) return m_Glyphs[static_cast<size_t>(m_Baked.IndexOf(codePoint))];
    return m_Question >= 0 ? m_Glyphs[static_cast<size_t>(m_Question)] : m_Empty;
}

}  // namespace Engine
