// engine/audio's costs.
//   BM_ResampleLoop/<rate>/<channels>   24 s of a clip at <rate> Hz converted to the mix rate (one
//                                       iteration is the whole clip; 22050/1 is the old music loop)
//   BM_MixVoices/<channels>/<voices>    one 1024-frame block of <voices> looping voices of a clip of
//                                       <channels> channels at pitch 1.1
// Counters: frames_per_second (output frames made per second), allocs_per_block (heap allocations
// per mixed block in steady state; the mixer promises 0).
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/AudioTypes.h"
#include "engine/audio/Resampler.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "testing/AllocationCounter.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using namespace Engine;

// Builds the clip as interleaved floats: with two channels, frame 2 of channel 1 is sample 5. Each
// channel gets its own low tone (220 Hz, then 330 Hz) under a shared 3520 Hz one, and the
// amplitudes 0.3 and 0.1 keep every sample within +-0.4.
std::vector<float> Music(int rate, int channels, double seconds) {
    const size_t frames = static_cast<size_t>(rate * seconds);
    std::vector<float> samples(frames * static_cast<size_t>(channels));
    for (size_t f = 0; f < frames; ++f)
        for (int c = 0; c < channels; ++c) {
            const double t = static_cast<double>(f) / rate;
            samples[f * static_cast<size_t>(channels) + static_cast<size_t>(c)] =
                static_cast<float>(0.3 * std::sin(6.283185307179586 * (220 + 110 * c) * t) +
                                   0.1 * std::sin(6.283185307179586 * 3520 * t));
        }
    return samples;
}

void BM_ResampleLoop(benchmark::State& state) {
    const int rate = static_cast<int>(state.range(0));
    const int channels = static_cast<int>(state.range(1));
    const std::vector<float> in = Music(rate, channels, 24.0);
    size_t frames = 0;
    for (auto _ : state) {
        // The result vector is made and freed inside the timed loop, so its allocation is part of
        // the measured cost.
        std::vector<float> out = ResampleLoop(in, channels, rate, AudioMixFrequency);
        // out.size() counts samples over all channels; dividing by the channels gives frames, so
        // mono and stereo rates compare.
        frames += out.size() / static_cast<size_t>(channels);
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["frames_per_second"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ResampleLoop)->Args({22050, 1})->Args({44100, 2})->Unit(benchmark::kMillisecond);

void BM_MixVoices(benchmark::State& state) {
    const int channels = static_cast<int>(state.range(0));
    const int voices = static_cast<int>(state.range(1));
    RegisterAudioTypes();
    World world;
    AudioSystem audio(world, {.openDevice = false, .voices = voices});
    // The clip is already at the mix rate, which leaves the pitch as the only reason to step
    // through it unevenly.
    const std::vector<float> samples = Music(AudioMixFrequency, channels, 2.0);
    AudioClip& clip = AudioClip::Create(world, "Clip", samples, channels, AudioMixFrequency);
    for (int i = 0; i < voices; ++i) {
        AudioSource& source = world.CreateSceneObject("S" + std::to_string(i)).AddComponent<AudioSource>();
        source.SetPlayOnStart(false);
        source.SetClip(&clip);
        // At pitch 1.1 the 2 s clip lasts about 1.8 s, far less than a long run mixes; without
        // looping the voices would end and the loop would time silence.
        source.SetLoop(true);
        source.SetPitch(1.1f);
        // Shares the level out, 0.125 each for 8 voices, so the sum stays near that of one voice
        // at any count.
        source.SetVolume(1.0f / static_cast<float>(voices));
        source.Play();
    }
    constexpr int Block = 1024;
    // Two floats per output frame, even when the clip is mono.
    std::vector<float> out(Block * 2);
    // One untimed block first, so that allocations made only by the first mix stay out of the
    // count.
    audio.Mix(out.data(), Block);
    const uint64_t before = Bench::AllocationCount();
    for (auto _ : state) {
        audio.Mix(out.data(), Block);
        benchmark::DoNotOptimize(out.data());
    }
    // An average: one allocation in 1000 blocks shows as 0.001, not 0.
    state.counters["allocs_per_block"] = static_cast<double>(Bench::AllocationCount() - before) /
                                         static_cast<double>(state.iterations());
    state.counters["frames_per_second"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * Block, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_MixVoices)->Args({1, 8})->Args({2, 8})->Args({1, 64})->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
