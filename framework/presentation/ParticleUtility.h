#pragma once
// One-shot particle effects: ParticleCreator makes a copy of an effect template where an event
// asks and removes it once its particles have died; ParticleUtility waits for any effect to end,
// then deactivates or destroys it or calls back. The waits run on the global routine host, so an
// effect is cleaned up even when whoever started it is gone first.
#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/ParticleSystem.h"
#include "framework/events/DestroyCallbackList.h"
#include "framework/events/IMultipleEventHandler.h"

#include <functional>

namespace Tovik::Framework::ParticleUtilities {

class ParticleUtility {
public:
    enum class StopSceneObjectBehavior : int { None = 0, Deactivate = 1, Destroy = 2 };
    using EndCallback = std::function<void(Engine::ParticleSystem*)>;

    static void StopOnEnd(Engine::ParticleSystem* particle, StopSceneObjectBehavior sceneObjectBehavior, bool withChildren);
    static void NotifyOnEnd(Engine::ParticleSystem* particle, EndCallback onEnd, bool withChildren);
    // Checks once a frame, starting at once, whether the effect is alive; when not, calls onEnd.
    static Engine::Routine WaitForEnd(Engine::Ref<Engine::ParticleSystem> particle, EndCallback onEnd, bool withChildren);
    static void StopSceneObject(Engine::ParticleSystem* particle, StopSceneObjectBehavior stopBehaviour);
};

class ParticleCreator final : public Engine::Component, public GenericEventSystem::IMultipleEventHandler {
public:
    void CreateParticle();
    void CreateParticle(Engine::Vector3 position);

    void AddActions(GenericEventSystem::ActionList list) override;
    void AddOnDestroy(const GenericEventSystem::DestroyCallback& c) override { m_OnDestroy.Add(c); }
    void RemoveOnDestroy(const GenericEventSystem::DestroyCallback& c) override { m_OnDestroy.Remove(c); }

    static void RegisterFields(Engine::FieldList<ParticleCreator>& f) {
        f.Add("m_Particle", &ParticleCreator::m_Particle).Add("m_UseParticleRotation", &ParticleCreator::m_UseParticleRotation);
    }

protected:
    void OnDestroy() override { m_OnDestroy.Invoke(this); }

private:
    Engine::Ref<Engine::ParticleSystem> m_Particle;  // the template's particle system
    bool m_UseParticleRotation = true;
    GenericEventSystem::DestroyCallbackList m_OnDestroy;
};

void RegisterParticleTypes();

}  // namespace Tovik::Framework::ParticleUtilities
