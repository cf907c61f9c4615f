#include "engine/math/Quaternion.h"

#include <algorithm>
#include <cmath>

namespace Engine {

namespace {

constexpr double kDeg2Rad = 3.14159265358979323846 / 180.0;
constexpr double kRad2Deg = 180.0 / 3.14159265358979323846;

// An angle in degrees wrapped into [0, 360); values that round to 360 become 0.
float WrapDegrees(double degrees) {
    double r = std::fmod(degrees, 360.0);
    if (r < 0.0) r += 360.0;
    float f = static_cast<float>(r);
    if (f >= 360.0f) f = 0.0f;
    return f == 0.0f ? 0.0f : f;  // no -0
}

}  // namespace

Quaternion Quaternion::Euler(float x, float y, float z) {
    return AngleAxis(y, Vector3::Up()) * AngleAxis(x, Vector3::Right()) * AngleAxis(z, Vector3::Forward());
}

Vector3 Quaternion::EulerAngles() const {
    // Rotation matrix of the normalised quaternion, computed in double.
    double qx = x, qy = y, qz = z, qw = w;
    const double n = std::sqrt(qx * qx + qy * qy + qz * qz + qw * qw);
    if (n <= 0.0 || !std::isfinite(n)) return Vector3::Zero();
    qx /= n, qy /= n, qz /= n, qw /= n;
    const double r00 = 1.0 - 2.0 * (qy * qy + qz * qz);
    const double r02 = 2.0 * (qx * qz + qw * qy);
    const double r10 = 2.0 * (qx * qy + qw * qz);
    const double r11 = 1.0 - 2.0 * (qx * qx + qz * qz);
    const double r12 = 2.0 * (qy * qz - qw * qx);
    const double r20 = 2.0 * (qx * qz - qw * qy);
    const double r22 = 1.0 - 2.0 * (qx * qx + qy * qy);
    // R = Ry(y) Rx(x) Rz(z) has
    //   r12 = -sin x,  (r10, r11) = cos x (sin z, cos z),  (r02, r22) = cos x (sin y, cos y).
    const double sinX = -r12;
    const double cosX = std::sqrt(r10 * r10 + r11 * r11);
    const double ax = std::atan2(sinX, cosX);
    double ay, az;
    if (cosX < 1e-4) {
        // Gimbal lock: only y - z (x = +90) or y + z (x = -90) is defined. Take z = 0; then
        // r00 = cos y and r20 = -sin y.
        az = 0.0;
        ay = std::atan2(-r20, r00);
    } else {
        ay = std::atan2(r02, r22);
        az = std::atan2(r10, r11);
    }
    return {WrapDegrees(ax * kRad2Deg), WrapDegrees(ay * kRad2Deg), WrapDegrees(az * kRad2Deg)};
}

Quaternion Quaternion::AngleAxis(float degrees, const Vector3& axis) {
    const Vector3 unit = axis.Normalized();
    if (unit.SqrMagnitude() == 0.0f) return Identity();
    const double half = 0.5 * static_cast<double>(degrees) * kDeg2Rad;
    const float s = static_cast<float>(std::sin(half));
    return Quaternion(unit.x * s, unit.y * s, unit.z * s, static_cast<float>(std::cos(half)));
}

void Quaternion::ToAngleAxis(float& degrees, Vector3& axis) const {
    const Quaternion q = Normalized();
    const float sinHalf = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z);
    if (sinHalf < 1e-7f) {
        degrees = 0.0f;
        axis = Vector3::Right();
        return;
    }
    degrees = 2.0f * std::atan2(sinHalf, q.w) * Mathf::Rad2Deg;  // 0..360
    axis = Vector3(q.x / sinHalf, q.y / sinHalf, q.z / sinHalf);
}

