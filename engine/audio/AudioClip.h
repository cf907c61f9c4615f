#pragma once
// AudioClip: a sound the mixer plays. Loaded from a WAV file under assets/ when the asset is enabled
// ("Engine.AudioClip", field m_File = "sounds/Coin.wav"), or made in code from samples.
//
// m_File is relative to the current asset store's root (absolute paths are taken as they are).
// The clip reports the format it was given (Samples() frames per channel at Frequency()) and keeps
// one copy of its sound for the mixer: mono or stereo as given (of more channels the first two),
// 16-bit as read from a 16-bit file or float32. A clip at another rate than the mixer's is
// converted to the mix rate when an audio device opens (or when it is loaded while one is open),
// band-limited, reading the clip as one period of a loop so that music loops stay seamless. With no device open nothing is converted: a headless
// run pays nothing for sound nobody hears, and the mixer still plays such a clip at its own rate.
// A clip whose file is missing or unreadable logs an error and stays empty (length 0); playing an
// empty clip does nothing.
#include "engine/core/DataAsset.h"
#include "engine/core/TypeRegistry.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace Engine {

class World;

// The mixer's rate: with a device open every clip is at it, so playing never resamples formats.
inline constexpr int AudioMixFrequency = 48000;

// The mixer's copy of a clip: interleaved frames of 1 or 2 channels at `frequency`, either 16-bit
// as a WAV file holds them (sample / 32768, half the memory of float; read in place from the
// mapped file) or float. Immutable once made; voices share it, so a clip changed, converted or
// unloaded while it plays never frees samples under the mixer.
struct AudioClipData {
    std::vector<float> samples;         // frameCount × channels, or empty when pcm16 holds the sound
    std::span<const int16_t> pcm16;     // frameCount × channels, or empty
    std::shared_ptr<const void> owner;  // what pcm16 points into (a mapped file or a copy)
    int64_t frameCount = 0;
    int channels = 0;
    int frequency = 0;

    // Sample `channel` of `frame` as a float.
    float At(int64_t frame, int channel) const {
        const size_t i = static_cast<size_t>(frame * channels + channel);
        return pcm16.empty() ? samples[i] : static_cast<float>(pcm16[i]) * (1.0f / 32768.0f);
    }
};

class AudioClip : public DataAsset {
public:
    static void RegisterFields(FieldList<AudioClip>& f) { f.Add("m_File", &AudioClip::m_File); }
    AudioClip();
    ~AudioClip() override;

    // A clip made in code: `samples` interleaved, `channels` per frame (1 or more), at `frequency`.
    static AudioClip& Create(World& world, std::string name, std::span<const float> samples, int channels,
                             int frequency);
    // Replaces the clip's sound. False (with an error, the clip unchanged) for bad arguments.
    bool SetData(std::span<const float> samples, int channels, int frequency);

    // The file under assets/ this clip reads (empty for clips made in code).
    const std::string& GetFile() const { return m_File; }

    // Length in seconds; 0 for an empty clip.
    float Length() const;
    // Frames per channel, channels and frequency as given (the file's, or SetData's).
    int Samples() const { return m_Samples; }
    int Channels() const { return m_Channels; }
    int Frequency() const { return m_Frequency; }
    bool IsEmpty() const { return !m_Data; }

    // The mixer's copy (null when empty): at the mix rate once a device has opened.
    const std::shared_ptr<const AudioClipData>& MixData() const { return m_Data; }

    // Brings every live clip to the mix rate; voices playing one carry on where they were. Called
    // by AudioSystem when it opens a device (game thread).
    static void ConvertAllToMixFormat();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    bool LoadFile();
    void ConvertToMixFormat();
    void Replace(std::shared_ptr<const AudioClipData> data, int samples, int channels, int frequency);

    std::string m_File;
    int m_Samples = 0;
    int m_Channels = 0;
    int m_Frequency = 0;
    std::shared_ptr<const AudioClipData> m_Data;
};

}  // namespace Engine
