/*
 * Turns a brick's contacts into impact sounds: a contact plays one once it passes the checks for
 * an audio action, a non-kinematic body and the cooldown.
 */
#include "game/environment/BrickObject.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Rigidbody.h"
#include "framework/presentation/AudioTypes.h"

namespace Tovik::Sarvo::Environment {

void BrickObject::OnContactEnter(const Engine::Contact&) {
    Framework::Audio::RandomAudioAction* action = m_AudioAction.Get();
    if (!action) return;
    if (const auto* body = GetComponent<Engine::Rigidbody>(); body && body->IsKinematic()) return;
    const float now = Engine::Time::Elapsed();
    // Silenced contacts don't extend the wait: with 0.1, a play at 5.00 s mutes 5.05 s but not
    // 5.12 s.
    if (m_HasPlayed && now - m_LastPlayTime < m_CooldownTime) return;
    m_HasPlayed = true;
    m_LastPlayTime = now;
    action->PlayRandom();
}

void RegisterBrickTypes() {
    Framework::Audio::RegisterAudioTypes();
    Engine::TypeRegistry::Register<BrickObject, Engine::Component>("Tovik.Sarvo.Environment.BrickObject");
}

}  // namespace Tovik::Sarvo::Environment
