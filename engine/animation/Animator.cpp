/*
 * Plays a controller's states on a transform hierarchy: binding turns names and paths into indices
 * once, and each frame then works on flat arrays. Bind builds parameters, bindings (one per
 * transform), channels (one per animated component), tracks, states and transitions, in an order
 * where later tables refer to earlier ones. Step picks at most one transition, advances the time
 * and calls WritePose, which evaluates the curves into channels, blends them with the values held
 * when the state was entered and writes the transforms. The tables point into the controller's own
 * data, so after a change to its lists it must be bound again before the next use.
 */
#include "engine/animation/Animator.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/log/Log.h"
#include "engine/math/Mathf.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace Engine {

namespace {

// FNV-1a, 64 bits. `seed` continues a hash, so a prefix and a name hash without joining them.
constexpr uint64_t kFnvOffset = 1469598103934665603ull;
constexpr uint64_t kFnvPrime = 1099511628211ull;
// The cast to unsigned char matters where char is signed: a byte above 127 would otherwise be
// sign-extended and flip the upper bits too. The product wraps modulo 2^64, which is defined for
// unsigned types.
constexpr uint64_t Hash(std::string_view text, uint64_t seed = kFnvOffset) {
    uint64_t h = seed;
    for (char c : text) {
        h ^= static_cast<unsigned char>(c);
        h *= kFnvPrime;
    }
    return h;
}

// Keys of the warn-once set: what the warning is about, then the name.
constexpr uint64_t kUnknownParameter = Hash("unknown parameter:");
constexpr uint64_t kWrongKind = Hash("parameter of the other kind:");
constexpr uint64_t kUnknownState = Hash("unknown state:");
constexpr uint64_t kMissingPath = Hash("missing path:");
constexpr uint64_t kUnknownProperty = Hash("unknown property:");
constexpr uint64_t kBadTransition = Hash("transition:");
constexpr uint64_t kDuplicateParameter = Hash("duplicate parameter:");
constexpr uint64_t kNoController = Hash("no controller");
constexpr uint64_t kNoStates = Hash("no states");

// Components are numbered 0 to 2 for position, 3 to 5 for Euler angles and 6 to 8 for scale. Bind
// casts AnimatedProperty straight to this number, so the enum has to keep that order.
bool IsEuler(int component) { return component >= 3 && component <= 5; }

// Brings an angle from 0 to 360 into the range around zero: 350 becomes -10, 270 becomes -90, and
// 180 stays.
float SignedDegrees(float degrees) { return degrees > 180.0f ? degrees - 360.0f : degrees; }

// CurrentStateName returns a reference, so its empty result needs a string that outlives the call.
const std::string& EmptyString() {
    static const std::string empty;
    return empty;
}

}  // namespace

// ---- binding -----------------------------------------------------------------------------------

void Animator::SetController(AnimatorController* controller) {
    // Binds at once even when the controller is the same one, which resets the parameters and
    // restarts in the default state.
    m_Controller = controller;
    if (controller) Bind(*controller);
    else Unbind();
}

void Animator::Rebind() {
    if (AnimatorController* c = m_Controller.Get()) Bind(*c);
    else Unbind();
}

// Compares the reference with what was last bound and binds again on a difference. The result is
// true only if there are states to play; a controller without states stays bound and gives false.
bool Animator::EnsureBound() {
    AnimatorController* c = m_Controller.Get();
    if (c != m_Bound) {
        if (c) Bind(*c);
        else Unbind();
    }
    if (!m_Bound) {
        if (ShouldWarn(kNoController))
            Log::Warning(fmt::format("Animator on {0} has no controller; it does nothing", GetSceneObject().GetName()),
                         this);
        return false;
    }
    return !m_States.empty();
}

