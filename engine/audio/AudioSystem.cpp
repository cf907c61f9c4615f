/*
 * Mixes the voices of a world into stereo blocks and keeps the table that ties each voice to a
 * source. m_Voices and m_Owners are parallel: the same index means the same slot, with the mixer's
 * state in one and the game thread's bookkeeping in the other. The game thread fills an owner,
 * Load copies the clip's pointers into the voice, Apply derives gain, step and loop, and
 * MixUnlocked then advances the voice. The two threads meet on the voices, so changes to them are
 * made under the device lock.
 */
#include "engine/audio/AudioSystem.h"

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace Engine {

namespace {
// The live systems (game thread): mixer groups and clips reach every world's voices through it.
std::vector<AudioSystem*>& Systems() {
    // Being local to the function, the list is built on first use and does not depend on the order
    // in which globals are initialised.
    static std::vector<AudioSystem*> systems;
    return systems;
}

// Adds a voice's next `frames` frames into `out` from `position` on; returns where it stopped, or
// a negative number when a clip that does not loop ran out first. Channels is 1 or 2; 16-bit
// samples come with their 1 / 32768 folded into the gain.
template <class Sample, int Channels>
double MixVoice(const Sample* s, int64_t n, double position, double step, float gain, bool loop, float* out,
                int frames) {
    const double end = static_cast<double>(n);
    for (int f = 0; f < frames; ++f) {
        // The end is tested before a frame is read, not after the step, so a block that finishes
        // exactly at the end returns a position at or past `end` rather than -1. The caller has to
        // handle both results.
        if (position >= end) {
            if (!loop) return -1;
            // A large step can jump over a short clip more than once, so the remainder is taken
            // instead of subtracting the length: position 23 in a 10-frame clip becomes 3.
            position = std::fmod(position, end);
        }
        const int64_t i = static_cast<int64_t>(position);
        // After the last frame a loop reads on into its first; a clip that ends holds its last.
        const int64_t j = i + 1 < n ? i + 1 : (loop ? 0 : i);
        // The fraction between the two frames: position 2.25 gives i = 2 and t = 0.25, so samples
        // 0.4 and 0.8 are read as 0.5.
        const float t = static_cast<float>(position - static_cast<double>(i));
        const auto at = [s](int64_t k) { return static_cast<float>(s[k]); };
        const float left = at(i * Channels) + t * (at(j * Channels) - at(i * Channels));
        const float right =
            Channels == 1 ? left : at(i * Channels + 1) + t * (at(j * Channels + 1) - at(i * Channels + 1));
        // Added, not assigned, so that voices sum up; the buffer must be zeroed before the first
        // voice.
        out[f * 2] += left * gain;
        out[f * 2 + 1] += right * gain;
        position += step;
    }
    return position;
}
}  // namespace

// Holds the device lock while the game thread changes voices; nothing to hold without a device.
class AudioSystem::Lock {
public:
    // The device id is copied, so the destructor unlocks exactly the device that was locked here.
    explicit Lock(const AudioSystem& system) : m_Device(system.m_Device) {
        if (m_Device) SDL_LockAudioDevice(m_Device);
    }
    ~Lock() {
        if (m_Device) SDL_UnlockAudioDevice(m_Device);
    }
    Lock(const Lock&) = delete;
    Lock& operator=(const Lock&) = delete;

private:
    SDL_AudioDeviceID m_Device;
};

AudioSystem::AudioSystem(World& world, AudioSystemOptions options)
    : m_World(world), m_DeviceFrames(options.deviceFrames) {
    // At least one voice is made even when the options ask for zero or fewer. Neither table is
    // resized afterwards, so an index stored in a source stays valid.
    const int voices = std::max(1, options.voices);
    m_Voices.resize(static_cast<size_t>(voices));
    m_Owners.resize(static_cast<size_t>(voices));
    // Looked up before this system joins the list, or it could find itself. A refused system is
    // never registered, and for that reason Attach and OpenDevice turn it down later.
    if (Of(world)) {
        Log::Error("AudioSystem: this world has an audio system already; the new one stays unused");
        return;
    }
    Systems().push_back(this);
    m_Registered = true;
    if (options.openDevice) OpenDevice();
}

AudioSystem::~AudioSystem() {
    // The device goes first: its callback reads the voices through `this`, so it must have ended
    // before any member is torn down.
    if (m_Device) SDL_CloseAudioDevice(m_Device);  // waits for the callback to return
    m_Device = 0;
    if (m_SubsystemStarted) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    // Sources may outlive the system; clearing their link keeps their destructors from calling
    // Detach on a system that is gone.
    for (Owner& owner : m_Owners)
        if (owner.source) {
            owner.source->m_System = nullptr;
            owner.source->m_Voice = -1;
        }
    if (m_Registered) {
        auto& all = Systems();
        all.erase(std::remove(all.begin(), all.end(), this), all.end());
    }
}

AudioSystem* AudioSystem::Of(const World& world) {
    for (AudioSystem* s : Systems())
        if (&s->m_World == &world) return s;
    return nullptr;
}

bool AudioSystem::AnyDeviceOpen() {
    for (const AudioSystem* s : Systems())
        if (s->m_Device) return true;
    return false;
}

bool AudioSystem::OpenDevice() {
    if (m_Device) return true;
    if (!m_Registered) return false;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Warning(fmt::format("AudioSystem: no audio ({0}); the game runs silent", SDL_GetError()));
        return false;
    }
    // Remembered so that the destructor gives the subsystem back once; the failure path below
    // gives it back itself and clears the flag.
    m_SubsystemStarted = true;
    SDL_AudioSpec want{};
    want.freq = MixRate;
    // Floats in the machine's own byte order, which lets DeviceCallback treat the byte stream as a
    // float array.
    want.format = AUDIO_F32SYS;
    want.channels = MixChannels;
    want.samples = static_cast<Uint16>(std::clamp(m_DeviceFrames, 64, 8192));
    want.callback = [](void* user, Uint8* stream, int length) { DeviceCallback(user, stream, length); };
    want.userdata = this;
    SDL_AudioSpec have{};
    // No changes allowed: SDL converts to the device's own format after our callback.
    m_Device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (m_Device == 0) {
        Log::Warning(fmt::format("AudioSystem: cannot open an audio device ({0}); the game runs silent",
                                 SDL_GetError()));
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        m_SubsystemStarted = false;
        return false;
    }
    // Before the first block is pulled, so the device only ever plays clips at its own rate.
    AudioClip::ConvertAllToMixFormat();
    // SDL opens a device paused, so this call is what starts the callback. A pause requested
    // before there was a device is honoured here.
    SDL_PauseAudioDevice(m_Device, m_DevicePaused ? 1 : 0);
    return true;
}

