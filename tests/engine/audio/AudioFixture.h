#pragma once
// The fixture of the engine/audio tests: a world with an AudioSystem on SDL's dummy driver whose
// device is held paused, so that the tests alone pull the mix (AudioSystem::Mix) and read exactly
// what would have been played; clips made from ramps, whose every sample is known by hand.
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/AudioTypes.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace AudioTests {

using namespace Engine;

inline constexpr int Rate = AudioSystem::MixRate;

// Frame i of a ramp clip of n frames: never 0 inside the clip, so silence tells where it ends.
inline float Ramp(double i, int n) { return static_cast<float>((i + 1) / n); }

// The mixed output of some frames, channel by channel.
struct Block {
    std::vector<float> samples;  // interleaved left, right
    int Frames() const { return static_cast<int>(samples.size() / 2); }
    float Left(int frame) const { return samples[static_cast<size_t>(frame) * 2]; }
    float Right(int frame) const { return samples[static_cast<size_t>(frame) * 2 + 1]; }
    // Frames with any sound, counted from the start up to the first silent one.
    int SoundingFrames() const {
        int k = 0;
        while (k < Frames() && (Left(k) != 0 || Right(k) != 0)) ++k;
        return k;
    }
    bool Silent() const {
        for (float s : samples)
            if (s != 0) return false;
        return true;
    }
};

class AudioTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        RegisterAudioTypes();
    }

    AudioTest() : audio(world) {
        audio.SetDevicePaused(true);
        AudioListener::SetVolume(1);
        AudioListener::SetPause(false);
    }
    ~AudioTest() override {
        AudioListener::SetVolume(1);
        AudioListener::SetPause(false);
    }

    // A mono ramp clip at the mixer's rate (left = right), or a stereo one with one side silent.
    AudioClip& RampClip(int frames, const std::string& name = "Ramp") {
        std::vector<float> samples(static_cast<size_t>(frames));
        for (int i = 0; i < frames; ++i) samples[static_cast<size_t>(i)] = Ramp(i, frames);
        return AudioClip::Create(world, name, samples, 1, Rate);
    }
    AudioClip& SidedRampClip(int frames, bool left) {
        std::vector<float> samples(static_cast<size_t>(frames) * 2, 0.0f);
        for (int i = 0; i < frames; ++i) samples[static_cast<size_t>(i) * 2 + (left ? 0 : 1)] = Ramp(i, frames);
        return AudioClip::Create(world, left ? "Left" : "Right", samples, 2, Rate);
    }

    // A source on a new root object, not playing on start unless asked.
    AudioSource& Source(AudioClip* clip, const std::string& name = "Source", bool playOnStart = false) {
        AudioSource& source = world.CreateSceneObject(name).AddComponent<AudioSource>();
        source.SetPlayOnStart(playOnStart);
        source.SetClip(clip);
        return source;
    }

    Block Pull(int frames) {
        Block block{std::vector<float>(static_cast<size_t>(frames) * 2, -9.0f)};
        audio.Mix(block.samples.data(), frames);
        return block;
    }

    void Frames(int count) { world.RunFrames(count, 1.0 / 60.0); }

    LogCapture logs;  // before the world: it outlives the world's teardown
    World world;
    AudioSystem audio;
};

}  // namespace AudioTests