// Drops all tables but leaves the transforms as last posed. m_Warned is kept too, so binding again
// does not repeat a warning.
void Animator::Unbind() {
    m_Bound = nullptr;
    m_Parameters.clear();
    m_Channels.clear();
    m_Bindings.clear();
    m_Tracks.clear();
    m_States.clear();
    m_Transitions.clear();
    m_Current = -1;
    m_StateTime = 0;
    m_FadeTime = 0;
    m_FadeDuration = 0;
}

// Parameters and states have to be in place before the transitions, which are resolved to indices
// into both. Faulty entries are skipped with a warning, so the rest of the controller still plays.
void Animator::Bind(AnimatorController& controller) {
    Unbind();
    m_Bound = &controller;
    const std::string controllerName = controller.ToString();

    // Names are unique across both kinds. Triggers are added first, so a boolean with the name of
    // a trigger is the one dropped. The entry keeps the address of the controller's string, not a
    // copy.
    auto addParameter = [&](const std::string& name, bool trigger, bool value) {
        const uint64_t h = Hash(name);
        for (const Parameter& p : m_Parameters)
            if (p.hash == h && *p.name == name) {
                if (ShouldWarn(Hash(name, kDuplicateParameter)))
                    Log::Warning(fmt::format("Animator: the parameter '{0}' is declared twice in {1}; the first counts",
                                             name, controllerName),
                                 this);
                return;
            }
        m_Parameters.push_back(Parameter{h, &name, trigger, value, value});
    };
    for (const std::string& t : controller.m_Triggers) addParameter(t, true, false);
    for (const AnimatorBoolParameter& b : controller.m_Bools) addParameter(b.m_Name, false, b.m_Default);

    // Transforms and channels, through the tracks of every state.
    std::vector<const std::string*> bindingPaths;
    // Gives the binding index for a path and creates the binding on first use. bindingPaths and
    // m_Bindings grow together, so one index serves both. An empty path means the Animator's own
    // transform.
    auto bindingFor = [&](const std::string& path) -> int {
        for (size_t i = 0; i < bindingPaths.size(); ++i)
            if (*bindingPaths[i] == path) return static_cast<int>(i);
        Transform* target = path.empty() ? &GetTransform() : GetTransform().Find(path);
        if (!target) {
            if (ShouldWarn(Hash(path, kMissingPath)))
                Log::Warning(fmt::format("Animator: no transform at the path '{0}' under {1}; its tracks in {2} are "
                                         "skipped",
                                         path, GetSceneObject().GetName(), controllerName),
                             this);
            return -1;
        }
        Binding b;
        b.transform = target;
        std::fill(std::begin(b.channel), std::end(b.channel), -1);
        const Vector3 e = target->GetLocalEulerAngles();
        // The angles are kept from here on, because the same rotation read back later may come out
        // as a different set of three angles.
        b.restEuler = Vector3(SignedDegrees(e.x), SignedDegrees(e.y), SignedDegrees(e.z));
        m_Bindings.push_back(b);
        bindingPaths.push_back(&path);
        return static_cast<int>(m_Bindings.size() - 1);
    };

    for (const AnimatorState& data : controller.m_States) {
        State s;
        s.data = &data;
        s.hash = Hash(data.m_Name);
        s.duration = AnimatorController::StateDuration(data);
        // The tracks of all states lie in one vector, each state owning a contiguous run. The
        // count is taken afterwards from the size, so skipped tracks leave no gap: with 4 tracks
        // before and 2 of 3 accepted, the run is 4 and 5.
        s.firstTrack = static_cast<int>(m_Tracks.size());
        for (const AnimatorTrack& track : data.m_Tracks) {
            const AnimatedProperty property = ParseAnimatedProperty(track.m_Property);
            if (property == AnimatedProperty::None) {
                if (ShouldWarn(Hash(track.m_Property, kUnknownProperty)))
                    Log::Warning(fmt::format("Animator: unknown property '{0}' in the state '{1}' of {2}; the track is "
                                             "skipped",
                                             track.m_Property, data.m_Name, controllerName),
                                 this);
                continue;
            }
            const int binding = bindingFor(track.m_Path);
            if (binding < 0) continue;
            // States that animate the same component of the same transform share one channel,
            // which is what lets a fade go from one state's value to the other's.
            m_Tracks.push_back(Track{ChannelFor(binding, static_cast<int>(property)), &track.m_Curve,
                                     track.m_NormalizedTime});
        }
        s.trackCount = static_cast<int>(m_Tracks.size()) - s.firstTrack;
        m_States.push_back(s);
    }

    for (size_t i = 0; i < controller.m_Transitions.size(); ++i) {
        const AnimatorTransition& data = controller.m_Transitions[i];
        auto refuse = [&](const std::string& why) {
            // The key holds the index and the reason, so two transitions with the same mistake are
            // both reported, each once.
            if (ShouldWarn(Hash(std::to_string(i) + why, kBadTransition)))
                Log::Warning(fmt::format("Animator: the transition {0} ('{1}' -> '{2}') of {3} {4}; it is dropped", i,
                                         data.m_From, data.m_To, controllerName, why),
                             this);
        };
        Transition t;
        // -1 marks a transition from any state. FindStateIndex also gives -1 for an unknown name,
        // hence the check in the other branch, without which a misspelt source would act as any
        // state.
        if (data.m_From == AnimatorController::AnyState) {
            t.from = -1;
        } else if ((t.from = FindStateIndex(data.m_From)) < 0) {
            refuse("names an unknown source state");
            continue;
        }
        if ((t.to = FindStateIndex(data.m_To)) < 0) {
            refuse("names an unknown destination state");
            continue;
        }
        if (!data.m_Trigger.empty()) {
            // Looked up without a warning of its own, since refuse reports the failure together
            // with the transition.
            t.trigger = FindParameter(data.m_Trigger, true, false);
            if (t.trigger < 0) {
                refuse(fmt::format("names '{0}', which is not a trigger of the controller", data.m_Trigger));
                continue;
            }
        }
        if (!data.m_Bool.empty()) {
            t.boolParam = FindParameter(data.m_Bool, false, false);
            if (t.boolParam < 0) {
                refuse(fmt::format("names '{0}', which is not a boolean of the controller", data.m_Bool));
                continue;
            }
        }
        // Holds would be true for such a transition on every frame, so it would fire as soon as
        // its source state was entered.
        if (t.trigger < 0 && t.boolParam < 0 && !data.m_HasExitTime) {
            refuse("has no condition (no trigger, no boolean, no exit time)");
            continue;
        }
        t.boolValue = data.m_BoolValue;
        t.duration = std::max(0.0f, data.m_Duration);
        t.hasExitTime = data.m_HasExitTime;
        t.exitTime = data.m_ExitTime;
        t.toSelf = data.m_CanTransitionToSelf;
        m_Transitions.push_back(t);
    }

    if (m_States.empty()) {
        if (ShouldWarn(kNoStates))
            Log::Warning(fmt::format("Animator: {0} has no states; the Animator does nothing", controllerName), this);
        return;
    }
    // Without a default state, or with an unknown one, the first state is used.
    int start = 0;
    if (!controller.m_DefaultState.empty()) {
        start = FindStateIndex(controller.m_DefaultState);
        if (start < 0) {
            if (ShouldWarn(Hash(controller.m_DefaultState, kUnknownState)))
                Log::Warning(fmt::format("Animator: the default state '{0}' is not a state of {1}; starting in '{2}'",
                                         controller.m_DefaultState, controllerName, m_States[0].data->m_Name),
                             this);
            start = 0;
        }
    }
    // Comes last because Enter copies the value of every channel. The transforms are not written
    // until the next Step.
    Enter(start, 0);
}

