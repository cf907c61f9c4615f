#pragma once
// RoutineAction: marks a stretch of time as running, for scenes to wire and to ask. StartRoutine
// raises OnStart when it was not running; EndRoutine raises OnEnd when it was; repeated starts or
// ends do nothing. As a condition its value is IsRunning.
//
// Events: 0 OnStart, 1 OnEnd. Actions: 0 StartRoutine, 1 EndRoutine. Destruction callbacks run
// when destroyed.
#include "framework/events/CustomEvent.h"
#include "framework/events/IMultipleEvent.h"
#include "framework/extensions/ActionHolder.h"
#include "framework/resources/ValueInterfaces.h"

namespace Tovik::Framework::GenericEventSystem::Extensions {

class RoutineAction : public ActionHolderComponent, public IMultipleEvent, public IValueGetter<bool> {
public:
    void StartRoutine();
    void EndRoutine();
    bool IsRunning() const { return m_IsRunning; }
    bool GetValue() const override { return m_IsRunning; }

    void AddEvents(EventList list) override;
    void AddActions(ActionList list) override;

    CustomEvent<> OnStart;
    CustomEvent<> OnEnd;

private:
    bool m_IsRunning = false;
};

}  // namespace Tovik::Framework::GenericEventSystem::Extensions
