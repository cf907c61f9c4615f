/*
 * Turns conditions into one bool per TryToDo call, and that bool picks which of the two shared
 * events is raised. An absent or empty list is settled before any condition is asked.
 */
#include "framework/extensions/ConditionalAction.h"

#include "framework/events/CustomAction.h"

namespace Tovik::Framework::GenericEventSystem::Extensions {

void ConditionalGate::AddEvents(EventList list) {
    list.Add(&OnSucceeded);
    list.Add(&OnFailed);
}

void ConditionalGate::AddActions(ActionList list) { list.Add(MakeAction(SARVO_METHOD(this, ConditionalGate::TryToDo))); }

void ConditionalAction::TryToDo() {
    const IValueGetter<bool>* condition = m_Condition.Get();
    Raise(condition == nullptr || condition->GetValue());
}

void MultiConditionalAction::TryToDo() {
    if (!m_Conditions) {
        OnSucceeded.Invoke();
        return;
    }
    if (m_Conditions->empty()) {
        OnFailed.Invoke();
        return;
    }
    // Starts from the value that leaves the first answer unchanged: true for "and", false for
    // "or". With "or", the answers false, true, false take result through false, true, true.
    bool result = m_AndGate;
    // By index: a condition asked may change the list.
    for (size_t i = 0; i < m_Conditions->size(); ++i) {
        const IValueGetter<bool>* condition = (*m_Conditions)[i].Get();
        if (condition == nullptr) continue;
        const bool value = condition->GetValue();
        result = m_AndGate ? (result && value) : (result || value);
    }
    Raise(result);
}

}  // namespace Tovik::Framework::GenericEventSystem::Extensions
