/*
 * Owns one object per stored registration in a registry keyed by the object's own address. Create
 * files the object there and hands its callback to the action's holder. From then on it ends in
 * one of two ways: the holder calls OnActionDestroyed with itself, or HolderGone receives the
 * callbacks left in a list that is going away.
 */
#include "framework/events/EventUnregisteror.h"

#include "engine/log/Log.h"

#include <fmt/format.h>

#include <unordered_map>

namespace Tovik::Framework::GenericEventSystem {
namespace {

// Never destroyed: holders that end during static destruction still find it.
std::unordered_map<const EventUnregisteror*, std::unique_ptr<EventUnregisteror>>& Registry() {
    static auto* registry = new std::unordered_map<const EventUnregisteror*, std::unique_ptr<EventUnregisteror>>();
    return *registry;
}

// Built anew at each use and compared by value, so adding, removing and searching must all go
// through here to get equal callbacks.
DestroyCallback CallbackOf(EventUnregisteror* unregisteror) {
    return DestroyCallback(SARVO_METHOD(unregisteror, EventUnregisteror::OnActionDestroyed));
}

}  // namespace

EventUnregisteror::EventUnregisteror(BaseEvent& event, std::unique_ptr<BaseAction> action,
                                     IMultipleEventHandler& actionHolder, IMultipleEvent& eventHolder)
    : m_Event(&event),
      m_Action(std::move(action)),
      m_ActionHolder(&actionHolder),
      m_EventHolderObject(dynamic_cast<Engine::Object*>(&eventHolder)),
      m_EventHolderIsObject(dynamic_cast<Engine::Object*>(&eventHolder) != nullptr) {}

EventUnregisteror::~EventUnregisteror() = default;

EventUnregisteror& EventUnregisteror::Create(BaseEvent& event, std::unique_ptr<BaseAction> action,
                                             IMultipleEventHandler& actionHolder, IMultipleEvent& eventHolder) {
    std::unique_ptr<EventUnregisteror> made(
        new EventUnregisteror(event, std::move(action), actionHolder, eventHolder));
    // Taken before the move, since made is empty once the registry owns the object.
    EventUnregisteror& unregisteror = *made;
    Registry().emplace(&unregisteror, std::move(made));
    actionHolder.AddOnDestroy(CallbackOf(&unregisteror));
    return unregisteror;
}

size_t EventUnregisteror::LiveCount() { return Registry().size(); }

void EventUnregisteror::HolderGone(const std::vector<DestroyCallback>& callbacks) {
    for (const DestroyCallback& callback : callbacks) {
        for (auto it = Registry().begin(); it != Registry().end(); ++it) {
            EventUnregisteror* unregisteror = it->second.get();
            // A callback does not reveal its unregisteror, so each one is compared against the
            // registry's entries. Callbacks that belong to something else match none and are
            // passed over.
            if (!(CallbackOf(unregisteror) == callback)) continue;
            if (unregisteror->EventIsAlive()) {
                try {
                    unregisteror->m_Event->RemoveListener(*unregisteror->m_Action);
                } catch (const std::exception& exception) {
                    Engine::Log::Exception(exception);
                }
            }
            Registry().erase(it);
            // The erase made the iterator invalid, so the search must stop here.
            break;
        }
    }
}

// Must be asked before m_Event is used, as that is a raw pointer into the holder. A holder that is
// not an engine object cannot be tracked and counts as alive.
bool EventUnregisteror::EventIsAlive() const { return !m_EventHolderIsObject || m_EventHolderObject.Get() != nullptr; }

void EventUnregisteror::OnActionDestroyed(IMultipleEventHandler* destroyedAction) {
    if (EventIsAlive()) {
        // Called from the holder's end: what goes wrong here must not stop its other callbacks.
        try {
            m_Event->RemoveListener(*m_Action);
        } catch (const std::exception& exception) {
            Engine::Log::Exception(exception, dynamic_cast<const Engine::Object*>(m_ActionHolder));
        }
    }
    // The listener is already withdrawn by now, but without a holder the callback cannot be
    // removed, so the object stays in the registry.
    if (destroyedAction == nullptr) {
        Engine::Log::Error(fmt::format(fmt::runtime(NullHolderMessage), m_Action->ActionName()));
        return;
    }
    // Removed while this object still exists, because the callback to compare with is built from
    // its address.
    destroyedAction->RemoveOnDestroy(CallbackOf(this));
    // Only the holder this was given to ends it; it holds no other copy of the callback.
    if (destroyedAction == m_ActionHolder) Registry().erase(this);  // deletes this: nothing may follow
}

}  // namespace Tovik::Framework::GenericEventSystem
