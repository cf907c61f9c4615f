#include "engine/ui/UIFont.h"

#include "engine/log/Log.h"

#include <array>
#include <fstream>
#include <iterator>

// engine/render bakes its own font with stb_truetype too; both keep the implementation static
// (STBTT_STATIC), so each library has a private copy and nothing clashes at link time.
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#endif
#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
#include <stb/stb_truetype.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

namespace Engine {
namespace {

struct CodeRange {
    uint32_t first;
    int count;
};

// What the UI bakes: printable ASCII, Latin-1 and Latin Extended-A, Arabic-Indic and Persian
// digits (numbers can be written with them), general punctuation (dashes, quotes, bullet,
// ellipsis) and the euro sign.
constexpr std::array<CodeRange, 6> kRanges = {{{32, 95}, {160, 224}, {0x0660, 10}, {0x06F0, 10}, {0x2010, 24}, {0x20AC, 1}}};

int TotalGlyphs() {
    int n = 0;
    for (const CodeRange& r : kRanges) n += r.count;
    return n;
}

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
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        Log::Error(fmt::format("The UI font \"{}\" could not be opened; UI text is not drawn.", path));
        return false;
    }
    std::vector<unsigned char> data((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    stbtt_fontinfo info;
    const int offset = data.size() >= 12 ? stbtt_GetFontOffsetForIndex(data.data(), 0) : -1;
    if (offset < 0 || !stbtt_InitFont(&info, data.data(), offset)) {
        Log::Error(fmt::format("The file \"{}\" is not a TrueType font; UI text is not drawn.", path));
        return false;
    }

    m_Bitmap.assign(static_cast<size_t>(kBitmapWidth) * kBitmapHeight, 0);
    std::vector<stbtt_packedchar> packed(static_cast<size_t>(TotalGlyphs()));
    std::vector<stbtt_pack_range> ranges;
    size_t start = 0;
    for (const CodeRange& r : kRanges) {
        stbtt_pack_range range{};
        range.font_size = STBTT_POINT_SIZE(kBakeEmPixels);  // an em of kBakeEmPixels pixels
        range.first_unicode_codepoint_in_range = static_cast<int>(r.first);
        range.num_chars = r.count;
        range.chardata_for_range = packed.data() + start;
        ranges.push_back(range);
        start += static_cast<size_t>(r.count);
    }
    stbtt_pack_context context;
    // Two pixels between glyphs keep linear filtering from bleeding a neighbour in.
    if (!stbtt_PackBegin(&context, m_Bitmap.data(), kBitmapWidth, kBitmapHeight, 0, 2, nullptr)) {
        Log::Error("The UI font could not start packing; UI text is not drawn.");
        return false;
    }
    const int fitted = stbtt_PackFontRanges(&context, data.data(), offset, ranges.data(), static_cast<int>(ranges.size()));
    stbtt_PackEnd(&context);
    if (!fitted) {
        Log::Error(fmt::format("The UI font \"{}\" does not fit its {}x{} bitmap; UI text is not drawn.", path, kBitmapWidth,
                               kBitmapHeight));
        return false;
    }

    const float emScale = stbtt_ScaleForMappingEmToPixels(&info, 1.0f);  // font units to em
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
    m_Ascent = static_cast<float>(ascent) * emScale;
    m_Descent = static_cast<float>(descent) * emScale;
    m_LineGap = static_cast<float>(gap) * emScale;

    m_Glyphs.resize(packed.size());
    start = 0;
    for (const CodeRange& r : kRanges) {
        for (int k = 0; k < r.count; ++k) {
            const size_t index = start + static_cast<size_t>(k);
            const stbtt_packedchar& p = packed[index];
            UIGlyph& g = m_Glyphs[index];
            // A code point the font lacks keeps an empty glyph and reads as missing.
            if (stbtt_FindGlyphIndex(&info, static_cast<int>(r.first) + k) == 0) continue;
            constexpr float s = 1.0f / kBakeEmPixels;
            g.x0 = p.xoff * s;
            g.x1 = p.xoff2 * s;
            g.y0 = -p.yoff2 * s;
            g.y1 = -p.yoff * s;
            g.u0 = p.x0;
            g.v0 = p.y0;
            g.u1 = p.x1;
            g.v1 = p.y1;
            g.advance = p.xadvance * s;
        }
        start += static_cast<size_t>(r.count);
    }
    m_Question = IndexOf('?');
    m_Loaded = true;
    return true;
}

int UIFont::IndexOf(uint32_t codePoint) const {
    int base = 0;
    for (const CodeRange& r : kRanges) {
        if (codePoint >= r.first && codePoint < r.first + static_cast<uint32_t>(r.count))
            return base + static_cast<int>(codePoint - r.first);
        base += r.count;
    }
    return -1;
}

bool UIFont::HasGlyph(uint32_t codePoint) const {
    const int index = IndexOf(codePoint);
    return m_Loaded && index >= 0 && m_Glyphs[static_cast<size_t>(index)].advance > 0;
}

const UIGlyph& UIFont::Glyph(uint32_t codePoint) const {
    if (!m_Loaded) return m_Empty;
    if (HasGlyph(codePoint)) return m_Glyphs[static_cast<size_t>(IndexOf(codePoint))];
    return m_Question >= 0 ? m_Glyphs[static_cast<size_t>(m_Question)] : m_Empty;
}

}  // namespace Engine
