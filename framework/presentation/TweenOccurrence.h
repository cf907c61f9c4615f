#pragma once
// TweenOccurrence: puts the tween that an animation component (TweenAnimation or PathAnimation) has
// built under the control of the event wiring, and raises events at the tween's moments.
//
// Before its first frame, if the animation has a tween, it installs the moment callbacks on it
// (TweenControl's eight, then OnWaypointChange(index)); they replace the tween's own.
//
// Every command takes the animation's tween first; when there is none (it is built as the
// animation is created, so a command called while objects are being created can come too early)
// it throws NullTweenException with NullTweenMessage and changes nothing. Play, TogglePause (when
// it plays), PlayForward, PlayBackwards and the restarts go "with pause others": with
// m_PauseOtherAnimations set, the play runs inside a routine on a host kept across scene loads
// (made on first use, "Tween_Occurance_Routines"), which first pauses the other playing animations
// of this object whose tween has the same target as the driven one (with m_PauseSameTypes only
// those of the same kind: a TweenAnimation of the same animation type, or a PathAnimation for a
// driven PathAnimation), plays, waits a frame and then until the driven tween has completed or
// been killed, and plays the paused ones again. The routine outlives the occurrence.
//
// Events: TweenControl's 0..7, then 8 OnWaypointChange(int).
// Actions (AddActions order): 0 Play, 1 Pause, 2 TogglePause, 3 PlayForward, 4 PlayBackwards,
// 5 Flip, 6 Rewind, 7 RewindNoDelay, 8 Restart, 9 RestartNoDelay, 10 Complete, 11 Kill,
// 12 KillAndComplete, 13 RestartIfPaused, 14 RestartIfPausedNoDelay, 15 Goto(float),
// 16 GotoFullPosition(float), 17 GotoWaypoint(int).
#include "framework/presentation/TweenControl.h"

#include "engine/core/Exceptions.h"
#include "engine/core/TypeRegistry.h"
#include "engine/tween/TweenAnimation.h"

#include <string>

namespace Tovik::Framework::TweenExtensions {

class TweenOccurrence final : public TweenControl {
public:
    // Hosts the pause-others routines; nothing else.
    class RoutineContainer final : public Engine::Component {};

    class NullTweenException : public Engine::InvalidOperationException {
    public:
        NullTweenException();
        explicit NullTweenException(const std::string& message);
    };

    // {0} the animation component's text form, {1} the command.
    static constexpr const char* NullTweenMessage =
        "The tween of {0} is not created yet. You can not call {1} on it. You're may be calling it in Wake phase which "
        "the tween is created at.";
    static constexpr const char* RoutineHostName = "Tween_Occurance_Routines";

    GenericEventSystem::CustomEvent<int> OnWaypointChange;

    Engine::AnimationComponent* ABSAnimation() const { return m_ABSAnimation.Get(); }

    void Play();
    void Pause();
    void TogglePause();
    void PlayForward();
    void PlayBackwards();
    void Flip();
    void Rewind();
    void RewindNoDelay();
    void Restart();
    void RestartNoDelay();
    void Complete();
    void Kill();
    void KillAndComplete();
    void RestartIfPaused();
    void RestartIfPausedNoDelay();
    void Goto(float to);
    void GotoFullPosition(float to);
    void GotoWaypoint(int waypointIndex);

    void AddEvents(GenericEventSystem::EventList list) override;
    void AddActions(GenericEventSystem::ActionList list) override;

    // The host of the pause-others routines, while it exists.
    static RoutineContainer* RoutineHost() { return m_RoutineContainer.Get(); }

    static void RegisterFields(Engine::FieldList<TweenOccurrence>& f) {
        f.Add("m_ABSAnimation", &TweenOccurrence::m_ABSAnimation)
            .Add("m_PauseOtherAnimations", &TweenOccurrence::m_PauseOtherAnimations)
            .Add("m_PauseSameTypes", &TweenOccurrence::m_PauseSameTypes);
    }

    // The play operations that may pause others.
    enum class PlayOperation { Play, PlayForward, PlayBackwards, Restart, RestartNoDelay };

protected:
    void Started() override;

private:
    // The animation's tween, or NullTweenException naming `command`.
    Engine::TweenHandle TakeTween(const char* command) const;
    // The play operation, through the pause-others routine when m_PauseOtherAnimations is set.
    void PlayWithPauseOthers(Engine::TweenHandle tween, PlayOperation operation);
    static Engine::Routine PauseOthers(Engine::Ref<TweenOccurrence> occurrence, Engine::TweenHandle driven,
                                       PlayOperation operation);

    Engine::Ref<Engine::AnimationComponent> m_ABSAnimation;
    bool m_PauseOtherAnimations = false;
    bool m_PauseSameTypes = true;
    static inline Engine::Ref<RoutineContainer> m_RoutineContainer;
};

}  // namespace Tovik::Framework::TweenExtensions
