#pragma once
// Eases: how a tween's progress (elapsed time / duration, 0..1) becomes the fraction of the change
// applied (0 at the start value, 1 at the end value; Back and Elastic go beyond 0..1 on the way).
//
// Contents: Ease, EaseEvaluate, EaseName, TryParseEase.
//
// The formulas are Robert Penner's easing equations, in their common game-engine form:
// - In: slow start; Out: slow end; InOut: slow at both ends, the halves mirrored around 0.5.
// - Back: overshoots by `overshootOrAmplitude` (default 1.70158 ~ a 10% overshoot).
// - Elastic: amplitude `overshootOrAmplitude` (below 1 counts as 1) and `period` as a fraction of
//   the duration (0 picks 0.3, or 0.45 for InOut).
// - Flash family (our own definition): the value travels between start and end
//   floor(overshootOrAmplitude) times (at least once) in equal steps, so odd counts end at the end
//   value and even counts back at the start. Flash moves linearly in each step, InFlash eases in
//   (quadratic), OutFlash eases out, InOutFlash both. `period` is not used.
// - Custom: the tween's own curve or function decides (see Tween::SetEase); EaseEvaluate treats it
//   as Linear.
// - Unset: "use the default" where a setting is read; evaluates as Linear.
//
// The numeric values follow the order below and are stable: stored scene data may hold them.
#include <cstdint>
#include <string_view>

namespace Engine {

enum class Ease : uint8_t {
    Unset = 0,
    Linear,
    InSine, OutSine, InOutSine,
    InQuad, OutQuad, InOutQuad,
    InCubic, OutCubic, InOutCubic,
    InQuart, OutQuart, InOutQuart,
    InQuint, OutQuint, InOutQuint,
    InExpo, OutExpo, InOutExpo,
    InCirc, OutCirc, InOutCirc,
    InElastic, OutElastic, InOutElastic,
    InBack, OutBack, InOutBack,
    InBounce, OutBounce, InOutBounce,
    Flash, InFlash, OutFlash, InOutFlash,
    Custom,
};

inline constexpr float kDefaultEaseOvershoot = 1.70158f;

// The eased fraction at `time` of `duration` (time is clamped to 0..duration; a duration <= 0
// gives the value at the end, 1 for every ease except an even Flash count).
float EaseEvaluate(Ease ease, float time, float duration, float overshootOrAmplitude = kDefaultEaseOvershoot,
                   float period = 0.0f);

// The enumerator's name ("OutQuad"); "Unknown" for a value out of range.
std::string_view EaseName(Ease ease);
// Reads a name as EaseName writes it; false (leaving `out` alone) for anything else.
bool TryParseEase(std::string_view name, Ease& out);

}  // namespace Engine
