#include "game/ending/ArenaActivation.h"

#include "engine/core/Transform.h"
#include "engine/core/World.h"

namespace Tovik::Sarvo::Ending {

void ArenaActivation::OnEnable() {
    if (m_Looked) return;
    // Decided as the level comes to life, so that whatever looks for the arena's parts right after
    // the load finds them when the character starts close to them.
    m_Looked = true;
    if (Engine::World* world = GetWorld())
        m_Player = Engine::Ref<PlayerControlling::PlayerController>(world->FindComponent<PlayerControlling::PlayerController>(true));
    Engine::SceneObject* arena = m_Arena.Get();
    if (arena && !m_Player) arena->SetActive(true);
    else ActivateWhenNear();
}

void ArenaActivation::OnFrame() {
    if (ActivateWhenNear()) SetEnabled(false);
}

bool ArenaActivation::ActivateWhenNear() {
    Engine::SceneObject* arena = m_Arena.Get();
    if (!arena || arena->IsActiveSelf()) return true;
    // A character that is gone no longer comes near: the arena stays as it is.
    const PlayerControlling::PlayerController* player = m_Player.Get();
    if (!player) return true;
    const float ahead = arena->GetTransform().GetPosition().z - player->GetTransform().GetPosition().z;
    if (ahead > m_Distance) return false;
    arena->SetActive(true);
    return true;
}

}  // namespace Tovik::Sarvo::Ending
