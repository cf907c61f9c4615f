/*
 * Plays configured clips through the shared AudioSourcePool, either on a source of the component's
 * own or on one borrowed for the sound. Both classes do nothing while there is no pool instance,
 * even when they have their own source. The flag passed to the pool's play calls is false for an
 * own source and true for a borrowed one, which marks the latter for return.
 */
#include "framework/presentation/AudioAction.h"

#include "framework/events/CustomAction.h"
#include "framework/presentation/AudioSourcePool.h"

namespace Tovik::Framework::Audio {

using Engine::AudioClip;
using Engine::AudioSource;

void AudioAction::Play() { Play(m_Duration); }

void AudioAction::Play(float duration) {
    AudioSourcePool* pool = AudioSourcePool::Instance();
    if (!pool) return;
    const float pitch = RandomPitch(m_MinPitch, m_MaxPitch);
    AudioClip* clip = m_Clip.Get();
    if (AudioSource* own = m_Source.Get()) {
        own->SetPitch(pitch);
        if (clip) own->SetClip(clip);
        if (duration != 0)
            pool->PlaySound(own, duration, m_MixerGroup.Get(), false, 0);
        else
            pool->PlaySound(own, m_MixerGroup.Get(), false, 0);
        return;
    }
    // Checked before GetSource, so no source is borrowed when there is nothing to play.
    if (!clip) return;
    AudioSource* lent = pool->GetSource();
    lent->SetPitch(pitch);
    lent->SetClip(clip);
    pool->PlaySound(lent, duration, m_MixerGroup.Get(), true, 0);
}

void AudioAction::Pause() {
    if (AudioSource* own = m_Source.Get()) own->Pause();
}

void AudioAction::AddActions(GenericEventSystem::ActionList list) {
    // Play is overloaded, so typed pointers are needed to choose which version each action binds.
    void (AudioAction::*play)() = &AudioAction::Play;
    void (AudioAction::*playFor)(float) = &AudioAction::Play;
    list.Add(GenericEventSystem::MakeAction(this, play, "Play"));
    list.Add(GenericEventSystem::MakeAction(SARVO_METHOD(this, AudioAction::Pause)));
    list.Add(GenericEventSystem::MakeAction(this, playFor, "Play"));
}

void RandomAudioAction::PlayRandom() {
    // An empty list has no valid index to draw, so it must be ruled out first.
    if (m_Clips.empty()) return;
    Play(m_Clips[static_cast<size_t>(RandomIndex(static_cast<int>(m_Clips.size())))].Get());
}

void RandomAudioAction::Play(AudioClip* clip) {
    AudioSourcePool* pool = AudioSourcePool::Instance();
    if (!pool) return;
    if (AudioSource* own = m_Source.Get()) {
        // A chosen entry may be null: an own source then plays the clip it already holds, while
        // without one nothing is played.
        if (clip) own->SetClip(clip);
        if (m_Duration == 0)
            pool->PlaySound(own, m_MixerGroup.Get(), false, 0);
        else
            pool->PlaySound(own, m_Duration, m_MixerGroup.Get(), false, 0);
        return;
    }
    if (clip) pool->PlaySoundInternal(pool->GetSource(), clip, m_Duration, m_MixerGroup.Get(), true, 0);
}

void RandomAudioAction::AddActions(GenericEventSystem::ActionList list) {
    list.Add(GenericEventSystem::MakeAction(SARVO_METHOD(this, RandomAudioAction::PlayRandom)));
}

}  // namespace Tovik::Framework::Audio
