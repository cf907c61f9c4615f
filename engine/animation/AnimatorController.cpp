/*
 * Maps property names to the enum values that index them and back, finds states by name, and works
 * out how long one pass of a state lasts.
 */
#include "engine/animation/AnimatorController.h"

#include <algorithm>
#include <array>

namespace Engine {

namespace {
// The position in this table is the enum value, cast both ways below, so the order must match
// AnimatedProperty: index 4 is "localEulerAngles.y" and LocalEulerAnglesY.
constexpr std::array<std::string_view, AnimatedPropertyCount> kPropertyNames = {
    "localPosition.x",    "localPosition.y",    "localPosition.z",
    "localEulerAngles.x", "localEulerAngles.y", "localEulerAngles.z",
    "localScale.x",       "localScale.y",       "localScale.z",
};
}  // namespace

AnimatedProperty ParseAnimatedProperty(std::string_view name) {
    for (int i = 0; i < AnimatedPropertyCount; ++i)
        if (kPropertyNames[static_cast<size_t>(i)] == name) return static_cast<AnimatedProperty>(i);
    return AnimatedProperty::None;
}

std::string_view AnimatedPropertyName(AnimatedProperty property) {
    const int i = static_cast<int>(property);
    if (i < 0 || i >= AnimatedPropertyCount) return {};
    return kPropertyNames[static_cast<size_t>(i)];
}

// With duplicate names the first state wins. The pointer leads into m_States, so adding or
// removing states can leave it dangling.
const AnimatorState* AnimatorController::FindState(std::string_view name) const {
    for (const AnimatorState& s : m_States)
        if (s.m_Name == name) return &s;
    return nullptr;
}

float AnimatorController::StateDuration(const AnimatorState& state) {
    if (state.m_Duration > 0) return state.m_Duration;
    // Normalised tracks are left out because their key times are fractions of the very duration
    // sought. With m_Duration 0 and seconds-based curves ending at 0.5 and 2, the result is 2.
    float longest = 0;
    for (const AnimatorTrack& t : state.m_Tracks)
        if (!t.m_NormalizedTime) longest = std::max(longest, t.m_Curve.EndTime());
    return longest > 0 ? longest : 1.0f;
}

}  // namespace Engine
