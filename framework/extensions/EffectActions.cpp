/*
 * Carries out wired effect actions on particle systems, cameras and templates. The particle and
 * template actions finish within the call, while a camera shake runs on as two tweens: Shake
 * starts the first, and its completion callback calls MoveBack for the second. Both tweens share
 * m_Shaking, which also tells Shake whether the saved start position is still in use.
 */
#include "framework/extensions/EffectActions.h"

#include "framework/events/CustomAction.h"

#include "engine/assets/Instantiate.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TransformTweens.h"

namespace Tovik::Framework::GenericEventSystem::Extensions {

void ParticleEmitter::Play() {
    for (size_t i = 0; i < m_Particles.size(); ++i)
        if (Engine::ParticleSystem* particles = m_Particles[i].Get()) particles->Play(m_AffectChildrenParticles);
}

void ParticleEmitter::Pause() {
    for (size_t i = 0; i < m_Particles.size(); ++i)
        if (Engine::ParticleSystem* particles = m_Particles[i].Get()) particles->Pause(m_AffectChildrenParticles);
}

void ParticleEmitter::Stop() {
    const auto behavior = m_ClearParticlesOnStop ? Engine::ParticleStopBehavior::StopEmittingAndClear
                                                 : Engine::ParticleStopBehavior::StopEmitting;
    for (size_t i = 0; i < m_Particles.size(); ++i)
        if (Engine::ParticleSystem* particles = m_Particles[i].Get()) particles->Stop(m_AffectChildrenParticles, behavior);
}

void ParticleEmitter::AddActions(ActionList list) {
    list.Add(MakeAction(SARVO_METHOD(this, ParticleEmitter::Play)));
    list.Add(MakeAction(SARVO_METHOD(this, ParticleEmitter::Pause)));
    list.Add(MakeAction(SARVO_METHOD(this, ParticleEmitter::Stop)));
}

void CameraShakeAction::Shake() {
    // Tested only when a shake starts: clearing m_IsActive during a shake blocks new ones, but the
    // running one still ends with its move-back.
    if (!m_IsActive) return;
    // Looked up on each call, so an empty m_Camera follows whichever camera is the main one at
    // that moment.
    Engine::Camera* camera = m_Camera ? m_Camera.Get() : Engine::Camera::Main();
    if (camera == nullptr) return;
    if (m_Shaking) m_Shaking.Kill(false);  // the position saved by the first shake stays
    else m_CameraStartPosition = camera->GetTransform().GetPosition();
    // Captured as Refs and tested in the callback, because the component or the camera may be
    // destroyed before the shake ends.
    Engine::Ref<CameraShakeAction> self(this);
    Engine::Ref<Engine::Camera> shaken(camera);
    m_Shaking = Engine::TransformTweens::ShakePosition(camera->GetTransform(), m_ShakeDuration, m_ShakeStrength,
                                                       m_ShakeVibrato, m_ShakeRandomness, false, true)
                    .SetEase(m_ShakeEase)
                    .SetAutoKill(true)
                    .SetRecyclable(true)
                    .SetLink(shaken)
                    .OnComplete([self, shaken] {
                        if (self && shaken) self->MoveBack(*shaken);
                    });
}

void CameraShakeAction::MoveBack(Engine::Camera& camera) {
    Engine::Ref<CameraShakeAction> self(this);
    // Kept in the same handle as the shake, so a Shake during the return does not save a half-way
    // position. If the camera started at x = 0 and is at x = 2 when shaken again, it still returns
    // to 0.
    m_Shaking = Engine::TransformTweens::Move(camera.GetTransform(), m_CameraStartPosition, m_MoveBackDuration, false)
                    .SetEase(m_MoveBackEase)
                    .SetAutoKill(true)
                    .SetRecyclable(true)
                    .SetLink(Engine::Ref<Engine::Camera>(&camera))
                    .OnComplete([self] {
                        // Marks the camera as at rest: the next Shake finds an empty handle and
                        // saves the position afresh.
                        if (self) self->m_Shaking = {};
                    });
}

void CameraShakeAction::AddActions(ActionList list) {
    list.Add(MakeAction(SARVO_METHOD(this, CameraShakeAction::Shake)));
}

void CreateAtPositionAction::CreateOn(Engine::Component* component) {
    const Engine::SceneObject* effect = m_Effect.Get();
    if (effect == nullptr || component == nullptr) return;
    Engine::Transform& place = component->GetSceneObject().GetTransform();
    Engine::Instantiate(*effect, place.GetPosition(), effect->GetTransform().GetLocalRotation(),
                        m_CreateAsChild ? &component->GetSceneObject() : nullptr);
}

void CreateAtPositionAction::CreateAt(const Engine::Vector3& position) {
    if (const Engine::SceneObject* effect = m_Effect.Get())
        Engine::Instantiate(*effect, position, effect->GetTransform().GetLocalRotation());
}

void CreateAtPositionAction::AddActions(ActionList list) {
    list.Add(MakeAction(SARVO_METHOD(this, CreateAtPositionAction::CreateOn)));
}

}  // namespace Tovik::Framework::GenericEventSystem::Extensions
