#pragma once
// Scalar helpers in the manner of game engines: clamping, interpolation, angle arithmetic in
// degrees, rounding and the critically damped SmoothDamp spring.
//
// Contents: Mathf (static functions and constants only).
//
// Conventions: angles handed to Sin/Cos/Tan/Atan2 are radians; the *Angle functions work in
// degrees. Lerp-style functions clamp t to 0..1 unless their name says Unclamped.
#include <cmath>
#include <cstdint>
#include <limits>

namespace Engine {

struct Mathf {
    static constexpr float PI = 3.14159265358979323846f;
    static constexpr float Deg2Rad = PI / 180.0f;
    static constexpr float Rad2Deg = 180.0f / PI;
    // The smallest positive float (a denormal, 1.4e-45).
    static constexpr float Epsilon = std::numeric_limits<float>::denorm_min();
    static constexpr float Infinity = std::numeric_limits<float>::infinity();
    static constexpr float NegativeInfinity = -std::numeric_limits<float>::infinity();

    // ---- clamping -----------------------------------------------------------------------------
    static constexpr float Clamp(float value, float min, float max) {
        return value < min ? min : (value > max ? max : value);
    }
    static constexpr int Clamp(int value, int min, int max) {
        return value < min ? min : (value > max ? max : value);
    }
    static constexpr float Clamp01(float value) { return Clamp(value, 0.0f, 1.0f); }

    // ---- interpolation ------------------------------------------------------------------------
    // a + (b - a) * t with t clamped to 0..1.
    static constexpr float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
    static constexpr float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
    // Where value lies between a and b, clamped to 0..1; 0 when a == b.
    static constexpr float InverseLerp(float a, float b, float value) {
        return a != b ? Clamp01((value - a) / (b - a)) : 0.0f;
    }
    // Lerp for angles in degrees: takes the short way round (the result may lie outside 0..360).
    static float LerpAngle(float a, float b, float t) {
        return a + DeltaAngle(a, b) * Clamp01(t);
    }
    // Hermite ease between from and to: t clamped, then 3t^2 - 2t^3.
    static constexpr float SmoothStep(float from, float to, float t) {
        t = Clamp01(t);
        t = -2.0f * t * t * t + 3.0f * t * t;
        return to * t + from * (1.0f - t);
    }

    // ---- stepping -----------------------------------------------------------------------------
    // Moves current toward target by at most maxDelta (a negative maxDelta moves away).
    static float MoveTowards(float current, float target, float maxDelta) {
        if (Abs(target - current) <= maxDelta) return target;
        return current + Sign(target - current) * maxDelta;
    }
    // MoveTowards for angles in degrees, taking the short way round.
    static float MoveTowardsAngle(float current, float target, float maxDelta) {
        const float delta = DeltaAngle(current, target);
        if (-maxDelta < delta && delta < maxDelta) return target;
        return MoveTowards(current, current + delta, maxDelta);
    }

    // ---- angles (degrees) ---------------------------------------------------------------------
    // The shortest signed difference target - current, in (-180, 180].
    static float DeltaAngle(float current, float target) {
        float delta = Repeat(target - current, 360.0f);
        if (delta > 180.0f) delta -= 360.0f;
        return delta;
    }

    // ---- periodic -----------------------------------------------------------------------------
    // t wrapped into [0, length) for length > 0 (a result that rounds up to length becomes 0).
    static float Repeat(float t, float length) {
        float r = Clamp(t - std::floor(t / length) * length, 0.0f, length);
        if (length > 0.0f && r >= length) r = 0.0f;
        return r;
    }
    // t bounced between 0 and length: 0 -> length -> 0 -> ...
    static float PingPong(float t, float length) {
        t = Repeat(t, length * 2.0f);
        return length - Abs(t - length);
    }

    // ---- comparison ---------------------------------------------------------------------------
    // |a - b| below 1e-6 of the larger magnitude, and in any case below 8 * Epsilon.
    static bool Approximately(float a, float b) {
        return Abs(b - a) < Max(1e-6f * Max(Abs(a), Abs(b)), Epsilon * 8.0f);
    }
    // 1 for f >= 0 (including +0 and -0), else -1.
    static constexpr float Sign(float f) { return f >= 0.0f ? 1.0f : -1.0f; }

