/*
 * Turns stored records into live listeners and back. ForEachRecord resolves each record's two
 * references to holder interfaces and hands them to a step, which looks up the action and the
 * event by index and then attaches or detaches them. Both lookups refill static lists, so a
 * returned action pointer is good only until the next action lookup. On registration the action
 * object leaves its list and passes to an EventUnregisteror; on unregistration it stays there and
 * is deleted by a later refill.
 */
#include "framework/events/EventRegisteror.h"

#include "framework/events/EventList.h"
#include "framework/events/ActionList.h"
#include "framework/events/EventUnregisteror.h"
#include "framework/events/TypeName.h"

#include "engine/log/Log.h"

#include <fmt/format.h>

#include <typeinfo>

namespace Tovik::Framework::GenericEventSystem {
namespace {

// A cross-cast from the interface to the engine object behind it. It gives null for a null holder
// and for a holder that is not an engine object, so callers must handle both.
const Engine::Object* AsObject(const IMultipleEventHandler* holder) { return dynamic_cast<const Engine::Object*>(holder); }
const Engine::Object* AsObject(const IMultipleEvent* holder) { return dynamic_cast<const Engine::Object*>(holder); }

// A holder's object name and class name for messages; a holder outside the engine's objects is
// named by its C++ class.
template <class H>
std::string HolderName(const H* holder) {
    if (const Engine::Object* object = AsObject(holder)) return object->GetName();
    // typeid of the dereferenced pointer names the holder's actual class, not the interface. Null
    // is tested first because typeid throws std::bad_typeid on a null polymorphic pointer.
    return holder ? DemangledName(typeid(*holder)) : "null";
}
template <class H>
std::string HolderClass(const H* holder) {
    if (const Engine::Object* object = AsObject(holder)) return std::string(object->TypeFullName());
    return holder ? DemangledName(typeid(*holder)) : "null";
}

}  // namespace

// Resolves each record afresh on every walk, so a holder destroyed since the last one drops out.
// Both references must name live objects before either is checked for its kind: if one is empty, a
// wrong kind in the other is not reported.
template <class Step>
void EventRegisteror::ForEachRecord(const Step& step) {
    // By index, reading the record each time: a step must not be able to invalidate the walk.
    for (size_t i = 0; i < m_Registers.size(); ++i) {
        const RegisterData record = m_Registers[i];
        Engine::Object* actionObject = record.m_Action.Get();
        Engine::Object* eventObject = record.m_Event.Get();
        if (actionObject == nullptr || eventObject == nullptr) continue;
        auto* actionHolder = HolderOf<IMultipleEventHandler>(record.m_Action);
        auto* eventHolder = HolderOf<IMultipleEvent>(record.m_Event);
        if (actionHolder == nullptr) {
            Engine::Log::Error(fmt::format(fmt::runtime(NotAHolderMessage), i, ToString(), "m_Action",
                                           actionObject->ToString(), ActionHandlerInterfaceName),
                               this);
        }
        if (eventHolder == nullptr) {
            Engine::Log::Error(fmt::format(fmt::runtime(NotAHolderMessage), i, ToString(), "m_Event",
                                           eventObject->ToString(), EventInterfaceName),
                               this);
        }
        // Tested only after both checks, so a record with two wrong references logs two errors.
        if (actionHolder == nullptr || eventHolder == nullptr) continue;
        step(actionHolder, record.m_ActionIndex, eventHolder, record.m_EventIndex);
    }
}

void EventRegisteror::RegisterEvents() {
    if (!m_IsActive) return;
    ForEachRecord([this](IMultipleEventHandler* action, int actionIndex, IMultipleEvent* event, int eventIndex) {
        RegisterEvent(action, actionIndex, event, eventIndex);
    });
}

// Does not look at m_IsActive, so listeners attached while it was true can still be withdrawn
// after it is set to false.
void EventRegisteror::UnregisterEvents() {
    ForEachRecord([this](IMultipleEventHandler* action, int actionIndex, IMultipleEvent* event, int eventIndex) {
        UnregisterEvent(action, actionIndex, event, eventIndex);
    });
}

void EventRegisteror::RegisterEvent(IMultipleEventHandler* actionHolder, int actionIndex, IMultipleEvent* eventHolder,
                                    int eventIndex) {
    // Ends before any lookup, so null holders leave the shared lists untouched and log nothing.
    if (actionHolder == nullptr || eventHolder == nullptr) return;
    try {
        BaseAction* action = GetActionReference(actionHolder, actionIndex);
        BaseEvent* event = GetEventReference(eventHolder, eventIndex);  // even without an action: both messages
        if (action == nullptr || event == nullptr) return;
        // Attached before ownership moves: if the event refuses the action by throwing, no
        // unregisteror is made and the action stays in the shared list until the next refill. The
        // index needs no second range check below, because a non-null action came from that very
        // slot.
        event->AddListener(*action);
        // The unregisteror keeps the action object; the shared list lets go of it.
        std::unique_ptr<BaseAction> owned = std::move(m_SharedActions[static_cast<size_t>(actionIndex)]);
        EventUnregisteror::Create(*event, std::move(owned), *actionHolder, *eventHolder);
    } catch (const std::exception& exception) {
        LogRecordFailure(RegisterFailedMessage, exception, actionHolder, actionIndex, eventHolder, eventIndex);
    } catch (...) {
        LogRecordFailure(RegisterFailedMessage, std::runtime_error("unknown exception"), actionHolder, actionIndex,
                         eventHolder, eventIndex);
    }
}

void EventRegisteror::UnregisterEvent(IMultipleEventHandler* actionHolder, int actionIndex,
                                      IMultipleEvent* eventHolder, int eventIndex) {
    if (actionHolder == nullptr || eventHolder == nullptr) return;
    try {
        // This is a new action object, not the one that was registered, so removal depends on the
        // event matching listeners by what they call and not by the address of the action.
        BaseAction* action = GetActionReference(actionHolder, actionIndex);
        BaseEvent* event = GetEventReference(eventHolder, eventIndex);
        if (action == nullptr || event == nullptr) return;
        event->RemoveListener(*action);
    } catch (const std::exception& exception) {
        LogRecordFailure(UnregisterFailedMessage, exception, actionHolder, actionIndex, eventHolder, eventIndex);
    } catch (...) {
        LogRecordFailure(UnregisterFailedMessage, std::runtime_error("unknown exception"), actionHolder, actionIndex,
                         eventHolder, eventIndex);
    }
}

// Writes two log entries: the exception with the action holder as context, then the line naming
// both sides with this registeror as context. The format arguments follow the placeholder order
// shared by both failure messages.
void EventRegisteror::LogRecordFailure(const char* message, const std::exception& exception,
                                       IMultipleEventHandler* actionHolder, int actionIndex,
                                       IMultipleEvent* eventHolder, int eventIndex) {
    Engine::Log::Exception(exception, AsObject(actionHolder));
    Engine::Log::Error(fmt::format(fmt::runtime(message), HolderName(actionHolder), HolderClass(actionHolder),
                                   actionIndex, HolderName(eventHolder), HolderClass(eventHolder), eventIndex),
                       this);
}

// Clearing the list deletes the action objects of the previous lookup, so pointers from it must
// not be kept. A stored index can go stale when a holder's AddActions changes: with 3 actions,
// index 3 fails the test, the message gives the range 0-2, and the result is null.
BaseAction* EventRegisteror::GetActionReference(IMultipleEventHandler* holder, int actionIndex) {
    m_SharedActions.clear();
    if (holder == nullptr) return nullptr;
    holder->AddActions(ActionList(m_SharedActions));
    const int count = static_cast<int>(m_SharedActions.size());
    if (actionIndex >= 0 && actionIndex < count) return m_SharedActions[static_cast<size_t>(actionIndex)].get();
    Engine::Log::Error(fmt::format(fmt::runtime(StoredActionIndexMessage), actionIndex, count - 1, HolderName(holder),
                                   HolderClass(holder), ActionHandlerInterfaceName, GetName()),
                       this);
    return nullptr;
}

BaseEvent* EventRegisteror::GetEventReference(IMultipleEvent* holder, int eventIndex) {
    m_SharedEvents.clear();
    if (holder == nullptr) return nullptr;
    holder->AddEvents(EventList(m_SharedEvents));
    const int count = static_cast<int>(m_SharedEvents.size());
    if (eventIndex >= 0 && eventIndex < count) {
        BaseEvent* event = m_SharedEvents[static_cast<size_t>(eventIndex)];
        // Tells the event which engine object it belongs to, or null for a holder outside the
        // engine. An empty entry within the range is returned as null without a message, unlike an
        // index out of range.
        if (event) event->SetHolder(AsObject(holder));
        return event;
    }
    Engine::Log::Error(fmt::format(fmt::runtime(StoredEventIndexMessage), eventIndex, count - 1, HolderName(holder),
                                   HolderClass(holder), EventInterfaceName, GetName()),
                       this);
    return nullptr;
}

}  // namespace Tovik::Framework::GenericEventSystem
