/*
 * Converts colours between RGB, HSV and hex text. Both HSV functions divide the hue circle into
 * the same six sectors, so one reverses the other within rounding for components in 0..1, alpha
 * aside. Hex text is read through HexDigit and written through ToByte.
 */
#include "engine/math/Color.h"

#include <algorithm>
#include <cmath>

namespace Engine {

void Color::RGBToHSV(const Color& rgb, float& h, float& s, float& v) {
    const float maxC = std::max({rgb.r, rgb.g, rgb.b});
    const float minC = std::min({rgb.r, rgb.g, rgb.b});
    const float delta = maxC - minC;
    v = maxC;
    // Greys and black leave here, so neither division below has a zero divisor.
    if (delta <= 0.0f || maxC <= 0.0f) {
        h = 0.0f;
        s = 0.0f;
        return;
    }
    s = delta / maxC;
    float sector;  // hue in sixths of a turn, -1..5
    // Exact comparison works because maxC is a copy of one component. (1, 0, 0.5) gives sector
    // -0.5, which wraps to hue 0.917.
    if (maxC == rgb.r)
        sector = (rgb.g - rgb.b) / delta;
    else if (maxC == rgb.g)
        sector = 2.0f + (rgb.b - rgb.r) / delta;
    else
        sector = 4.0f + (rgb.r - rgb.g) / delta;
    h = sector / 6.0f;
    if (h < 0.0f) h += 1.0f;
    // A tiny negative hue plus 1 can round to exactly 1, which is red again.
    if (h >= 1.0f) h = 0.0f;
}

Color Color::HSVToRGB(float h, float s, float v) {
    h = Mathf::Repeat(h, 1.0f);
    s = Mathf::Clamp01(s);
    v = std::max(v, 0.0f);
    if (s == 0.0f) return {v, v, v, 1.0f};
    const float scaled = h * 6.0f;
    const int sector = std::min(static_cast<int>(std::floor(scaled)), 5);
    // Position within the sector; q falls with it and t rises. Hue 0.25 with s = v = 1 gives
    // sector 1, f = 0.5 and (0.5, 1, 0).
    const float f = scaled - static_cast<float>(sector);
    const float p = v * (1.0f - s);
    const float q = v * (1.0f - s * f);
    const float t = v * (1.0f - s * (1.0f - f));
    switch (sector) {
        case 0: return {v, t, p, 1.0f};
        case 1: return {q, v, p, 1.0f};
        case 2: return {p, v, t, 1.0f};
        case 3: return {p, q, v, 1.0f};
        case 4: return {t, p, v, 1.0f};
        default: return {v, p, q, 1.0f};
    }
}

namespace {

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Clamp01 passes NaN through, so it is replaced before lround. 0.5 becomes 127.5, which rounds to
// 128.
int ToByte(float component) {
    return static_cast<int>(std::lround(Mathf::Clamp01(std::isnan(component) ? 0.0f : component) * 255.0f));
}

}  // namespace

bool Color::FromHex(std::string_view text, Color& out) {
    if ((text.size() != 7 && text.size() != 9) || text[0] != '#') return false;
    float components[4] = {0, 0, 0, 1};
    // Three passes for 7 characters, four for 9.
    for (size_t i = 0; i * 2 + 1 < text.size(); ++i) {
        const int high = HexDigit(text[1 + i * 2]);
        const int low = HexDigit(text[2 + i * 2]);
        if (high < 0 || low < 0) return false;
        components[i] = static_cast<float>(high * 16 + low) / 255.0f;
    }
    out = Color(components[0], components[1], components[2], components[3]);
    return true;
}

std::string Color::ToHex() const {
    return fmt::format("#{:02X}{:02X}{:02X}{:02X}", ToByte(r), ToByte(g), ToByte(b), ToByte(a));
}

std::ostream& operator<<(std::ostream& os, const Color& c) { return os << fmt::format("{}", c); }

}  // namespace Engine
