/*
 * Counts successes and, past a limit, runs a timed fever that changes the character, camera, music
 * and overlay together. StartFeverMode applies the effects, and the end of its growth tween calls
 * StopFeverMode, whose routine waits and then undoes them. The flag, the counter and the saved
 * speed are shared by both halves, so an effect added to one half needs its reverse in the other.
 * OnStart has to find the camera and overlay first; an effect whose target is absent is skipped.
 */
#include "game/player/FeverMode.h"

#include "engine/core/Transform.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/TweenAnimation.h"
#include "engine/tween/TweenManager.h"
#include "game/player/PlayerController.h"
#include "game/player/PlayerMovement.h"

namespace Tovik::Sarvo::PlayerControlling {

void FeverMode::RegisterFields(Engine::FieldList<FeverMode>& f) {
    f.Add("isFeverMode", &FeverMode::isFeverMode)
        .Add("m_ActionToActiveCounter", &FeverMode::m_ActionToActiveCounter)
        .Add("m_PlayerCameraLink", &FeverMode::m_PlayerCameraLink)
        .Add("m_BloodImageLink", &FeverMode::m_BloodImageLink)
        .Add("m_Player", &FeverMode::m_Player)
        .Add("m_CameraNoiseSettings", &FeverMode::m_CameraNoiseSettings)
        .Add("m_FeverModeDuration", &FeverMode::m_FeverModeDuration)
        .Add("m_AudioMixer", &FeverMode::m_AudioMixer)
        .Add("m_MusicPitch", &FeverMode::m_MusicPitch)
        .Add("m_FeverModePlayerScale", &FeverMode::m_FeverModePlayerScale)
        .Add("m_FeverModePlayerSpeed", &FeverMode::m_FeverModePlayerSpeed)
        .Add("m_FeverModeLine", &FeverMode::m_FeverModeLine);
}

void FeverMode::OnStart() {
    if (auto* link = m_PlayerCameraLink.Get())
        if (Engine::Transform* t = link->LinkedObject()) m_PlayerCameraVirtual = t->GetComponent<Engine::VirtualCamera>();
    if (auto* link = m_BloodImageLink.Get())
        if (Engine::Transform* t = link->LinkedObject())
            for (Engine::Component* c : t->GetSceneObject().GetComponents())
                if (dynamic_cast<Engine::IColorTweenTarget*>(c)) {
                    // The first component with a tweenable colour is taken and later ones are
                    // ignored.
                    m_BloodImage = c;
                    break;
                }
}

Engine::Transform* FeverMode::PlayerTransform() const {
    PlayerAssetLink* link = m_Player.Get();
    PlayerController* player = link ? link->LinkedObject() : nullptr;
    return player ? &player->GetTransform() : nullptr;
}

void FeverMode::AddActionCounter() {
    // The limit has to be passed, not just reached: with the default of 5, the first five
    // successes only count and the sixth starts fever.
    ++m_CurrentActionToActiveCounter;
    // In fever already: the success counts but leaves fever as it is (see the header).
    if (m_CurrentActionToActiveCounter > m_ActionToActiveCounter && !isFeverMode) StartFeverMode();
}

void FeverMode::TweenMusicPitch(float to) {
    Engine::AudioMixer* mixer = m_AudioMixer.Get();
    if (!mixer) return;
    // Serves as the start value if GetFloat leaves it untouched.
    float from = 1;
    mixer->GetFloat("MusicPitch", from);
    Engine::Ref<Engine::AudioMixer> keep(mixer);
    Engine::Tweens::Float(from, to, 0.2f, [keep](float v) {
        if (keep) keep->SetFloat("MusicPitch", v);
    }).SetLink(keep);
}

void FeverMode::TweenOverlayAlpha(float to) {
    auto* image = dynamic_cast<Engine::IColorTweenTarget*>(m_BloodImage.Get());
    if (!image) return;
    Engine::Ref<Engine::Component> keep = m_BloodImage;
    // Both callbacks use the raw image pointer unchecked, so the tween must not outlive the
    // component; SetLink ties it to that component.
    Engine::Tweens::ToAlpha([image] { return image->GetTweenColor(); }, [image](const Engine::Color& c) { image->SetTweenColor(c); },
                            to, 0.2f)
        .SetLink(keep);
}

void FeverMode::StartFeverMode() {
    isFeverMode = true;
    PlayerAssetLink* link = m_Player.Get();
    PlayerController* player = link ? link->LinkedObject() : nullptr;
    if (Engine::Transform* t = PlayerTransform()) {
        // The tween completes 0.1 s later, when this component may be gone, hence the check
        // through a Ref. Completion also sets the end in motion: with the default duration, fever
        // lasts about 0.1 + 3 = 3.1 s.
        Engine::Ref<FeverMode> self(this);
        Engine::TransformTweens::Scale(*t, m_FeverModePlayerScale, 0.1f).OnComplete([self] {
            if (self) self->StopFeverMode();
        });
    }
    if (player && player->Movement()) {
        // Has to be read before the next line overwrites it, as StopRoutine puts this value back.
        m_InitPlayerSpeed = player->Movement()->m_MovementSpeed;
        player->Movement()->m_MovementSpeed = m_FeverModePlayerSpeed;
    }
    if (auto* camera = m_PlayerCameraVirtual.Get()) camera->AddNoiseStage(m_CameraNoiseSettings.Get());
    TweenMusicPitch(m_MusicPitch);
    TweenOverlayAlpha(1);
    if (auto* line = m_FeverModeLine.Get()) line->SetActive(true);
}

// Ends nothing at once: the routine first waits out the duration, then undoes the effects.
void FeverMode::StopFeverMode() { StartRoutine(StopRoutine()); }

Engine::Routine FeverMode::StopRoutine() {
    co_await Engine::Wait::Seconds(m_FeverModeDuration);
    // Looked up only after the wait, since the controller can go away during it.
    PlayerAssetLink* link = m_Player.Get();
    PlayerController* player = link ? link->LinkedObject() : nullptr;
    if (!player) co_return;  // the run ended with a full game over
    Engine::TransformTweens::Scale(player->GetTransform(), 1.0f, 0.1f);
    if (player->Movement()) player->Movement()->m_MovementSpeed = m_InitPlayerSpeed;
    // Pairs with the AddNoiseStage call in StartFeverMode.
    if (auto* camera = m_PlayerCameraVirtual.Get()) camera->RemoveNoiseStage();
    TweenMusicPitch(1);
    TweenOverlayAlpha(0);
    isFeverMode = false;
    // Successes counted during fever are dropped here, so with the default limit the next fever
    // needs six new ones.
    m_CurrentActionToActiveCounter = 0;
    if (auto* line = m_FeverModeLine.Get()) line->SetActive(false);
}

}  // namespace Tovik::Sarvo::PlayerControlling
