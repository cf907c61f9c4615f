#pragma once
// Engine vectors: glm vectors with game-engine helpers. They are glm::vec2/3/4 underneath, so
// every glm function and operator works on them, and glm results convert back implicitly:
//     Vector3 v = a + b * 2.0f;   bool same = (a == b);   Vector3 n = glm::normalize(v);
// Arithmetic between engine vectors (and with floats) yields engine vectors, so helpers chain:
//     float d = (target - position).Magnitude();
// glm's functions (glm::dot, glm::length, glm::min, glm::clamp, ...) take them too. Beware that
// v.length() is glm's component count (3), not the length: use Magnitude(). One corner
// is left: a plain glm vector's own += etc. mistake an engine vector for a scalar, so write
// plain += AsGlm(v) there.
//
// Contents: Vector2, Vector3, Vector4, AsGlm, operator<< and fmt formatters for each
// ("(1.00, 2.00, 3.00)"; a float format specifier applies to each component: fmt::format("{:.4f}", v)).
//
// World axes: x right, y up, z forward (left-handed, y up). "Near zero" means a length below
// Vector3::kEpsilon (1e-5).
#include "engine/math/Mathf.h"

#include <fmt/format.h>
#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <cmath>
#include <cstring>
#include <ostream>
#include <type_traits>

namespace Engine {

// Compound assignment declared on the engine vectors themselves: glm's templated ones would
// take an engine vector for their scalar form. Component-wise for vectors.
#define SARVO_VECTOR_COMPOUND_ASSIGNMENT(V)                                                   \
    V& operator+=(const glm_type& o) { return Assign(Base() + o); }                          \
    V& operator-=(const glm_type& o) { return Assign(Base() - o); }                          \
    V& operator*=(const glm_type& o) { return Assign(Base() * o); }                          \
    V& operator/=(const glm_type& o) { return Assign(Base() / o); }                          \
    V& operator+=(float f) { return Assign(Base() + f); }                                    \
    V& operator-=(float f) { return Assign(Base() - f); }                                    \
    V& operator*=(float f) { return Assign(Base() * f); }                                    \
    V& operator/=(float f) { return Assign(Base() / f); }                                    \
                                                                                              \
private:                                                                                      \
    const glm_type& Base() const { return *this; }                                            \
    V& Assign(const glm_type& v) {                                                            \
        static_cast<glm_type&>(*this) = v;                                                    \
        return *this;                                                                         \
    }                                                                                         \
                                                                                              \
public:

struct Vector2 : glm::vec2 {
    using glm_type = glm::vec2;
    using glm::vec2::vec2;
    static constexpr float kEpsilon = 1e-5f;

    constexpr Vector2() : glm::vec2(0.0f, 0.0f) {}
    constexpr Vector2(const glm::vec2& v) : glm::vec2(v) {}
    SARVO_VECTOR_COMPOUND_ASSIGNMENT(Vector2)

    static constexpr Vector2 Zero() { return {0.0f, 0.0f}; }
    static constexpr Vector2 One() { return {1.0f, 1.0f}; }
    static constexpr Vector2 Up() { return {0.0f, 1.0f}; }
    static constexpr Vector2 Down() { return {0.0f, -1.0f}; }
    static constexpr Vector2 Right() { return {1.0f, 0.0f}; }
    static constexpr Vector2 Left() { return {-1.0f, 0.0f}; }

    float Magnitude() const { return std::sqrt(SqrMagnitude()); }
    float SqrMagnitude() const { return x * x + y * y; }
    // Unit length, or zero when the length is near zero.
    Vector2 Normalized() const {
        const float m = Magnitude();
        return m > kEpsilon ? Vector2(x / m, y / m) : Zero();
    }
    void Normalize() { *this = Normalized(); }

    static float Dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }
    static float Distance(Vector2 a, Vector2 b) { return Vector2(a - b).Magnitude(); }
    // t clamped to 0..1.
    static Vector2 Lerp(Vector2 a, Vector2 b, float t) { return LerpUnclamped(a, b, Mathf::Clamp01(t)); }
    static Vector2 LerpUnclamped(Vector2 a, Vector2 b, float t) {
        return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
    }
    static Vector2 Scale(Vector2 a, Vector2 b) { return {a.x * b.x, a.y * b.y}; }
    // True when the distance between a and b is at most eps.
    static bool ApproxEqual(Vector2 a, Vector2 b, float eps = 1e-5f) {
        return Vector2(a - b).SqrMagnitude() <= eps * eps;
    }
};

