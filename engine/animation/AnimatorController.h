#pragma once
// AnimatorController: an animation state machine described in data (a *.asset.json of type
// "Engine.AnimatorController"). An Animator (Animator.h) plays it on a scene object.
//
// Contents: AnimatedProperty (and its names), AnimatorTrack, AnimatorState, AnimatorBoolParameter,
// AnimatorTransition, AnimatorController.
//
// What it describes
// - States, each with a duration, a loop flag, a speed and pose tracks. A track drives one float of
//   one transform: the transform is named by a path of child names relative to the animated object
//   ("Hips/Spine"; "" is the animated object itself), the float by a property name (below), and the
//   value by an AnimationCurve over the state's time, in seconds or normalised to 0..1 of the
//   state's duration.
// - Parameters: triggers (set, then consumed by the transition they fire) and booleans (with a
//   default), by name.
// - Transitions: from a state or from any state (m_From = AnyState) to a state, when every given
//   condition holds: the trigger is set (m_Trigger, optional), the boolean has the value
//   (m_Bool = m_BoolValue, optional), the source state's normalised time has reached m_ExitTime
//   (when m_HasExitTime). A transition needs at least one condition. m_Duration is the cross-fade
//   in seconds (0: a cut).
//
// Property names: "localPosition.x|y|z", "localEulerAngles.x|y|z" (degrees), "localScale.x|y|z".
//
// A file (fields left out keep the defaults written below):
//   {"type": "Engine.AnimatorController", "fields": {
//     "m_DefaultState": "Idle",
//     "m_Triggers": ["Run"],
//     "m_Bools": [{"m_Name": "Jump", "m_Default": false}],
//     "m_States": [{"m_Name": "Idle", "m_Duration": 1, "m_Loop": true, "m_Tracks": [
//         {"m_Path": "Hips/Spine", "m_Property": "localEulerAngles.x", "m_NormalizedTime": true,
//          "m_Curve": [[0, 0], [0.5, 10], [1, 0]]}]}],
//     "m_Transitions": [{"m_From": "Idle", "m_To": "Run", "m_Trigger": "Run", "m_Duration": 0.25}]}}
//
// The controller is plain shared data; an Animator reads it when it binds. Changing a controller's
// states, parameters or transitions after an Animator bound to it needs Animator::Rebind().
#include "engine/core/DataAsset.h"
#include "engine/core/TypeRegistry.h"
#include "engine/math/AnimationCurve.h"

#include <string>
#include <string_view>
#include <vector>

namespace Engine {

// The float a track drives. The order is x, y, z within each of position, Euler angles, scale.
enum class AnimatedProperty {
    None = -1,
    LocalPositionX = 0,
    LocalPositionY,
    LocalPositionZ,
    LocalEulerAnglesX,
    LocalEulerAnglesY,
    LocalEulerAnglesZ,
    LocalScaleX,
    LocalScaleY,
    LocalScaleZ,
};
inline constexpr int AnimatedPropertyCount = 9;

// "localEulerAngles.y" -> LocalEulerAnglesY; None for any other text (names are case-sensitive).
AnimatedProperty ParseAnimatedProperty(std::string_view name);
// The name of a property as files write it; "" for None.
std::string_view AnimatedPropertyName(AnimatedProperty property);

struct AnimatorTrack {
    std::string m_Path;             // child transform, relative to the animated object; "" = itself
    std::string m_Property;         // one of the property names above
    AnimationCurve m_Curve;         // value over time
    bool m_NormalizedTime = false;  // curve time: false = seconds into the state, true = 0..1 of its duration

