/*
 * Plays one-shot sounds on pooled audio sources and gives the sound layer its own random numbers.
 * The PlaySound overloads fill in a missing duration or mixer group and end in PlaySoundInternal,
 * which starts the clip and, for a positive duration, a routine that later stops the source or
 * hands it to PoolSource. WakeInitialize must have run before a source is lent or returned, since
 * it creates m_Pool. The routines hold Ref handles and look the source up again after each wait,
 * because it may be destroyed meanwhile.
 */
#include "framework/presentation/AudioSourcePool.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"

#include <random>

namespace Tovik::Framework::Audio {

using Engine::AudioClip;
using Engine::AudioMixerGroup;
using Engine::AudioSource;

namespace {
// The fixed seed gives the same sequence on each run, and both random helpers advance this one
// generator.
std::minstd_rand& Generator() {
    static std::minstd_rand generator(0x5A4F);
    return generator;
}
}  // namespace

float RandomPitch(float minInclusive, float maxInclusive) {
    // Written as a negation so that a NaN bound also returns here, along with equal or reversed
    // bounds.
    if (!(minInclusive < maxInclusive)) return minInclusive;
    // The distribution excludes its upper bound, so that bound is moved one float up: for 0.9 to
    // 1.1, 1.1 itself can be drawn.
    return std::uniform_real_distribution<float>(minInclusive, std::nextafter(maxInclusive, maxInclusive + 1))(Generator());
}

// Both ends of the integer distribution are included, so a count of 3 gives 0, 1 or 2. A count of
// 0 also gives 0, so callers must check for an empty list before indexing.
int RandomIndex(int count) { return count <= 1 ? 0 : std::uniform_int_distribution<int>(0, count - 1)(Generator()); }

void AudioSourcePool::WakeInitialize() {
    if (!m_Template) {
        // A pool made from scratch copies a plain source of its own.
        Engine::SceneObject& plain = GetSceneObject().CreateChild("AudioSource Template");
        // Deactivated before the source is added, so the template is never an active sound source.
        plain.SetActive(false);
        auto& source = plain.AddComponent<AudioSource>();
        source.SetPlayOnStart(false);
        m_Template = &source;
    }
    m_Pool = std::make_unique<Collections::ComponentPool<AudioSource>>(m_Capacity < 0 ? 0 : m_Capacity, m_Template.Get(),
                                                                       SourceName, true, Parent());
    m_Pool->FillPool(m_Capacity);
}

// Looked up on each call, so the pool's own transform takes over if m_PoolParent goes away later.
Engine::Transform* AudioSourcePool::Parent() {
    Engine::Transform* parent = m_PoolParent.Get();
    return parent ? parent : &GetTransform();
}

AudioSource* AudioSourcePool::GetSource() {
    AudioSource* source = m_Pool->GetObject();
    // The parent is set again on each loan, as a borrower may have moved the source. The local
    // position is relative to that parent, so it is zeroed afterwards.
    source->GetSceneObject().SetParent(&Parent()->GetSceneObject(), true);
    source->GetTransform().SetLocalPosition(Engine::Vector3::Zero());
    return source;
}

void AudioSourcePool::PoolSource(AudioSource* source) {
    if (!source) return;
    source->Stop();
    source->SetClip(nullptr);
    source->SetOutputGroup(nullptr);
    source->SetLoop(false);
    // A fade leaves the volume near 0, which would make the next borrower's sound almost silent.
    source->SetVolume(1);
    source->SetPlayOnStart(false);
    m_Pool->PoolObject(source);
}

AudioSource* AudioSourcePool::PlaySound(AudioClip* clip, float smoothMuteDuration) {
    return PlaySound(clip, clip ? clip->Length() : 0.0f, nullptr, smoothMuteDuration);
}

AudioSource* AudioSourcePool::PlaySound(AudioClip* clip, float duration, float smoothMuteDuration) {
    return PlaySound(clip, duration, nullptr, smoothMuteDuration);
}

AudioSource* AudioSourcePool::PlaySound(AudioClip* clip, AudioMixerGroup* mixerGroup, float smoothMuteDuration) {
    return PlaySound(clip, clip ? clip->Length() : 0.0f, mixerGroup, smoothMuteDuration);
}

AudioSource* AudioSourcePool::PlaySound(AudioClip* clip, float duration, AudioMixerGroup* mixerGroup, float smoothMuteDuration) {
    if (!clip) return nullptr;  // a lent source with nothing to play would never come back
    AudioSource* source = GetSource();
    PlaySoundInternal(source, clip, duration, mixerGroup, true, smoothMuteDuration);
    return source;
}

namespace {
// A given source's own length: it loops when its loop flag is set.
float OwnDuration(const AudioSource* source) {
    if (!source) return 0;
    // A negative duration makes PlaySoundInternal loop the clip and schedule no end.
    if (source->GetLoop()) return -1;
    const AudioClip* clip = source->GetClip();
    return clip ? clip->Length() : 0.0f;
}
}  // namespace

void AudioSourcePool::PlaySound(AudioSource* source, bool poolOnEnd, float smoothMuteDuration) {
    PlaySound(source, OwnDuration(source), nullptr, poolOnEnd, smoothMuteDuration);
}

void AudioSourcePool::PlaySound(AudioSource* source, AudioMixerGroup* mixerGroup, bool poolOnEnd, float smoothMuteDuration) {
    PlaySound(source, OwnDuration(source), mixerGroup, poolOnEnd, smoothMuteDuration);
}

void AudioSourcePool::PlaySound(AudioSource* source, float duration, bool poolOnEnd, float smoothMuteDuration) {
    PlaySound(source, duration, nullptr, poolOnEnd, smoothMuteDuration);
}

void AudioSourcePool::PlaySound(AudioSource* source, float duration, AudioMixerGroup* mixerGroup, bool poolOnEnd,
                                float smoothMuteDuration) {
    PlaySoundInternal(source, source ? source->GetClip() : nullptr, duration, mixerGroup, poolOnEnd, smoothMuteDuration);
}

void AudioSourcePool::PlaySoundInternal(AudioSource* source, AudioClip* clip, float duration, AudioMixerGroup* mixerGroup,
                                        bool poolOnEnd, float smoothMuteDuration) {
    if (!source || !clip) return;
    source->Stop();
    source->SetClip(clip);
    if (mixerGroup) source->SetOutputGroup(mixerGroup);
    const float length = clip->Length();
    // After this, duration is 0 only when the clip itself has no length.
    if (duration == 0) duration = length;
    // For a 2 second clip, a duration of 5 or -1 loops, while 2 or 1 plays a single pass.
    source->SetLoop(duration < 0 || duration > length);
    source->Play();
    // A negative duration matches neither branch, so the sound goes on until someone stops or
    // pools the source.
    if (duration > 0) {
        StartRoutine(poolOnEnd ? WaitToPool(source, duration, smoothMuteDuration) : WaitToStop(source, duration, smoothMuteDuration));
    } else if (duration == 0 && poolOnEnd) {
        PoolSource(source);  // an empty clip: nothing to wait for
    }
}

// The fade comes on top of the duration: 2 seconds with a 0.5 second mute stops after about 2.5.
Engine::Routine AudioSourcePool::WaitToStop(Engine::Ref<AudioSource> source, float duration, float smoothMuteDuration) {
    co_await Engine::Wait::Seconds(duration);
    if (smoothMuteDuration > 0) co_await AudioUtility::MuteSmoothly(source, smoothMuteDuration);
    if (AudioSource* s = source.Get()) s->Stop();
}

Engine::Routine AudioSourcePool::WaitToPool(Engine::Ref<AudioSource> source, float duration, float smoothMuteDuration) {
    co_await Engine::Wait::Seconds(duration);
    // With looping off before the fade, the clip can finish its current pass but not begin
    // another.
    if (AudioSource* s = source.Get()) s->SetLoop(false);
    if (smoothMuteDuration > 0) co_await AudioUtility::MuteSmoothly(source, smoothMuteDuration);
    if (AudioSource* s = source.Get()) {
        // PoolSource leaves pitch alone, so a pitch set by the borrower is undone here.
        s->SetPitch(1);
        PoolSource(s);
    }
}

Engine::Routine AudioUtility::MuteSmoothly(Engine::Ref<AudioSource> source, float duration) {
    const double start = Engine::Time::ElapsedPrecise();
    AudioSource* s = source.Get();
    // Sampled once, so each step scales the original volume and not the already faded one: from
    // 0.8 over 2 seconds, the volume at 0.5 seconds is 0.8 * 0.75 = 0.6.
    const float startVolume = s ? s->GetVolume() : 0.0f;
    while ((s = source.Get()) != nullptr) {
        const double elapsed = Engine::Time::ElapsedPrecise() - start;
        // Leaving before the division also covers a duration of 0, where elapsed is at least 0 on
        // the first pass.
        if (elapsed >= duration) break;
        s->SetVolume(startVolume * static_cast<float>(1.0 - elapsed / duration));
        co_await Engine::Wait::NextFrame();
    }
}

}  // namespace Tovik::Framework::Audio