struct Vector3 : glm::vec3 {
    using glm_type = glm::vec3;
    using glm::vec3::vec3;
    static constexpr float kEpsilon = 1e-5f;

    constexpr Vector3() : glm::vec3(0.0f, 0.0f, 0.0f) {}
    constexpr Vector3(const glm::vec3& v) : glm::vec3(v) {}
    SARVO_VECTOR_COMPOUND_ASSIGNMENT(Vector3)

    static constexpr Vector3 Zero() { return {0.0f, 0.0f, 0.0f}; }
    static constexpr Vector3 One() { return {1.0f, 1.0f, 1.0f}; }
    static constexpr Vector3 Up() { return {0.0f, 1.0f, 0.0f}; }
    static constexpr Vector3 Down() { return {0.0f, -1.0f, 0.0f}; }
    static constexpr Vector3 Left() { return {-1.0f, 0.0f, 0.0f}; }
    static constexpr Vector3 Right() { return {1.0f, 0.0f, 0.0f}; }
    static constexpr Vector3 Forward() { return {0.0f, 0.0f, 1.0f}; }
    static constexpr Vector3 Back() { return {0.0f, 0.0f, -1.0f}; }

    float Magnitude() const { return std::sqrt(SqrMagnitude()); }
    float SqrMagnitude() const { return x * x + y * y + z * z; }
    // Unit length, or zero when the length is below 1e-5.
    Vector3 Normalized() const {
        const float m = Magnitude();
        return m > kEpsilon ? Vector3(x / m, y / m, z / m) : Zero();
    }
    void Normalize() { *this = Normalized(); }

