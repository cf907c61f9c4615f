// Mixer groups: volume and pitch along the parent chain, exposed parameters, and the mixer asset
// the game sets "MusicPitch" on.
#include "AudioFixture.h"

#include "engine/assets/AssetStore.h"

#include <cmath>
#include <limits>

namespace AudioTests {
namespace {

// Builds a small tree: Master holds Music and Effects, and Music holds Songs. MusicPitch drives
// the pitch of Music, so it should reach Songs through the parent chain but leave Effects alone.
class MixerTest : public AudioTest {
protected:
    MixerTest()
        : mixer(world.Assets().Create<AudioMixer>("Mixer")),
          master(world.Assets().Create<AudioMixerGroup>("Master")),
          music(world.Assets().Create<AudioMixerGroup>("Music")),
          songs(world.Assets().Create<AudioMixerGroup>("Songs")),
          effects(world.Assets().Create<AudioMixerGroup>("Effects")) {
        music.SetParent(&master);
        songs.SetParent(&music);
        effects.SetParent(&master);
        music.ExposeParameter("MusicPitch", 1);
        music.SetPitchParameter("MusicPitch");
        // Each group is added to the mixer, through which the tests then set and read the exposed
        // parameters by name.
        for (AudioMixerGroup* g : {&master, &music, &songs, &effects}) mixer.AddGroup(*g);
    }

