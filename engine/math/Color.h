#pragma once
// Linear RGBA colours with float components (normally 0..1).
//
// Contents: Color, operator<< and an fmt formatter ("RGBA(1.000, 0.500, 0.000, 1.000)"; a
// float specifier applies to each component).
#include "engine/math/Mathf.h"
#include "engine/math/Vector.h"

#include <fmt/format.h>

#include <ostream>
#include <string>
#include <string_view>

namespace Engine {

struct Color {
    float r = 0, g = 0, b = 0, a = 1;

    Color() {}  // opaque black
    Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}

    static Color White() { return {1, 1, 1, 1}; }
    static Color Black() { return {0, 0, 0, 1}; }
    static Color Red() { return {1, 0, 0, 1}; }
    static Color Green() { return {0, 1, 0, 1}; }
    static Color Blue() { return {0, 0, 1, 1}; }
    static Color Yellow() { return {1, 1, 0, 1}; }  // pure (1, 1, 0)
    static Color Cyan() { return {0, 1, 1, 1}; }
    static Color Magenta() { return {1, 0, 1, 1}; }
    static Color Gray() { return {0.5f, 0.5f, 0.5f, 1}; }
    static Color Grey() { return Gray(); }
    static Color Clear() { return {0, 0, 0, 0}; }

    // Hue, saturation and value, each 0..1 (hue 0 = red, 1/3 = green, 2/3 = blue). Greys have
    // hue 0 and saturation 0. Alpha is ignored.
    static void RGBToHSV(const Color& rgb, float& h, float& s, float& v);
    // The colour of hue h (wrapped into 0..1), saturation s (clamped to 0..1) and value v (not
    // below 0), with alpha 1.
    static Color HSVToRGB(float h, float s, float v);

    // t clamped to 0..1; every component, alpha included, is interpolated.
    static Color Lerp(const Color& from, const Color& to, float t) {
        return LerpUnclamped(from, to, Mathf::Clamp01(t));
    }
    static Color LerpUnclamped(const Color& from, const Color& to, float t) {
        return {from.r + (to.r - from.r) * t, from.g + (to.g - from.g) * t, from.b + (to.b - from.b) * t,
                from.a + (to.a - from.a) * t};
    }
    // True when every component differs by at most eps.
    static bool ApproxEqual(const Color& x, const Color& y, float eps = 1e-5f) {
        return Mathf::Abs(x.r - y.r) <= eps && Mathf::Abs(x.g - y.g) <= eps && Mathf::Abs(x.b - y.b) <= eps &&
               Mathf::Abs(x.a - y.a) <= eps;
    }

    // Parses "#RRGGBB" or "#RRGGBBAA" (hex digits in either case); false, leaving out
    // untouched, for anything else.
    static bool FromHex(std::string_view text, Color& out);
    // "#RRGGBBAA" (upper case), components clamped to 0..1 and rounded to 0..255.
    std::string ToHex() const;

    // Exact comparison of all four components (!= follows).
    bool operator==(const Color& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
    // Component-wise arithmetic on all four components, alpha included.
    Color operator*(float f) const { return {r * f, g * f, b * f, a * f}; }
    Color operator/(float f) const { return {r / f, g / f, b / f, a / f}; }
    Color operator*(const Color& o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
    Color operator+(const Color& o) const { return {r + o.r, g + o.g, b + o.b, a + o.a}; }
    Color operator-(const Color& o) const { return {r - o.r, g - o.g, b - o.b, a - o.a}; }
    Color& operator*=(float f) { return *this = *this * f; }
    Color& operator*=(const Color& o) { return *this = *this * o; }
    Color& operator+=(const Color& o) { return *this = *this + o; }

    // The colour with the given alpha.
    Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }
    Vector4 ToVector4() const { return {r, g, b, a}; }
    static Color FromVector4(const glm::vec4& v) { return {v.x, v.y, v.z, v.w}; }
};

inline Color operator*(float f, const Color& c) { return c * f; }

std::ostream& operator<<(std::ostream& os, const Color& c);

}  // namespace Engine

template <>
struct fmt::formatter<Engine::Color> : Engine::detail::ComponentFormatter<3> {
    template <class Ctx>
    auto format(const Engine::Color& c, Ctx& ctx) const -> decltype(ctx.out()) {
        const float values[4] = {c.r, c.g, c.b, c.a};
        return FormatAll(values, ctx, "RGBA");
    }
};
