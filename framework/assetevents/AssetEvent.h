#pragma once
// Asset events: an event that lives in a data asset, so components that do not know each other
// (in different scenes, or simply unrelated) share it: one side fires, the other listens.
//
// AssetEvent<Ts...> (zero to six arguments; AssetEvent<> is the parameterless asset event):
// - m_Event, the event, made with the asset and never replaced.
// - AddEventListener / RemoveEventListener subscribe and unsubscribe a callable of the event's
//   signature (the callable overloads of CustomEvent: a new wrapper is appended; every entry equal
//   to it is removed; removing one that is not there does nothing).
// - FireEvent(args...) raises m_Event: listeners run newest first; nobody listening does nothing.
// - Events (AddEvents order): 0 the asset's event. Actions (AddActions order): 0 FireEvent, of the
//   event's own signature, bound to the asset's own FireEvent (a subclass's override included).
// - Enabling (each load of the asset) runs Initialize(), which drops every listener, so listeners
//   never survive an unloading. Disabling calls the destruction callbacks with the asset, so
//   stored wiring whose action is the asset's FireEvent is withdrawn from its events.
#include "framework/events/CustomAction.h"
#include "framework/events/CustomEvent.h"
#include "framework/events/DestroyCallbackList.h"
#include "framework/events/IMultipleEvent.h"
#include "framework/events/IMultipleEventHandler.h"
#include "framework/events/TypedCallable.h"
#include "framework/resources/BaseResource.h"

#include <string_view>

namespace Tovik::Framework::AssetEvents {

// What users of an asset event see: the subscription pair of its event, and firing it.
template <class... Ts>
class IAssetEvent {
    static_assert(sizeof...(Ts) <= 6, "asset events take at most six arguments");

public:
    using Listener = GenericEventSystem::TypedCallable<Ts...>;

    virtual ~IAssetEvent() = default;
    virtual void AddEventListener(const Listener& listener) = 0;
    virtual void RemoveEventListener(const Listener& listener) = 0;
    virtual void FireEvent(Ts... args) = 0;

    // A method of the target of the event's signature: AddEventListener(SARVO_METHOD(this, Door::Open)).
    template <class Obj, class M>
    void AddEventListener(Obj* target, M method, std::string_view name) {
        AddEventListener(Listener(target, method, name));
    }
    template <class Obj, class M>
    void RemoveEventListener(Obj* target, M method, std::string_view name) {
        RemoveEventListener(Listener(target, method, name));
    }
};

template <class... Ts>
class AssetEvent : public ResourceCore::BaseResource,
                   public GenericEventSystem::IMultipleEvent,
                   public GenericEventSystem::IMultipleEventHandler,
                   public IAssetEvent<Ts...> {
public:
    using Listener = typename IAssetEvent<Ts...>::Listener;
    using IAssetEvent<Ts...>::AddEventListener;
    using IAssetEvent<Ts...>::RemoveEventListener;

    // Drops every listener of the event.
    void Initialize() override { m_Event.RemoveAllListeners(); }
    void AddEvents(GenericEventSystem::EventList list) override { list.Add(&m_Event); }
    void AddActions(GenericEventSystem::ActionList list) override {
        list.Add(GenericEventSystem::MakeAction(SARVO_METHOD(this, AssetEvent::FireEvent)));
    }
    void AddOnDestroy(const GenericEventSystem::DestroyCallback& callback) override { m_OnDestroy.Add(callback); }
    void RemoveOnDestroy(const GenericEventSystem::DestroyCallback& callback) override { m_OnDestroy.Remove(callback); }
    void AddEventListener(const Listener& listener) override { m_Event.AddListener(listener); }
    void RemoveEventListener(const Listener& listener) override { m_Event.RemoveListener(listener); }
    void FireEvent(Ts... args) override { m_Event.Invoke(args...); }

    // The event itself, for inspection and for wiring through BaseEvent.
    GenericEventSystem::CustomEvent<Ts...>& Event() { return m_Event; }

protected:
    void OnDisable() override { m_OnDestroy.Invoke(this); }

    GenericEventSystem::CustomEvent<Ts...> m_Event;
    GenericEventSystem::DestroyCallbackList m_OnDestroy;
};

}  // namespace Tovik::Framework::AssetEvents