    // References to assets created in the base fixture's world, which is built before them and
    // destroyed after them.
    AudioMixer& mixer;
    AudioMixerGroup& master;
    AudioMixerGroup& music;
    AudioMixerGroup& songs;  // a child of music
    AudioMixerGroup& effects;
};

TEST_F(MixerTest, ThePitchParameterChangesEverySourceRoutedBelowItsGroup) {
    const int n = 4000;
    // Each clip is silent on the other side, so one mix shows both sources separately.
    AudioSource& song = Source(&SidedRampClip(n, true), "Song");  // heard on the left
    AudioSource& effect = Source(&SidedRampClip(n, false), "Effect");  // heard on the right
    song.SetOutputGroup(&songs);
    effect.SetOutputGroup(&effects);
    song.Play();
    effect.Play();
    // Brings both sources to frame 100, so the pitch change has to carry on from there instead of
    // restarting.
    Pull(100);

    ASSERT_TRUE(mixer.SetFloat("MusicPitch", 2));
    float value = 0;
    ASSERT_TRUE(mixer.GetFloat("MusicPitch", value));
    EXPECT_EQ(value, 2);
    EXPECT_EQ(songs.EffectivePitch(), 2);

    Block block = Pull(200);
    for (int k = 0; k < 200; ++k) {
        ASSERT_FLOAT_EQ(block.Left(k), Ramp(100 + 2 * k, n)) << "the song runs twice as fast, frame " << k;
        ASSERT_FLOAT_EQ(block.Right(k), Ramp(100 + k, n)) << "the effect is not routed there, frame " << k;
    }

    // The source's own pitch multiplies in.
    song.SetPitch(1.5f);
    // The 200 frames at double speed left the song at 100 + 400 = 500, which is the first frame
    // heard now. The new step is 1.5 * 2 = 3, so the next pull reads frame 503.
    EXPECT_FLOAT_EQ(Pull(1).Left(0), Ramp(100 + 2 * 200, n));
    EXPECT_FLOAT_EQ(Pull(1).Left(0), Ramp(100 + 2 * 200 + 3, n));
}

TEST_F(MixerTest, PitchTwoFromTheGroupEndsTheClipInHalfItsLength) {
    const int n = 960;
    AudioSource& song = Source(&RampClip(n));
    song.SetOutputGroup(&songs);
    mixer.SetFloat("MusicPitch", 2);
    song.Play();
    // Frames 0, 2, 4 up to 958 are read, 480 in all. A ramp is never 0 inside the clip, so the
    // first silent frame marks its end.
    EXPECT_EQ(Pull(n).SoundingFrames(), n / 2);
    EXPECT_FALSE(song.IsPlaying());
}

TEST_F(MixerTest, VolumesMultiplyAlongTheChain) {
    const int n = 500;
    master.SetVolume(0.8f);
    music.SetVolume(0.5f);
    songs.SetVolume(0.5f);
    AudioSource& song = Source(&RampClip(n));
    song.SetVolume(0.5f);
    song.SetOutputGroup(&songs);
    song.Play();
    // Three groups and the source multiply to 0.8 * 0.5 * 0.5 * 0.5 = 0.1 of the clip's first
    // frame.
    EXPECT_FLOAT_EQ(Pull(1).Left(0), 0.8f * 0.5f * 0.5f * 0.5f * Ramp(0, n));

    // A group's volume can be driven by a parameter too.
    master.ExposeParameter("MasterVolume", 0.25f);
    master.SetVolumeParameter("MasterVolume");
    // The parameter's 0.25 takes the place of the 0.8 set before and isn't multiplied with it. The
    // clip has moved on one frame since the last pull, hence Ramp(1, n).
    EXPECT_FLOAT_EQ(Pull(1).Left(0), 0.25f * 0.5f * 0.5f * 0.5f * Ramp(1, n));
    ASSERT_TRUE(mixer.SetFloat("MasterVolume", 0));
    // Some 498 of the clip's 500 frames are still unplayed, so this silence comes from the volume
    // and not from the clip's end.
    EXPECT_TRUE(Pull(8).Silent());
}

TEST_F(MixerTest, UnknownParametersAndBadValuesAreRefused) {
    // A marker value: a failed GetFloat must leave the caller's variable as it was.
    float value = 42;
    EXPECT_FALSE(mixer.SetFloat("NoSuchParameter", 1));
    EXPECT_FALSE(mixer.GetFloat("NoSuchParameter", value));
    EXPECT_EQ(value, 42) << "untouched";
    // NaN would spread through any product it enters, so it is refused and the parameter keeps its
    // earlier value of 1.
    EXPECT_FALSE(mixer.SetFloat("MusicPitch", std::numeric_limits<float>::quiet_NaN()));
    ASSERT_TRUE(mixer.GetFloat("MusicPitch", value));
    EXPECT_EQ(value, 1);
}

TEST_F(MixerTest, AParentThatWouldCloseALoopIsRefused) {
    // Songs already leads up through Music to Master, so this link would leave the chain without a
    // root for a walk up the parents to stop at.
    master.SetParent(&songs);
    EXPECT_EQ(master.GetParent(), nullptr);
    EXPECT_EQ(logs.Count(LogLevel::Error), 1u);
    EXPECT_EQ(songs.EffectivePitch(), 1);
}

TEST_F(MixerTest, ASourceMovedToAnotherGroupTakesItsPitchAtOnce) {
    const int n = 2000;
    mixer.SetFloat("MusicPitch", 2);
    AudioSource& source = Source(&RampClip(n));
    source.SetOutputGroup(&effects);
    source.Play();
    // Effects isn't below Music, so the source runs at pitch 1 and stands at frame 10 when it is
    // moved.
    Pull(10);
    source.SetOutputGroup(&music);
    // At pitch 2 the two frames pulled are 10 and 12, which leaves the source at 14. With no group
    // it drops back to pitch 1 and reads 14 and 15.
    EXPECT_FLOAT_EQ(Pull(2).Left(1), Ramp(10 + 2, n));
    source.SetOutputGroup(nullptr);
    Block block = Pull(2);
    EXPECT_FLOAT_EQ(block.Left(1), Ramp(14 + 1, n));
}

// The game's mixer set-up as stored under assets/sounds/mixer.
TEST_F(AudioTest, TheGamesMixerExposesMusicPitchOnTheMusicGroup) {
    AssetStore store(world, std::string(SARVO_SOURCE_DIR) + "/assets");
    AudioMixer* mixer = store.Load<AudioMixer>("sounds/mixer/Mixer", true);
    ASSERT_NE(mixer, nullptr);
    AudioMixerGroup* music = mixer->FindGroup("Music");
    AudioMixerGroup* effects = mixer->FindGroup("Effects");
    ASSERT_NE(music, nullptr);
    ASSERT_NE(effects, nullptr);
    ASSERT_TRUE(mixer->SetFloat("MusicPitch", 1.7f));
    EXPECT_FLOAT_EQ(music->EffectivePitch(), 1.7f);
    // Effects must stay at pitch 1, which shows that the stored parameter is tied to the music
    // group and not to the master above both.
    EXPECT_EQ(effects->EffectivePitch(), 1);
    EXPECT_EQ(music->GetParent(), effects->GetParent()) << "both under the master group";
    EXPECT_TRUE(logs.Messages(LogLevel::Error).empty());
}

}  // namespace
}  // namespace AudioTests
