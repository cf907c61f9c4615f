/*
 * Turns elapsed time into an eased fraction with one stateless switch, and maps ease values to
 * names and back through one table. EaseEvaluate first repairs the duration and clamps the time,
 * and the formulas and helpers below it rely on that. Simple curves are computed in place, while
 * the bounce and flash families go to file-local helpers that take the same time and duration. The
 * name table is indexed by the enum's numeric value, so its order and the enum's must change
 * together.
 */
#include "engine/tween/Ease.h"

#include <array>
#include <cmath>

namespace Engine {

namespace {

constexpr float kPi = 3.14159265358979323846f;
constexpr float kHalfPi = kPi * 0.5f;
constexpr float kTwoPi = kPi * 2.0f;

// Four parabolas share the curvature 7.5625 (2.75 squared), so the first reaches 1 at t = 1/2.75.
// Each later one is centred on its own low point: 0.75, 0.9375, then 0.984375. For t = 0.5, d = 1
// the second applies: 7.5625 * 0.04545² + 0.75 = 0.7656.
float OutBounce(float t, float d) {
    // The division inside the condition normalises t for all the branches that follow, so it has
    // to stay in the first test.
    if ((t /= d) < (1.0f / 2.75f)) return 7.5625f * t * t;
    if (t < (2.0f / 2.75f)) {
        t -= (1.5f / 2.75f);
        return 7.5625f * t * t + 0.75f;
    }
    if (t < (2.5f / 2.75f)) {
        t -= (2.25f / 2.75f);
        return 7.5625f * t * t + 0.9375f;
    }
    t -= (2.625f / 2.75f);
    return 7.5625f * t * t + 0.984375f;
}

// Plays OutBounce backwards in time and flips it in value, so both share one set of constants.
float InBounce(float t, float d) { return 1.0f - OutBounce(d - t, d); }

// Each half runs a full bounce at double speed and half height; both give 0.5 at the midpoint.
float InOutBounce(float t, float d) {
    if (t < d * 0.5f) return InBounce(t * 2.0f, d) * 0.5f;
    return OutBounce(t * 2.0f - d, d) * 0.5f + 0.5f;
}

// One step's shape for the Flash family, on a 0..1 step fraction.
float FlashShape(Ease ease, float s) {
    switch (ease) {
        case Ease::InFlash: return s * s;
        case Ease::OutFlash: return -s * (s - 2.0f);
        case Ease::InOutFlash: return s < 0.5f ? 2.0f * s * s : -1.0f + (4.0f - 2.0f * s) * s;
        default: return s;
    }
}

float Flash(Ease ease, float t, float d, float count) {
    // A count below 1, or NaN, becomes one step; fractions are dropped, so the default 1.70158
    // also means a single pass.
    const int steps = count >= 1.0f ? static_cast<int>(std::floor(count)) : 1;
    const float progress = t / d * static_cast<float>(steps);  // 0..steps
    int step = static_cast<int>(std::floor(progress));         // 0-based step index
    // At t == d progress equals steps, which is one past the last index. Clamping keeps the last
    // step with a fraction of 1, so a count of 2 ends at 1 - 1 = 0.
    if (step >= steps) step = steps - 1;
    const float s = FlashShape(ease, progress - static_cast<float>(step));
    // With count 2 and t/d = 0.6, progress is 1.2: step 1, fraction 0.2, so linear Flash returns
    // 0.8.
    return (step % 2 == 0) ? s : 1.0f - s;  // even steps go start -> end, odd ones come back
}

}  // namespace

float EaseEvaluate(Ease ease, float time, float duration, float overshootOrAmplitude, float period) {
    // Written as a negated test so that a NaN duration is caught along with zero and negative
    // ones, before anything divides by it.
    if (!(duration > 0.0f)) {
        time = 1.0f;
        duration = 1.0f;
    }
    // The clamp keeps the circular eases' square roots real and lets the exact comparisons with 0
    // and d below hit at the ends.
    if (time < 0.0f) time = 0.0f;
    if (time > duration) time = duration;
    float t = time;
    const float d = duration;
    const float s = overshootOrAmplitude;
    switch (ease) {
        case Ease::Unset:
        case Ease::Linear:
        case Ease::Custom: return t / d;
        case Ease::InSine: return -std::cos(t / d * kHalfPi) + 1.0f;
        case Ease::OutSine: return std::sin(t / d * kHalfPi);
        case Ease::InOutSine: return -0.5f * (std::cos(kPi * t / d) - 1.0f);
        case Ease::InQuad: t /= d; return t * t;
        case Ease::OutQuad: t /= d; return -t * (t - 2.0f);
        case Ease::InOutQuad:
            // Rescales t to 0..2, so below 1 is the first half. At t/d = 0.75, t is 1.5, then 0.5
            // after the shift, giving 0.875.
            t /= d * 0.5f;
            if (t < 1.0f) return 0.5f * t * t;
            t -= 1.0f;
            return -0.5f * (t * (t - 2.0f) - 1.0f);
        case Ease::InCubic: t /= d; return t * t * t;
        case Ease::OutCubic: t = t / d - 1.0f; return t * t * t + 1.0f;
        case Ease::InOutCubic:
            t /= d * 0.5f;
            if (t < 1.0f) return 0.5f * t * t * t;
            t -= 2.0f;
            return 0.5f * (t * t * t + 2.0f);
        case Ease::InQuart: t /= d; return t * t * t * t;
        case Ease::OutQuart: t = t / d - 1.0f; return -(t * t * t * t - 1.0f);
        case Ease::InOutQuart:
            t /= d * 0.5f;
            if (t < 1.0f) return 0.5f * t * t * t * t;
            t -= 2.0f;
            return -0.5f * (t * t * t * t - 2.0f);
        case Ease::InQuint: t /= d; return t * t * t * t * t;
        case Ease::OutQuint: t = t / d - 1.0f; return t * t * t * t * t + 1.0f;
        case Ease::InOutQuint:
            t /= d * 0.5f;
            if (t < 1.0f) return 0.5f * t * t * t * t * t;
            t -= 2.0f;
            return 0.5f * (t * t * t * t * t + 2.0f);
        // The power is still 2^-10, about 0.001, at t = 0, so the start is returned exactly;
        // OutExpo does the same at its end.
        case Ease::InExpo: return t == 0.0f ? 0.0f : std::pow(2.0f, 10.0f * (t / d - 1.0f));
        case Ease::OutExpo: return t == d ? 1.0f : -std::pow(2.0f, -10.0f * t / d) + 1.0f;
        case Ease::InOutExpo:
            if (t == 0.0f) return 0.0f;
            if (t == d) return 1.0f;
            t /= d * 0.5f;
            if (t < 1.0f) return 0.5f * std::pow(2.0f, 10.0f * (t - 1.0f));
            t -= 1.0f;
            return 0.5f * (-std::pow(2.0f, -10.0f * t) + 2.0f);
        case Ease::InCirc: t /= d; return -(std::sqrt(1.0f - t * t) - 1.0f);
        case Ease::OutCirc: t = t / d - 1.0f; return std::sqrt(1.0f - t * t);
        case Ease::InOutCirc:
            t /= d * 0.5f;
            if (t < 1.0f) return -0.5f * (std::sqrt(1.0f - t * t) - 1.0f);
            t -= 2.0f;
            return 0.5f * (std::sqrt(1.0f - t * t) + 1.0f);
        case Ease::InElastic:
        case Ease::OutElastic: {
            if (t == 0.0f) return 0.0f;
            t /= d;
            if (t == 1.0f) return 1.0f;
            // The period is scaled by d into time units, which is why the sine below uses t * d.
            float p = period == 0.0f ? d * 0.3f : period * d;
            float a = s;
            float s0;
            if (a < 1.0f) {
                a = 1.0f;
                s0 = p / 4.0f;
            } else {
                // This phase shift makes a * sin equal 1 in size where the envelope peaks, so the
                // curve meets its end value. It needs a >= 1, as asin is undefined beyond 1; at a
                // = 1 it equals p / 4.
                s0 = p / kTwoPi * std::asin(1.0f / a);
            }
            if (ease == Ease::InElastic) {
                t -= 1.0f;
                return -(a * std::pow(2.0f, 10.0f * t) * std::sin((t * d - s0) * kTwoPi / p));
            }
            return a * std::pow(2.0f, -10.0f * t) * std::sin((t * d - s0) * kTwoPi / p) + 1.0f;
        }
        case Ease::InOutElastic: {
            if (t == 0.0f) return 0.0f;
            t /= d * 0.5f;
            if (t == 2.0f) return 1.0f;
            float p = period == 0.0f ? d * (0.3f * 1.5f) : period * d;
            float a = s;
            float s0;
            if (a < 1.0f) {
                a = 1.0f;
                s0 = p / 4.0f;
            } else {
                s0 = p / kTwoPi * std::asin(1.0f / a);
            }
            // Now -1..1, with the halves meeting at 0, where both formulas give 0.5.
            t -= 1.0f;
            if (t < 0.0f) return -0.5f * (a * std::pow(2.0f, 10.0f * t) * std::sin((t * d - s0) * kTwoPi / p));
            return a * std::pow(2.0f, -10.0f * t) * std::sin((t * d - s0) * kTwoPi / p) * 0.5f + 1.0f;
        }
        // Negative while t < s / (s + 1), about 0.63 for the default overshoot.
        case Ease::InBack: t /= d; return t * t * ((s + 1.0f) * t - s);
        case Ease::OutBack: t = t / d - 1.0f; return t * t * ((s + 1.0f) * t + s) + 1.0f;
        case Ease::InOutBack: {
            const float s2 = s * 1.525f;
            t /= d * 0.5f;
            if (t < 1.0f) return 0.5f * (t * t * ((s2 + 1.0f) * t - s2));
            t -= 2.0f;
            return 0.5f * (t * t * ((s2 + 1.0f) * t + s2) + 2.0f);
        }
        case Ease::InBounce: return InBounce(t, d);
        case Ease::OutBounce: return OutBounce(t, d);
        case Ease::InOutBounce: return InOutBounce(t, d);
        case Ease::Flash:
        case Ease::InFlash:
        case Ease::OutFlash:
        case Ease::InOutFlash: return Flash(ease, t, d, s);
    }
    // Reached only by values outside the enumerators, which evaluate as linear.
    return t / d;
}

namespace {
constexpr std::array<std::string_view, 37> kEaseNames = {
    "Unset",     "Linear",     "InSine",       "OutSine",    "InOutSine",  "InQuad",     "OutQuad",
    "InOutQuad", "InCubic",    "OutCubic",     "InOutCubic", "InQuart",    "OutQuart",   "InOutQuart",
    "InQuint",   "OutQuint",   "InOutQuint",   "InExpo",     "OutExpo",    "InOutExpo",  "InCirc",
    "OutCirc",   "InOutCirc",  "InElastic",    "OutElastic", "InOutElastic", "InBack",   "OutBack",
    "InOutBack", "InBounce",   "OutBounce",    "InOutBounce", "Flash",     "InFlash",    "OutFlash",
    "InOutFlash", "Custom",
};
// Checks the number of names only; a swapped pair would still compile.
static_assert(kEaseNames.size() == static_cast<size_t>(Ease::Custom) + 1);
}  // namespace

std::string_view EaseName(Ease ease) {
    // The index is unsigned, so one upper-bound comparison is enough.
    const auto i = static_cast<size_t>(ease);
    return i < kEaseNames.size() ? kEaseNames[i] : std::string_view("Unknown");
}

// Matches exactly, including case, by a linear scan; the position found is the enum value.
bool TryParseEase(std::string_view name, Ease& out) {
    for (size_t i = 0; i < kEaseNames.size(); ++i) {
        if (kEaseNames[i] == name) {
            out = static_cast<Ease>(i);
            return true;
        }
    }
    return false;
}

}  // namespace Engine
