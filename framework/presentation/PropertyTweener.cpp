/*
 * Builds a tween on demand from the component's settings and forwards playback commands to it. The
 * tween runs a plain step from 0 to 1, and the derived class turns each step into a value through
 * Apply. Its handle lives in the derived class's TweenSlot, which Build fills and TweenKilled
 * empties. Play, Restart and RestartWithoutDelay build a tween when none is active, as does
 * TogglePause, while the other commands act only on an existing one.
 */
#include "framework/presentation/PropertyTweener.h"

#include "framework/events/CustomAction.h"

#include "engine/tween/TweenManager.h"

namespace Tovik::Framework::TweenExtensions {

namespace GES = GenericEventSystem;
using Engine::TweenHandle;

TweenHandle PropertyTweener::Build() {
    // An active tween is reused as it is, so changed settings such as m_Duration count only from
    // the next build.
    if (TweenSlot().IsActive()) return TweenSlot();
    ReadStartValue();
    // The callback holds a Ref and not a bare this, so a step arriving after the component is gone
    // does nothing.
    Engine::Tween& tween = Engine::Tweens::Float(0.0f, 1.0f, m_Duration, [self = Engine::Ref<PropertyTweener>(this)](float step) {
        if (PropertyTweener* p = self.Get()) p->Apply(step);
    });
    tween.SetEase(m_Ease)
        .SetAutoKill(m_IsAutoKill)
        .SetRecyclable(true)
        .SetLoops(m_Loops, m_LoopType)
        .SetDelay(m_Delay)
        .SetSpeedBased(m_IsSpeedBased)
        .SetRelative(m_IsRelative)
        .SetIgnoreTimeScale(m_IgnoreTimeScale);
    if (!m_Id.empty()) tween.SetId(Engine::TweenId::FromName(m_Id));
    InstallCallbacks(tween);
    TweenSlot() = tween.Handle();
    return TweenSlot();
}

void PropertyTweener::TweenKilled() {
    // Emptied before the base class reacts, so code it runs no longer finds the dead tween in the
    // slot.
    TweenSlot() = {};
    TweenControl::TweenKilled();
}

void PropertyTweener::OnDestroy() {
    // Killed first, so that the tween does not keep running for a component that is being torn
    // down.
    TweenSlot().Kill();
    TweenControl::OnDestroy();
}

void PropertyTweener::Play() { Build().Play(); }

void PropertyTweener::TogglePause() {
    if (TweenSlot().IsActive()) TweenSlot().TogglePause();
    else Build().Play();
}

void PropertyTweener::Restart() { Build().Restart(true); }
void PropertyTweener::RestartWithoutDelay() { Build().Restart(false); }

// On a stale or empty handle these do nothing.
void PropertyTweener::Pause() { TweenSlot().Pause(); }
void PropertyTweener::PlayForward() { TweenSlot().PlayForward(); }
void PropertyTweener::PlayBackwards() { TweenSlot().PlayBackwards(); }
void PropertyTweener::Flip() { TweenSlot().Flip(); }
void PropertyTweener::Rewind() { TweenSlot().Rewind(true); }
void PropertyTweener::RewindWithoutDelay() { TweenSlot().Rewind(false); }
void PropertyTweener::Complete() { TweenSlot().Complete(); }
void PropertyTweener::Kill() { TweenSlot().Kill(false); }
void PropertyTweener::KillAndComplete() { TweenSlot().Kill(true); }
void PropertyTweener::Goto(float to) { TweenSlot().Goto(to, false); }
void PropertyTweener::GotoFullPosition(float to) { TweenSlot().SetFullPosition(to); }

void PropertyTweener::AddActions(GES::ActionList list) {
    using T = PropertyTweener;
    // Handlers in this framework number their actions by position, so a new one belongs at the
    // end; inserting it earlier would shift those after it.
    list.Add(GES::MakeAction(SARVO_METHOD(this, T::Play)));
    list.Add(GES::MakeAction(SARVO_METHOD(this, T::Pause)));
    list.Add(GES::MakeAction(SARVO_METHOD(this, T::TogglePause)));
    list.Add(GES::MakeAction(SARVO_METHOD(this, T::PlayForward)));
    list.Add(GES::MakeAction(SARVO_METHOD(this, T::PlayBackwards)));
    list.Add(GES::MakeAction(SARVO_METHOD(this, T::Flip)));
    list.Add(GES::MakeAction(SARVO_METHOD(this, T::Rewind)));
    list.Add(GES::MakeAction(SARVO_METHOD(this, T::RewindWithoutDelay)));
    list.Add(GES::MakeAction(SARVO_METHOD(this, T::Restart)));
    list.Add(GES::MakeAction(SARVO_METHOD(this, T::RestartWithoutDelay)));
    list.Add(GES::MakeAction(SARVO_METHOD(this, T::Complete)));
    list.Add(GES::MakeAction(SARVO_METHOD(this, T::Kill)));
    list.Add(GES::MakeAction(SARVO_METHOD(this, T::KillAndComplete)));
    list.Add(GES::MakeAction(SARVO_METHOD(this, T::Goto)));
    list.Add(GES::MakeAction(SARVO_METHOD(this, T::GotoFullPosition)));
}

}  // namespace Tovik::Framework::TweenExtensions