Quaternion Quaternion::LookRotation(const Vector3& forward, const Vector3& up) {
    const Vector3 f = forward.Normalized();
    if (f.SqrMagnitude() == 0.0f) return Identity();
    const Vector3 rightUnnormalised = Vector3::Cross(up, f);  // Cross(Up, Forward) = Right
    const float rightLength = rightUnnormalised.Magnitude();
    // Parallel (sine of the angle below 1e-5) or zero up: no plane to take +y from.
    if (!(rightLength > 1e-5f * up.Magnitude())) return FromToRotation(Vector3::Forward(), f);
    Vector3 r = rightUnnormalised * (1.0f / rightLength);
    r = (r - f * Vector3::Dot(r, f)).Normalized();  // exactly perpendicular to f despite rounding
    const Vector3 u = Vector3::Cross(f, r);  // Cross(Forward, Right) = Up
    // The matrix with columns r, u, f as a quaternion (Shepperd's method).
    const float m00 = r.x, m01 = u.x, m02 = f.x;
    const float m10 = r.y, m11 = u.y, m12 = f.y;
    const float m20 = r.z, m21 = u.z, m22 = f.z;
    const float trace = m00 + m11 + m22;
    Quaternion q;
    if (trace > 0.0f) {
        const float s = std::sqrt(trace + 1.0f) * 2.0f;  // 4w
        q = Quaternion((m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s);
    } else if (m00 > m11 && m00 > m22) {
        const float s = std::sqrt(1.0f + m00 - m11 - m22) * 2.0f;  // 4x
        q = Quaternion(0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s);
    } else if (m11 > m22) {
        const float s = std::sqrt(1.0f + m11 - m00 - m22) * 2.0f;  // 4y
        q = Quaternion((m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s);
    } else {
        const float s = std::sqrt(1.0f + m22 - m00 - m11) * 2.0f;  // 4z
        q = Quaternion((m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s);
    }
    return q.Normalized();
}

Quaternion Quaternion::FromToRotation(const Vector3& from, const Vector3& to) {
    const Vector3 a = from.Normalized();
    const Vector3 b = to.Normalized();
    if (a.SqrMagnitude() == 0.0f || b.SqrMagnitude() == 0.0f) return Identity();
    const float d = Vector3::Dot(a, b);
    if (d >= 1.0f - 1e-7f) return Identity();
    if (d <= -1.0f + 1e-6f) {
        // Opposite: half a turn about an axis perpendicular to a, preferably near Up.
        Vector3 axis = Vector3::ProjectOnPlane(Vector3::Up(), a);
        if (axis.SqrMagnitude() < 1e-6f) axis = Vector3::ProjectOnPlane(Vector3::Right(), a);
        axis.Normalize();
        return Quaternion(axis.x, axis.y, axis.z, 0.0f);
    }
    // Half-way quaternion: (a x b, 1 + a.b), normalised, turns a onto b.
    const Vector3 c = Vector3::Cross(a, b);
    return Quaternion(c.x, c.y, c.z, 1.0f + d).Normalized();
}

Quaternion Quaternion::Inverse(const Quaternion& q) {
    const float n = Dot(q, q);
    if (n <= 0.0f) return Identity();
    return Quaternion(-q.x / n, -q.y / n, -q.z / n, q.w / n);
}

Quaternion Quaternion::Normalized() const {
    const float n = std::sqrt(Dot(*this, *this));
    if (!(n > 1e-30f) || !std::isfinite(n)) return Identity();
    return Quaternion(x / n, y / n, z / n, w / n);
}

Quaternion Quaternion::SlerpUnclamped(const Quaternion& a, const Quaternion& b, float t) {
    Quaternion end = b;
    float cosine = Dot(a, b);
    if (cosine < 0.0f) {  // the shortest path goes to -b
        end = Quaternion(-b.x, -b.y, -b.z, -b.w);
        cosine = -cosine;
    }
    if (cosine > 1.0f - 1e-6f) return LerpUnclamped(a, end, t);
    const float angle = std::acos(std::min(cosine, 1.0f));
    const float sine = std::sin(angle);
    const float wa = std::sin((1.0f - t) * angle) / sine;
    const float wb = std::sin(t * angle) / sine;
    return Quaternion(a.x * wa + end.x * wb, a.y * wa + end.y * wb, a.z * wa + end.z * wb, a.w * wa + end.w * wb)
        .Normalized();
}

Quaternion Quaternion::Slerp(const Quaternion& a, const Quaternion& b, float t) {
    return SlerpUnclamped(a, b, Mathf::Clamp01(t));
}

Quaternion Quaternion::LerpUnclamped(const Quaternion& a, const Quaternion& b, float t) {
    const float sign = Dot(a, b) < 0.0f ? -1.0f : 1.0f;
    const float wa = 1.0f - t;
    const float wb = t * sign;
    return Quaternion(a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb)
        .Normalized();
}

Quaternion Quaternion::Lerp(const Quaternion& a, const Quaternion& b, float t) {
    return LerpUnclamped(a, b, Mathf::Clamp01(t));
}

Quaternion Quaternion::RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegreesDelta) {
    const float angle = Angle(from, to);
    if (angle == 0.0f) return to;
    // Turning away stops at the opposite rotation: 180 degrees from to.
    const float t = std::max(std::min(1.0f, maxDegreesDelta / angle), (angle - 180.0f) / angle);
    return SlerpUnclamped(from, to, t);
}

float Quaternion::Angle(const Quaternion& a, const Quaternion& b) {
    // The relative rotation a^-1 b; its angle is 2 atan2(|xyz|, |w|), accurate near 0 too.
    const Quaternion r = Inverse(a.Normalized()) * b.Normalized();
    const float s = std::sqrt(r.x * r.x + r.y * r.y + r.z * r.z);
    return 2.0f * std::atan2(s, std::fabs(r.w)) * Mathf::Rad2Deg;
}

std::ostream& operator<<(std::ostream& os, const Quaternion& q) { return os << fmt::format("{}", q); }

}  // namespace Engine
