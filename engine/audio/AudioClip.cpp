#include "engine/audio/AudioClip.h"

#include "engine/assets/AssetStore.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numeric>

namespace Engine {

namespace {

// Band-limited rate change of interleaved frames of 1 or 2 channels by a windowed sinc (Blackman window,
// 16 zero crossings a side at the lower rate). The clip is read as one period of a repeating signal,
// so a music loop stays seamless; clips that start and end in silence are unaffected by that.
// (SDL's stream resampler drops the last few milliseconds and treats the ends as silence.)
std::vector<float> Resample(const std::vector<float>& in, int64_t frames, int channels, int from, int to) {
    const int64_t outFrames = std::max<int64_t>(1, (frames * to + from / 2) / from);
    const double scale = std::min(1.0, static_cast<double>(to) / from);  // < 1 when going down
    const double cutoff = 0.5 * 0.95 * scale;                            // cycles per input frame
    const int half = static_cast<int>(std::ceil(16.0 / scale));          // taps a side, in input frames
    // Output frame k sits at input position k × from / to: its fraction takes to / gcd values, one
    // kernel each (quantised to 4096 for unusual rate pairs).
    const int64_t divisor = std::gcd(static_cast<int64_t>(from), static_cast<int64_t>(to));
    const int64_t exactPhases = to / divisor;
    const int phases = static_cast<int>(std::min<int64_t>(exactPhases, 4096));
    const int taps = half * 2;
    std::vector<float> kernel(static_cast<size_t>(phases) * taps);
    constexpr double Pi = 3.141592653589793;
    for (int p = 0; p < phases; ++p) {
        const double fraction = static_cast<double>(p) / phases;
        double sum = 0;
        for (int t = 0; t < taps; ++t) {
            const double d = fraction - (t - half + 1);  // distance from tap to the output position
            const double x = 2 * cutoff * d;
            const double sinc = std::fabs(x) < 1e-12 ? 1.0 : std::sin(Pi * x) / (Pi * x);
            const double u = d / half;
            const double window = std::fabs(u) >= 1 ? 0 : 0.42 + 0.5 * std::cos(Pi * u) + 0.08 * std::cos(2 * Pi * u);
            const double value = 2 * cutoff * sinc * window;
            kernel[static_cast<size_t>(p) * taps + t] = static_cast<float>(value);
            sum += value;
        }
        // Unit gain at 0 Hz for every phase.
        for (int t = 0; t < taps; ++t) kernel[static_cast<size_t>(p) * taps + t] /= static_cast<float>(sum);
    }
    std::vector<float> out(static_cast<size_t>(outFrames) * channels);
    for (int64_t k = 0; k < outFrames; ++k) {
        const int64_t numerator = k * from;
        const int64_t base = numerator / to;
        const int64_t remainder = numerator % to;
        const int phase = static_cast<int>(phases == exactPhases ? remainder / divisor : remainder * phases / to);
        const float* w = &kernel[static_cast<size_t>(phase) * taps];
        const int64_t first = base - half + 1;
        const bool inside = first >= 0 && first + taps <= frames;  // else the taps wrap around
        for (int c = 0; c < channels; ++c) {
            float sum = 0;
            if (inside) {
                const float* x = &in[static_cast<size_t>(first) * channels + c];
                for (int t = 0; t < taps; ++t) sum += w[t] * x[static_cast<size_t>(t) * channels];
            } else {
                for (int t = 0; t < taps; ++t) {
                    int64_t i = (first + t) % frames;
                    if (i < 0) i += frames;
                    sum += w[t] * in[static_cast<size_t>(i) * channels + c];
                }
            }
            out[static_cast<size_t>(k) * channels + c] = sum;
        }
    }
    return out;
}

// Interleaved float frames of any channel count and rate → the mixer's stereo copy at its rate.
// Mono is copied to both sides; of more than two channels the first two are kept.
std::shared_ptr<const AudioClipData> ToMixFormat(const float* samples, int64_t frames, int channels, int frequency) {
    // Down to the one or two channels kept, then to the mix rate, then out to stereo.
    const int kept = std::min(channels, 2);
    std::vector<float> narrow(static_cast<size_t>(frames) * kept);
    for (int64_t f = 0; f < frames; ++f)
        for (int c = 0; c < kept; ++c) narrow[static_cast<size_t>(f * kept + c)] = samples[f * channels + c];
    if (frequency != AudioMixFrequency) narrow = Resample(narrow, frames, kept, frequency, AudioMixFrequency);
    const int64_t outFrames = static_cast<int64_t>(narrow.size()) / kept;
    auto data = std::make_shared<AudioClipData>();
    data->frequency = AudioMixFrequency;
    data->frameCount = outFrames;
    if (kept == 2) {
        data->samples = std::move(narrow);
    } else {
        data->samples.resize(static_cast<size_t>(outFrames) * 2);
        for (int64_t f = 0; f < outFrames; ++f) data->samples[f * 2] = data->samples[f * 2 + 1] = narrow[f];
    }
    return data;
}

std::string ResolvePath(const std::string& file) {
    if (!file.empty() && file[0] == '/') return file;
    if (AssetStore* store = AssetStore::Current()) return store->Root() + "/" + file;
    return file;
}

}  // namespace

AudioClip& AudioClip::Create(World& world, std::string name, std::span<const float> samples, int channels,
                             int frequency) {
    AudioClip& clip = world.Assets().Create<AudioClip>(std::move(name));
    clip.SetData(samples, channels, frequency);
    return clip;
}

bool AudioClip::SetData(std::span<const float> samples, int channels, int frequency) {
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
    auto data = ToMixFormat(samples.data(), frames, channels, frequency);
    Replace(std::move(data), static_cast<int>(frames), channels, frequency);
    return true;
}

float AudioClip::Length() const {
    return m_Frequency > 0 ? static_cast<float>(static_cast<double>(m_Samples) / m_Frequency) : 0.0f;
}

void AudioClip::OnEnable() {
    if (!m_File.empty() && !m_Data) LoadFile();
}

void AudioClip::OnDisable() { Replace(nullptr, 0, 0, 0); }

bool AudioClip::LoadFile() {
    const std::string path = ResolvePath(m_File);
    SDL_AudioSpec format{};
    Uint8* buffer = nullptr;
    Uint32 length = 0;
    if (!SDL_LoadWAV(path.c_str(), &format, &buffer, &length)) {
        Log::Error(fmt::format("AudioClip: cannot read '{0}': {1}", path, SDL_GetError()), this);
        return false;
    }
    // SDL converts the file's sample format to float, keeping its channels and rate.
    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, format.format, format.channels, format.freq, AUDIO_F32SYS, format.channels,
                          format.freq) < 0) {
        Log::Error(fmt::format("AudioClip: unsupported format in '{0}': {1}", path, SDL_GetError()), this);
        SDL_FreeWAV(buffer);
        return false;
    }
    std::vector<Uint8> work(static_cast<size_t>(length) * std::max(1, cvt.len_mult));
    std::copy(buffer, buffer + length, work.begin());
    SDL_FreeWAV(buffer);
    cvt.buf = work.data();
    cvt.len = static_cast<int>(length);
    if (cvt.needed && SDL_ConvertAudio(&cvt) < 0) {
        Log::Error(fmt::format("AudioClip: cannot convert '{0}': {1}", path, SDL_GetError()), this);
        return false;
    }
    const int bytes = cvt.needed ? cvt.len_cvt : cvt.len;
    const int channels = format.channels;
    const int64_t frames = bytes / static_cast<int64_t>(sizeof(float) * channels);
    if (frames <= 0) {
        Log::Error(fmt::format("AudioClip: '{0}' holds no samples", path), this);
        return false;
    }
    std::vector<float> samples(static_cast<size_t>(frames * channels));
    std::memcpy(samples.data(), work.data(), samples.size() * sizeof(float));
    auto data = ToMixFormat(samples.data(), frames, channels, format.freq);
    Replace(std::move(data), static_cast<int>(frames), channels, format.freq);
    return true;
}

void AudioClip::Replace(std::shared_ptr<const AudioClipData> data, int samples, int channels, int frequency) {
    // Voices still on the old sound stop now: a source keeps the clip, not the samples.
    if (m_Data) AudioSystem::StopClipEverywhere(m_Data.get());
    m_Data = std::move(data);
    m_Samples = samples;
    m_Channels = channels;
    m_Frequency = frequency;
}

}  // namespace Engine
