/*
 * Turns a spawn request into a new copy of the template: both SpawnObject forms only settle the
 * position, and SpawnAt tests the template and copies it.
 */
#include "framework/spawning/SpawnAction.h"

#include "framework/events/CustomAction.h"

#include "engine/assets/Instantiate.h"
#include "engine/log/Log.h"

#include <fmt/format.h>

namespace Tovik::Framework::Spawning {

void SpawnAction::SpawnObject(Engine::Vector2 position) {
    SpawnAt(Engine::Vector3(position.x, position.y, 0));
}

void SpawnAction::SpawnObject() { SpawnAt(GetTransform().GetPosition()); }

Engine::SceneObject* SpawnAction::SpawnAt(const Engine::Vector3& position) {
    const Engine::SceneObject* spawnee = m_Spawnee.Get();
    if (!spawnee) {
        Engine::Log::Error(fmt::format("SpawnAction '{}': no m_Spawnee to copy", GetName()), this);
        return nullptr;
    }
    return &Engine::Instantiate(*spawnee, position, spawnee->GetTransform().GetRotation());
}

void SpawnAction::AddActions(GenericEventSystem::ActionList list) {
    using GenericEventSystem::MakeAction;
    // The casts choose between the two overloads. Both actions carry the same name, so list order
    // and parameters tell them apart; keep the Vector2 form first.
    list.Add(MakeAction(this, static_cast<void (SpawnAction::*)(Engine::Vector2)>(&SpawnAction::SpawnObject),
                        "SpawnObject"));
    list.Add(MakeAction(this, static_cast<void (SpawnAction::*)()>(&SpawnAction::SpawnObject),
                        "SpawnObject"));
}

}  // namespace Tovik::Framework::Spawning
