#pragma once
// Small track components: LimboFallActivator knocks a limbo bar down, AnimateOnChange makes an
// indicator pop when a resource changes, ThrowGuyMovement and Rotate move decorations, and
// InstantiateOnEvent is a holder whose event list is not implemented.
#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/Rigidbody.h"
#include "framework/events/DestroyCallbackList.h"
#include "framework/events/IMultipleEvent.h"
#include "framework/events/IMultipleEventHandler.h"
#include "framework/resources/IntResource.h"

namespace Tovik::Sarvo::Environment {

namespace Events = Tovik::Framework::GenericEventSystem;

class LimboFallActivator final : public Engine::Component, public Events::IMultipleEventHandler {
public:
    // Makes the bar's body dynamic, then at the next physics step pushes it with an impulse along
    // this component's forward direction, at the block's position.
    void ApplyForce();
    // The bar's body (what the autopilot and tests look at).
    Engine::Rigidbody* Body() const { return m_Body.Get(); }
    void AddActions(Events::ActionList list) override;
    void AddOnDestroy(const Events::DestroyCallback& c) override { m_OnDestroy.Add(c); }
    void RemoveOnDestroy(const Events::DestroyCallback& c) override { m_OnDestroy.Remove(c); }

    static void RegisterFields(Engine::FieldList<LimboFallActivator>& f) {
        f.Add("m_Force", &LimboFallActivator::m_Force)
            .Add("m_Body", &LimboFallActivator::m_Body)
            .Add("m_LimboBlock", &LimboFallActivator::m_LimboBlock);
    }

protected:
    void OnDestroy() override { m_OnDestroy.Invoke(this); }

private:
    Engine::Routine PushAfterStep();
    float m_Force = 0;
    Engine::Ref<Engine::Rigidbody> m_Body;
    Engine::Ref<Engine::Transform> m_LimboBlock;
    Events::DestroyCallbackList m_OnDestroy;
};

}  // namespace Tovik::Sarvo::Environment

class AnimateOnChange final : public Engine::Component {
public:
    static void RegisterFields(Engine::FieldList<AnimateOnChange>& f) {
        f.Add("m_SpringResource", &AnimateOnChange::m_SpringResource);
    }
    void Pop(int value);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    Engine::Ref<Tovik::Framework::PrimaryResourceSystem::IntResource> m_SpringResource;
};

class InstantiateOnEvent final : public Engine::Component, public Tovik::Framework::GenericEventSystem::IMultipleEvent {
public:
    void AddEvents(Tovik::Framework::GenericEventSystem::EventList list) override;
};

class ThrowGuyMovement final : public Engine::Component {
public:
    static void RegisterFields(Engine::FieldList<ThrowGuyMovement>& f) {
        f.Add("m_ThrowSpeed", &ThrowGuyMovement::m_ThrowSpeed);
    }

protected:
    void OnFrame() override;

private:
    float m_ThrowSpeed = 1;
};

class Rotate final : public Engine::Component {
public:
    static void RegisterFields(Engine::FieldList<Rotate>& f) { f.Add("angle", &Rotate::angle); }
    Engine::Vector3 angle;

protected:
    void OnStart() override;
    void OnFrame() override;
};

namespace Tovik::Sarvo::Environment {
void RegisterLimboBarTypes();
}