void AudioSystem::SetDevicePaused(bool paused) {
    m_DevicePaused = paused;
    if (m_Device) SDL_PauseAudioDevice(m_Device, paused ? 1 : 0);
}

// SDL gives the length in bytes. A stereo float frame takes 8 of them, so 8192 bytes ask for 1024
// frames.
void AudioSystem::DeviceCallback(void* user, uint8_t* stream, int length) {
    // SDL holds the device lock during the callback.
    static_cast<AudioSystem*>(user)->MixUnlocked(reinterpret_cast<float*>(stream),
                                                 length / static_cast<int>(sizeof(float) * MixChannels));
}

void AudioSystem::Mix(float* out, int frames) {
    if (!out || frames <= 0) return;
    Lock lock(*this);
    MixUnlocked(out, frames);
}

void AudioSystem::MixUnlocked(float* out, int frames) {
    std::memset(out, 0, sizeof(float) * MixChannels * static_cast<size_t>(frames));
    // Returns after the buffer is zeroed, so a paused listener yields silence and no voice moves
    // on.
    if (AudioListener::GetPause()) return;
    for (Voice& v : m_Voices) {
        if (!v.playing || v.paused || (!v.samples && !v.pcm16) || v.frames <= 0) continue;
        // 16-bit samples run from -32768 to 32767; scaling the gain once brings them to -1..1
        // without a division per sample.
        const float pcmGain = v.gain * (1.0f / 32768.0f);
        double position;
        if (v.pcm16)
            position = v.channels == 1
                           ? MixVoice<int16_t, 1>(v.pcm16, v.frames, v.position, v.step, pcmGain, v.loop, out, frames)
                           : MixVoice<int16_t, 2>(v.pcm16, v.frames, v.position, v.step, pcmGain, v.loop, out, frames);
        else
            position = v.channels == 1
                           ? MixVoice<float, 1>(v.samples, v.frames, v.position, v.step, v.gain, v.loop, out, frames)
                           : MixVoice<float, 2>(v.samples, v.frames, v.position, v.step, v.gain, v.loop, out, frames);
        // A clip that reached its end with the block is over now, not one block later.
        if (position < 0 || (!v.loop && position >= static_cast<double>(v.frames))) v.playing = false;
        // The -1 of a clip that ran out is never stored. An ended voice goes back to 0 but keeps
        // its owner and clip: a source's main voice stays reserved for it, while a one-shot's
        // waits for FreeVoice to hand it out again.
        v.position = v.playing ? position : 0;
    }
    const float volume = AudioListener::GetVolume();
    // Clamped after the sum and the listener volume, so loud voices may pass 1 in between: 0.8 +
    // 0.7 at volume 0.5 comes out as 0.75, unclipped.
    for (int k = 0; k < frames * MixChannels; ++k) out[k] = std::clamp(out[k] * volume, -1.0f, 1.0f);
}

