/*
 * Turns samples from code or a WAV file into the one data block a clip shares with the mixer.
 * SetData and LoadFile both build a block with MakeData and pass it to Replace, which stops voices
 * on the old block, stores the new one and, with a device open, converts it to the mix rate. The
 * constructor and destructor keep a list of live clips, so ConvertAllToMixFormat can reach them
 * when a device opens. A stored block is not modified: conversion makes a new one and swaps it in.
 */
#include "engine/audio/AudioClip.h"

#include "engine/audio/AudioClipWav.h"

#include "engine/assets/AssetStore.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/Resampler.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <type_traits>

namespace Engine {

namespace {

// The live clips (game thread), for converting them all when a device opens.
std::vector<AudioClip*>& Clips() {
    static std::vector<AudioClip*> clips;
    return clips;
}

// Interleaved float frames of any channel count → the mixer's copy, keeping one or two channels and
// the rate.
std::shared_ptr<AudioClipData> MakeData(std::vector<float> samples, int64_t frames, int channels, int frequency) {
    const int kept = std::min(channels, 2);
    if (kept != channels) {
        // Packs in place: the write index never passes the read index, so going forwards
        // overwrites nothing still to be read. With 6 channels, frame 2 channel 1 moves from index
        // 13 to 5.
        for (int64_t f = 0; f < frames; ++f)
            for (int c = 0; c < kept; ++c)
                samples[static_cast<size_t>(f * kept + c)] = samples[static_cast<size_t>(f * channels + c)];
    }
    samples.resize(static_cast<size_t>(frames * kept));
    auto data = std::make_shared<AudioClipData>();
    data->samples = std::move(samples);
    data->frameCount = frames;
    data->channels = kept;
    data->frequency = frequency;
    return data;
}

// A 16-bit file's samples → the mixer's copy: used where they lie for one or two channels, the
// first two channels copied out of more.
std::shared_ptr<AudioClipData> MakeData(const WavSound& sound) {
    auto data = std::make_shared<AudioClipData>();
    const int kept = std::min(sound.channels, 2);
    if (kept == sound.channels) {
        data->pcm16 = sound.pcm16;
        data->owner = sound.owner;
    } else {
        auto copy = std::make_shared<std::vector<int16_t>>(static_cast<size_t>(sound.frames * kept));
        for (int64_t f = 0; f < sound.frames; ++f)
            for (int c = 0; c < kept; ++c)
                (*copy)[static_cast<size_t>(f * kept + c)] = sound.pcm16[static_cast<size_t>(f * sound.channels + c)];
        // The view has to be taken before the move on the next line empties `copy`; the vector's
        // buffer stays where it is.
        data->pcm16 = *copy;
        data->owner = std::move(copy);
    }
    data->frameCount = sound.frames;
    data->channels = kept;
    data->frequency = sound.frequency;
    return data;
}

// The resampler takes floats, so a 16-bit block is decoded first and the result is a float block
// whatever came in. Its frame count comes from the resampler's output, not from the rate ratio.
std::shared_ptr<const AudioClipData> AtMixRate(const AudioClipData& data) {
    std::vector<float> decoded;
    if (!data.pcm16.empty()) {
        decoded.resize(data.pcm16.size());
        for (size_t i = 0; i < decoded.size(); ++i) decoded[i] = static_cast<float>(data.pcm16[i]) * (1.0f / 32768.0f);
    }
    const std::vector<float>& source = data.pcm16.empty() ? data.samples : decoded;
    auto converted = std::make_shared<AudioClipData>();
    converted->samples = ResampleLoop(source, data.channels, data.frequency, AudioMixFrequency);
    converted->channels = data.channels;
    converted->frameCount = static_cast<int64_t>(converted->samples.size()) / data.channels;
    converted->frequency = AudioMixFrequency;
    return converted;
}

std::string ResolvePath(const std::string& file) {
    if (!file.empty() && file[0] == '/') return file;
    if (AssetStore* store = AssetStore::Current()) return store->Root() + "/" + file;
    return file;
}

}  // namespace

AudioClip::AudioClip() { Clips().push_back(this); }

AudioClip::~AudioClip() {
    auto& all = Clips();
    all.erase(std::remove(all.begin(), all.end(), this), all.end());
}

AudioClip& AudioClip::Create(World& world, std::string name, std::span<const float> samples, int channels,
                             int frequency) {
    AudioClip& clip = world.Assets().Create<AudioClip>(std::move(name));
    clip.SetData(samples, channels, frequency);
    return clip;
}

bool AudioClip::SetData(std::span<const float> samples, int channels, int frequency) {
    // The order matters: channels is known to be at least 1 before it divides. Seven samples in 2
    // channels are refused, while zero samples pass and empty the clip below.
    if (channels < 1 || frequency < 1 || samples.size() % static_cast<size_t>(channels) != 0) {
        Log::Error(fmt::format("AudioClip.SetData: {0} samples do not make frames of {1} channels at {2} Hz",
                               samples.size(), channels, frequency),
                   this);
        return false;
    }
    const int64_t frames = static_cast<int64_t>(samples.size()) / channels;
    if (frames == 0) {
        Replace(nullptr, 0, channels, frequency);
        return true;
    }
    Replace(MakeData(std::vector<float>(samples.begin(), samples.end()), frames, channels, frequency),
            static_cast<int>(frames), channels, frequency);
    return true;
}

// Uses the given count and rate, so converting the block doesn't change it: 24000 frames at 48000
// Hz give 0.5. The rate is 0 after OnDisable, hence the guard.
float AudioClip::Length() const {
    return m_Frequency > 0 ? static_cast<float>(static_cast<double>(m_Samples) / m_Frequency) : 0.0f;
}

void AudioClip::OnEnable() {
    if (!m_File.empty() && !m_Data) LoadFile();
}

// Drops the sound and the format but keeps m_File, so a later OnEnable reads the file again.
void AudioClip::OnDisable() { Replace(nullptr, 0, 0, 0); }

bool AudioClip::LoadFile() {
    const std::string path = ResolvePath(m_File);
    WavSound sound;
    std::string error;
    if (!ReadWav(path, sound, error)) {
        Log::Error("AudioClip: cannot read " + error, this);
        return false;
    }
    // ReadWav accepts a data chunk with less than one whole frame, so emptiness is caught here.
    if (sound.frames == 0) {
        Log::Error(fmt::format("AudioClip: '{0}' holds no samples", path), this);
        return false;
    }
    std::shared_ptr<AudioClipData> data = sound.pcm16.empty()
                                              ? MakeData(std::move(sound.samples), sound.frames, sound.channels, sound.frequency)
                                              : MakeData(sound);
    // Reports the file's own channel count: a 6-channel file gives Channels() 6 though the block
    // keeps 2.
    Replace(std::move(data), static_cast<int>(sound.frames), sound.channels, sound.frequency);
    return true;
}

void AudioClip::Replace(std::shared_ptr<const AudioClipData> data, int samples, int channels, int frequency) {
    // Voices still on the old sound stop now: a source keeps the clip, not the samples.
    if (m_Data) AudioSystem::StopClipEverywhere(m_Data.get());
    m_Data = std::move(data);
    m_Samples = samples;
    m_Channels = channels;
    m_Frequency = frequency;
    if (AudioSystem::AnyDeviceOpen()) ConvertToMixFormat();
}

void AudioClip::ConvertToMixFormat() {
    if (!m_Data || m_Data->frequency == AudioMixFrequency) return;
    std::shared_ptr<const AudioClipData> converted = AtMixRate(*m_Data);
    // The old block's address tells AudioSystem which sound to swap, so this comes before m_Data
    // lets go of it.
    AudioSystem::SwapClipEverywhere(m_Data.get(), converted);
    m_Data = std::move(converted);
}

void AudioClip::ConvertAllToMixFormat() {
    for (AudioClip* clip : Clips()) clip->ConvertToMixFormat();
}

}  // namespace Engine
