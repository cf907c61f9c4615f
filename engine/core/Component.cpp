/*
 * Connects a component to the world that runs it: the world is found through the owning scene
 * object and its scene, and requests are handed on to it. The enable, routine and hook calls cope
 * with having no world, while the tag and transform getters need a scene object to be set.
 */
#include "engine/core/Component.h"

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"

namespace Engine {

Component::Component() = default;
Component::~Component() = default;

Transform& Component::GetTransform() const { return m_SceneObject->GetTransform(); }

World* Component::GetWorld() const {
    Scene* scene = m_SceneObject ? m_SceneObject->GetScene() : nullptr;
    return scene ? scene->GetWorld() : nullptr;
}

void Component::SetEnabled(bool enabled) {
    if (!CanBeDisabled() || m_Enabled == enabled) return;
    // The flag changes before the world is told, so the new value is in place by then; without a
    // world nothing else happens.
    m_Enabled = enabled;
    if (World* world = GetWorld()) world->RefreshLiveness(*this);
}

const std::string& Component::GetTag() const { return m_SceneObject->GetTag(); }
bool Component::CompareTag(std::string_view tag) const { return m_SceneObject->CompareTag(tag); }

RoutineHandle Component::StartRoutine(Routine routine) {
    World* world = GetWorld();
    if (!world || !m_Live) {
        Log::Error(fmt::format("A routine couldn't be started because the scene object '{}' is not active.",
                               m_SceneObject ? m_SceneObject->GetName() : GetName()),
                   this);
        return {};
    }
    return world->Routines().Start(std::move(routine), this);
}

void Component::StopRoutine(RoutineHandle handle) {
    if (World* world = GetWorld()) world->Routines().Stop(handle);
}

void Component::StopAllRoutines() {
    if (World* world = GetWorld()) world->Routines().StopOwnedBy(this);
}

void Component::DropHook(uint32_t bit) {
    // Without a world only the bit is cleared: m_Hooks of 7 less HookFrame (2) leaves 5.
    if (World* world = GetWorld()) world->DropHook(*this, bit);
    else m_Hooks &= ~bit;
}

void Component::OnDestroyRequested() {
    // Returning before SetDestroying leaves the Transform unmarked, so a refused request changes
    // nothing.
    if (dynamic_cast<Transform*>(this)) {
        Log::Error("A Transform can't be destroyed on its own; destroy its scene object instead.", this);
        return;
    }
    SetDestroying();
    if (World* world = GetWorld()) world->RequestDestroy(*this);
    else if (World* current = World::TryCurrent()) current->RequestDestroy(*this);
}

}  // namespace Engine
