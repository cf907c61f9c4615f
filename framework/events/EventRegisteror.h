#pragma once
// Stored event registration: a registeror component keeps records (event holder, event index,
// action holder, action index) and, at a fixed point of its life, resolves each through the
// holders' AddEvents and AddActions lists and attaches the action to the event.
//
//   kind                        created          enabled          disabled           destroyed
//   WakeeEventRegisteror        RegisterEvents   -                -                  -
//   EnableeEventRegisteror      -                RegisterEvents   UnregisterEvents   -
//   DestroyeeEventRegisteror    RegisterEvents   -                -                  UnregisterEvents
//
// Contract:
// - RegisterEvents does nothing while m_IsActive is false; UnregisterEvents runs regardless.
// - Records are processed in array order. A record whose holder reference is empty or names a
//   destroyed object is skipped without a message; one naming an object that is not a holder of
//   the needed kind is skipped with NotAHolderMessage. Each record is guarded on its own: an
//   exception (an event refusing the action) is logged with the action holder as context, then
//   the failure line; the next record is processed.
// - Each successful registration gives the action's holder one EventUnregisteror callback, which
//   withdraws the listener when the holder ends. A registeror keeps no record of what it
//   registered: two registerors with the same record attach twice, and one unregistering removes
//   both entries.
// - Resolution refills one event list and one action list shared by all registerors, so it is not
//   re-entrant: an AddEvents or AddActions implementation must not resolve stored records.
#include "framework/events/BaseAction.h"
#include "framework/events/BaseEvent.h"
#include "framework/events/EditingAttributes.h"
#include "framework/events/IMultipleEvent.h"
#include "framework/events/IMultipleEventHandler.h"
#include "framework/events/RegisterData.h"

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

#include <memory>
#include <vector>

namespace Tovik::Framework::GenericEventSystem {

class EventRegisteror : public Engine::Component {
public:
    static constexpr int RegistersId = 0;
    static constexpr Attributes::EditorModifiableAttribute kEditorModifiable[] = {{RegistersId, "m_Registers"}};

    // {0} index, {1} count - 1, {2} holder's object name, {3} holder's class, {4} interface, {5} registeror.
    static constexpr const char* StoredActionIndexMessage =
        "The stored action index {0} is not in the range (0-{1}) of added actions by {2}. The AddActions() code in "
        "{3} or the {4} reference in {5} may have changed. Try reselecting the desired action in registeror.";
    static constexpr const char* StoredEventIndexMessage =
        "The stored event index {0} is not in the range (0-{1}) of added events by {2}. The AddEvents() code in {3} "
        "or the {4} reference in {5} may have changed. Try reselecting the desired event in registeror.";
    // {0} action holder's name, {1} its class, {2} action index, {3} event holder's name, {4} its class, {5} event index.
    static constexpr const char* RegisterFailedMessage =
        "The multiple registeration for MultipleAction \"{0}\" of type {1} with index {2} and MultipleEvent \"{3}\" "
        "of type {4} with index {5} was failed by exception.";
    static constexpr const char* UnregisterFailedMessage =
        "The multiple unregisteration for MultipleAction \"{0}\" of type {1} with index {2} and MultipleEvent "
        "\"{3}\" of type {4} with index {5} was failed by exception.";
    // {0} the record's position in m_Registers, {1} the registeror, {2} the field, {3} the object, {4} the interface.
    static constexpr const char* NotAHolderMessage =
        "The stored record {0} of {1} has {2} {3}, which is not a {4}; the record is skipped.";
    static constexpr const char* ActionHandlerInterfaceName = "Tovik.Framework.GenericEventSystem.IMultipleEventHandler";
    static constexpr const char* EventInterfaceName = "Tovik.Framework.GenericEventSystem.IMultipleEvent";

    // Processes m_Registers (nothing while m_IsActive is false).
    void RegisterEvents();
    // Withdraws m_Registers.
    void UnregisterEvents();
    // One record; null holders do nothing.
    void RegisterEvent(IMultipleEventHandler* actionHolder, int actionIndex, IMultipleEvent* eventHolder,
                       int eventIndex);
    void UnregisterEvent(IMultipleEventHandler* actionHolder, int actionIndex, IMultipleEvent* eventHolder,
                         int eventIndex);

    // The holder's action at the index (a new object, owned by the shared list until the next
    // lookup), or null: logs StoredActionIndexMessage for an index out of range.
    BaseAction* GetActionReference(IMultipleEventHandler* holder, int actionIndex);
    // The holder's event at the index, or null: logs StoredEventIndexMessage out of range.
    BaseEvent* GetEventReference(IMultipleEvent* holder, int eventIndex);

    // Scene fields.
    bool IsActive() const { return m_IsActive; }
    void SetIsActive(bool active) { m_IsActive = active; }
    std::vector<RegisterData>& Registers() { return m_Registers; }
    const std::vector<RegisterData>& Registers() const { return m_Registers; }

    static void RegisterFields(Engine::FieldList<EventRegisteror>& f) {
        f.Add("m_IsActive", &EventRegisteror::m_IsActive).Add("m_Registers", &EventRegisteror::m_Registers);
    }

protected:
    EventRegisteror() = default;

private:
    template <class Step>
    void ForEachRecord(const Step& step);
    void LogRecordFailure(const char* message, const std::exception& exception, IMultipleEventHandler* actionHolder,
                          int actionIndex, IMultipleEvent* eventHolder, int eventIndex);

    bool m_IsActive = true;
    std::vector<RegisterData> m_Registers;

    // Refilled at every lookup (see the contract).
    static inline std::vector<BaseEvent*> m_SharedEvents;
    static inline std::vector<std::unique_ptr<BaseAction>> m_SharedActions;
};

// Registers when the component is created; never unregisters on its own.
class WakeeEventRegisteror : public EventRegisteror {
protected:
    void OnCreate() override { RegisterEvents(); }
};

// Registers each time the component is enabled and unregisters each time it is disabled.
class EnableeEventRegisteror : public EventRegisteror {
protected:
    void OnEnable() override { RegisterEvents(); }
    void OnDisable() override { UnregisterEvents(); }
};

// Registers when the component is created and unregisters when it is destroyed.
class DestroyeeEventRegisteror : public EventRegisteror {
protected:
    void OnCreate() override { RegisterEvents(); }
    void OnDestroy() override { UnregisterEvents(); }
};

}  // namespace Tovik::Framework::GenericEventSystem
