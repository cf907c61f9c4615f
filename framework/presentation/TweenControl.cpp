/*
 * Turns the moments of a tween into event calls by binding member pointers, so one small helper
 * serves every moment except the kill, which goes through a virtual method instead.
 */
#include "framework/presentation/TweenControl.h"

namespace Tovik::Framework::TweenExtensions {

namespace {

using Event = GenericEventSystem::CustomEvent<>;

// A callback raising `event` of the control while it lives.
Engine::TweenCallback Raise(TweenControl& control, Event TweenControl::*event) {
    // The event is looked up on the component only when the callback fires, so no pointer into a
    // destroyed component is ever followed.
    return [self = Engine::Ref<TweenControl>(&control), event] {
        if (TweenControl* c = self.Get()) (c->*event).Invoke();
    };
}

}  // namespace

void TweenControl::AddEvents(GenericEventSystem::EventList list) {
    for (Event* event : {&OnStart, &OnPlay, &OnPause, &OnUpdate, &OnRewind, &OnComplete, &OnStepComplete, &OnKill})
        list.Add(event);
}

void TweenControl::InstallCallbacks(Engine::Tween& tween) {
    tween.OnStart(Raise(*this, &TweenControl::OnStart))
        .OnPlay(Raise(*this, &TweenControl::OnPlay))
        .OnPause(Raise(*this, &TweenControl::OnPause))
        .OnUpdate(Raise(*this, &TweenControl::OnUpdate))
        .OnRewind(Raise(*this, &TweenControl::OnRewind))
        .OnComplete(Raise(*this, &TweenControl::OnComplete))
        .OnStepComplete(Raise(*this, &TweenControl::OnStepComplete))
        .OnKill([self = Engine::Ref<TweenControl>(this)] {
            // Calls the virtual TweenKilled rather than OnKill itself, so a subclass can drop its
            // own handle before listeners hear of the kill.
            if (TweenControl* c = self.Get()) c->TweenKilled();
        });
}

}  // namespace Tovik::Framework::TweenExtensions
