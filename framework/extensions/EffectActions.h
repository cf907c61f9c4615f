#pragma once
// Effects driven by wired actions.
//
// - ParticleEmitter: for every non-empty system of m_Particles in order, 0 Play starts it, 1 Pause
//   pauses it, 2 Stop stops its emission, each with its child systems while
//   m_AffectChildrenParticles (default true). Stop also removes the living particles when
//   m_ClearParticlesOnStop (default false) and lets them die out otherwise.
// - CameraShakeAction: 0 Shake shakes m_Camera (empty: the main camera) while m_IsActive, then
//   moves it back to where it was. A Shake during a shake or its move-back kills that tween
//   without completing it and shakes again from wherever the camera is; the move-back still goes
//   to the position saved by the first Shake. The tweens are recycled and die with the camera.
// - CreateAtPositionAction: 0 CreateOn(component) copies the m_Effect template at the component's
//   world position with the template's own rotation, under the component's transform when
//   m_CreateAsChild (default false) and at the scene root otherwise. CreateAt(position) copies it
//   at a position, at the root; it is not an action. m_Effect and the component are required.
// Destruction callbacks run when destroyed.
#include "framework/extensions/ActionHolder.h"

#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/math/Vector.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TweenTypes.h"

#include <vector>

namespace Tovik::Framework::GenericEventSystem::Extensions {

class ParticleEmitter : public ActionHolderComponent {
public:
    void Play();
    void Pause();
    void Stop();

    void AddActions(ActionList list) override;

    std::vector<Engine::Ref<Engine::ParticleSystem>> m_Particles;
    bool m_AffectChildrenParticles = true;
    bool m_ClearParticlesOnStop = false;

    static void RegisterFields(Engine::FieldList<ParticleEmitter>& f) {
        f.Add("m_Particles", &ParticleEmitter::m_Particles)
            .Add("m_AffectChildrenParticles", &ParticleEmitter::m_AffectChildrenParticles)
            .Add("m_ClearParticlesOnStop", &ParticleEmitter::m_ClearParticlesOnStop);
    }
};

class CameraShakeAction : public ActionHolderComponent {
public:
    void Shake();
    // The running shake or move-back; none between shakes.
    Engine::TweenHandle Shaking() const { return m_Shaking; }
    Engine::Vector3 CameraStartPosition() const { return m_CameraStartPosition; }

    void AddActions(ActionList list) override;

    Engine::Ref<Engine::Camera> m_Camera;  // empty: the main camera
    bool m_IsActive = true;
    float m_ShakeDuration = 1;
    Engine::Ease m_ShakeEase = Engine::Ease::OutQuad;
    Engine::Vector3 m_ShakeStrength{3, 3, 3};
    int m_ShakeVibrato = 10;
    float m_ShakeRandomness = 90;
    float m_MoveBackDuration = 0.3f;
    Engine::Ease m_MoveBackEase = Engine::Ease::InOutQuad;

    static void RegisterFields(Engine::FieldList<CameraShakeAction>& f) {
        f.Add("m_Camera", &CameraShakeAction::m_Camera)
            .Add("m_IsActive", &CameraShakeAction::m_IsActive)
            .Add("m_ShakeDuration", &CameraShakeAction::m_ShakeDuration)
            .Add("m_ShakeEase", &CameraShakeAction::m_ShakeEase)
            .Add("m_ShakeStrength", &CameraShakeAction::m_ShakeStrength)
            .Add("m_ShakeVibrato", &CameraShakeAction::m_ShakeVibrato)
            .Add("m_ShakeRandomness", &CameraShakeAction::m_ShakeRandomness)
            .Add("m_MoveBackDuration", &CameraShakeAction::m_MoveBackDuration)
            .Add("m_MoveBackEase", &CameraShakeAction::m_MoveBackEase);
    }

private:
    void MoveBack(Engine::Camera& camera);

    Engine::TweenHandle m_Shaking;
    Engine::Vector3 m_CameraStartPosition;
};

class CreateAtPositionAction : public ActionHolderComponent {
public:
    void CreateOn(Engine::Component* component);
    void CreateAt(const Engine::Vector3& position);

    void AddActions(ActionList list) override;

    Engine::Ref<Engine::SceneObject> m_Effect;  // a template
    bool m_CreateAsChild = false;

    static void RegisterFields(Engine::FieldList<CreateAtPositionAction>& f) {
        f.Add("m_Effect", &CreateAtPositionAction::m_Effect).Add("m_CreateAsChild", &CreateAtPositionAction::m_CreateAsChild);
    }
};

}  // namespace Tovik::Framework::GenericEventSystem::Extensions
