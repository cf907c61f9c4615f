#include "engine/render/Font.h"

#include "engine/log/Log.h"

#include <algorithm>
#include <fstream>
#include <iterator>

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

constexpr int kFirstChar = 32;
constexpr int kCharCount = 224;  // 32..255

}  // namespace

uint32_t NextCodePoint(std::string_view text, size_t& i) {
    const auto byte = [&](size_t k) { return static_cast<uint8_t>(text[k]); };
    const uint8_t b0 = byte(i++);
    if (b0 < 0x80) return b0;
    const int extra = b0 >= 0xF8 ? -1 : b0 >= 0xF0 ? 3 : b0 >= 0xE0 ? 2 : b0 >= 0xC0 ? 1 : -1;
    if (extra < 0) return '?';
    uint32_t cp = b0 & (0x3Fu >> extra);
    for (int k = 0; k < extra; ++k) {
        if (i >= text.size() || (byte(i) & 0xC0) != 0x80) return '?';
        cp = (cp << 6) | (byte(i++) & 0x3F);
    }
    return cp;
}

struct Font::Baked : stbtt_bakedchar {};

Font::Font() = default;
Font::~Font() = default;

bool Font::Load(const std::string& path, float pixelHeight, int atlasSize) {
    m_Loaded = false;
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        Log::Error(fmt::format("The font file \"{}\" could not be opened; 3D text is not drawn.", path));
        return false;
    }
    std::vector<unsigned char> data((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    stbtt_fontinfo info;
    const int offset = stbtt_GetFontOffsetForIndex(data.data(), 0);
    if (data.size() < 12 || offset < 0 || !stbtt_InitFont(&info, data.data(), offset)) {
        Log::Error(fmt::format("The file \"{}\" is not a TrueType font; 3D text is not drawn.", path));
        return false;
    }
    m_Atlas.assign(static_cast<size_t>(atlasSize) * atlasSize, 0);
    m_Chars.resize(kCharCount);
    const int rows = stbtt_BakeFontBitmap(data.data(), offset, pixelHeight, m_Atlas.data(), atlasSize, atlasSize,
                                          kFirstChar, kCharCount, m_Chars.data());
    if (rows <= 0) {
        Log::Error(fmt::format("The font \"{}\" does not fit a {}x{} atlas at {} pixels; 3D text is not drawn.", path,
                               atlasSize, atlasSize, pixelHeight));
        return false;
    }
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
    m_Ascent = ascent - descent != 0 ? static_cast<float>(ascent) / static_cast<float>(ascent - descent) : 0.8f;
    m_AtlasSize = atlasSize;
    m_PixelHeight = pixelHeight;
    m_Loaded = true;
    return true;
}

void Font::Layout(std::string_view text, TextAlignment alignment, std::vector<GlyphQuad>& out) const {
    if (!m_Loaded) return;
    int lines = 1;
    for (char c : text) lines += c == '\n';
    const float scale = 1.0f / m_PixelHeight;
    float baseline = 0.5f * static_cast<float>(lines) - m_Ascent;
    size_t i = 0;
    while (i <= text.size()) {
        const size_t lineStart = out.size();
        float x = 0, y = 0;  // in baked pixels, y down
        while (i < text.size() && text[i] != '\n') {
            uint32_t cp = NextCodePoint(text, i);
            if (cp < kFirstChar || cp >= kFirstChar + kCharCount) cp = '?';
            stbtt_aligned_quad q;
            stbtt_GetBakedQuad(m_Chars.data(), m_AtlasSize, m_AtlasSize, static_cast<int>(cp) - kFirstChar, &x, &y, &q, 1);
            if (q.x1 > q.x0 && q.y1 > q.y0)
                out.push_back({q.x0 * scale, baseline - q.y1 * scale, q.x1 * scale, baseline - q.y0 * scale, q.s0, q.t1, q.s1,
                               q.t0});
        }
        const float width = x * scale;
        const float shift = alignment == TextAlignment::Left ? 0.0f : alignment == TextAlignment::Center ? -0.5f * width : -width;
        for (size_t k = lineStart; k < out.size(); ++k) {
            out[k].x0 += shift;
            out[k].x1 += shift;
        }
        baseline -= 1.0f;
        ++i;  // past the '\n' (or the end)
    }
}

float Font::MeasureWidth(std::string_view text) const {
    if (!m_Loaded) return 0;
    float widest = 0, x = 0, y = 0;
    size_t i = 0;
    while (i < text.size()) {
        if (text[i] == '\n') {
            widest = std::max(widest, x);
            x = 0;
            ++i;
            continue;
        }
        uint32_t cp = NextCodePoint(text, i);
        if (cp < kFirstChar || cp >= kFirstChar + kCharCount) cp = '?';
        stbtt_aligned_quad q;
        stbtt_GetBakedQuad(m_Chars.data(), m_AtlasSize, m_AtlasSize, static_cast<int>(cp) - kFirstChar, &x, &y, &q, 1);
    }
    return std::max(widest, x) / m_PixelHeight;
}

}  // namespace Engine