// Returns the channel of one component and creates it on first use. Its rest value is what the
// transform holds at this moment, so binding in the middle of an animation takes the current pose
// as rest. The any flags tell WritePose which of the three parts to write.
int Animator::ChannelFor(int binding, int component) {
    Binding& b = m_Bindings[static_cast<size_t>(binding)];
    if (b.channel[component] >= 0) return b.channel[component];
    Channel c;
    c.binding = binding;
    c.component = component;
    const Transform& t = *b.transform.Get();
    if (component < 3) {
        c.rest = t.GetLocalPosition()[component];
        b.anyPosition = true;
    } else if (component < 6) {
        c.rest = b.restEuler[component - 3];
        b.anyEuler = true;
    } else {
        c.rest = t.GetLocalScale()[component - 6];
        b.anyScale = true;
    }
    // All values start at rest, so a fade begun before the first pose has a defined start.
    c.from = c.value = c.target = c.rest;
    m_Channels.push_back(c);
    b.channel[component] = static_cast<int>(m_Channels.size() - 1);
    return b.channel[component];
}

int Animator::FindStateIndex(std::string_view name) const {
    const uint64_t h = Hash(name);
    // The hash rejects most names cheaply; the comparison of the text then rules out a collision.
    for (size_t i = 0; i < m_States.size(); ++i)
        if (m_States[i].hash == h && m_States[i].data->m_Name == name) return static_cast<int>(i);
    return -1;
}

