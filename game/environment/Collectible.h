#pragma once
// Collectible: a pick-up on the track. Its action, bound by scene wiring to a zone's player event,
// starts m_ResourceCollector's flying icons for the gain (from the resource's value before it), adds
// m_Value to a persisted resource (the coins) and saves it at once, gives a short haptic tap, and
// removes the pick-up, through its own disappearing tween when it has one.
// - A pick-up counts once: later Collect calls change nothing and do not vibrate.
// - Removal without m_CollectAnimation destroys the scene object at once. With it: a tween that is
//   not playing gets destroying the object as its completion callback (replacing any other) and is
//   restarted from the beginning, delay included; a tween already playing is left alone and the
//   pick-up stays.
// Actions (AddActions order): 0 Collect().
#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"
#include "engine/tween/TweenAnimation.h"
#include "framework/events/DestroyCallbackList.h"
#include "framework/events/IMultipleEventHandler.h"
#include "framework/resources/IntResource.h"
#include "framework/ui/ResourceCollector.h"

namespace Tovik::Sarvo::Environment {

class Collectible final : public Engine::Component, public Tovik::Framework::GenericEventSystem::IMultipleEventHandler {
public:
    void Collect();

    bool IsCollected() const { return m_IsCollected; }
    int Value() const { return m_Value; }
    Tovik::Framework::PrimaryResourceSystem::IntResource* Resource() const { return m_Resource.Get(); }

    void AddActions(Tovik::Framework::GenericEventSystem::ActionList list) override;
    void AddOnDestroy(const Tovik::Framework::GenericEventSystem::DestroyCallback& c) override { m_OnDestroy.Add(c); }
    void RemoveOnDestroy(const Tovik::Framework::GenericEventSystem::DestroyCallback& c) override { m_OnDestroy.Remove(c); }

    static void RegisterFields(Engine::FieldList<Collectible>& f) {
        f.Add("m_Resource", &Collectible::m_Resource)
            .Add("m_Value", &Collectible::m_Value)
            .Add("m_ResourceCollector", &Collectible::m_ResourceCollector)
            .Add("m_CollectAnimation", &Collectible::m_CollectAnimation)
            .Add("m_DestroyAfterTouch", &Collectible::m_DestroyAfterTouch)
            .Add("m_DoVibrate", &Collectible::m_DoVibrate);
    }

protected:
    void OnDestroy() override { m_OnDestroy.Invoke(this); }

private:
    void Remove();

    Engine::Ref<Tovik::Framework::PrimaryResourceSystem::IntResource> m_Resource;
    int m_Value = 10;
    Engine::Ref<Tovik::Framework::UI::ResourceCollecting::ResourceCollector> m_ResourceCollector;
    Engine::Ref<Engine::AnimationComponent> m_CollectAnimation;
    bool m_DestroyAfterTouch = true;
    bool m_DoVibrate = true;
    bool m_IsCollected = false;
    Tovik::Framework::GenericEventSystem::DestroyCallbackList m_OnDestroy;
};

void RegisterCollectibleTypes();

}  // namespace Tovik::Sarvo::Environment
