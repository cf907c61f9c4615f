/*
 * Lets an action through once, then turns it away until it is unmarked. Both gates test the state,
 * mark it if asked to, and raise one event; they differ in whether the state is a plain bool or a
 * saved resource.
 */
#include "framework/extensions/OneTimeAction.h"

#include "framework/events/CustomAction.h"

namespace Tovik::Framework::GenericEventSystem::Extensions {

void OneTimeGate::AddEvents(EventList list) {
    list.Add(&OnDone);
    list.Add(&OnCouldntDo);
}

void OneTimeGate::AddActions(ActionList list) {
    // Bound to the gate's own operations, so each gate's version is called.
    list.Add(MakeAction(SARVO_METHOD(this, OneTimeGate::TryToDo)));
    list.Add(MakeAction(SARVO_METHOD(this, OneTimeGate::MarkDone)));
    list.Add(MakeAction(SARVO_METHOD(this, OneTimeGate::MarkUndone)));
}

void OneTimeAction::TryToDo() {
    if (m_IsDone) {
        OnCouldntDo.Invoke();
        return;
    }
    // Marked before OnDone is raised, so a listener that calls TryToDo again gets OnCouldntDo
    // instead of entering OnDone a second time.
    if (m_AutoMarkDone) m_IsDone = true;
    OnDone.Invoke();
}

void PermanentOneTimeAction::TryToDo() {
    PrimaryResourceSystem::BoolResource* resource = m_IsDone.Get();
    if (resource != nullptr && resource->GetValue()) {
        OnCouldntDo.Invoke();
        return;
    }
    // Set and saved before the listeners run, for the same reason.
    if (resource != nullptr && m_AutoMarkDone) MarkDone();
    OnDone.Invoke();
}

void PermanentOneTimeAction::Mark(bool done) {
    PrimaryResourceSystem::BoolResource* resource = m_IsDone.Get();
    if (resource == nullptr) return;
    resource->SetValue(done);
    resource->Save();
}

}  // namespace Tovik::Framework::GenericEventSystem::Extensions
