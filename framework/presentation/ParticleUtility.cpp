/*
 * Watches particle effects until they die, then runs a callback, and spawns self-removing copies
 * of a template. ParticleCreator copies and plays the template, then passes the copy to StopOnEnd,
 * which wraps StopSceneObject as the callback of WaitForEnd. The waiting belongs to the global
 * routine host, not to the creator.
 */
#include "framework/presentation/ParticleUtility.h"

#include "engine/assets/AssetStore.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/render/RenderTypes.h"
#include "framework/events/CustomAction.h"
#include "framework/infrastructure/Singletons.h"

namespace Tovik::Framework::ParticleUtilities {

using Engine::ParticleSystem;
using RoutineExtensions::GlobalRoutine;

Engine::Routine ParticleUtility::WaitForEnd(Engine::Ref<ParticleSystem> particle, EndCallback onEnd, bool withChildren) {
    for (;;) {
        ParticleSystem* p = particle.Get();
        // A destroyed effect counts as ended, so the wait cannot outlast it.
        if (!p || !p->IsAlive(withChildren)) break;
        co_await Engine::Wait::NextFrame();
    }
    // The callback receives null if the effect was destroyed during the wait, so it must check its
    // argument. Calling an empty std::function would throw, hence the test.
    if (onEnd) onEnd(particle.Get());
}

void ParticleUtility::NotifyOnEnd(ParticleSystem* particle, EndCallback onEnd, bool withChildren) {
    if (!particle) return;
    GlobalRoutine::StartRoutine(WaitForEnd(particle, std::move(onEnd), withChildren));
}

void ParticleUtility::StopOnEnd(ParticleSystem* particle, StopSceneObjectBehavior behaviour, bool withChildren) {
    if (!particle) return;
    // The lambda captures behaviour by value because it runs long after this call has returned.
    GlobalRoutine::StartRoutine(
        WaitForEnd(particle, [behaviour](ParticleSystem* p) { StopSceneObject(p, behaviour); }, withChildren));
}

void ParticleUtility::StopSceneObject(ParticleSystem* particle, StopSceneObjectBehavior behaviour) {
    if (!particle) return;
    switch (behaviour) {
        case StopSceneObjectBehavior::Destroy: Engine::Object::Destroy(&particle->GetSceneObject()); break;
        case StopSceneObjectBehavior::Deactivate: particle->GetSceneObject().SetActive(false); break;
        case StopSceneObjectBehavior::None: break;
    }
}

void ParticleCreator::CreateParticle() { CreateParticle(GetTransform().GetPosition()); }

void ParticleCreator::CreateParticle(Engine::Vector3 position) {
    ParticleSystem* prototype = m_Particle.Get();
    if (!prototype) return;
    // Without the template's rotation the copy is unrotated; the creator's own rotation is not
    // used in either case.
    Engine::Quaternion rotation = m_UseParticleRotation ? prototype->GetTransform().GetRotation() : Engine::Quaternion::Identity();
    Engine::SceneObject& copy = Engine::Instantiate(prototype->GetSceneObject(), position, rotation);
    auto* effect = copy.GetComponent<ParticleSystem>();
    if (!effect) return;
    // Played before the wait begins, since its first check could otherwise find the effect not yet
    // alive and destroy the copy at once.
    effect->Play(true);
    ParticleUtility::StopOnEnd(effect, ParticleUtility::StopSceneObjectBehavior::Destroy, true);
}

void ParticleCreator::AddActions(GenericEventSystem::ActionList list) {
    // The typed member pointers pick one overload each. Both actions share a name and differ only
    // in whether they take a position.
    void (ParticleCreator::*here)() = &ParticleCreator::CreateParticle;
    void (ParticleCreator::*at)(Engine::Vector3) = &ParticleCreator::CreateParticle;
    list.Add(GenericEventSystem::MakeAction(this, here, "CreateParticle"));
    list.Add(GenericEventSystem::MakeAction(this, at, "CreateParticle"));
}

void RegisterParticleTypes() {
    Engine::RegisterRenderTypes();
    Engine::TypeRegistry::Register<ParticleCreator, Engine::Component>("Tovik.Framework.ParticleUtilities.ParticleCreator");
}

}  // namespace Tovik::Framework::ParticleUtilities
