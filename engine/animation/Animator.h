#pragma once
// Animator: plays an AnimatorController on its scene object: keeps the parameters, the current
// state and its time, fires transitions and writes the current pose to the child transforms.
//
// Contents: Animator (component "Engine.Animator"; stored fields m_Controller, m_Speed).
//
// Each frame (OnFrame), in order:
//   1. transitions: the any-state transitions, then those of the current state, in the
//      controller's order; the first whose conditions hold fires and consumes its trigger. At most
//      one fires per frame. A trigger that fires nothing stays set until one consumes it or
//      ResetTrigger clears it.
//   2. time: the state's time advances by Time::DeltaTime() x m_Speed x the state's speed; a
//      cross-fade advances by Time::DeltaTime() x m_Speed.
//   3. pose: every channel (a property of a transform that some state animates) gets the current
//      state's curve value, or its rest value (its value when the Animator bound) when the current
//      state has no track for it. During a cross-fade the written value is a linear blend from the
//      pose written just before the transition to that target, by the fade's elapsed fraction
//      (Euler angles blend the short way round). The source pose is held, not played on, during the
//      fade; a transition during a fade starts a new fade from the blended pose, so nothing jumps.
//
// Binding (once, at the first API call, OnStart or frame, whichever comes first; again after
// Rebind() or a change of controller): transform paths, parameter names and state names are
// resolved to indices. A path that names no transform is skipped with one warning; so is an unknown
// property name; a transition that names an unknown state or parameter is dropped with a warning.
// The default state is entered at time 0.
//
// Ownership of the pose: for a transform with an animated Euler component, the Animator writes the
// whole local rotation (the components it does not animate stay at their rest values); position and
// scale components it does not animate are left as they are.
//
// Parameter calls with an unknown name (or a name of the other kind) do nothing and log one warning
// per name. Nothing here allocates per frame once bound.
#include "engine/animation/AnimatorController.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

class Animator : public Component {
public:
    Animator() = default;

    static void RegisterFields(FieldList<Animator>& f) {
        f.Add("m_Controller", &Animator::m_Controller).Add("m_Speed", &Animator::m_Speed);
    }

    AnimatorController* GetController() const { return m_Controller.Get(); }
    // Takes effect at once: the Animator binds to the new controller (parameters start anew).
    void SetController(AnimatorController* controller);
    float GetSpeed() const { return m_Speed; }
    void SetSpeed(float speed) { m_Speed = speed; }

    // Parameters.
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    void SetBool(std::string_view name, bool value);
    // False for an unknown name (with the warning).
    bool GetBool(std::string_view name);
    // Whether a trigger is set and not yet consumed (false for an unknown name, without a warning).
    bool IsTriggerSet(std::string_view name);

    // States.
    // The current state's name ("" before binding or without a controller). During a cross-fade,
    // the state being faded to.
    const std::string& CurrentStateName() const;
    bool IsInState(std::string_view name) const;
    bool IsInTransition() const { return m_FadeDuration > 0; }
    // Seconds the current state has played (scaled), and in passes of its duration.
    float CurrentStateTime() const { return static_cast<float>(m_StateTime); }
    float CurrentNormalizedTime() const;
    // Switches to a state at once at time 0, without a fade (ends a running fade).
    void Play(std::string_view stateName);
    // Switches to a state at time 0, fading over `seconds` from the current pose.
    void CrossFade(std::string_view stateName, float seconds);

    // Resolves the controller again (after its contents changed in code). The rest pose is taken
    // anew from the transforms as they are now; parameters go back to their defaults.
    void Rebind();

protected:
    void OnStart() override;
    void OnFrame() override;

private:
    struct Parameter {
        uint64_t hash = 0;
        const std::string* name = nullptr;
        bool isTrigger = false;
        bool value = false;
        bool defaultValue = false;
    };
    struct Channel {
        int binding = -1;     // index in m_Bindings
        int component = 0;    // AnimatedProperty as int: 0..8
        float rest = 0;
        float from = 0;       // value written just before the current fade began
        float value = 0;      // value written last
        float target = 0;     // scratch: this frame's state value
    };
    struct Binding {
        Ref<Transform> transform;
        int channel[AnimatedPropertyCount];  // index in m_Channels, -1 when not animated
        Vector3 restEuler;
        bool anyPosition = false, anyEuler = false, anyScale = false;
    };
    struct Track {
        int channel = -1;
        const AnimationCurve* curve = nullptr;
        bool normalized = false;
    };
    struct State {
        const AnimatorState* data = nullptr;
        uint64_t hash = 0;
        float duration = 1;
        int firstTrack = 0, trackCount = 0;
    };
    struct Transition {
        int from = -1;        // state index, -1 = any state
        int to = 0;
        int trigger = -1;     // parameter index
        int boolParam = -1;   // parameter index
        bool boolValue = true;
        float duration = 0;
        bool hasExitTime = false;
        float exitTime = 1;
        bool toSelf = false;
    };

    bool EnsureBound();
    void Bind(AnimatorController& controller);
    void Unbind();
    void Step(float deltaTime);
    bool Holds(const Transition& t) const;
    void Enter(int state, float fadeSeconds);
    void WritePose();
    // The parameter's index, or -1 (with a warning once per name when `warn`).
    int FindParameter(std::string_view name, bool trigger, bool warn);
    int FindStateIndex(std::string_view name) const;
    int ChannelFor(int binding, int component);
    // True the first time it is asked about this key (a hash of what a warning is about).
    bool ShouldWarn(uint64_t key);

    Ref<AnimatorController> m_Controller;
    float m_Speed = 1;

    const AnimatorController* m_Bound = nullptr;  // the controller the tables below were made from
    std::vector<Parameter> m_Parameters;
    std::vector<Channel> m_Channels;
    std::vector<Binding> m_Bindings;
    std::vector<Track> m_Tracks;
    std::vector<State> m_States;
    std::vector<Transition> m_Transitions;
    std::vector<uint64_t> m_Warned;
    int m_Current = -1;
    double m_StateTime = 0;
    float m_FadeTime = 0;
    float m_FadeDuration = 0;  // > 0 while fading
};

}  // namespace Engine
