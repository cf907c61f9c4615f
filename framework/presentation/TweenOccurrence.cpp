/*
 * Passes wired commands on to a tween that another component owns, and reports that tween's
 * moments as events. A command first fetches the live tween or throws, then acts on it directly
 * or, if it starts playback, goes through a shared step that may pause rival animations. That
 * pausing runs as a coroutine on one static host shared by all occurrences, so it holds weak
 * references and copied handles instead of relying on the object that began it.
 */
#include "framework/presentation/TweenOccurrence.h"

#include "framework/events/CustomAction.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

#include <fmt/format.h>

#include <vector>

namespace Tovik::Framework::TweenExtensions {

namespace GES = GenericEventSystem;
using Engine::AnimationComponent;
using Engine::TweenHandle;

namespace {

// Shared by the direct path and the routine, so both start the tween in the same way. The two
// restarts differ only in the flag that says whether the delay is included.
void Perform(TweenHandle tween, TweenOccurrence::PlayOperation operation) {
    using Op = TweenOccurrence::PlayOperation;
    switch (operation) {
        case Op::Play: tween.Play(); break;
        case Op::PlayForward: tween.PlayForward(); break;
        case Op::PlayBackwards: tween.PlayBackwards(); break;
        case Op::Restart: tween.Restart(true); break;
        case Op::RestartNoDelay: tween.Restart(false); break;
    }
}

// Whether `candidate` is of the kind the driven animation pauses.
bool SameKind(const AnimationComponent& driven, const AnimationComponent& candidate, bool sameTypes) {
    // Without the same-types setting every animation counts, whatever its class.
    if (!sameTypes) return true;
    // For a driven TweenAnimation the class alone is not enough: a candidate with a different
    // animation type is refused, and so is a PathAnimation.
    if (const auto* tween = dynamic_cast<const Engine::TweenAnimation*>(&driven)) {
        const auto* other = dynamic_cast<const Engine::TweenAnimation*>(&candidate);
        return other && other->GetAnimationType() == tween->GetAnimationType();
    }
    // Reached when the driven animation is not a TweenAnimation; only path animations match then.
    return dynamic_cast<const Engine::PathAnimation*>(&candidate) != nullptr;
}

}  // namespace

TweenOccurrence::NullTweenException::NullTweenException()
    : InvalidOperationException("Operation is not valid due to the current state of the object.") {}

TweenOccurrence::NullTweenException::NullTweenException(const std::string& message) : InvalidOperationException(message) {}

// Looks for the tween once. With no animation or no tween it returns quietly, unlike the commands,
// which throw; a tween built afterwards gets no callbacks from here.
void TweenOccurrence::Started() {
    AnimationComponent* animation = m_ABSAnimation.Get();
    Engine::Tween* tween = animation ? animation->GetTweenObject() : nullptr;
    if (!tween) return;
    InstallCallbacks(*tween);
    tween->OnWaypointChange([self = Engine::Ref<TweenOccurrence>(this)](int index) {
        if (TweenOccurrence* o = self.Get()) o->OnWaypointChange.Invoke(index);
    });
}

// Covers both a missing animation and an inactive tween: a null animation yields an empty handle,
// which fails the same IsActive test. The callers therefore need no check of their own before
// using the result.
TweenHandle TweenOccurrence::TakeTween(const char* command) const {
    AnimationComponent* animation = m_ABSAnimation.Get();
    TweenHandle tween = animation ? animation->GetTween() : TweenHandle();
    if (!tween.IsActive()) {
        // The format string is checked only when this runs, so its placeholders must keep matching
        // the two arguments. A missing animation is written as "null".
        throw NullTweenException(
            fmt::format(fmt::runtime(NullTweenMessage), animation ? animation->ToString() : "null", command));
    }
    return tween;
}

// Expects an active tween, as TakeTween returns it. When others are not to be paused the tween is
// played at once, with no routine involved.
void TweenOccurrence::PlayWithPauseOthers(TweenHandle tween, PlayOperation operation) {
    if (!m_PauseOtherAnimations) {
        Perform(tween, operation);
        return;
    }
    // The reference is static and weak: the first caller makes the host, later ones reuse it, and
    // a new one is made if the old one has been destroyed.
    if (!m_RoutineContainer) {
        Engine::SceneObject& host = GetWorld()->CreateSceneObject(RoutineHostName);
        m_RoutineContainer = &host.AddComponent<RoutineContainer>();
        host.KeepAcrossSceneLoads();
    }
    // The routine belongs to the host, not to this component, so the paused animations are still
    // resumed if this component goes away in the meantime.
    m_RoutineContainer->StartRoutine(PauseOthers(this, tween, operation));
}

// Static, with its parameters held by value, because the body continues after suspension, when the
// occurrence may be gone. All use of self ends before the first wait.
Engine::Routine TweenOccurrence::PauseOthers(Engine::Ref<TweenOccurrence> occurrence, TweenHandle driven,
                                             PlayOperation operation) {
    // If the occurrence is gone or the setting is now off, the requested play still happens; only
    // the pausing is skipped.
    TweenOccurrence* self = occurrence.Get();
    if (!self || !self->m_PauseOtherAnimations) {
        Perform(driven, operation);
        co_return;
    }
    const AnimationComponent* drivenAnimation = self->m_ABSAnimation.Get();
    const void* target = driven.Get()->GetTarget();
    std::vector<AnimationComponent*> animations;
    self->GetComponents(animations);
    std::vector<Engine::Ref<AnimationComponent>> paused;
    for (AnimationComponent* animation : animations) {
        Engine::Tween* tween = animation->GetTweenObject();
        // Animations that are not playing are passed over, so one that was paused earlier for
        // another reason is not started at the end. Only what this routine paused enters the list.
        if (animation == drivenAnimation || !tween || !tween->IsPlaying()) continue;
        if (!SameKind(*drivenAnimation, *animation, self->m_PauseSameTypes)) continue;
        // Of two playing animations on this object, one moving the same target as the driven tween
        // is paused, while one acting on another target keeps running.
        if (tween->GetTarget() != target) continue;
        tween->Pause();
        paused.emplace_back(animation);
    }
    // Comes after the pausing, so the rivals are already stopped when the driven tween starts.
    Perform(driven, operation);
    co_await Engine::Wait::NextFrame();
    // Waits for the tween to be done, not merely stopped: while the driven tween is paused, the
    // others stay paused too.
    co_await Engine::Wait::Until([driven] { return driven.IsDone(); });
    // The wait can be long, so each animation is checked again through its weak reference, and
    // destroyed ones are skipped.
    for (const Engine::Ref<AnimationComponent>& animation : paused)
        if (AnimationComponent* a = animation.Get()) a->GetTween().Play();
}

void TweenOccurrence::Play() {
    TweenHandle tween = TakeTween("Play");
    // A tween that is already playing is left alone, which also avoids starting another routine
    // for it.
    if (!tween.IsPlaying()) PlayWithPauseOthers(tween, PlayOperation::Play);
}

void TweenOccurrence::Pause() { TakeTween("Pause").Pause(); }

void TweenOccurrence::TogglePause() {
    TweenHandle tween = TakeTween("TogglePause");
    if (tween.IsPlaying()) tween.Pause();
    else PlayWithPauseOthers(tween, PlayOperation::Play);
}

void TweenOccurrence::PlayForward() {
    TweenHandle tween = TakeTween("PlayForward");
    if (!tween.IsPlaying()) PlayWithPauseOthers(tween, PlayOperation::PlayForward);
}

// The test is for playing in either direction, so a tween running forwards is not turned round by
// this call.
void TweenOccurrence::PlayBackwards() {
    TweenHandle tween = TakeTween("PlayBackwards");
    if (!tween.IsPlaying()) PlayWithPauseOthers(tween, PlayOperation::PlayBackwards);
}

void TweenOccurrence::Flip() { TakeTween("Flip").Flip(); }
void TweenOccurrence::Rewind() { TakeTween("Rewind").Rewind(true); }
void TweenOccurrence::RewindNoDelay() { TakeTween("Rewind").Rewind(false); }
// Has no playing check, unlike RestartIfPaused, so it also restarts a running tween. If an earlier
// routine is still waiting, the new one skips the animations that one holds paused and leaves
// their resuming to it.
void TweenOccurrence::Restart() { PlayWithPauseOthers(TakeTween("Restart"), PlayOperation::Restart); }
void TweenOccurrence::RestartNoDelay() { PlayWithPauseOthers(TakeTween("Restart"), PlayOperation::RestartNoDelay); }
void TweenOccurrence::Complete() { TakeTween("Complete").Complete(); }
void TweenOccurrence::Kill() { TakeTween("Kill").Kill(false); }
void TweenOccurrence::KillAndComplete() { TakeTween("Kill").Kill(true); }

void TweenOccurrence::RestartIfPaused() {
    TweenHandle tween = TakeTween("Restart");
    if (!tween.IsPlaying()) PlayWithPauseOthers(tween, PlayOperation::Restart);
}

void TweenOccurrence::RestartIfPausedNoDelay() {
    TweenHandle tween = TakeTween("Restart");
    if (!tween.IsPlaying()) PlayWithPauseOthers(tween, PlayOperation::RestartNoDelay);
}

void TweenOccurrence::Goto(float to) { TakeTween("Goto").Goto(to, false); }
void TweenOccurrence::GotoFullPosition(float to) { TakeTween("fullPosition").SetFullPosition(to); }
void TweenOccurrence::GotoWaypoint(int waypointIndex) { TakeTween("GotoWaypoint").GotoWaypoint(waypointIndex, false); }

// The base events must be added first, so that they keep the same positions in every subclass.
void TweenOccurrence::AddEvents(GES::EventList list) {
    TweenControl::AddEvents(list);
    list.Add(&OnWaypointChange);
}

// The position in the list is the action's number, so a new action belongs at the end; inserting
// one earlier would renumber those after it.
void TweenOccurrence::AddActions(GES::ActionList list) {
    using T = TweenOccurrence;
    list.Add(GES::MakeAction(SARVO_METHOD(this, T::Play)));
    list.Add(GES::MakeAction(SARVO_METHOD(this, T::Pause)));
    list.Add(GES::MakeAction(SARVO_METHOD(this, T::TogglePause)));
    list.Add(GES::MakeAction(SARVO_METHOD(this, T::PlayForward)));
    list.Add(GES::MakeAction(SARVO_METHOD(this, T::PlayBackwards)));
    list.Add(GES::MakeAction(SARVO_METHOD(this, T::Flip)));
    list.Add(GES::MakeAction(SARVO_METHOD(this, T::Rewind)));
    list.Add(GES::MakeAction(SARVO_METHOD(this, T::RewindNoDelay)));
    list.Add(GES::MakeAction(SARVO_METHOD(this, T::Restart)));
    list.Add(GES::MakeAction(SARVO_METHOD(this, T::RestartNoDelay)));
    list.Add(GES::MakeAction(SARVO_METHOD(this, T::Complete)));
    list.Add(GES::MakeAction(SARVO_METHOD(this, T::Kill)));
    list.Add(GES::MakeAction(SARVO_METHOD(this, T::KillAndComplete)));
    list.Add(GES::MakeAction(SARVO_METHOD(this, T::RestartIfPaused)));
    list.Add(GES::MakeAction(SARVO_METHOD(this, T::RestartIfPausedNoDelay)));
    list.Add(GES::MakeAction(SARVO_METHOD(this, T::Goto)));
    list.Add(GES::MakeAction(SARVO_METHOD(this, T::GotoFullPosition)));
    list.Add(GES::MakeAction(SARVO_METHOD(this, T::GotoWaypoint)));
}

}  // namespace Tovik::Framework::TweenExtensions
