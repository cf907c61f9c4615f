#pragma once
// FeverMode: a run of successes (clean passes, walls burst) switches the character into fever for a
// few seconds: it grows, its speed changes, the camera shakes with a noise profile, the music's
// pitch rises, a full-screen overlay fades in and a marker line shows. In fever the character is
// immune to hits and to the full game over, cannot jump and bursts every wall.
//
// A success counted while fever is already on leaves fever alone (it neither restarts nor
// extends it): a second start would save the fever speed as the one to restore.
#include "engine/audio/AudioMixer.h"
#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/VirtualCamera.h"
#include "framework/infrastructure/BuiltinLinks.h"

namespace Tovik::Sarvo::PlayerControlling {

class PlayerAssetLink;

class FeverMode final : public Engine::Component {
public:
    void AddActionCounter();
    void ResetActionCounter() { m_CurrentActionToActiveCounter = 0; }
    void StartFeverMode();
    void StopFeverMode();
    int ActionCount() const { return m_CurrentActionToActiveCounter; }

    bool isFeverMode = false;  // public, as scene code reads it

    static void RegisterFields(Engine::FieldList<FeverMode>& f);

protected:
    void OnStart() override;

private:
    Engine::Routine StopRoutine();
    Engine::Transform* PlayerTransform() const;
    void TweenMusicPitch(float to);
    void TweenOverlayAlpha(float to);

    int m_ActionToActiveCounter = 5;
    Engine::Ref<Framework::ComponentAssetLinking::Builtins::TransformAssetLink> m_PlayerCameraLink;
    Engine::Ref<Framework::ComponentAssetLinking::Builtins::TransformAssetLink> m_BloodImageLink;
    Engine::Ref<PlayerAssetLink> m_Player;
    Engine::Ref<Engine::NoiseProfile> m_CameraNoiseSettings;
    float m_FeverModeDuration = 3;
    Engine::Ref<Engine::AudioMixer> m_AudioMixer;
    float m_MusicPitch = 1.7f;
    float m_FeverModePlayerScale = 2;
    float m_FeverModePlayerSpeed = 2;
    Engine::Ref<Engine::SceneObject> m_FeverModeLine;

    Engine::Ref<Engine::VirtualCamera> m_PlayerCameraVirtual;
    Engine::Ref<Engine::Component> m_BloodImage;  // a graphic whose colour can be tweened
    int m_CurrentActionToActiveCounter = 0;
    float m_InitPlayerSpeed = 1;
};

}  // namespace Tovik::Sarvo::PlayerControlling