    static float Dot(const Vector3& a, const Vector3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    // (a.y b.z - a.z b.y, a.z b.x - a.x b.z, a.x b.y - a.y b.x): Right x Up = Forward.
    static Vector3 Cross(const Vector3& a, const Vector3& b) {
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    static float Distance(const Vector3& a, const Vector3& b) { return Vector3(a - b).Magnitude(); }
    // Unsigned angle in degrees, 0..180; 0 when either vector is near zero.
    static float Angle(const Vector3& from, const Vector3& to);
    // Angle in degrees, -180..180, positive when rotating from toward to is a positive rotation
    // about axis (the sign of Dot(axis, Cross(from, to))). So for from and to perpendicular to
    // axis, Quaternion::AngleAxis(SignedAngle(from, to, axis), axis) * from points along to.
    static float SignedAngle(const Vector3& from, const Vector3& to, const Vector3& axis);
    // t clamped to 0..1.
    static Vector3 Lerp(const Vector3& a, const Vector3& b, float t) {
        return LerpUnclamped(a, b, Mathf::Clamp01(t));
    }
    static Vector3 LerpUnclamped(const Vector3& a, const Vector3& b, float t) {
        return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
    }
    // Moves current in a straight line toward target by at most maxDistanceDelta; never past.
    static Vector3 MoveTowards(const Vector3& current, const Vector3& target, float maxDistanceDelta);
    // v projected onto the line along onNormal (zero when onNormal is near zero).
    static Vector3 Project(const Vector3& v, const Vector3& onNormal);
    // v with its component along planeNormal removed.
    static Vector3 ProjectOnPlane(const Vector3& v, const Vector3& planeNormal);
    // Component-wise product.
    static Vector3 Scale(const Vector3& a, const Vector3& b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    // v shortened to maxLength if it is longer (a negative maxLength counts as 0).
    static Vector3 ClampMagnitude(const Vector3& v, float maxLength);
    // Mathf::SmoothDamp on vectors: the change per call is limited in length to
    // maxSpeed * smoothTime, and the result never passes the target.
    static Vector3 SmoothDamp(const Vector3& current, const Vector3& target, Vector3& currentVelocity,
                              float smoothTime, float maxSpeed, float deltaTime);
    // True when the distance between a and b is at most eps.
    static bool ApproxEqual(const Vector3& a, const Vector3& b, float eps = 1e-5f) {
        return Vector3(a - b).SqrMagnitude() <= eps * eps;
    }
};

struct Vector4 : glm::vec4 {
    using glm_type = glm::vec4;
    using glm::vec4::vec4;

    constexpr Vector4() : glm::vec4(0.0f, 0.0f, 0.0f, 0.0f) {}
    constexpr Vector4(const glm::vec4& v) : glm::vec4(v) {}
    SARVO_VECTOR_COMPOUND_ASSIGNMENT(Vector4)

    static constexpr Vector4 Zero() { return {0.0f, 0.0f, 0.0f, 0.0f}; }
    static constexpr Vector4 One() { return {1.0f, 1.0f, 1.0f, 1.0f}; }
    float Magnitude() const { return std::sqrt(SqrMagnitude()); }
    float SqrMagnitude() const { return x * x + y * y + z * z + w * w; }
    static float Dot(const Vector4& a, const Vector4& b) {
        return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    }
};

static_assert(sizeof(Vector2) == 2 * sizeof(float) && std::is_trivially_copyable_v<Vector2>);
static_assert(sizeof(Vector3) == 3 * sizeof(float) && std::is_trivially_copyable_v<Vector3>);
static_assert(sizeof(Vector4) == 4 * sizeof(float) && std::is_trivially_copyable_v<Vector4>);

// Arithmetic on engine vectors yields engine vectors, so results chain: (a - b).Normalized().
// Mixed with the plain glm type they yield engine vectors too. Component-wise for two vectors.
// AsGlm(v) views an engine vector as its glm type.
#define SARVO_VECTOR_OPERATORS(V)                                                         \
    inline const V::glm_type& AsGlm(const V& v) { return v; }                             \
    inline V operator+(const V& a, const V& b) { return AsGlm(a) + AsGlm(b); }            \
    inline V operator+(const V& a, const V::glm_type& b) { return AsGlm(a) + b; }         \
    inline V operator+(const V::glm_type& a, const V& b) { return a + AsGlm(b); }         \
    inline V operator-(const V& a, const V& b) { return AsGlm(a) - AsGlm(b); }            \
    inline V operator-(const V& a, const V::glm_type& b) { return AsGlm(a) - b; }         \
    inline V operator-(const V::glm_type& a, const V& b) { return a - AsGlm(b); }         \
    inline V operator*(const V& a, const V& b) { return AsGlm(a) * AsGlm(b); }            \
    inline V operator*(const V& a, const V::glm_type& b) { return AsGlm(a) * b; }         \
    inline V operator*(const V::glm_type& a, const V& b) { return a * AsGlm(b); }         \
    inline V operator/(const V& a, const V& b) { return AsGlm(a) / AsGlm(b); }            \
    inline V operator/(const V& a, const V::glm_type& b) { return AsGlm(a) / b; }         \
    inline V operator/(const V::glm_type& a, const V& b) { return a / AsGlm(b); }         \
    inline V operator*(const V& a, float f) { return AsGlm(a) * f; }                      \
    inline V operator*(float f, const V& a) { return f * AsGlm(a); }                      \
    inline V operator/(const V& a, float f) { return AsGlm(a) / f; }                      \
    inline V operator-(const V& a) { return -AsGlm(a); }
SARVO_VECTOR_OPERATORS(Vector2)
SARVO_VECTOR_OPERATORS(Vector3)
SARVO_VECTOR_OPERATORS(Vector4)
#undef SARVO_VECTOR_OPERATORS
#undef SARVO_VECTOR_COMPOUND_ASSIGNMENT

}  // namespace Engine

// glm's scalar ("genType") templates, such as glm::dot(T, T) or glm::min(T, T), would take an
// engine vector as their scalar type and fail to compile; these overloads send engine vectors
// to glm's vector forms instead, so glm::dot(a, b) and friends work on them.
#define SARVO_GLM_VECTOR_SHIMS(V)                                                                        \
    inline float dot(const V& a, const V& b) { return dot(Engine::AsGlm(a), Engine::AsGlm(b)); }         \
    inline float length(const V& v) { return length(Engine::AsGlm(v)); }                                 \
    inline float distance(const V& a, const V& b) { return distance(Engine::AsGlm(a), Engine::AsGlm(b)); } \
    inline V min(const V& a, const V& b) { return min(Engine::AsGlm(a), Engine::AsGlm(b)); }             \
    inline V max(const V& a, const V& b) { return max(Engine::AsGlm(a), Engine::AsGlm(b)); }             \
    inline V abs(const V& v) { return abs(Engine::AsGlm(v)); }                                           \
    inline V sign(const V& v) { return sign(Engine::AsGlm(v)); }                                         \
    inline V fract(const V& v) { return fract(Engine::AsGlm(v)); }                                       \
    inline V mod(const V& a, const V& b) { return mod(Engine::AsGlm(a), Engine::AsGlm(b)); }             \
    inline V step(const V& edge, const V& v) { return step(Engine::AsGlm(edge), Engine::AsGlm(v)); }     \
    inline V clamp(const V& v, const V& lo, const V& hi) {                                               \
        return clamp(Engine::AsGlm(v), Engine::AsGlm(lo), Engine::AsGlm(hi));                            \
    }                                                                                                    \
    inline V mix(const V& a, const V& b, const V& t) {                                                   \
        return mix(Engine::AsGlm(a), Engine::AsGlm(b), Engine::AsGlm(t));                                \
    }                                                                                                    \
    inline V mix(const V& a, const V& b, float t) { return mix(Engine::AsGlm(a), Engine::AsGlm(b), t); }   \
    inline V reflect(const V& v, const V& n) { return reflect(Engine::AsGlm(v), Engine::AsGlm(n)); }
namespace glm {
SARVO_GLM_VECTOR_SHIMS(Engine::Vector2)
SARVO_GLM_VECTOR_SHIMS(Engine::Vector3)
SARVO_GLM_VECTOR_SHIMS(Engine::Vector4)
}  // namespace glm
#undef SARVO_GLM_VECTOR_SHIMS

namespace Engine {
namespace detail {

// Formats the components of a vector-like value as "(a, b, c)". With no format specifier each is
// written with 2 decimals, and a value that rounds to "-0.00" is written "0.00"; otherwise the
// specifier (a float specifier such as ".4f" or "g") applies to each component.
template <int Decimals>
struct ComponentFormatter {
    fmt::formatter<float> component;
    bool custom = false;

    constexpr auto parse(fmt::format_parse_context& ctx) -> decltype(ctx.begin()) {
        auto it = ctx.begin();
        if (it == ctx.end() || *it == '}') return it;
        custom = true;
        return component.parse(ctx);
    }

    template <class Out, class Ctx>
    Out WriteComponent(Out out, float v, Ctx& ctx) const {
        if (custom) return component.format(v, ctx);
        char buffer[64];
        auto end = fmt::format_to_n(buffer, sizeof buffer - 1, "{:.{}f}", v, Decimals).out;
        *end = '\0';
        const char* text = buffer;
        // "-0.00" (and "-0.000") become positive zero.
        if (buffer[0] == '-' && std::strspn(buffer + 1, "0.") == static_cast<size_t>(end - buffer - 1)) ++text;
        return fmt::format_to(out, "{}", text);
    }

    template <class Ctx, size_t N>
    auto FormatAll(const float (&values)[N], Ctx& ctx, const char* prefix) const -> decltype(ctx.out()) {
        auto out = fmt::format_to(ctx.out(), "{}(", prefix);
        for (size_t i = 0; i < N; ++i) {
            if (i > 0) out = fmt::format_to(out, ", ");
            ctx.advance_to(out);
            out = WriteComponent(out, values[i], ctx);
        }
        return fmt::format_to(out, ")");
    }
};

}  // namespace detail

// Stream output (used by GoogleTest to print values): the same text as fmt's default form.
std::ostream& operator<<(std::ostream& os, const Vector2& v);
std::ostream& operator<<(std::ostream& os, const Vector3& v);
std::ostream& operator<<(std::ostream& os, const Vector4& v);

}  // namespace Engine

template <>
struct fmt::formatter<Engine::Vector2> : Engine::detail::ComponentFormatter<2> {
    template <class Ctx>
    auto format(const Engine::Vector2& v, Ctx& ctx) const -> decltype(ctx.out()) {
        const float values[2] = {v.x, v.y};
        return FormatAll(values, ctx, "");
    }
};

template <>
struct fmt::formatter<Engine::Vector3> : Engine::detail::ComponentFormatter<2> {
    template <class Ctx>
    auto format(const Engine::Vector3& v, Ctx& ctx) const -> decltype(ctx.out()) {
        const float values[3] = {v.x, v.y, v.z};
        return FormatAll(values, ctx, "");
    }
};

template <>
struct fmt::formatter<Engine::Vector4> : Engine::detail::ComponentFormatter<2> {
    template <class Ctx>
    auto format(const Engine::Vector4& v, Ctx& ctx) const -> decltype(ctx.out()) {
        const float values[4] = {v.x, v.y, v.z, v.w};
        return FormatAll(values, ctx, "");
    }
};
