#pragma once
// AudioClip: a sound the mixer plays. Loaded from a WAV file under assets/ when the asset is enabled
// ("Engine.AudioClip", field m_File = "sounds/Coin.wav"), or made in code from samples.
//
// m_File is relative to the current asset store's root (absolute paths are taken as they are).
// The clip reports the format it was given (Samples() frames per channel at Frequency()); for
// mixing it keeps one copy converted to the mixer's format, float32 stereo at 48 kHz, made once
// (another rate is converted band-limited, reading the clip as one period of a loop, so music
// loops stay seamless).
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

// The mixer's rate: every clip is converted to it once, so playing never resamples formats.
inline constexpr int AudioMixFrequency = 48000;

// The mixer's copy of a clip: interleaved stereo float frames at `frequency`. Immutable once made;
// voices share it, so a clip changed or unloaded while it plays never frees samples under the mixer.
struct AudioClipData {
    std::vector<float> samples;  // frameCount × 2
    int64_t frameCount = 0;
    int frequency = 0;
};

class AudioClip : public DataAsset {
public:
    static void RegisterFields(FieldList<AudioClip>& f) { f.Add("m_File", &AudioClip::m_File); }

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

    // The mixer's copy (null when empty).
    const std::shared_ptr<const AudioClipData>& MixData() const { return m_Data; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    bool LoadFile();
    void Replace(std::shared_ptr<const AudioClipData> data, int samples, int channels, int frequency);

    std::string m_File;
    int m_Samples = 0;
    int m_Channels = 0;
    int m_Frequency = 0;
    std::shared_ptr<const AudioClipData> m_Data;
};

}  // namespace Engine
