#pragma once
// The framework's sound layer: one AudioSourcePool lends audio sources for one-shot sounds and
// takes them back when they end, optionally fading them out first.
//
// AudioSourcePool: a component singleton kept across scene loads. When it initialises it builds a
//   ComponentPool of sources from m_Template (a plain inactive source of its own when none is set;
//   items named "AudioSource", lent ones active, idle
//   ones inactive) under m_PoolParent (its own transform when none is set, so pooled sources live
//   as long as the pool) and makes m_Capacity sources at once. The capacity is no limit: lending
//   from an empty pool makes a new source.
//
// PlaySound forms (all return at once; timing runs in routines on the pool's scene object, on
// scaled game time, so a time scale of 0 holds pending stops, returns and fades):
//   PlaySound(clip, [duration,] [mixerGroup,] smoothMuteDuration) -> lent source, returned at the end
//   PlaySound(source, [duration,] [mixerGroup,] poolOnEnd, smoothMuteDuration) -> the source's own clip
// A duration of 0 is the clip's length (a given source whose loop flag is set loops instead); a
// negative one loops with nothing scheduled; one longer than the clip loops the clip until it has
// passed. At the end the source is stopped (WaitToStop: loop flag and volume left as they are) or
// reset and returned (WaitToPool). A smooth mute fades the volume linearly over that many seconds
// before the stop or return; 0 or less stops without a fade. A lent sound with nothing to play (no
// clip, or an empty one) is not lent, or is returned at once.
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"
#include "framework/infrastructure/Singletons.h"
#include "framework/utilities/ComponentPool.h"

#include <memory>

namespace Tovik::Framework::Audio {

class AudioSourcePool final : public Singletons::ComponentSingleton<AudioSourcePool> {
public:
    static constexpr const char* SourceName = "AudioSource";

    Engine::AudioSource* PlaySound(Engine::AudioClip* clip, float smoothMuteDuration);
    Engine::AudioSource* PlaySound(Engine::AudioClip* clip, float duration, float smoothMuteDuration);
    Engine::AudioSource* PlaySound(Engine::AudioClip* clip, Engine::AudioMixerGroup* mixerGroup, float smoothMuteDuration);
    Engine::AudioSource* PlaySound(Engine::AudioClip* clip, float duration, Engine::AudioMixerGroup* mixerGroup,
                                   float smoothMuteDuration);
    void PlaySound(Engine::AudioSource* source, bool poolOnEnd, float smoothMuteDuration);
    void PlaySound(Engine::AudioSource* source, Engine::AudioMixerGroup* mixerGroup, bool poolOnEnd, float smoothMuteDuration);
    void PlaySound(Engine::AudioSource* source, float duration, bool poolOnEnd, float smoothMuteDuration);
    void PlaySound(Engine::AudioSource* source, float duration, Engine::AudioMixerGroup* mixerGroup, bool poolOnEnd,
                   float smoothMuteDuration);
    void PlaySoundInternal(Engine::AudioSource* source, Engine::AudioClip* clip, float duration,
                           Engine::AudioMixerGroup* mixerGroup, bool poolOnEnd, float smoothMuteDuration);

    // Lends a source: the most recently returned one, or a new one. It stays lent until returned.
    Engine::AudioSource* GetSource();
    // Stops a source, clears its clip and output group, sets loop off, volume 1, play-on-start off
    // and returns it to the pool.
    void PoolSource(Engine::AudioSource* source);

    Collections::ComponentPool<Engine::AudioSource>* Pool() const { return m_Pool.get(); }

    static void RegisterFields(Engine::FieldList<AudioSourcePool>& f) {
        f.Add("m_KeepAcrossScenes", &AudioSourcePool::m_KeepAcrossScenes)
            .Add("m_Template", &AudioSourcePool::m_Template)
            .Add("m_Capacity", &AudioSourcePool::m_Capacity)
            .Add("m_PoolParent", &AudioSourcePool::m_PoolParent);
    }

protected:
    void WakeInitialize() override;

private:
    Engine::Routine WaitToStop(Engine::Ref<Engine::AudioSource> source, float duration, float smoothMuteDuration);
    Engine::Routine WaitToPool(Engine::Ref<Engine::AudioSource> source, float duration, float smoothMuteDuration);
    Engine::Transform* Parent();

    Engine::Ref<Engine::AudioSource> m_Template;
    int m_Capacity = 0;
    Engine::Ref<Engine::Transform> m_PoolParent;
    std::unique_ptr<Collections::ComponentPool<Engine::AudioSource>> m_Pool;
};

class AudioUtility {
public:
    // Fades the source's volume from where it is towards 0 over `duration` seconds of scaled game
    // time, setting it each frame from the first; it never sets exactly 0 (the caller stops it).
    static Engine::Routine MuteSmoothly(Engine::Ref<Engine::AudioSource> source, float duration);
};

// Uniform in [min, max] from the sound layer's own generator, so that random pitches and clips
// never move the engine's random sequence (which the simulation draws from).
float RandomPitch(float minInclusive, float maxInclusive);
int RandomIndex(int count);

}  // namespace Tovik::Framework::Audio
