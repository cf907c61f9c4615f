#pragma once
// RepeatingDelayEvent: raises OnAfterInitialDelay m_InitialDelay seconds after it starts, then
// OnAfterRepeatingDelay every m_RepeatingDelay seconds, on game time, while it is started and
// enabled for frames.
//
// - It starts before its first frame when m_IsStarted (default true); StartDelay starts it again
//   from now, StopDelay stops it. A restart does not repeat the initial delay once it has passed.
// - At most one raising per frame. Each raising advances the period's start by exactly one
//   period, so after a long frame the missed raisings follow on the next frames, one per frame,
//   and the raisings never drift.
//
// Events: 0 OnAfterInitialDelay, 1 OnAfterRepeatingDelay. Actions: 0 StartDelay, 1 StopDelay.
// Destruction callbacks run when destroyed.
#include "framework/events/CustomEvent.h"
#include "framework/events/IMultipleEvent.h"
#include "framework/extensions/ActionHolder.h"

#include "engine/core/TypeRegistry.h"

namespace Tovik::Framework::GenericEventSystem::Extensions {

class RepeatingDelayEvent : public ActionHolderComponent, public IMultipleEvent {
public:
    void StartDelay();
    void StopDelay() { m_IsStarted = false; }
    bool IsStarted() const { return m_IsStarted; }
    bool InitialDelayPassed() const { return m_InitialDelayPassed; }

    void AddEvents(EventList list) override;
    void AddActions(ActionList list) override;

    CustomEvent<> OnAfterInitialDelay;
    CustomEvent<> OnAfterRepeatingDelay;

    float m_InitialDelay = 1;
    float m_RepeatingDelay = 1;
    bool m_IsStarted = true;

    static void RegisterFields(Engine::FieldList<RepeatingDelayEvent>& f) {
        f.Add("m_InitialDelay", &RepeatingDelayEvent::m_InitialDelay)
            .Add("m_RepeatingDelay", &RepeatingDelayEvent::m_RepeatingDelay)
            .Add("m_IsStarted", &RepeatingDelayEvent::m_IsStarted);
    }

protected:
    void OnStart() override;
    void OnFrame() override;

private:
    float m_StartTime = 0;  // game time at which the current period began
    bool m_InitialDelayPassed = false;
};

}  // namespace Tovik::Framework::GenericEventSystem::Extensions
