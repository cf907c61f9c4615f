// The SDL device: opened on the dummy driver, and never in the way when it cannot be opened.
#include "AudioFixture.h"

#include <SDL.h>

#include <cmath>

namespace AudioTests {
namespace {

// Sets an environment variable for one test and puts the old value back.
class ScopedEnvironment {
public:
    ScopedEnvironment(const char* name, const char* value) : m_Name(name) {
        if (const char* old = std::getenv(name)) m_Old = old, m_Had = true;
        setenv(name, value, 1);
    }
    ~ScopedEnvironment() {
        if (m_Had) setenv(m_Name, m_Old.c_str(), 1);
        else unsetenv(m_Name);
    }

private:
    const char* m_Name;
    std::string m_Old;
    bool m_Had = false;
};

TEST_F(AudioTest, TheDummyDriverGivesADeviceThatTheGameChangesUnderItsLock) {
    ASSERT_TRUE(audio.IsDeviceOpen());
    EXPECT_STREQ(SDL_GetCurrentAudioDriver(), "dummy");
    // Let the device pull blocks while the game thread plays, changes and stops a source.
    audio.SetDevicePaused(false);
    AudioSource& source = Source(&RampClip(Rate));
    source.SetLoop(true);
    source.Play();
    for (int i = 0; i < 200; ++i) {
        source.SetPitch(1 + static_cast<float>(i % 3) * 0.5f);
        source.SetVolume(static_cast<float>(i % 4) * 0.25f);
        EXPECT_TRUE(source.IsPlaying());
    }
    source.Stop();
    audio.SetDevicePaused(true);
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_TRUE(Pull(64).Silent());
}

TEST(AudioDeviceTest, WithNoUsableDriverTheGameRunsSilentAndTheMixStillWorks) {
    RegisterAudioTypes();
    ScopedEnvironment driver("SDL_AUDIODRIVER", "no-such-driver");
    LogCapture logs;
    World world;
    AudioSystem audio(world);
    EXPECT_FALSE(audio.IsDeviceOpen());
    EXPECT_TRUE(logs.ContainsFragment(LogLevel::Warning, "the game runs silent"));

    const int n = 100;
    std::vector<float> ramp(n);
    for (int i = 0; i < n; ++i) ramp[static_cast<size_t>(i)] = Ramp(i, n);
    AudioSource& source = world.CreateSceneObject("Source").AddComponent<AudioSource>();
    source.SetClip(&AudioClip::Create(world, "Ramp", ramp, 1, Rate));
    source.Play();
    std::vector<float> out(4);
    audio.Mix(out.data(), 2);
    EXPECT_FLOAT_EQ(out[2], Ramp(1, n));
}

// With no device (a headless run) a clip keeps its own rate and the mixer reads it at that rate;
// opening a device brings every clip to the mix rate, and a voice that plays carries on from where
// it was, at the same pitch.
TEST(AudioDeviceTest, ClipsAreConvertedWhenADeviceOpensAndNotBefore) {
    RegisterAudioTypes();
    ScopedEnvironment driver("SDL_AUDIODRIVER", "dummy");
    LogCapture logs;
    World world;
    AudioSystem audio(world, {.openDevice = false});
    constexpr int From = 22050;
    constexpr double TwoPi = 6.283185307179586;
    auto exact = [](double seconds) { return 0.5 * std::sin(TwoPi * 441 * seconds); };  // 441 whole cycles a second
    std::vector<float> tone(From);
    for (int i = 0; i < From; ++i) tone[static_cast<size_t>(i)] = static_cast<float>(exact(static_cast<double>(i) / From));
    AudioClip& clip = AudioClip::Create(world, "Tone", tone, 1, From);
    ASSERT_FALSE(AudioSystem::AnyDeviceOpen());
    EXPECT_EQ(clip.MixData()->frequency, From) << "nothing converted without a device";
    EXPECT_EQ(clip.MixData()->frameCount, From);

    AudioSource& source = world.CreateSceneObject("Source").AddComponent<AudioSource>();
    source.SetClip(&clip);
    source.SetLoop(true);
    source.Play();
    constexpr int Block = 1000;
    std::vector<float> out(Block * 2);
    audio.Mix(out.data(), Block);
    for (int k = 0; k < Block; ++k)
        ASSERT_NEAR(out[static_cast<size_t>(k) * 2], exact(static_cast<double>(k) / Rate), 1e-3) << "frame " << k;

    audio.SetDevicePaused(true);  // so that only this test pulls the mix
    ASSERT_TRUE(audio.OpenDevice());
    EXPECT_TRUE(AudioSystem::AnyDeviceOpen());
    const AudioClipData& converted = *clip.MixData();
    EXPECT_EQ(converted.frequency, Rate);
    EXPECT_EQ(converted.frameCount, Rate);
    EXPECT_EQ(converted.channels, 1);
    EXPECT_EQ(clip.Frequency(), From) << "the clip still reports the rate it was given";
    ASSERT_TRUE(source.IsPlaying());
    audio.Mix(out.data(), Block);
    for (int k = 0; k < Block; ++k) {
        ASSERT_NEAR(out[static_cast<size_t>(k) * 2], exact(static_cast<double>(Block + k) / Rate), 2e-3) << "frame " << k;
        ASSERT_EQ(out[static_cast<size_t>(k) * 2], out[static_cast<size_t>(k) * 2 + 1]);
    }
    EXPECT_NEAR(source.GetTime(), 2.0 * Block / Rate, 1e-6);

    // A clip made once a device is open is converted as it is made.
    AudioClip& later = AudioClip::Create(world, "Later", tone, 1, From);
    EXPECT_EQ(later.MixData()->frequency, Rate);
    EXPECT_TRUE(logs.Messages(LogLevel::Error).empty());
}

TEST(AudioDeviceTest, WithoutOptionsToOpenADeviceNoneIsOpened) {
    World world;
    AudioSystem audio(world, {.openDevice = false});
    EXPECT_FALSE(audio.IsDeviceOpen());
    EXPECT_EQ(AudioSystem::Of(world), &audio);
}

TEST(AudioDeviceTest, ASecondSystemForTheSameWorldIsRefused) {
    LogCapture logs;
    World world;
    AudioSystem first(world, {.openDevice = false});
    AudioSystem second(world, {.openDevice = false});
    EXPECT_EQ(AudioSystem::Of(world), &first);
    EXPECT_EQ(logs.Count(LogLevel::Error), 1u);
}

TEST(AudioDeviceTest, SourcesOutliveTheirSystemQuietly) {
    LogCapture logs;
    World world;
    auto audio = std::make_unique<AudioSystem>(world, AudioSystemOptions{.openDevice = false});
    const std::vector<float> tone(1000, 0.5f);
    AudioSource& source = world.CreateSceneObject("Source").AddComponent<AudioSource>();
    source.SetClip(&AudioClip::Create(world, "Tone", tone, 1, Rate));
    source.SetLoop(true);
    source.Play();
    ASSERT_TRUE(source.IsPlaying());

    audio.reset();
    EXPECT_FALSE(source.IsPlaying());
    source.Play();  // no system now: nothing is heard, and the reason is given once
    source.Play();
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_LE(logs.Count(LogLevel::Warning), 1u);
}

TEST(AudioDeviceTest, SoundsBeyondTheVoicesAreDroppedWithOneWarning) {
    LogCapture logs;
    World world;
    AudioSystem audio(world, {.openDevice = false, .voices = 2});
    const std::vector<float> tone(1000, 0.25f);
    AudioClip& clip = AudioClip::Create(world, "Tone", tone, 1, Rate);
    std::vector<AudioSource*> sources;
    for (int i = 0; i < 4; ++i) {
        AudioSource& s = world.CreateSceneObject("S" + std::to_string(i)).AddComponent<AudioSource>();
        s.SetClip(&clip);
        s.Play();
        sources.push_back(&s);
    }
    EXPECT_TRUE(sources[0]->IsPlaying());
    EXPECT_TRUE(sources[1]->IsPlaying());
    EXPECT_FALSE(sources[2]->IsPlaying());
    EXPECT_EQ(logs.Count(LogLevel::Warning), 1u);
    std::vector<float> out(2);
    audio.Mix(out.data(), 1);
    EXPECT_FLOAT_EQ(out[0], 0.5f) << "two voices of 0.25";

    // A source that goes away gives its voice back.
    sources[0]->GetSceneObject().SetActive(false);
    sources[2]->Play();
    EXPECT_TRUE(sources[2]->IsPlaying());
}

}  // namespace
}  // namespace AudioTests