    static void RegisterFields(FieldList<AnimatorTrack>& f) {
        f.Add("m_Path", &AnimatorTrack::m_Path)
            .Add("m_Property", &AnimatorTrack::m_Property)
            .Add("m_Curve", &AnimatorTrack::m_Curve)
            .Add("m_NormalizedTime", &AnimatorTrack::m_NormalizedTime);
    }
};

struct AnimatorState {
    std::string m_Name;
    // Seconds of one pass. 0 or less: the latest key time of the state's seconds-based tracks, or
    // 1 s when it has none (see AnimatorController::StateDuration).
    float m_Duration = 1;
    bool m_Loop = true;   // false: holds the last pose after one pass
    float m_Speed = 1;    // multiplies the Animator's speed for this state's time
    std::vector<AnimatorTrack> m_Tracks;

    static void RegisterFields(FieldList<AnimatorState>& f) {
        f.Add("m_Name", &AnimatorState::m_Name)
            .Add("m_Duration", &AnimatorState::m_Duration)
            .Add("m_Loop", &AnimatorState::m_Loop)
            .Add("m_Speed", &AnimatorState::m_Speed)
            .Add("m_Tracks", &AnimatorState::m_Tracks);
    }
};

struct AnimatorBoolParameter {
    std::string m_Name;
    bool m_Default = false;

    static void RegisterFields(FieldList<AnimatorBoolParameter>& f) {
        f.Add("m_Name", &AnimatorBoolParameter::m_Name).Add("m_Default", &AnimatorBoolParameter::m_Default);
    }
};

struct AnimatorTransition {
    std::string m_From;              // a state name, or AnimatorController::AnyState
    std::string m_To;                // a state name
    std::string m_Trigger;           // a trigger that must be set (and is consumed); "" = none
    std::string m_Bool;              // a boolean that must equal m_BoolValue; "" = none
    bool m_BoolValue = true;
    float m_Duration = 0;            // cross-fade seconds (scaled by the Animator's speed); 0 = a cut
    bool m_HasExitTime = false;      // also wait until the source state's normalised time >= m_ExitTime
    float m_ExitTime = 1;            // in passes of the source state (1 = the end of the first pass)
    bool m_CanTransitionToSelf = false;  // an any-state transition may fire while already in m_To

    static void RegisterFields(FieldList<AnimatorTransition>& f) {
        f.Add("m_From", &AnimatorTransition::m_From)
            .Add("m_To", &AnimatorTransition::m_To)
            .Add("m_Trigger", &AnimatorTransition::m_Trigger)
            .Add("m_Bool", &AnimatorTransition::m_Bool)
            .Add("m_BoolValue", &AnimatorTransition::m_BoolValue)
            .Add("m_Duration", &AnimatorTransition::m_Duration)
            .Add("m_HasExitTime", &AnimatorTransition::m_HasExitTime)
            .Add("m_ExitTime", &AnimatorTransition::m_ExitTime)
            .Add("m_CanTransitionToSelf", &AnimatorTransition::m_CanTransitionToSelf);
    }
};

class AnimatorController : public DataAsset {
public:
    // The source name of transitions that may fire from every state.
    static constexpr std::string_view AnyState = "Any State";

    std::vector<AnimatorState> m_States;
    std::string m_DefaultState;  // "" = the first state
    std::vector<std::string> m_Triggers;
    std::vector<AnimatorBoolParameter> m_Bools;
    // Evaluated in this order each frame: the any-state transitions first, then those from the
    // current state; the first whose conditions hold fires (one per frame).
    std::vector<AnimatorTransition> m_Transitions;

    // The state with this name, or null.
    const AnimatorState* FindState(std::string_view name) const;
    // Seconds of one pass of the state (see AnimatorState::m_Duration).
    static float StateDuration(const AnimatorState& state);

    static void RegisterFields(FieldList<AnimatorController>& f) {
        f.Add("m_States", &AnimatorController::m_States)
            .Add("m_DefaultState", &AnimatorController::m_DefaultState)
            .Add("m_Triggers", &AnimatorController::m_Triggers)
            .Add("m_Bools", &AnimatorController::m_Bools)
            .Add("m_Transitions", &AnimatorController::m_Transitions);
    }
};

}  // namespace Engine
