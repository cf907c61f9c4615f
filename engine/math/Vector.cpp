/*
 * Vector3 helpers too long for the header, plus stream output. They keep no state: SmoothDamp's
 * velocity belongs to the caller, who passes the same variable back on each call. Lengths are
 * compared squared, which saves a square root and lets degenerate input return before any
 * division.
 */
#include "engine/math/Vector.h"
#include "engine/math/Vector2Int.h"

namespace Engine {

float Vector3::Angle(const Vector3& from, const Vector3& to) {
    if (from.SqrMagnitude() < kEpsilon * kEpsilon || to.SqrMagnitude() < kEpsilon * kEpsilon) return 0.0f;
    // atan2(|a x b|, a . b) stays accurate near 0 and 180, where acos of the cosine does not.
    const float sine = Cross(from, to).Magnitude();
    // Neither input needs unit length, as both terms carry the factor |from||to|: (2,0,0) and
    // (0,3,0) give atan2(6, 0), or 90 degrees.
    const float cosine = Dot(from, to);
    return std::atan2(sine, cosine) * Mathf::Rad2Deg;
}

float Vector3::SignedAngle(const Vector3& from, const Vector3& to, const Vector3& axis) {
    const float unsignedAngle = Angle(from, to);
    // A zero dot product, as for parallel or opposite vectors, keeps the positive sign.
    return Dot(axis, Cross(from, to)) < 0.0f ? -unsignedAngle : unsignedAngle;
}

Vector3 Vector3::MoveTowards(const Vector3& current, const Vector3& target, float maxDistanceDelta) {
    const Vector3 toTarget = target - current;
    const float sqrDistance = toTarget.SqrMagnitude();
    // The zero test also covers a negative delta, which skips the second test and would otherwise
    // divide by zero below.
    if (sqrDistance == 0.0f || (maxDistanceDelta >= 0.0f && sqrDistance <= maxDistanceDelta * maxDistanceDelta))
        return target;
    const float distance = std::sqrt(sqrDistance);
    // From the origin to (10,0,0), delta 3 gives (3,0,0), while -3 backs away to (-3,0,0).
    return current + toTarget * (maxDistanceDelta / distance);
}

Vector3 Vector3::Project(const Vector3& v, const Vector3& onNormal) {
    const float sqrLength = onNormal.SqrMagnitude();
    if (sqrLength < kEpsilon * kEpsilon) return Zero();
    // Dividing by the squared length allows a normal of any length: (3,4,0) onto (2,0,0) is 6/4 of
    // it, (3,0,0).
    return onNormal * (Dot(v, onNormal) / sqrLength);
}

Vector3 Vector3::ProjectOnPlane(const Vector3& v, const Vector3& planeNormal) {
    return v - Project(v, planeNormal);
}

Vector3 Vector3::ClampMagnitude(const Vector3& v, float maxLength) {
    maxLength = Mathf::Max(maxLength, 0.0f);
    const float sqrLength = v.SqrMagnitude();
    if (sqrLength <= maxLength * maxLength) return v;
    return v * (maxLength / std::sqrt(sqrLength));
}

Vector3 Vector3::SmoothDamp(const Vector3& current, const Vector3& target, Vector3& currentVelocity,
                            float smoothTime, float maxSpeed, float deltaTime) {
    // Written as a negation so that NaN also returns here, with currentVelocity untouched.
    if (!(deltaTime > 0.0f)) return current;
    smoothTime = Mathf::Max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * deltaTime;
    // Approximates e^-x: x = 1 gives 1/2.715 = 0.3683, against 0.3679.
    const float exp = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);

    const Vector3 originalTarget = target;
    Vector3 change = current - target;
    const float maxChange = maxSpeed * smoothTime;
    const float sqrChange = change.SqrMagnitude();
    if (sqrChange > maxChange * maxChange) change = change * (maxChange / std::sqrt(sqrChange));
    const Vector3 clampedTarget = current - change;

    // Critically damped spring step; temp must be taken from the old velocity. From 10 to 0 at
    // rest, with omega 2 and deltaTime 0.5, temp is 10, the velocity becomes -7.37 and the output
    // 7.37.
    const Vector3 temp = (currentVelocity + change * omega) * deltaTime;
    currentVelocity = (currentVelocity - temp * omega) * exp;
    Vector3 output = clampedTarget + (change + temp) * exp;

    // Reached or passed the target (or started on it): stop there.
    if (Dot(originalTarget - current, output - originalTarget) >= 0.0f) {
        output = originalTarget;
        // Leftover speed would carry the next call off the target again.
        currentVelocity = Zero();
    }
    return output;
}

std::ostream& operator<<(std::ostream& os, const Vector2& v) { return os << fmt::format("{}", v); }
std::ostream& operator<<(std::ostream& os, const Vector2Int& v) { return os << fmt::format("{}", v); }
std::ostream& operator<<(std::ostream& os, const Vector3& v) { return os << fmt::format("{}", v); }
std::ostream& operator<<(std::ostream& os, const Vector4& v) { return os << fmt::format("{}", v); }

}  // namespace Engine