int AudioSystem::ActiveVoiceCount() const {
    Lock lock(*this);
    int count = 0;
    for (const Voice& v : m_Voices)
        if (v.playing) ++count;
    return count;
}

// ---- game-thread side ----

int AudioSystem::FreeVoice() {
    // Untouched slots go first. A slot from the second pass still has inUse set, so the caller
    // must Release it before filling it, or the old one-shot's settings would linger.
    for (size_t i = 0; i < m_Voices.size(); ++i)
        if (!m_Owners[i].inUse) return static_cast<int>(i);
    // An ended one-shot's voice is free for the next one.
    for (size_t i = 0; i < m_Voices.size(); ++i)
        if (m_Owners[i].oneShot && !m_Voices[i].playing) return static_cast<int>(i);
    // Warns once in the system's life, as a full table would otherwise log at each dropped sound.
    if (!m_WarnedFull) {
        m_WarnedFull = true;
        Log::Warning(fmt::format("AudioSystem: all {0} voices are in use; further sounds are dropped",
                                 m_Voices.size()));
    }
    return -1;
}

// Recomputes what the mixer needs from the source's present settings, so it can run at any time
// without moving the position. The owner's clip, volumeScale and oneShot must be set before the
// call, since the results depend on them.
void AudioSystem::Apply(int index) {
    Voice& v = m_Voices[static_cast<size_t>(index)];
    const Owner& owner = m_Owners[static_cast<size_t>(index)];
    const AudioSource* source = owner.source;
    if (!source) return;
    float groupVolume = 1, groupPitch = 1;
    if (const AudioMixerGroup* group = source->GetOutputGroup()) {
        groupVolume = group->EffectiveVolume();
        groupPitch = group->EffectivePitch();
    }
    const double rate = owner.clip ? static_cast<double>(owner.clip->frequency) / MixRate : 1.0;
    v.gain = source->GetVolume() * owner.volumeScale * groupVolume;
    // Clip frames per output frame. Source pitch 2, group pitch 1.5 and a 24000 Hz clip mixed at
    // 48000 Hz give 2 × 1.5 × 0.5 = 1.5. A step of 0 holds the voice on one frame while it still
    // counts as playing.
    v.step = std::max(0.0, static_cast<double>(source->GetPitch()) * groupPitch * rate);
    v.loop = owner.oneShot ? false : source->GetLoop();
}

// Needs a non-null owner clip. One of the two sample pointers is set and the other nulled, which
// is how the mixer picks the format. Both are borrowed: the owner's shared pointer keeps the
// samples alive, so the two must change together.
void AudioSystem::Load(int index) {
    Voice& v = m_Voices[static_cast<size_t>(index)];
    const AudioClipData& clip = *m_Owners[static_cast<size_t>(index)].clip;
    v.samples = clip.pcm16.empty() ? clip.samples.data() : nullptr;
    v.pcm16 = clip.pcm16.empty() ? nullptr : clip.pcm16.data();
    v.frames = clip.frameCount;
    v.channels = clip.channels;
}

