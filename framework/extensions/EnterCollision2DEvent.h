#pragma once
// EnterCollision2DEvent: raises OnEnter with the contact record when a 2D contact with the
// component's collider begins, provided every condition of m_Conditions holds. The conditions are
// asked in order, empty entries passed over, and the first false one stops the walk (later ones
// are not asked). An absent or empty array lets every contact through.
//
// Events: 0 OnEnter(contact). No actions.
#include "framework/events/CustomEvent.h"
#include "framework/events/IMultipleEvent.h"
#include "framework/extensions/ConditionalAction.h"

#include "engine/core/Component.h"
#include "engine/physics/Physics2DComponents.h"

namespace Tovik::Framework::GenericEventSystem::Extensions {

class EnterCollision2DEvent : public Engine::Component, public IMultipleEvent {
public:
    void AddEvents(EventList list) override { list.Add(&OnEnter); }

    ConditionList m_Conditions;  // may be absent or empty
    CustomEvent<const Engine::Contact2D*> OnEnter;

    static void RegisterFields(Engine::FieldList<EnterCollision2DEvent>& f) {
        f.Add("m_Conditions", &EnterCollision2DEvent::m_Conditions);
    }

protected:
    void OnContactEnter2D(const Engine::Contact2D& contact) override;
};

}  // namespace Tovik::Framework::GenericEventSystem::Extensions