// Returns the index, or -1 if the name is unknown or belongs to the other kind. With warn set,
// m_Bound must not be null, as the messages name the controller.
int Animator::FindParameter(std::string_view name, bool trigger, bool warn) {
    const uint64_t h = Hash(name);
    for (size_t i = 0; i < m_Parameters.size(); ++i) {
        const Parameter& p = m_Parameters[i];
        if (p.hash != h || *p.name != name) continue;
        if (p.isTrigger == trigger) return static_cast<int>(i);
        if (warn && ShouldWarn(Hash(name, kWrongKind)))
            Log::Warning(fmt::format("Animator: the parameter '{0}' of {1} is a {2}, not a {3}", name,
                                     m_Bound->ToString(), p.isTrigger ? "trigger" : "boolean",
                                     trigger ? "trigger" : "boolean"),
                         this);
        return -1;
    }
    if (warn && ShouldWarn(Hash(name, kUnknownParameter)))
        Log::Warning(fmt::format("Animator: the parameter '{0}' does not exist in {1}", name, m_Bound->ToString()),
                     this);
    return -1;
}

// True the first time a key is seen, so callers build the message only when it will be logged.
// This keeps a mistake made on each frame from filling the log.
bool Animator::ShouldWarn(uint64_t key) {
    if (std::find(m_Warned.begin(), m_Warned.end(), key) != m_Warned.end()) return false;
    m_Warned.push_back(key);
    return true;
}

// ---- parameters --------------------------------------------------------------------------------

void Animator::SetTrigger(std::string_view name) {
    // EnsureBound is also false for a controller without states, whose parameters still work; only
    // a missing controller ends the call. A trigger stays set until a transition uses it or
    // ResetTrigger clears it.
    if (!EnsureBound() && !m_Bound) return;
    if (int i = FindParameter(name, true, true); i >= 0) m_Parameters[static_cast<size_t>(i)].value = true;
}

void Animator::ResetTrigger(std::string_view name) {
    if (!EnsureBound() && !m_Bound) return;
    if (int i = FindParameter(name, true, true); i >= 0) m_Parameters[static_cast<size_t>(i)].value = false;
}

void Animator::SetBool(std::string_view name, bool value) {
    if (!EnsureBound() && !m_Bound) return;
    if (int i = FindParameter(name, false, true); i >= 0) m_Parameters[static_cast<size_t>(i)].value = value;
}

bool Animator::GetBool(std::string_view name) {
    if (!EnsureBound() && !m_Bound) return false;
    const int i = FindParameter(name, false, true);
    return i >= 0 && m_Parameters[static_cast<size_t>(i)].value;
}

