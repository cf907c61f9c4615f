#pragma once
// Vector2Int: a pair of ints (grid cells, section indexes). Stored as [x, y], two whole numbers
// within int range (MathJson.h); printed "(x, y)".
#include <fmt/format.h>

#include <ostream>

namespace Engine {

struct Vector2Int {
    int x = 0;
    int y = 0;

    constexpr Vector2Int() = default;
    constexpr Vector2Int(int xValue, int yValue) : x(xValue), y(yValue) {}

    static constexpr Vector2Int Zero() { return {0, 0}; }
    static constexpr Vector2Int One() { return {1, 1}; }

    friend constexpr bool operator==(const Vector2Int&, const Vector2Int&) = default;
};

std::ostream& operator<<(std::ostream& os, const Vector2Int& v);

}  // namespace Engine

template <>
struct fmt::formatter<Engine::Vector2Int> : fmt::formatter<int> {
    template <class Ctx>
    auto format(const Engine::Vector2Int& v, Ctx& ctx) const -> decltype(ctx.out()) {
        return fmt::format_to(ctx.out(), "({}, {})", v.x, v.y);
    }
};
