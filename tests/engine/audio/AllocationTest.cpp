// Counts heap allocations (the test program links the counting operator new) to hold the mixer
// to its rule: once voices exist, mixing, playing, stopping, pausing, one-shots, volume and pitch
// changes and mixer parameters allocate nothing.
#include "AudioFixture.h"

#include "testing/AllocationCounter.h"



namespace AudioTests {
namespace {

TEST_F(AudioTest, SteadyStatePlayingAndMixingDoNotAllocate) {
    AudioMixer& mixer = world.Assets().Create<AudioMixer>("Mixer");
    AudioMixerGroup& music = world.Assets().Create<AudioMixerGroup>("Music");
    music.ExposeParameter("MusicPitch", 1);
    music.SetPitchParameter("MusicPitch");
    mixer.AddGroup(music);
    AudioClip& clip = RampClip(2000);
    AudioSource& song = Source(&clip, "Song");
    song.SetOutputGroup(&music);
    song.SetLoop(true);
    AudioSource& effect = Source(&clip, "Effect");
    std::vector<float> out(512 * 2);
    song.Play();
    effect.Play();  // the sources' voices are taken here
    audio.Mix(out.data(), 512);

    const uint64_t before = Bench::AllocationCount();
    for (int round = 0; round < 50; ++round) {
        effect.Play();
        effect.PlayOneShot(&clip, 0.5f);
        mixer.SetFloat("MusicPitch", 1 + static_cast<float>(round) * 0.01f);
        song.SetVolume(0.5f + static_cast<float>(round % 2) * 0.5f);
        audio.Mix(out.data(), 512);
        song.Pause();
        audio.Mix(out.data(), 256);
        song.UnPause();
        effect.Stop();
        AudioListener::SetVolume(round % 2 ? 1.0f : 0.5f);
        audio.Mix(out.data(), 512);
        (void)song.IsPlaying();
        (void)song.GetTime();
    }
    EXPECT_EQ(Bench::AllocationCount() - before, 0);
}

}  // namespace
}  // namespace AudioTests
