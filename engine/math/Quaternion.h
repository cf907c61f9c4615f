#pragma once
// Rotations as unit quaternions: glm::quat underneath (memory layout x, y, z, w), with the
// game-engine helpers. Angles are degrees.
//
// Contents: Quaternion, operator<< and an fmt formatter ("(x, y, z, w)", 2 decimals; a float
// specifier applies to each component).
//
// Handedness: world axes are x right, y up, z forward (left-handed). AngleAxis(+90, Up) turns
// Forward into Right; AngleAxis(+90, Right) turns Up into Forward; AngleAxis(+90, Forward) turns
// Right into Up. In matrix terms these are the standard rotation matrices, so glm's own
// functions (glm::angleAxis, glm::mat4_cast, q * v) agree with these helpers.
//
// Euler angles (x, y, z) are applied z first, then x, then y:
//     Euler(x, y, z) == AngleAxis(y, Up) * AngleAxis(x, Right) * AngleAxis(z, Forward).
#include "engine/math/Vector.h"

#include <fmt/format.h>
#include <glm/gtc/quaternion.hpp>

#include <ostream>

namespace Engine {

struct Quaternion : glm::quat {
    Quaternion() : glm::quat() { x = 0.0f; y = 0.0f; z = 0.0f; w = 1.0f; }  // identity
    // NOTE the order: x, y, z, then w (glm's own constructor takes w first).
    Quaternion(float x_, float y_, float z_, float w_) : glm::quat() { x = x_; y = y_; z = z_; w = w_; }
    Quaternion(const glm::quat& q) : glm::quat(q) {}

    static Quaternion Identity() { return Quaternion(); }
    // Rotation by z degrees about Forward, then x about Right, then y about Up.
    static Quaternion Euler(float x, float y, float z);
    static Quaternion Euler(const Vector3& degrees) { return Euler(degrees.x, degrees.y, degrees.z); }
    // The inverse of Euler: degrees, each in [0, 360), with x in [0, 90] or [270, 360) (that is,
    // -90..90). Where x is within about 0.006 degrees of +-90 (gimbal lock: cos x < 1e-4) z is
    // taken as 0 and the whole turn about the vertical goes into y. Close to the lock y and z
    // are individually ill-defined by a float quaternion; the rotation they describe is not.
    Vector3 EulerAngles() const;

    // Rotation by degrees about axis (normalised here; a near-zero axis gives identity).
    static Quaternion AngleAxis(float degrees, const Vector3& axis);
    // degrees in [0, 360] and a unit axis; identity gives 0 degrees about Right.
    void ToAngleAxis(float& degrees, Vector3& axis) const;

    // The rotation whose +z maps to forward and whose +y is as close to up as possible. A zero
    // forward gives identity; a forward parallel to up (or a zero up) gives the smallest
    // rotation from +z to forward (FromToRotation).
    static Quaternion LookRotation(const Vector3& forward, const Vector3& up = Vector3::Up());
    // The smallest rotation turning the direction of from into the direction of to. Opposite
    // vectors turn 180 degrees about an axis perpendicular to from, preferring one near Up; a
    // zero vector gives identity.
    static Quaternion FromToRotation(const Vector3& from, const Vector3& to);

    static Quaternion Inverse(const Quaternion& q);
    // Unit length; a zero quaternion gives identity.
    Quaternion Normalized() const;
    void Normalize() { *this = Normalized(); }

    // Spherical interpolation along the shortest path, t clamped to 0..1.
    static Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t);
    static Quaternion SlerpUnclamped(const Quaternion& a, const Quaternion& b, float t);
    // Component-wise interpolation along the shortest path, normalised; t clamped to 0..1.
    static Quaternion Lerp(const Quaternion& a, const Quaternion& b, float t);
    static Quaternion LerpUnclamped(const Quaternion& a, const Quaternion& b, float t);
    // Rotates from toward to by at most maxDegreesDelta, never past to. A negative delta turns
    // away, until the rotation is opposite to to.
    static Quaternion RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegreesDelta);

    // The angle in degrees (0..180) of the rotation taking a to b.
    static float Angle(const Quaternion& a, const Quaternion& b);
    static float Dot(const Quaternion& a, const Quaternion& b) {
        return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    }
    // True when a and b are the same rotation to within eps degrees (q and -q are the same).
    static bool ApproxEqual(const Quaternion& a, const Quaternion& b, float epsDegrees = 1e-3f) {
        return Angle(a, b) <= epsDegrees;
    }

    // v rotated by this rotation.
    Vector3 operator*(const Vector3& v) const {
        return static_cast<const glm::quat&>(*this) * static_cast<const glm::vec3&>(v);
    }
    Vector3 operator*(const glm::vec3& v) const { return static_cast<const glm::quat&>(*this) * v; }
    // Composition: (a * b) * v == a * (b * v), i.e. b applies first.
    Quaternion operator*(const Quaternion& q) const {
        return static_cast<const glm::quat&>(*this) * static_cast<const glm::quat&>(q);
    }
    Quaternion operator*(const glm::quat& q) const { return static_cast<const glm::quat&>(*this) * q; }
    Quaternion& operator*=(const Quaternion& q) { return *this = *this * q; }

    // The rotated axes.
    Vector3 Right() const { return *this * Vector3::Right(); }
    Vector3 Up() const { return *this * Vector3::Up(); }
    Vector3 Forward() const { return *this * Vector3::Forward(); }
};

std::ostream& operator<<(std::ostream& os, const Quaternion& q);

}  // namespace Engine

template <>
struct fmt::formatter<Engine::Quaternion> : Engine::detail::ComponentFormatter<2> {
    template <class Ctx>
    auto format(const Engine::Quaternion& q, Ctx& ctx) const -> decltype(ctx.out()) {
        const float values[4] = {q.x, q.y, q.z, q.w};
        return FormatAll(values, ctx, "");
    }
};
