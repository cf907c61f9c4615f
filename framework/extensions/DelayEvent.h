#pragma once
// Delays: StartDelay reads Delay once and raises OnAfterDelay that many seconds later, on game
// time, or on real time with m_IgnoreTimeScale. Every call schedules its own raising (several may
// be pending; none can be cancelled), through the tween manager's delayed call. The pending raising
// keeps the event alive, so it happens even when the component has been destroyed meanwhile; its
// listeners are whoever is still attached then.
//
//   DelayEvent        Delay is m_Delay (default 1 s)
//   RandomDelayEvent  each read of Delay draws uniformly from [m_MinDelay, m_MaxDelay] (0 and 1)
//
// Events: 0 OnAfterDelay. Actions: 0 StartDelay. Destruction callbacks run when destroyed.
#include "framework/events/CustomEvent.h"
#include "framework/events/IMultipleEvent.h"
#include "framework/extensions/ActionHolder.h"

#include "engine/core/TypeRegistry.h"

#include <memory>

namespace Tovik::Framework::GenericEventSystem::Extensions {

class BaseDelayEvent : public ActionHolderComponent, public IMultipleEvent {
public:
    BaseDelayEvent();
    ~BaseDelayEvent() override;

    // Seconds.
    virtual float Delay() const = 0;
    void StartDelay();

    void AddEvents(EventList list) override { list.Add(&OnAfterDelay); }
    void AddActions(ActionList list) override;

private:
    std::shared_ptr<CustomEvent<>> m_AfterDelay;  // shared with the pending raisings

public:
    CustomEvent<>& OnAfterDelay;
    bool m_IgnoreTimeScale = false;

    static void RegisterFields(Engine::FieldList<BaseDelayEvent>& f) {
        f.Add("m_IgnoreTimeScale", &BaseDelayEvent::m_IgnoreTimeScale);
    }
};

class DelayEvent : public BaseDelayEvent {
public:
    float Delay() const override { return m_Delay; }

    float m_Delay = 1;

    static void RegisterFields(Engine::FieldList<DelayEvent>& f) { f.Add("m_Delay", &DelayEvent::m_Delay); }
};

class RandomDelayEvent : public BaseDelayEvent {
public:
    float Delay() const override;

    float m_MinDelay = 0;
    float m_MaxDelay = 1;

    static void RegisterFields(Engine::FieldList<RandomDelayEvent>& f) {
        f.Add("m_MinDelay", &RandomDelayEvent::m_MinDelay).Add("m_MaxDelay", &RandomDelayEvent::m_MaxDelay);
    }
};

}  // namespace Tovik::Framework::GenericEventSystem::Extensions
