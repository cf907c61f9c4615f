#pragma once
// EventUnregisteror: what one successful stored registration leaves with the action's holder, so
// that the listener is withdrawn when that holder ends. It keeps the resolved pair (the event and
// the action object made at registration) and gives its OnActionDestroyed to the holder as a
// destruction callback; the event itself keeps only the action's callable, so the action object
// made then still finds the entry.
//
// Lifetime: the holder's callback does not own it, so every unregisteror is kept in one registry
// from its making until the holder it was given to calls it with itself; it then removes its
// callback from the holder and goes. A holder that never ends (or only ever calls with an empty
// argument) keeps its unregisterors for the run.
//
// The event's holder is not watched: when it is an engine object that is gone by the time the
// action's holder ends, the event went with it and there is nothing to remove.
#include "framework/events/BaseAction.h"
#include "framework/events/BaseEvent.h"
#include "framework/events/IMultipleEvent.h"
#include "framework/events/IMultipleEventHandler.h"

#include "engine/core/Object.h"

#include <memory>
#include <vector>

namespace Tovik::Framework::GenericEventSystem {

class EventUnregisteror {
public:
    static constexpr const char* NullHolderMessage =
        "The MultiAction's OnDestoryed send null for Registeror. ActionReference: {0}.\nIf you don't need any "
        "registerationfor tha MultipleAction, do nothing instead of registering the Registeror's action and send "
        "null.\nA holder of actions that can be destroyed before the holder of the event it is registered to must "
        "call its destruction callbacks with itself when it is destroyed.";

    // Makes the unregisteror of (event, action) and gives its OnActionDestroyed to `actionHolder`.
    static EventUnregisteror& Create(BaseEvent& event, std::unique_ptr<BaseAction> action,
                                     IMultipleEventHandler& actionHolder, IMultipleEvent& eventHolder);

    // The destruction callback: removes the listener, then (for a non-empty holder) its own callback.
    void OnActionDestroyed(IMultipleEventHandler* destroyedAction);

    BaseEvent& Event() const { return *m_Event; }
    BaseAction& Action() const { return *m_Action; }
    // Unregisterors that exist now (registrations whose holder has not ended).
    static size_t LiveCount();
    // A holder's callback list going with callbacks still in it: the holder ended unannounced.
    // The unregisterors among them withdraw their listeners (from events still alive) and go.
    static void HolderGone(const std::vector<DestroyCallback>& callbacks);

    EventUnregisteror(const EventUnregisteror&) = delete;
    EventUnregisteror& operator=(const EventUnregisteror&) = delete;
    ~EventUnregisteror();

private:
    EventUnregisteror(BaseEvent& event, std::unique_ptr<BaseAction> action, IMultipleEventHandler& actionHolder,
                      IMultipleEvent& eventHolder);
    bool EventIsAlive() const;

    BaseEvent* m_Event;
    std::unique_ptr<BaseAction> m_Action;
    IMultipleEventHandler* m_ActionHolder;
    // The event's holder when it is an engine object: empty once it is gone.
    Engine::Ref<Engine::Object> m_EventHolderObject;
    bool m_EventHolderIsObject;
};

}  // namespace Tovik::Framework::GenericEventSystem