    static constexpr float Abs(float f) { return f < 0.0f ? -f : (f == 0.0f ? 0.0f : f); }
    static constexpr int Abs(int v) { return v < 0 ? -v : v; }
    static constexpr float Min(float a, float b) { return a < b ? a : b; }
    static constexpr float Max(float a, float b) { return a > b ? a : b; }
    static constexpr int Min(int a, int b) { return a < b ? a : b; }
    static constexpr int Max(int a, int b) { return a > b ? a : b; }

    // ---- elementary functions (radians) -------------------------------------------------------
    static float Sqrt(float f) { return std::sqrt(f); }
    static float Sin(float radians) { return std::sin(radians); }
    static float Cos(float radians) { return std::cos(radians); }
    static float Tan(float radians) { return std::tan(radians); }
    static float Asin(float f) { return std::asin(f); }
    static float Acos(float f) { return std::acos(f); }
    static float Atan(float f) { return std::atan(f); }
    static float Atan2(float y, float x) { return std::atan2(y, x); }
    static float Pow(float f, float p) { return std::pow(f, p); }
    static float Exp(float power) { return std::exp(power); }
    static float Log(float f) { return std::log(f); }
    static float Log10(float f) { return std::log10(f); }

    // ---- rounding -----------------------------------------------------------------------------
    static float Floor(float f) { return std::floor(f); }
    static float Ceil(float f) { return std::ceil(f); }
    // Nearest integer; exact halves go to the even neighbour (2.5 -> 2, 3.5 -> 4, -2.5 -> -2).
    static float Round(float f) {
        if (!std::isfinite(f)) return f;
        const float lower = std::floor(f);
        const float fraction = f - lower;  // exact for floats
        if (fraction > 0.5f) return lower + 1.0f;
        if (fraction < 0.5f) return lower;
        return std::fmod(lower, 2.0f) == 0.0f ? lower : lower + 1.0f;
    }
    // The *ToInt forms saturate at the int range; NaN gives 0.
    static int FloorToInt(float f) { return ToIntSaturated(std::floor(f)); }
    static int CeilToInt(float f) { return ToIntSaturated(std::ceil(f)); }
    static int RoundToInt(float f) { return ToIntSaturated(Round(f)); }

    // ---- springs ------------------------------------------------------------------------------
    // Critically damped spring toward target (Game Programming Gems 4, 1.10). currentVelocity is
    // state kept by the caller between calls. smoothTime is roughly the time to reach the
    // target (floored at 0.0001); the change per call is limited to maxSpeed * smoothTime; the
    // result never overshoots the target. A deltaTime <= 0 returns current unchanged.
    static float SmoothDamp(float current, float target, float& currentVelocity, float smoothTime,
                            float maxSpeed, float deltaTime) {
        if (!(deltaTime > 0.0f)) return current;
        smoothTime = Max(0.0001f, smoothTime);
        const float omega = 2.0f / smoothTime;
        const float x = omega * deltaTime;
        const float exp = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
        const float originalTarget = target;
        const float maxChange = maxSpeed * smoothTime;
        const float change = Clamp(current - target, -maxChange, maxChange);
        target = current - change;
        const float temp = (currentVelocity + omega * change) * deltaTime;
        currentVelocity = (currentVelocity - omega * temp) * exp;
        float output = target + (change + temp) * exp;
        // Reached or passed the target (or started on it): stop there.
        const bool reached = current < originalTarget   ? output >= originalTarget
                             : current > originalTarget ? output <= originalTarget
                                                        : true;
        if (reached) {
            output = originalTarget;
            currentVelocity = 0.0f;
        }
        return output;
    }

    // ---- helpers ------------------------------------------------------------------------------
    static int ToIntSaturated(float f) {
        if (std::isnan(f)) return 0;
        if (f >= 2147483648.0f) return std::numeric_limits<int>::max();
        if (f < -2147483648.0f) return std::numeric_limits<int>::min();
        return static_cast<int>(f);
    }
};

}  // namespace Engine
