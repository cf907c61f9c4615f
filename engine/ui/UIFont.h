#pragma once
// UIFont: the UI's font, DejaVu Sans, baked once on the CPU into a coverage bitmap (one byte per
// pixel, row 0 at the top) by BakedFont; the UI renderer copies the bitmap into its texture.
// Text layout needs only the metrics, so it works without GL (headless runs and tests).
//
// Units: glyph boxes and advances are in em (multiply by the font size); y grows upwards from the
// baseline. Glyph bitmap boxes are in bitmap pixels.
#include "engine/render/Font.h"  // NextCodePoint, the one UTF-8 decoder
#include "engine/render/FontBaker.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

struct UIGlyph {
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // box from the pen on the baseline, em, y up (y0 bottom)
    float u0 = 0, v0 = 0, u1 = 0, v1 = 0;  // the same box in the bitmap, pixels (v0 at the top)
    float advance = 0;                     // em
};

class UIFont {
public:
    static constexpr const char* kDefaultPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    static constexpr float kBakeEmPixels = 48;
    static constexpr int kBitmapWidth = 1024;
    static constexpr int kBitmapHeight = 640;

    UIFont();
    ~UIFont();
    UIFont(const UIFont&) = delete;
    UIFont& operator=(const UIFont&) = delete;

    // The default font, baked on first use. When DejaVu Sans cannot be read, that is logged once
    // and the font stays empty (text draws nothing and measures 0).
    static const UIFont& Default();

    // False, with the reason logged, when the file is missing, not a font, or does not fit.
    bool Load(const std::string& path);
    bool IsLoaded() const { return m_Loaded; }

    // The glyph of a code point; '?' for one that is not baked.
    const UIGlyph& Glyph(uint32_t codePoint) const;
    bool HasGlyph(uint32_t codePoint) const;
    float Ascent() const { return m_Ascent; }    // em above the baseline
    float Descent() const { return m_Descent; }  // em below the baseline (negative)
    float LineGap() const { return m_LineGap; }
    // Ascent - descent + line gap: the em height of one line.
    float LineHeight() const { return m_Ascent - m_Descent + m_LineGap; }

    const std::vector<uint8_t>& Bitmap() const { return m_Baked.Bitmap(); }

private:
    BakedFont m_Baked;
    std::vector<UIGlyph> m_Glyphs;  // numbered as the baked ones
    UIGlyph m_Empty;
    int m_Question = -1;
    float m_Ascent = 0.8f, m_Descent = -0.2f, m_LineGap = 0;
    bool m_Loaded = false;
};

}  // namespace Engine