void AudioSystem::Release(int index) {
    Voice& v = m_Voices[static_cast<size_t>(index)];
    Owner& owner = m_Owners[static_cast<size_t>(index)];
    // The voice's raw pointers are cleared before the owner drops what may be the last reference
    // to the samples. Callers hold the lock.
    v = Voice{};
    owner = Owner{};
}

// Reserves a slot for the source's main clip. It stays reserved while the source is stopped, until
// Detach, so restarting needs no search and cannot fail for want of a voice.
bool AudioSystem::Attach(AudioSource& source) {
    if (!m_Registered) return false;
    const int index = FreeVoice();
    if (index < 0) return false;
    Lock lock(*this);
    if (m_Owners[static_cast<size_t>(index)].inUse) Release(index);  // an ended one-shot's
    Owner& owner = m_Owners[static_cast<size_t>(index)];
    owner.inUse = true;
    owner.source = &source;
    source.m_System = this;
    source.m_Voice = index;
    return true;
}

void AudioSystem::Detach(AudioSource& source) {
    Lock lock(*this);
    // The source records just its main voice, so its one-shots are found by scanning the whole
    // table. A second Detach finds nothing and does no harm, which matters because disabling,
    // destroying and the destructor can each lead here.
    for (size_t i = 0; i < m_Owners.size(); ++i)
        if (m_Owners[i].source == &source) Release(static_cast<int>(i));
    source.m_System = nullptr;
    source.m_Voice = -1;
}

void AudioSystem::Play(AudioSource& source) {
    if (source.m_Voice < 0) return;
    const size_t index = static_cast<size_t>(source.m_Voice);
    AudioClip* clip = source.GetClip();
    Lock lock(*this);
    Voice& v = m_Voices[index];
    Owner& owner = m_Owners[index];
    // Silenced and rewound first, so the early return for a missing or empty clip leaves a stopped
    // voice and not the old sound.
    v.playing = false;
    v.position = 0;
    v.paused = false;
    if (!clip || clip->IsEmpty()) {
        v.samples = nullptr;
        v.pcm16 = nullptr;
        v.frames = 0;
        owner.clip.reset();
        return;
    }
    // This may free the previous clip while the voice still points into it; the lock keeps the
    // mixer out until Load has replaced the pointers.
    owner.clip = clip->MixData();
    Load(static_cast<int>(index));
    Apply(static_cast<int>(index));
    v.playing = true;
}

void AudioSystem::PlayOneShot(AudioSource& source, const std::shared_ptr<const AudioClipData>& clip,
                              float volumeScale) {
    // Each one-shot takes a slot of its own, so several can overlap. The slot is not stored in the
    // source, and so IsPlaying, Position and SetPosition concern the main clip alone.
    const int index = FreeVoice();
    if (index < 0) return;
    Lock lock(*this);
    if (m_Owners[static_cast<size_t>(index)].inUse) Release(index);
    Voice& v = m_Voices[static_cast<size_t>(index)];
    Owner& owner = m_Owners[static_cast<size_t>(index)];
    owner.inUse = true;
    owner.oneShot = true;
    owner.source = &source;
    owner.volumeScale = volumeScale;
    owner.clip = clip;
    Load(index);
    v.position = 0;
    v.paused = false;
    Apply(index);
    v.playing = true;
}

void AudioSystem::Stop(AudioSource& source) {
    Lock lock(*this);
    // Covers the main voice and the one-shots. The slots keep their owners; a stopped one-shot's
    // becomes reusable through FreeVoice.
    for (size_t i = 0; i < m_Owners.size(); ++i) {
        if (m_Owners[i].source != &source) continue;
        m_Voices[i].playing = false;
        m_Voices[i].paused = false;
        m_Voices[i].position = 0;
    }
}

