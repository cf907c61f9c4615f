/*
 * Passes a component's playback calls on to the AudioSystem of its world and keeps the clip,
 * volume, pitch, loop and group settings the system reads. The first Play or PlayOneShot attaches
 * the source through System(); m_System then links the two until a Detach. The volume, pitch, loop
 * and group setters store their value and then have the system recompute the voices. While nothing
 * is attached they just store it, and the next Play picks it up.
 */
#include "engine/audio/AudioSource.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"

#include <algorithm>
#include <cmath>

namespace Engine {

// The system's table holds raw pointers to this source, so they must go before the source's memory
// does.
AudioSource::~AudioSource() {
    if (m_System) m_System->Detach(*this);
}

AudioSystem* AudioSource::System() {
    if (m_System) return m_System;
    World* world = GetWorld();
    AudioSystem* system = world ? AudioSystem::Of(*world) : nullptr;
    if (!system) {
        static bool warned = false;
        if (!warned) {
            warned = true;
            Log::Warning("AudioSource: this world has no AudioSystem; nothing is heard", this);
        }
        return nullptr;
    }
    // Attach sets m_System itself, and refuses when no voice is free; the sound is then dropped
    // and the next Play tries again.
    return system->Attach(*this) ? m_System : nullptr;
}

void AudioSource::Play() {
    if (!IsActiveAndEnabled()) {
        Log::Warning("AudioSource.Play: the source is not active and enabled", this);
        return;
    }
    if (AudioSystem* system = System()) system->Play(*this);
}

void AudioSource::Stop() {
    if (m_System) m_System->Stop(*this);
}

void AudioSource::Pause() {
    if (m_System) m_System->SetPaused(*this, true);
}

void AudioSource::UnPause() {
    if (m_System) m_System->SetPaused(*this, false);
}

bool AudioSource::IsPlaying() const { return m_System && m_System->IsPlaying(*this); }

bool AudioSource::IsPaused() const { return m_System && m_System->IsPaused(*this); }

void AudioSource::PlayOneShot(AudioClip* clip, float volumeScale) {
    if (!clip || clip->IsEmpty()) return;
    if (!IsActiveAndEnabled()) {
        Log::Warning("AudioSource.PlayOneShot: the source is not active and enabled", this);
        return;
    }
    if (AudioSystem* system = System())
        system->PlayOneShot(*this, clip->MixData(), std::isfinite(volumeScale) ? std::max(0.0f, volumeScale) : 0.0f);
}

float AudioSource::GetTime() const {
    AudioClip* clip = GetClip();
    if (!m_System || !clip || clip->IsEmpty()) return 0;
    // Position counts clip frames, so frame 24000 of a 48000 Hz clip gives 0.5 seconds.
    return static_cast<float>(m_System->Position(*this) / clip->MixData()->frequency);
}

void AudioSource::SetTime(float seconds) {
    AudioClip* clip = GetClip();
    if (!m_System || !clip || clip->IsEmpty() || !std::isfinite(seconds)) return;
    m_System->SetPosition(*this, static_cast<double>(seconds) * clip->MixData()->frequency);
}

void AudioSource::SetClip(AudioClip* clip) {
    // Setting the clip it already has must not interrupt it, hence the early return before Stop().
    if (m_Clip.Get() == clip) return;
    Stop();
    m_Clip = clip;
}

void AudioSource::SetVolume(float volume) {
    m_Volume = std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 0.0f;
    Refresh();
}

void AudioSource::SetPitch(float pitch) {
    m_Pitch = std::isfinite(pitch) ? std::max(0.0f, pitch) : 1.0f;
    Refresh();
}

void AudioSource::SetLoop(bool loop) {
    m_Loop = loop;
    Refresh();
}

void AudioSource::SetOutputGroup(AudioMixerGroup* group) {
    m_OutputGroup = group;
    Refresh();
}

void AudioSource::Refresh() {
    if (m_System) m_System->Refresh(*this);
}

void AudioSource::OnEnable() {
    // Before the component has started, OnStart does the playing; without this check the clip
    // could be started twice.
    if (HasStarted() && m_PlayOnStart) Play();
}

void AudioSource::OnStart() {
    if (m_PlayOnStart) Play();
}

void AudioSource::OnDisable() {
    // Gives the voices back, so a parked (pooled) source holds none.
    if (m_System) m_System->Detach(*this);
}

void AudioSource::OnDestroy() {
    if (m_System) m_System->Detach(*this);
}

}  // namespace Engine