bool Animator::IsTriggerSet(std::string_view name) {
    if (!EnsureBound() && !m_Bound) return false;
    // Asks without a warning, so an unknown name or a boolean simply gives false, unlike GetBool.
    const int i = FindParameter(name, true, false);
    return i >= 0 && m_Parameters[static_cast<size_t>(i)].value;
}

// ---- states ------------------------------------------------------------------------------------

const std::string& Animator::CurrentStateName() const {
    // Being const, this cannot bind. When the controller has changed since the last binding, it
    // returns the empty string instead of following pointers into the old one.
    if (!m_Bound || m_Controller.Get() != m_Bound || m_Current < 0) return EmptyString();
    return m_States[static_cast<size_t>(m_Current)].data->m_Name;
}

bool Animator::IsInState(std::string_view name) const {
    if (!m_Bound || m_Controller.Get() != m_Bound || m_Current < 0) return false;
    return m_States[static_cast<size_t>(m_Current)].data->m_Name == name;
}

float Animator::CurrentNormalizedTime() const {
    if (m_Current < 0) return 0;
    // Not wrapped or clamped: 3 s into a state of 2 s gives 1.5, looping or not. An exit time of
    // 2.5 therefore means two and a half passes.
    return static_cast<float>(m_StateTime / m_States[static_cast<size_t>(m_Current)].duration);
}

void Animator::Play(std::string_view stateName) { CrossFade(stateName, 0); }

// Naming the current state restarts it from time 0. An unknown name leaves the running state
// alone, and a negative fade counts as none.
void Animator::CrossFade(std::string_view stateName, float seconds) {
    if (!EnsureBound()) return;
    const int state = FindStateIndex(stateName);
    if (state < 0) {
        if (ShouldWarn(Hash(stateName, kUnknownState)))
            Log::Warning(fmt::format("Animator: there is no state '{0}' in {1}", stateName, m_Bound->ToString()), this);
        return;
    }
    Enter(state, std::max(0.0f, seconds));
}

void Animator::Enter(int state, float fadeSeconds) {
    // The fade starts from the values last shown, not from the old state's curves, so interrupting
    // a fade half way causes no jump. The old state does not play on during the fade.
    for (Channel& c : m_Channels) c.from = c.value;
    m_Current = state;
    m_StateTime = 0;
    m_FadeTime = 0;
    m_FadeDuration = fadeSeconds > 0 ? fadeSeconds : 0;
}

// ---- the frame ---------------------------------------------------------------------------------

void Animator::OnStart() { EnsureBound(); }

void Animator::OnFrame() { Step(Time::DeltaTime()); }

bool Animator::Holds(const Transition& t) const {
    if (t.trigger >= 0 && !m_Parameters[static_cast<size_t>(t.trigger)].value) return false;
    if (t.boolParam >= 0 && m_Parameters[static_cast<size_t>(t.boolParam)].value != t.boolValue) return false;
    if (t.hasExitTime && CurrentNormalizedTime() < t.exitTime) return false;
    return true;
}