// A paused voice keeps `playing` set, which is how unpausing finds it again. Stopped voices are
// skipped, so pausing a silent source does not make its next sound start paused.
void AudioSystem::SetPaused(AudioSource& source, bool paused) {
    Lock lock(*this);
    for (size_t i = 0; i < m_Owners.size(); ++i)
        if (m_Owners[i].source == &source && m_Voices[i].playing) m_Voices[i].paused = paused;
}

// One-shots are included, so one already sounding follows later changes of its source's volume,
// pitch and group.
void AudioSystem::Refresh(AudioSource& source) {
    Lock lock(*this);
    for (size_t i = 0; i < m_Owners.size(); ++i)
        if (m_Owners[i].source == &source) Apply(static_cast<int>(i));
}

bool AudioSystem::IsPlaying(const AudioSource& source) const {
    if (source.m_Voice < 0) return false;
    Lock lock(*this);
    const Voice& v = m_Voices[static_cast<size_t>(source.m_Voice)];
    return v.playing && !v.paused;
}

bool AudioSystem::IsPaused(const AudioSource& source) const {
    if (source.m_Voice < 0) return false;
    Lock lock(*this);
    const Voice& v = m_Voices[static_cast<size_t>(source.m_Voice)];
    return v.playing && v.paused;
}

double AudioSystem::Position(const AudioSource& source) const {
    if (source.m_Voice < 0) return 0;
    Lock lock(*this);
    const Voice& v = m_Voices[static_cast<size_t>(source.m_Voice)];
    return v.playing ? v.position : 0;
}

void AudioSystem::SetPosition(AudioSource& source, double frames) {
    if (source.m_Voice < 0) return;
    Lock lock(*this);
    Voice& v = m_Voices[static_cast<size_t>(source.m_Voice)];
    if (!v.playing || v.frames <= 0) return;
    // Limited to the last frame, also for a looping source: seeking to 250 in a 100-frame clip
    // lands on 99 and does not wrap to 50.
    v.position = std::clamp(frames, 0.0, static_cast<double>(v.frames - 1));
}

// A group keeps no list of the sources routed to it and may serve several worlds, so all owned
// voices of all systems are recomputed.
void AudioSystem::RefreshEverywhere() {
    for (AudioSystem* s : Systems()) {
        Lock lock(*s);
        for (size_t i = 0; i < s->m_Owners.size(); ++i)
            if (s->m_Owners[i].inUse) s->Apply(static_cast<int>(i));
    }
}

void AudioSystem::StopClipEverywhere(const AudioClipData* data) {
    for (AudioSystem* s : Systems()) {
        Lock lock(*s);
        for (size_t i = 0; i < s->m_Owners.size(); ++i) {
            Owner& owner = s->m_Owners[i];
            // Clips are matched by the address of their data, so equal samples held in another
            // object are left alone.
            if (owner.clip.get() != data) continue;
            Voice& v = s->m_Voices[i];
            v.playing = false;
            v.paused = false;
            // Pointers and frame count are cleared before the reference is dropped, so nothing is
            // left pointing at the samples. The slot stays with its source, ready for another
            // Play.
            v.position = 0;
            v.samples = nullptr;
            v.pcm16 = nullptr;
            v.frames = 0;
            owner.clip.reset();
        }
    }
}

void AudioSystem::SwapClipEverywhere(const AudioClipData* from, const std::shared_ptr<const AudioClipData>& to) {
    for (AudioSystem* s : Systems()) {
        Lock lock(*s);
        for (size_t i = 0; i < s->m_Owners.size(); ++i) {
            Owner& owner = s->m_Owners[i];
            if (owner.clip.get() != from) continue;
            Voice& v = s->m_Voices[i];
            // Keeps the same moment in the sound: frame 1000 at 24000 Hz becomes frame 2000 at
            // 48000 Hz. `from` is read again for each match, after earlier matches have let go of
            // it, so the caller must keep it alive throughout.
            v.position *= static_cast<double>(to->frequency) / from->frequency;
            owner.clip = to;
            s->Load(static_cast<int>(i));
            // The step depends on the clip's rate, so it must follow the new clip or the pitch
            // would shift: from 0.5 to 1 in that example, at pitch 1.
            s->Apply(static_cast<int>(i));
        }
    }
}

}  // namespace Engine
