#pragma once
// AudioSystem: the mixer of one world. It holds a fixed table of voices (one per playing source and
// one per one-shot), opens the SDL audio device, and mixes the voices into blocks of float32 stereo
// at 48 kHz. Opening a device brings every clip to the mix rate (AudioClip); until then clips stay
// as they were loaded.
//
// Threads and determinism. Mixing is pulled: Mix(out, frames) renders the next `frames` frames.
// With a device open, SDL's audio thread calls it from the device callback under the device lock,
// and every change the game thread makes to a voice (play, stop, volume, a mixer parameter) is
// applied under the same lock, so a change is heard from the next block and never half-way through
// one. With no device (options.openDevice false, or none could be opened) nothing pulls but the
// caller: tests and tools call Mix and read exactly what a device would have played.
//
// Opening the device never fails the game: when SDL has no audio (SDL_AUDIODRIVER=dummy, no sound
// card) everything works and is silent; the reason is logged once as a warning.
//
// Mixing: each voice advances pitch × group pitch × clipRate / mixRate clip frames per output frame,
// reading between frames by linear interpolation (clipRate is the mix rate once a device is open);
// a mono clip is heard equally on both sides; its gain is volume × group volume; the sum is
// scaled by the listener volume (AudioListener) and clamped to −1..1. Nothing is allocated while
// mixing, nor when sources play and stop once their voices exist.
//
// One system per world: make it after the world and drop it before (or after) the world goes; a
// second one for the same world is refused with an error and stays unused.
#include "engine/audio/AudioClip.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Engine {

class AudioSource;
class World;

struct AudioSystemOptions {
    // False: no device; only Mix() produces sound (tests, tools, headless runs that want silence).
    bool openDevice = true;
    // Voices for sources and one-shots; fixed for the system's life (a sound beyond them is dropped
    // with a warning).
    int voices = 64;
    // Frames per device callback: 1024 at 48 kHz is about 21 ms of latency.
    int deviceFrames = 1024;
};

class AudioSystem {
public:
    static constexpr int MixRate = AudioMixFrequency;
    static constexpr int MixChannels = 2;

    explicit AudioSystem(World& world, AudioSystemOptions options = {});
    ~AudioSystem();
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    // The system of a world, or null.
    static AudioSystem* Of(const World& world);
    World& GetWorld() const { return m_World; }

    bool IsDeviceOpen() const { return m_Device != 0; }
    // Opens the device now, for a system made without one (options.openDevice false), and converts
    // every clip to the mix rate; voices that play carry on. True when a device is open after it; a
    // device that cannot be opened is logged as a warning and the system goes on silent.
    bool OpenDevice();
    // Whether any system has a device open: clips loaded then are converted at once.
    static bool AnyDeviceOpen();
    // Stops (or resumes) the device pulling blocks; voices hold where they are. For an app sent to
    // the background. No effect without a device.
    void SetDevicePaused(bool paused);
    bool IsDevicePaused() const { return m_DevicePaused; }

    // Renders the next `frames` frames into `out` (interleaved left, right; overwritten).
    void Mix(float* out, int frames);

    // Voices that play or are paused, and the fixed number there are.
    int ActiveVoiceCount() const;
    int VoiceCapacity() const { return static_cast<int>(m_Voices.size()); }

    // Called by mixer groups and clips (game thread): re-reads every source's routing; stops every
    // voice that plays these samples.
    static void RefreshEverywhere();
    static void StopClipEverywhere(const AudioClipData* data);
    // Every voice that plays `from` plays `to` (the same sound at another rate) from the same moment.
    static void SwapClipEverywhere(const AudioClipData* from, const std::shared_ptr<const AudioClipData>& to);

private:
    friend class AudioSource;
    class Lock;

    // What the mixer reads and advances. Changed by the game thread only under the lock.
    struct Voice {
        const float* samples = nullptr;  // interleaved, owned by the matching Owner::clip; or
        const int16_t* pcm16 = nullptr;  // these, when the clip is 16-bit
        int64_t frames = 0;
        int channels = 1;  // 1 or 2
        double position = 0;  // in clip frames
        double step = 1;      // clip frames per output frame
        float gain = 1;
        bool loop = false;
        bool playing = false;  // cleared by the mixer when a clip that does not loop ends
        bool paused = false;
    };
    // Game-thread bookkeeping of a voice.
    struct Owner {
        std::shared_ptr<const AudioClipData> clip;
        AudioSource* source = nullptr;
        float volumeScale = 1;  // a one-shot's scale
        bool inUse = false;
        bool oneShot = false;
    };

    static void DeviceCallback(void* user, uint8_t* stream, int length);
    void MixUnlocked(float* out, int frames);
    // Points voice `index` at its owner's clip (under the lock).
    void Load(int index);

    // For AudioSource (game thread).
    bool Attach(AudioSource& source);
    void Detach(AudioSource& source);
    void Play(AudioSource& source);
    void PlayOneShot(AudioSource& source, const std::shared_ptr<const AudioClipData>& clip, float volumeScale);
    void Stop(AudioSource& source);
    void SetPaused(AudioSource& source, bool paused);
    void Refresh(AudioSource& source);
    bool IsPlaying(const AudioSource& source) const;
    bool IsPaused(const AudioSource& source) const;
    double Position(const AudioSource& source) const;
    void SetPosition(AudioSource& source, double frames);

    int FreeVoice();
    void Apply(int voice);  // gain, step and loop from the owner's source; call under the lock
    void Release(int voice);

    World& m_World;
    std::vector<Voice> m_Voices;
    std::vector<Owner> m_Owners;
    uint32_t m_Device = 0;
    int m_DeviceFrames;
    bool m_SubsystemStarted = false;
    bool m_DevicePaused = false;
    bool m_Registered = false;
    bool m_WarnedFull = false;
};

}  // namespace Engine
