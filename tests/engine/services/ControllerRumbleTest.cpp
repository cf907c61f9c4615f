// The game-controller rumble backend plays patterns over time: a fake controller (a RumbleSink)
// records when the motors start and stop, on a clock the test advances with Update.
#include "engine/log/Log.h"
#include "engine/services/ControllerRumbleHaptics.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace Engine;

// One call the backend made on the sink, stamped with the test clock at that moment. Starts and
// stops share one list, so their order can be checked as well as their times.
struct Rumble {
    double at;  // test clock, ms
    uint16_t low, high;
    uint32_t ms;
    // The sink has no separate stop function: a stop arrives as a call with both motor strengths
    // and the duration at zero.
    bool IsStop() const { return low == 0 && high == 0 && ms == 0; }
};

class ControllerRumbleTest : public ::testing::Test {
protected:
    // Both lambdas capture the fixture and read its fields at each call, so a test may change
    // `present` after construction. `haptics` is declared last: members are built in declaration
    // order, so the fields the lambdas use exist before it and outlive it.
    ControllerRumbleTest()
        : haptics(RumbleSink{[this] { return present; },
                             [this](uint16_t l, uint16_t h, uint32_t ms) { calls.push_back({now, l, h, ms}); }}) {}

    // Advances by `ms` in steps of `step` ms.
    void Advance(double ms, double step = 10) {
        // The small tolerance keeps rounding in `done` from adding an extra step. A time that is
        // not a multiple of the step is overshot: 25 ms in steps of 10 moves the clock by 30.
        for (double done = 0; done < ms - 1e-9; done += step) {
            // The clock moves before the update, so a call made inside Update carries the time at
            // the end of the step. A segment boundary noticed one update late would be recorded 10
            // ms late with the default step.
            now += step;
            haptics.Update(static_cast<float>(step / 1000.0));
        }
    }
    std::vector<double> StartTimes() const {
        std::vector<double> out;
        for (const Rumble& r : calls)
            if (!r.IsStop()) out.push_back(r.at);
        return out;
    }
    std::vector<double> StopTimes() const {
        std::vector<double> out;
        for (const Rumble& r : calls)
            if (r.IsStop()) out.push_back(r.at);
        return out;
    }

    bool present = true;
    double now = 0;
    std::vector<Rumble> calls;
    ControllerRumbleHaptics haptics;
};

TEST_F(ControllerRumbleTest, GameOverPatternPausesThenVibratesThenStops) {
    // Entries alternate between pause and vibration, beginning with a pause. Here that gives a
    // pause to 300 ms, vibration to 400 and a pause to 500; the -1 means no repeat.
    haptics.VibratePattern({300, 100, 100}, -1);
    EXPECT_TRUE(haptics.IsPlaying());
    EXPECT_TRUE(calls.empty()) << "a pattern starts with a pause";
    Advance(290);
    EXPECT_TRUE(calls.empty());
    Advance(10);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_DOUBLE_EQ(calls[0].at, 300);
    EXPECT_EQ(calls[0].ms, 100u);
    EXPECT_EQ(calls[0].low, ControllerRumbleHaptics::DefaultLowFrequency);
    EXPECT_EQ(calls[0].high, ControllerRumbleHaptics::DefaultHighFrequency);
    EXPECT_TRUE(haptics.IsRumbling());
    Advance(100);
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_TRUE(calls[1].IsStop());
    EXPECT_DOUBLE_EQ(calls[1].at, 400);
    EXPECT_TRUE(haptics.IsPlaying()) << "the closing 100 ms pause is part of the pattern";
    Advance(100);
    EXPECT_FALSE(haptics.IsPlaying());
    // A finished pattern must neither start again nor send a second stop, so the count stays at
    // two.
    Advance(1000);
    EXPECT_EQ(calls.size(), 2u);
}

TEST_F(ControllerRumbleTest, DoubleTapVibratesTwiceFiftyMillisecondsApart) {
    // The segments are a pause of 0, vibration from 0 to 50, a pause to 100 and vibration to 150.
    // This gives starts at 0 and 100 and stops at 50 and 150.
    haptics.VibratePattern({0, 50, 50, 50}, -1);
    ASSERT_EQ(calls.size(), 1u) << "a pause of 0 ms: the first vibration starts at once";
    EXPECT_EQ(calls[0].ms, 50u);
    Advance(200);
    EXPECT_EQ(StartTimes(), (std::vector<double>{0, 100}));
    EXPECT_EQ(StopTimes(), (std::vector<double>{50, 150}));
    EXPECT_FALSE(haptics.IsPlaying());
}

TEST_F(ControllerRumbleTest, ASingleDurationIsOneVibrationStartingAtOnce) {
    haptics.Vibrate(300);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_DOUBLE_EQ(calls[0].at, 0);
    EXPECT_EQ(calls[0].ms, 300u);
    Advance(300);
    EXPECT_EQ(StopTimes(), (std::vector<double>{300}));
    EXPECT_FALSE(haptics.IsPlaying());
}

TEST_F(ControllerRumbleTest, RepeatIndexLoopsUntilCancelled) {
    haptics.VibratePattern({0, 20, 30}, 1);  // vibrate 20, pause 30, again from index 1
    Advance(200);
    EXPECT_EQ(StartTimes(), (std::vector<double>{0, 50, 100, 150, 200}));
    EXPECT_EQ(StopTimes(), (std::vector<double>{20, 70, 120, 170}));
    EXPECT_TRUE(haptics.IsPlaying());
    // The fifth vibration began at exactly 200 ms and is still running, so cancelling has to send
    // a stop of its own.
    haptics.Cancel();
    EXPECT_FALSE(haptics.IsPlaying());
    EXPECT_TRUE(calls.back().IsStop());
    const size_t n = calls.size();
    Advance(200);
    EXPECT_EQ(calls.size(), n);
}

