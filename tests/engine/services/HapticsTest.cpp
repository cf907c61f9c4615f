// The haptics facade: the canned taps and the game's calls (VibrationController) reach the backend with
// the right durations and patterns; a device without a vibrator gets nothing.
#include "engine/services/Haptics.h"

#include <gtest/gtest.h>

namespace {

using namespace Engine;
using Kind = RecordingHaptics::Kind;
using Call = RecordingHaptics::Call;

// Puts a recording backend behind the static facade for one test. The facade is given a plain
// pointer to a member, so the destructor takes it away; its body runs before `recorder` is
// destroyed.
class HapticsTest : public ::testing::Test {
protected:
    HapticsTest() { Haptics::SetBackend(&recorder); }
    ~HapticsTest() override { Haptics::SetBackend(nullptr); }

    RecordingHaptics recorder;
};

TEST_F(HapticsTest, ShortMediumAndDoubleTapsSendTheirDurationsAndPattern) {
    Haptics::ShortTap();
    Haptics::MediumTap();
    Haptics::DoubleTap();
    ASSERT_EQ(recorder.calls.size(), 3u);
    // A plain vibration is recorded with its duration and an empty pattern, a pattern with
    // duration 0 and its list. Both carry -1 when nothing repeats.
    EXPECT_EQ(recorder.calls[0], (Call{Kind::Vibrate, 50, {}, -1}));
    EXPECT_EQ(recorder.calls[1], (Call{Kind::Vibrate, 100, {}, -1}));
    EXPECT_EQ(recorder.calls[2], (Call{Kind::Pattern, 0, {0, 50, 50, 50}, -1}));
    EXPECT_EQ(Haptics::ShortTapMilliseconds, 50);
    EXPECT_EQ(Haptics::MediumTapMilliseconds, 100);
    EXPECT_EQ(Haptics::DoubleTapPattern(), (HapticPattern{0, 50, 50, 50}));
}

TEST_F(HapticsTest, TheGamesOwnVibrationsPassThrough) {
    Haptics::Vibrate(300);                        // a burst wall
    Haptics::VibratePattern({300, 100, 100}, -1);  // the player's game over
    // The repeat index must arrive unchanged as well; 1 differs from the -1 of the other calls, so
    // a dropped argument would show.
    Haptics::VibratePattern({0, 20, 30}, 1);
    Haptics::Cancel();
    ASSERT_EQ(recorder.calls.size(), 4u);
    EXPECT_EQ(recorder.calls[0], (Call{Kind::Vibrate, 300, {}, -1}));
    EXPECT_EQ(recorder.calls[1], (Call{Kind::Pattern, 0, {300, 100, 100}, -1}));
    EXPECT_EQ(recorder.calls[2], (Call{Kind::Pattern, 0, {0, 20, 30}, 1}));
    EXPECT_EQ(recorder.calls[3].kind, Kind::Cancel);
}

TEST_F(HapticsTest, WithoutAVibratorEveryOperationReturnsWithoutEffect) {
    recorder.hasVibrator = false;
    EXPECT_FALSE(Haptics::HasVibrator());
    Haptics::ShortTap();
    Haptics::MediumTap();
    Haptics::DoubleTap();
    Haptics::Vibrate(300);
    Haptics::VibratePattern({300, 100, 100}, -1);
    // Even a cancel leaves no record when there is no vibrator.
    Haptics::Cancel();
    EXPECT_TRUE(recorder.calls.empty());
}

TEST_F(HapticsTest, InitializeRunsOncePerBackend) {
    Haptics::Initialize();
    // The second call must not reach the backend, so a single entry is recorded.
    Haptics::Initialize();
    ASSERT_EQ(recorder.calls.size(), 1u);
    EXPECT_EQ(recorder.calls[0].kind, Kind::Initialize);

    RecordingHaptics other;
    // Changing the backend clears the facade's memory of having initialised. The count of one
    // below also shows that the change itself records no call.
    Haptics::SetBackend(&other);
    Haptics::Initialize();
    EXPECT_EQ(other.calls.size(), 1u);
    // `other` is a local variable, so the facade is pointed back at the fixture's recorder before
    // `other` goes out of scope.
    Haptics::SetBackend(&recorder);
    Haptics::Initialize();  // made current again: initialised again
    EXPECT_EQ(recorder.calls.size(), 2u);
}

TEST_F(HapticsTest, UpdateReachesTheBackend) {
    Haptics::Update(0.25f);
    Haptics::Update(0.5f);
    EXPECT_FLOAT_EQ(recorder.updatedSeconds, 0.75f);
}

TEST_F(HapticsTest, NoBackendMeansTheNullOne) {
    Haptics::SetBackend(nullptr);
    // The pointer form of the cast gives null for a different type, so this checks which class is
    // behind the facade without throwing.
    EXPECT_NE(dynamic_cast<NullHaptics*>(&Haptics::Backend()), nullptr);
    EXPECT_FALSE(Haptics::HasVibrator());
    Haptics::Initialize();
    Haptics::ShortTap();
    Haptics::DoubleTap();
    Haptics::Update(1.0f);
    Haptics::Cancel();
    // The recorder was the backend until the first line of this test; an empty list shows that the
    // facade kept no link to it.
    EXPECT_TRUE(recorder.calls.empty());
}

}  // namespace
