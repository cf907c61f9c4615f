#pragma once
// Sounds as actions that scene data binds to any event.
//
// AudioAction: one clip at a random pitch in [m_MinPitch, m_MaxPitch]. With its own m_Source the
//   clip (when set; else the source's current clip) plays on that source and the source is never
//   returned to the pool; without one, a source is lent from the AudioSourcePool and returned when
//   the sound ends. m_Duration is Play()'s play time: 0 the clip's length, negative loops.
//   Actions: 0 Play(), 1 Pause() (own source only), 2 Play(float duration).
// RandomAudioAction: a uniformly random clip of m_Clips, pitch untouched; nothing when the list is
//   empty. Actions: 0 PlayRandom().
// m_MixerGroup, when set, becomes the source's output group.
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"
#include "framework/events/DestroyCallbackList.h"
#include "framework/events/IMultipleEventHandler.h"

#include <vector>

namespace Tovik::Framework::Audio {

class AudioAction final : public Engine::Component, public GenericEventSystem::IMultipleEventHandler {
public:
    void Play();
    void Pause();
    void Play(float duration);

    void AddActions(GenericEventSystem::ActionList list) override;
    void AddOnDestroy(const GenericEventSystem::DestroyCallback& c) override { m_OnDestroy.Add(c); }
    void RemoveOnDestroy(const GenericEventSystem::DestroyCallback& c) override { m_OnDestroy.Remove(c); }

    static void RegisterFields(Engine::FieldList<AudioAction>& f) {
        f.Add("m_Source", &AudioAction::m_Source)
            .Add("m_Clip", &AudioAction::m_Clip)
            .Add("m_MixerGroup", &AudioAction::m_MixerGroup)
            .Add("m_Duration", &AudioAction::m_Duration)
            .Add("m_MinPitch", &AudioAction::m_MinPitch)
            .Add("m_MaxPitch", &AudioAction::m_MaxPitch);
    }

protected:
    void OnDestroy() override { m_OnDestroy.Invoke(this); }

private:
    Engine::Ref<Engine::AudioSource> m_Source;
    Engine::Ref<Engine::AudioClip> m_Clip;
    Engine::Ref<Engine::AudioMixerGroup> m_MixerGroup;
    float m_Duration = 0;
    float m_MinPitch = 1;
    float m_MaxPitch = 1;
    GenericEventSystem::DestroyCallbackList m_OnDestroy;
};

class RandomAudioAction final : public Engine::Component, public GenericEventSystem::IMultipleEventHandler {
public:
    void PlayRandom();

    void AddActions(GenericEventSystem::ActionList list) override;
    void AddOnDestroy(const GenericEventSystem::DestroyCallback& c) override { m_OnDestroy.Add(c); }
    void RemoveOnDestroy(const GenericEventSystem::DestroyCallback& c) override { m_OnDestroy.Remove(c); }

    static void RegisterFields(Engine::FieldList<RandomAudioAction>& f) {
        f.Add("m_Source", &RandomAudioAction::m_Source)
            .Add("m_Clips", &RandomAudioAction::m_Clips)
            .Add("m_MixerGroup", &RandomAudioAction::m_MixerGroup)
            .Add("m_Duration", &RandomAudioAction::m_Duration);
    }

protected:
    void OnDestroy() override { m_OnDestroy.Invoke(this); }

private:
    void Play(Engine::AudioClip* clip);

    Engine::Ref<Engine::AudioSource> m_Source;
    std::vector<Engine::Ref<Engine::AudioClip>> m_Clips;
    Engine::Ref<Engine::AudioMixerGroup> m_MixerGroup;
    float m_Duration = 0;
    GenericEventSystem::DestroyCallbackList m_OnDestroy;
};

}  // namespace Tovik::Framework::Audio