TEST_F(ControllerRumbleTest, ANewCallReplacesThePlayingPattern) {
    haptics.VibratePattern({0, 1000}, -1);
    Advance(100);
    haptics.VibratePattern({50, 50}, -1);
    // The replacement begins with a pause, so the only calls so far are the old start at 0 and the
    // stop at 100. Its own vibration follows 50 ms later, at 150.
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_TRUE(calls[1].IsStop()) << "the old vibration stops at once";
    Advance(200);
    EXPECT_EQ(StartTimes(), (std::vector<double>{0, 150}));
}

TEST_F(ControllerRumbleTest, FrameUpdatesSeeSegmentStartsAtTheFrameThatReachesThem) {
    haptics.VibratePattern({300, 100, 100}, -1);
    int frame = 0;
    while (calls.empty() && frame < 100) {
        ++frame;
        // Update is called directly, so `now` stays at 0 and only the frame count and the duration
        // mean something here. Seventeen frames reach about 283 ms, the eighteenth 300.
        haptics.Update(1.0f / 60.0f);
    }
    EXPECT_EQ(frame, 18) << "18 frames of 1/60 s reach 300 ms";
    EXPECT_EQ(calls[0].ms, 100u) << "the motors run for the whole segment whatever the frame length";
}

TEST_F(ControllerRumbleTest, WithoutAControllerNothingHappens) {
    present = false;
    EXPECT_FALSE(haptics.HasVibrator());
    haptics.Vibrate(100);
    haptics.VibratePattern({0, 50, 50, 50}, -1);
    EXPECT_FALSE(haptics.IsPlaying());
    Advance(500);
    EXPECT_TRUE(calls.empty());
}

TEST_F(ControllerRumbleTest, BadRepeatIndexPlaysOnceWithAWarning) {
    LogCapture logs;
    // The pattern has indices 0 to 2, so 3 is one past the end. It is played as if no repeat was
    // asked for: one start at 0 and no loop.
    haptics.VibratePattern({0, 20, 30}, 3);
    Advance(200);
    EXPECT_EQ(StartTimes(), (std::vector<double>{0}));
    EXPECT_FALSE(haptics.IsPlaying());
    EXPECT_EQ(logs.Count(LogLevel::Warning), 1u);

    // Index 0 is valid here, but repeating would never use up any time. The pattern is refused
    // with a second warning; the capture still holds the first, hence the count of 2.
    haptics.VibratePattern({0, 0, 0}, 0);  // a loop of no length
    EXPECT_FALSE(haptics.IsPlaying());
    EXPECT_EQ(logs.Count(LogLevel::Warning), 2u);
}

TEST_F(ControllerRumbleTest, ALongUpdateOverARepeatingPatternStaysBounded) {
    haptics.VibratePattern({0, 10, 10}, 1);
    // One turn of the loop lasts 20 ms, so 100 s hold 5000 turns, or about 10000 starts and stops
    // if each were played out. The backend must skip ahead and still keep looping.
    haptics.Update(100.0f);  // 100 s at once (a suspended app)
    EXPECT_LT(calls.size(), 20u);
    EXPECT_TRUE(haptics.IsPlaying());
    Advance(40);
    // Each start needs its stop, except for a vibration that is still running when the counts are
    // taken.
    EXPECT_EQ(StartTimes().size(), StopTimes().size() + (haptics.IsRumbling() ? 1 : 0));
}

TEST_F(ControllerRumbleTest, IntensityIsUsedForVibrations) {
    haptics.SetIntensity(100, 200);
    haptics.Vibrate(10);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].low, 100);
    EXPECT_EQ(calls[0].high, 200);
}

TEST(ControllerRumbleSdlTest, WithoutControllersTheSdlBackendIsSilentAndDoesNotFail) {
    LogCapture logs;  // SDL may say that game controllers are not available here
    ControllerRumbleHaptics haptics;
    haptics.Initialize();
    // A machine that runs the tests may have a controller attached; the silence is checked only
    // where there is none.
    if (!haptics.HasVibrator()) {
        haptics.Vibrate(50);
        haptics.VibratePattern({0, 50, 50, 50}, -1);
        EXPECT_FALSE(haptics.IsPlaying());
    }
    haptics.Update(0.1f);
    haptics.Cancel();
    EXPECT_EQ(logs.Count(LogLevel::Error), 0u);
}

// Starting SDL's controller subsystem scans the devices (a tenth of a headless start-up); the
// backend leaves that to the app's window and stays silent while the subsystem is down.
TEST(ControllerRumbleSdlTest, NeverStartsTheControllerSubsystemItself) {
    // If something earlier in the process had started the subsystem, the last check could not tell
    // who did it, so the test ends here in that case.
    ASSERT_EQ(SDL_WasInit(SDL_INIT_GAMECONTROLLER), 0u);
    ControllerRumbleHaptics haptics;
    haptics.Initialize();
    haptics.Vibrate(50);
    EXPECT_FALSE(haptics.HasVibrator());
    EXPECT_FALSE(haptics.IsPlaying());
    EXPECT_EQ(SDL_WasInit(SDL_INIT_GAMECONTROLLER), 0u);
}

}  // namespace
