#pragma once
// Life-cycle signals: events raised at moments of the component's own life, for scenes to wire.
// Events only (index 0), no actions.
//
//   WakeEvent    OnWake    when the component is created
//   StartEvent   OnStart   before the component's first frame
//   UpdateEvent  OnUpdate  every frame
#include "framework/events/CustomEvent.h"
#include "framework/events/IMultipleEvent.h"

#include "engine/core/Component.h"

namespace Tovik::Framework::GenericEventSystem::Extensions {

class WakeEvent : public Engine::Component, public IMultipleEvent {
public:
    void AddEvents(EventList list) override { list.Add(&OnWake); }
    CustomEvent<> OnWake;

protected:
    void OnCreate() override { OnWake.Invoke(); }
};

// The engine's start hook, under another name, so StartEvent can have an event named OnStart.
class StartHook : public Engine::Component {
protected:
    virtual void Started() = 0;

private:
    void OnStart() final { Started(); }
};

class StartEvent : public StartHook, public IMultipleEvent {
public:
    void AddEvents(EventList list) override { list.Add(&OnStart); }
    CustomEvent<> OnStart;

protected:
    void Started() override { OnStart.Invoke(); }
};

class UpdateEvent : public Engine::Component, public IMultipleEvent {
public:
    void AddEvents(EventList list) override { list.Add(&OnUpdate); }
    CustomEvent<> OnUpdate;

protected:
    void OnFrame() override { OnUpdate.Invoke(); }
};

}  // namespace Tovik::Framework::GenericEventSystem::Extensions
