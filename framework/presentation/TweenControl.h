#pragma once
// TweenControl: what the tween-controlling components share (TweenOccurrence, CanvasGroupFader,
// OutlineColorTweener): the events raised at a tween's moments and the destruction callbacks.
//
// Events (AddEvents order): 0 OnStart, 1 OnPlay, 2 OnPause, 3 OnUpdate, 4 OnRewind, 5 OnComplete,
// 6 OnStepComplete, 7 OnKill; a subclass appends after these.
// InstallCallbacks puts on a tween, in that order, callbacks that raise the events of the same
// names (replacing the tween's own callbacks of those kinds); the kill callback runs TweenKilled(),
// which raises OnKill. The callbacks hold the component weakly: once it is gone they do nothing,
// so a tween may outlive the component that watched it.
// When the component is destroyed it calls its destruction callbacks with itself.
#include "framework/events/CustomEvent.h"
#include "framework/events/DestroyCallbackList.h"
#include "framework/events/IMultipleEvent.h"
#include "framework/events/IMultipleEventHandler.h"

#include "engine/core/Component.h"
#include "engine/tween/Tween.h"

namespace Tovik::Framework::TweenExtensions {

// The engine's start hook under another name, so that the events may be called OnStart.
class TweenControlHooks : public Engine::Component {
protected:
    virtual void Started() {}

private:
    void OnStart() final { Started(); }
};

class TweenControl : public TweenControlHooks,
                     public GenericEventSystem::IMultipleEvent,
                     public GenericEventSystem::IMultipleEventHandler {
public:
    GenericEventSystem::CustomEvent<> OnStart;
    GenericEventSystem::CustomEvent<> OnPlay;
    GenericEventSystem::CustomEvent<> OnPause;
    GenericEventSystem::CustomEvent<> OnUpdate;
    GenericEventSystem::CustomEvent<> OnRewind;
    GenericEventSystem::CustomEvent<> OnComplete;
    GenericEventSystem::CustomEvent<> OnStepComplete;
    GenericEventSystem::CustomEvent<> OnKill;

    void AddEvents(GenericEventSystem::EventList list) override;
    void AddOnDestroy(const GenericEventSystem::DestroyCallback& callback) override { m_OnDestroy.Add(callback); }
    void RemoveOnDestroy(const GenericEventSystem::DestroyCallback& callback) override { m_OnDestroy.Remove(callback); }

protected:
    void OnDestroy() override { m_OnDestroy.Invoke(this); }
    void InstallCallbacks(Engine::Tween& tween);
    // The tween is killed (by any means).
    virtual void TweenKilled() { OnKill.Invoke(); }

private:
    GenericEventSystem::DestroyCallbackList m_OnDestroy;
};

}  // namespace Tovik::Framework::TweenExtensions