// Conditions are tested against the time reached in the previous step, before this one is added,
// and at most one transition fires per call.
void Animator::Step(float deltaTime) {
    if (!EnsureBound()) return;

    // 1. Transitions: any-state ones first, then the current state's.
    const Transition* fired = nullptr;
    // An any-state transition wins over one from the current state; within a pass the order in the
    // controller decides.
    for (int pass = 0; pass < 2 && !fired; ++pass) {
        for (const Transition& t : m_Transitions) {
            if (pass == 0 ? t.from != -1 : t.from != m_Current) continue;
            // An any-state transition on a boolean would otherwise enter its own destination again
            // on each frame and hold it at the start.
            if (t.from == -1 && t.to == m_Current && !t.toSelf) continue;
            if (!Holds(t)) continue;
            fired = &t;
            break;
        }
    }
    if (fired) {
        // Only the trigger of the fired transition is used up; others stay set for later frames.
        if (fired->trigger >= 0) m_Parameters[static_cast<size_t>(fired->trigger)].value = false;
        Enter(fired->to, fired->duration);
    }

    // 2. Time.
    const State& state = m_States[static_cast<size_t>(m_Current)];
    // The state's own speed scales its playback but not the fade. With a speed of 2, a state speed
    // of 0.5 and a step of 0.02 s, the state advances by 0.02 s and the fade by 0.04 s.
    m_StateTime += static_cast<double>(deltaTime) * m_Speed * state.data->m_Speed;
    if (m_FadeDuration > 0) {
        m_FadeTime += deltaTime * m_Speed;
        // Zero in both means no fade. A fade of 0.25 s at steps of 0.1 s blends at 0.4 and 0.8,
        // and the third step shows the target alone.
        if (m_FadeTime >= m_FadeDuration) m_FadeTime = m_FadeDuration = 0;
    }

    // 3. Pose.
    WritePose();
}

void Animator::WritePose() {
    const State& state = m_States[static_cast<size_t>(m_Current)];
    // Channels that the current state has no track for go back to rest instead of keeping the
    // previous state's value.
    for (Channel& c : m_Channels) c.target = c.rest;

    const double duration = state.duration;
    double local = m_StateTime;
    // m_StateTime itself stays unwrapped for the exit times. fmod keeps the sign, so backward play
    // needs the addition: with a duration of 1, -0.25 becomes 0.75. Without looping the pose stays
    // at the first or last moment.
    if (state.data->m_Loop) {
        local = std::fmod(local, duration);
        if (local < 0) local += duration;
    } else {
        local = std::clamp(local, 0.0, duration);
    }
    const float seconds = static_cast<float>(local);
    const float normalized = static_cast<float>(local / duration);
    for (int i = state.firstTrack; i < state.firstTrack + state.trackCount; ++i) {
        const Track& t = m_Tracks[static_cast<size_t>(i)];
        // If two tracks of a state share a channel, the later one counts.
        m_Channels[static_cast<size_t>(t.channel)].target = t.curve->Evaluate(t.normalized ? normalized : seconds);
    }

    const bool fading = m_FadeDuration > 0;
    const float w = fading ? Mathf::Clamp01(m_FadeTime / m_FadeDuration) : 1.0f;
    for (Channel& c : m_Channels) {
        if (!fading) c.value = c.target;
        else if (IsEuler(c.component)) c.value = Mathf::LerpAngle(c.from, c.target, w);
        else c.value = Mathf::Lerp(c.from, c.target, w);
    }

    for (const Binding& b : m_Bindings) {
        Transform* t = b.transform.Get();
        // The transform may have gone since binding; its channels are still computed but not
        // written.
        if (!t) continue;
        if (b.anyPosition) {
            // Position and scale are read back first, so axes without a channel keep what other
            // code gave them.
            Vector3 p = t->GetLocalPosition();
            for (int k = 0; k < 3; ++k)
                if (b.channel[k] >= 0) p[k] = m_Channels[static_cast<size_t>(b.channel[k])].value;
            t->SetLocalPosition(p);
        }
        if (b.anyEuler) {
            // Rotation differs: axes without a channel come from the angles stored at binding, so
            // changes made to them elsewhere are overwritten on each frame.
            Vector3 e = b.restEuler;
            for (int k = 0; k < 3; ++k)
                if (b.channel[3 + k] >= 0) e[k] = m_Channels[static_cast<size_t>(b.channel[3 + k])].value;
            t->SetLocalEulerAngles(e);
        }
        if (b.anyScale) {
            Vector3 s = t->GetLocalScale();
            for (int k = 0; k < 3; ++k)
                if (b.channel[6 + k] >= 0) s[k] = m_Channels[static_cast<size_t>(b.channel[6 + k])].value;
            t->SetLocalScale(s);
        }
    }
}

}  // namespace Engine
