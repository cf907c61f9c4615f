// Playing, stopping, pausing, pitch, looping and volumes, read from the mixed output.
#include "AudioFixture.h"

#include <cmath>

namespace AudioTests {
namespace {

// Plays generated ramp clips through audio sources and checks the mixed output frame by frame.
// Since a ramp's value differs at each position, one sample is enough to tell where in its clip a
// source was reading. The tests set up sources through the fixture, change their state, then call
// Pull, which mixes the number of frames asked for and moves the sources on. What a test expects
// therefore hangs on the order of state changes and pulls: the frames pulled so far give the next
// position.
struct PitchCase {
    const char* name;
    float pitch;
    friend void PrintTo(const PitchCase& c, std::ostream* os) { *os << c.name; }
};

// The parameter comes in through WithParamInterface because AudioTest already brings the
// ::testing::Test base; TestWithParam would add a second one.
class PitchTest : public AudioTest, public ::testing::WithParamInterface<PitchCase> {};

// A clip of n frames at pitch p sounds for ceil(n / p) frames; frame k reads the clip at k × p,
// between frames by linear interpolation (exact on a ramp), holding the last frame at the very end.
TEST_P(PitchTest, PlaysTheClipInItsLengthOverThePitch) {
    const int n = 480;
    const float pitch = GetParam().pitch;
    AudioSource& source = Source(&RampClip(n));
    source.SetPitch(pitch);
    source.Play();

    // For 480 frames this gives 960 at pitch 0.5, 480 at 1, 320 at 1.5 and 240 at 2.
    const int sounding = static_cast<int>(std::ceil(n / pitch));
    // Stopping one frame short puts the first IsPlaying check right before the last frame and the
    // second right after it.
    Block block = Pull(sounding - 1);
    EXPECT_TRUE(source.IsPlaying()) << "still playing one frame before the end";
    Block last = Pull(1);
    EXPECT_FALSE(source.IsPlaying()) << "over as its last frame is mixed";
    // The two pulls are joined so that the loop below can index the whole sounding length from
    // zero.
    block.samples.insert(block.samples.end(), last.samples.begin(), last.samples.end());
    Block after = Pull(64);

    ASSERT_EQ(block.SoundingFrames(), sounding);
    for (int k = 0; k < sounding; ++k) {
        // The clamp matters at pitch 0.5: frame 959 would read position 479.5, past the last clip
        // frame, 479. At pitch 1.5 the last read is 319 × 1.5 = 478.5, still between two frames.
        const double position = std::min<double>(k * static_cast<double>(pitch), n - 1);
        ASSERT_NEAR(block.Left(k), Ramp(position, n), 1e-6) << "frame " << k;
        ASSERT_EQ(block.Left(k), block.Right(k)) << "a mono clip plays on both sides";
    }
    EXPECT_TRUE(after.Silent());
}

INSTANTIATE_TEST_SUITE_P(Pitches, PitchTest,
                         ::testing::Values(PitchCase{"Half", 0.5f}, PitchCase{"Normal", 1.0f},
                                           PitchCase{"OneAndAHalf", 1.5f}, PitchCase{"TwoPlaysInHalfTheLength", 2.0f}),
                         [](const auto& param) { return std::string(param.param.name); });

// The first 100 frames run at pitch 1, so the source stands at 100 when the pitch changes; the
// next block then reads 100, 102, 104 and so on up to 198.
TEST_F(AudioTest, PitchChangedWhilePlayingTakesEffectFromTheNextBlock) {
    const int n = 1000;
    AudioSource& source = Source(&RampClip(n));
    source.Play();
    Pull(100);
    source.SetPitch(2);
    Block block = Pull(50);
    for (int k = 0; k < 50; ++k) ASSERT_FLOAT_EQ(block.Left(k), Ramp(100 + 2 * k, n));
}

TEST_F(AudioTest, ALoopingSourceStartsOverAtTheEndUntilItsLoopIsCleared) {
    const int n = 300;
    AudioSource& source = Source(&RampClip(n));
    source.SetLoop(true);
    source.Play();

    // 750 frames are two whole passes of 300 and half of a third, which leaves the source at clip
    // frame 150.
    Block block = Pull(n * 5 / 2);
    for (int k = 0; k < block.Frames(); ++k) ASSERT_FLOAT_EQ(block.Left(k), Ramp(k % n, n)) << "frame " << k;
    EXPECT_TRUE(source.IsPlaying());

    // Cleared half-way through the third pass: that pass finishes and the clip ends.
    source.SetLoop(false);
    // Of these 300 frames the first 150 finish the third pass and the rest are silent.
    Block rest = Pull(n);
    EXPECT_EQ(rest.SoundingFrames(), n / 2);
    EXPECT_FALSE(source.IsPlaying());
}

TEST_F(AudioTest, AStoppedSourceIsSilentAtOnceAndPlaysFromTheStartAgain) {
    const int n = 2000;
    AudioSource& source = Source(&RampClip(n));
    source.SetLoop(true);
    source.Play();
    Pull(700);
    // The time is the position in the clip in seconds, so 700 frames at pitch 1 are 700 / Rate.
    EXPECT_NEAR(source.GetTime(), 700.0f / Rate, 1e-6);

    source.Stop();
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_EQ(source.GetTime(), 0);
    // The source loops, so it can't have fallen silent by reaching the end of its clip; only Stop
    // explains the silence.
    EXPECT_TRUE(Pull(256).Silent());

    source.Play();
    Block again = Pull(3);
    EXPECT_FLOAT_EQ(again.Left(0), Ramp(0, n));
    EXPECT_FLOAT_EQ(again.Left(2), Ramp(2, n));
}

// Had the second Play been ignored, the next sample would be the ramp at frame 400 instead of
// frame 0.
TEST_F(AudioTest, PlayRestartsAPlayingSource) {
    const int n = 1000;
    AudioSource& source = Source(&RampClip(n));
    source.Play();
    Pull(400);
    source.Play();
    EXPECT_FLOAT_EQ(Pull(1).Left(0), Ramp(0, n));
}

// A paused source reports IsPlaying as false and IsPaused as true. The 500 silent frames pulled
// meanwhile don't count: it goes on at frame 300, not 800.
TEST_F(AudioTest, APausedSourceHoldsItsPlaceUntilUnpaused) {
    const int n = 1000;
    AudioSource& source = Source(&RampClip(n));
    source.Play();
    Pull(300);
    source.Pause();
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_TRUE(source.IsPaused());
    EXPECT_TRUE(Pull(500).Silent());

    source.UnPause();
    EXPECT_TRUE(source.IsPlaying());
    EXPECT_FLOAT_EQ(Pull(1).Left(0), Ramp(300, n));
}

TEST_F(AudioTest, SetTimeMovesAPlayingSource) {
    const int n = 4800;
    AudioSource& source = Source(&RampClip(n));
    source.Play();
    source.SetTime(0.05f);  // frame 2400
    EXPECT_FLOAT_EQ(Pull(1).Left(0), Ramp(2400, n));
    source.SetTime(10.0f);  // past the end: held at the last frame
    // The held last frame is mixed once and the source is then over, which is why a single pulled
    // frame ends it.
    EXPECT_FLOAT_EQ(Pull(1).Left(0), Ramp(n - 1, n));
    EXPECT_FALSE(source.IsPlaying());
}

TEST_F(AudioTest, ListenerVolumeZeroSilencesEverythingWhileSourcesPlayOn) {
    const int n = 3000;
    AudioSource& a = Source(&RampClip(n, "A"), "A");
    AudioSource& b = Source(&RampClip(n, "B"), "B");
    a.Play();
    b.Play();
    Pull(100);

    AudioListener::SetVolume(0);
    EXPECT_TRUE(Pull(400).Silent());
    EXPECT_TRUE(a.IsPlaying());

    // The sources went on meanwhile: back at half volume they are 500 frames in.
    AudioListener::SetVolume(0.5f);
    // 100 audible and 400 muted frames make 500. Both clips hold the same ramp, so their sum is
    // twice its value before the listener's half volume.
    EXPECT_FLOAT_EQ(Pull(1).Left(0), 0.5f * 2 * Ramp(500, n));
}

// Unlike a volume of zero, a listener pause stops the sources' positions too: after 300 silent
// frames the source still resumes at 200.
TEST_F(AudioTest, ListenerPauseHoldsEverySource) {
    const int n = 3000;
    AudioSource& source = Source(&RampClip(n));
    source.Play();
    Pull(200);
    AudioListener::SetPause(true);
    EXPECT_TRUE(Pull(300).Silent());
    AudioListener::SetPause(false);
    EXPECT_FLOAT_EQ(Pull(1).Left(0), Ramp(200, n));
}

TEST_F(AudioTest, SourcesAddUpAndTheSumIsClamped) {
    const int n = 100;
    for (int i = 0; i < 3; ++i) Source(&RampClip(n), "S" + std::to_string(i)).Play();
    Block block = Pull(n);
    // At frame 10 three ramps together stay under full scale, so this shows the plain sum; the
    // last frame, where each ramp reaches 1, shows the clamp.
    EXPECT_FLOAT_EQ(block.Left(10), 3 * Ramp(10, n));
    EXPECT_EQ(block.Left(n - 1), 1.0f) << "3 × 1 is clamped to full scale";
}

TEST_F(AudioTest, ChangingTheClipStopsTheSource) {
    AudioSource& source = Source(&RampClip(500, "First"));
    source.Play();
    Pull(10);
    // Only 10 of the 500 frames have been played, so the silence that follows comes from the
    // change of clip and not from its end.
    source.SetClip(&RampClip(500, "Second"));
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_TRUE(Pull(20).Silent());
}

TEST_F(AudioTest, OneShotsPlayOverTheSourceOnceAndStopWithIt) {
    const int n = 400;
    AudioClip& clip = RampClip(n);
    AudioSource& source = Source(&clip);
    source.SetLoop(true);  // not taken over by one-shots
    source.SetVolume(0.5f);
    source.Play();
    // The scale given to a one-shot multiplies the source's volume: 0.5 × 0.5 = 0.25. The later
    // call without a scale plays at the source's volume alone, 0.5.
    source.PlayOneShot(&clip, 0.5f);
    Pull(100);
    source.PlayOneShot(&clip);

    // Main at 0.5 from frame 100, the first one-shot at 0.5 × 0.5 from 100, the second at 0.5 from 0.
    Block block = Pull(n);
    // Each term is one voice: the looping main clip, the first one-shot 100 frames in, and the
    // second at its start.
    EXPECT_FLOAT_EQ(block.Left(0), 0.5f * Ramp(100, n) + 0.25f * Ramp(100, n) + 0.5f * Ramp(0, n));
    // Frame 350: the first one-shot has ended, the main loop wrapped to frame 50.
    EXPECT_FLOAT_EQ(block.Left(350), 0.5f * Ramp(50, n) + 0.5f * Ramp(350, n));

    source.Stop();
    EXPECT_TRUE(Pull(64).Silent());
}

TEST_F(AudioTest, PlaysOnStartAndOnEachLaterEnable) {
    // The clip is far longer than the frames pulled here, so neither source can stop by running
    // out.
    const int n = 48000;
    AudioClip& clip = RampClip(n);
    AudioSource& automatic = Source(&clip, "Automatic", true);
    AudioSource& manual = Source(&clip, "Manual", false);
    EXPECT_FALSE(automatic.IsPlaying()) << "not before it starts";
    Frames(1);
    EXPECT_TRUE(automatic.IsPlaying());
    EXPECT_FALSE(manual.IsPlaying());

    Pull(1000);
    automatic.GetSceneObject().SetActive(false);
    EXPECT_FALSE(automatic.IsPlaying()) << "deactivating stops it";
    EXPECT_TRUE(Pull(64).Silent());
    // The voice has to be given up, not just muted, when its object is deactivated.
    EXPECT_EQ(audio.ActiveVoiceCount(), 0);

    automatic.GetSceneObject().SetActive(true);
    EXPECT_TRUE(automatic.IsPlaying());
    // A resumed source would be at frame 1000 here; enabling it plays the clip anew.
    EXPECT_FLOAT_EQ(Pull(1).Left(0), Ramp(0, n)) << "from the start again";
}

// The refusal shows in two ways: the source stays stopped, and a warning is logged.
TEST_F(AudioTest, AnInactiveSourceRefusesToPlay) {
    AudioSource& source = Source(&RampClip(100));
    source.GetSceneObject().SetActive(false);
    source.Play();
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_TRUE(logs.Contains(LogLevel::Warning, "AudioSource.Play: the source is not active and enabled"));
}

TEST_F(AudioTest, ASourceWithoutAClipPlaysNothing) {
    AudioSource& source = Source(nullptr);
    source.Play();
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_TRUE(Pull(16).Silent());
}

}  // namespace
}  // namespace AudioTests
