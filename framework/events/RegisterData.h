#pragma once
// The stored wiring records, the scene-data format of all wiring. Every field is written by the
// scene editor and only read at run time; each is stored as a JSON object of its fields:
//
//     {"m_Action": {"ref": "door"}, "m_ActionIndex": 1, "m_Event": {"asset": "events/GameOver"},
//      "m_EventIndex": 0}
//
// - RegisterData: one wiring of an event to an action (EventRegisteror::m_Registers).
// - ActionRegisterData: one stored action that something calls directly (ActionCallUtility).
// - EventRegisterData: one stored event.
// Holder references may be empty. An index counts entries of the holder class's AddActions or
// AddEvents list, so it is only meaningful with that class.
//
// HolderOf<I>(ref) is how every user of these records reads a holder reference: the object when it
// implements I; for a scene object, its first component that does; otherwise null.
#include "framework/events/EditingAttributes.h"
#include "framework/events/IMultipleEvent.h"
#include "framework/events/IMultipleEventHandler.h"

#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"

#include <cstdint>

namespace Tovik::Framework::GenericEventSystem {

struct RegisterData {
    // Field identifiers of the editing tools.
    static constexpr int ActionId = 0;
    static constexpr int EventId = 1;
    static constexpr int ActionIndexId = 2;
    static constexpr int EventIndexId = 3;
    static constexpr Attributes::EditorModifiableAttribute kEditorModifiable[] = {
        {ActionId, "m_Action"}, {EventId, "m_Event"}, {ActionIndexId, "m_ActionIndex"}, {EventIndexId, "m_EventIndex"}};
    static constexpr auto kActionRestrictor = Attributes::TypeRestrictorAttribute::Of<IMultipleEventHandler>();
    static constexpr auto kEventRestrictor = Attributes::TypeRestrictorAttribute::Of<IMultipleEvent>();

    Engine::Ref<Engine::Object> m_Action;  // the action holder (an IMultipleEventHandler); may be empty
    int32_t m_ActionIndex = 0;             // position in the holder's AddActions list
    Engine::Ref<Engine::Object> m_Event;   // the event holder (an IMultipleEvent); may be empty
    int32_t m_EventIndex = 0;              // position in the holder's AddEvents list

    static void RegisterFields(Engine::FieldList<RegisterData>& f) {
        f.Add("m_Action", &RegisterData::m_Action)
            .Add("m_ActionIndex", &RegisterData::m_ActionIndex)
            .Add("m_Event", &RegisterData::m_Event)
            .Add("m_EventIndex", &RegisterData::m_EventIndex);
    }
};

struct ActionRegisterData {
    static constexpr auto kActionRestrictor = Attributes::TypeRestrictorAttribute::Of<IMultipleEventHandler>();

    Engine::Ref<Engine::Object> m_Action;  // the action holder (an IMultipleEventHandler); may be empty
    int32_t m_ActionIndex = 0;             // position in the holder's AddActions list
    int32_t m_ActionPopupIndex = 0;        // the editor's remembered choice; never read at run time

    static void RegisterFields(Engine::FieldList<ActionRegisterData>& f) {
        f.Add("m_Action", &ActionRegisterData::m_Action)
            .Add("m_ActionIndex", &ActionRegisterData::m_ActionIndex)
            .Add("m_ActionPopupIndex", &ActionRegisterData::m_ActionPopupIndex);
    }
};

struct EventRegisterData {
    static constexpr auto kEventRestrictor = Attributes::TypeRestrictorAttribute::Of<IMultipleEvent>();

    Engine::Ref<Engine::Object> m_Event;  // the event holder (an IMultipleEvent); may be empty
    int32_t m_EventIndex = 0;             // position in the holder's AddEvents list
    int32_t m_EventPopupIndex = 0;        // the editor's remembered choice; never read at run time

    static void RegisterFields(Engine::FieldList<EventRegisterData>& f) {
        f.Add("m_Event", &EventRegisterData::m_Event)
            .Add("m_EventIndex", &EventRegisterData::m_EventIndex)
            .Add("m_EventPopupIndex", &EventRegisterData::m_EventPopupIndex);
    }
};

// The holder a record's reference names, as the interface I; null when the reference is empty,
// destroyed, or names an object that is not an I (and, for a scene object, has no component that is).
template <class I>
I* HolderOf(const Engine::Ref<Engine::Object>& reference) {
    Engine::Object* object = reference.Get();
    if (object == nullptr) return nullptr;
    if (auto* holder = dynamic_cast<I*>(object)) return holder;
    if (auto* sceneObject = dynamic_cast<Engine::SceneObject*>(object)) {
        for (Engine::Component* component : sceneObject->GetComponents())
            if (auto* holder = dynamic_cast<I*>(component)) return holder;
    }
    return nullptr;
}

}  // namespace Tovik::Framework::GenericEventSystem
