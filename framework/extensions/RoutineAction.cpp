/*
 * Keeps one running flag that lets StartRoutine and EndRoutine through only in turn, each raising
 * its event on a real change.
 */
#include "framework/extensions/RoutineAction.h"

#include "framework/events/CustomAction.h"

namespace Tovik::Framework::GenericEventSystem::Extensions {

void RoutineAction::StartRoutine() {
    if (m_IsRunning) return;
    // Set before the event, so a listener that asks IsRunning gets true and one that starts again
    // does nothing.
    m_IsRunning = true;
    OnStart.Invoke();
}

void RoutineAction::EndRoutine() {
    if (!m_IsRunning) return;
    m_IsRunning = false;
    OnEnd.Invoke();
}

void RoutineAction::AddEvents(EventList list) {
    list.Add(&OnStart);
    list.Add(&OnEnd);
}

void RoutineAction::AddActions(ActionList list) {
    list.Add(MakeAction(SARVO_METHOD(this, RoutineAction::StartRoutine)));
    list.Add(MakeAction(SARVO_METHOD(this, RoutineAction::EndRoutine)));
}

}  // namespace Tovik::Framework::GenericEventSystem::Extensions
