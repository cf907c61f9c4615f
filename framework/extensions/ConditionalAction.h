#pragma once
// Conditions as gates. A condition is any component or data asset that is an IValueGetter<bool>;
// scene files refuse a condition reference to anything else.
//
// - ConditionalAction.TryToDo: OnSucceeded when m_Condition is true or there is none, OnFailed
//   when it is false.
// - MultiConditionalAction.TryToDo: asks every condition of m_Conditions in order (all of them,
//   without stopping early) and combines the answers with "and" (m_AndGate) or "or" (the
//   default). An absent array (null or left out) succeeds; an empty one fails. Empty entries (and
//   conditions that are gone) are passed over, so an array of only empty entries succeeds with
//   "and" and fails with "or".
//
// Events: 0 OnSucceeded, 1 OnFailed. Actions: 0 TryToDo. Destruction callbacks run when destroyed.
#include "framework/events/CustomEvent.h"
#include "framework/events/IMultipleEvent.h"
#include "framework/events/InterfaceRef.h"
#include "framework/extensions/ActionHolder.h"
#include "framework/resources/ValueInterfaces.h"

#include "engine/core/TypeRegistry.h"

#include <optional>
#include <vector>

namespace Tovik::Framework::GenericEventSystem::Extensions {

using Condition = InterfaceRef<IValueGetter<bool>>;
// Absent (null or left out) or a list, which may be empty.
using ConditionList = std::optional<std::vector<Condition>>;

// The events and the action both conditional gates expose.
class ConditionalGate : public ActionHolderComponent, public IMultipleEvent {
public:
    virtual void TryToDo() = 0;

    void AddEvents(EventList list) override;
    void AddActions(ActionList list) override;

    CustomEvent<> OnSucceeded;
    CustomEvent<> OnFailed;

protected:
    void Raise(bool succeeded) { succeeded ? OnSucceeded.Invoke() : OnFailed.Invoke(); }
};

class ConditionalAction : public ConditionalGate {
public:
    void TryToDo() override;

    Condition m_Condition;  // may be empty

    static void RegisterFields(Engine::FieldList<ConditionalAction>& f) {
        f.Add("m_Condition", &ConditionalAction::m_Condition);
    }
};

class MultiConditionalAction : public ConditionalGate {
public:
    void TryToDo() override;

    ConditionList m_Conditions;
    bool m_AndGate = false;

    static void RegisterFields(Engine::FieldList<MultiConditionalAction>& f) {
        f.Add("m_Conditions", &MultiConditionalAction::m_Conditions).Add("m_AndGate", &MultiConditionalAction::m_AndGate);
    }
};

}  // namespace Tovik::Framework::GenericEventSystem::Extensions
