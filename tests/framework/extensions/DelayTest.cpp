// Delays against the virtual clock: DelayEvent and RandomDelayEvent (game or real time, several
// pending, raised after the component is gone), RepeatingDelayEvent (initial then repeating
// raisings, catching up after a long frame, stop and start) and TimeGapForwarder.
#include "ExtensionsFixture.h"

#include "framework/extensions/DelayEvent.h"
#include "framework/extensions/RepeatingDelayEvent.h"
#include "framework/extensions/TimeGapForwarder.h"

#include "engine/math/Random.h"

#include "testing/ParamName.h"

#include <algorithm>

namespace ExtensionsTests {
namespace {

struct DelayCase {
    const char* name;
    float delay;
    float timeScale;
    bool ignoreTimeScale;
    std::vector<double> startAt;  // real seconds at which StartDelay is called
    std::string heard;            // the raisings over four real seconds, with their real times
};
void PrintTo(const DelayCase& c, std::ostream* os) { *os << c.name; }

class DelayTableTest : public ExtensionsTest, public ::testing::WithParamInterface<DelayCase> {};

TEST_P(DelayTableTest, RaisesOnceForEachStartAfterTheDelay) {
    const DelayCase& c = GetParam();
    auto& delay = Make<EXT::DelayEvent>();
    delay.m_Delay = c.delay;
    delay.m_IgnoreTimeScale = c.ignoreTimeScale;
    notes.Listen(delay.OnAfterDelay, "raised", true);
    Engine::Time::SetTimeScale(c.timeScale);
    for (double start : c.startAt) {
        RunUntil(start);
        delay.StartDelay();
    }
    RunUntil(4);
    EXPECT_EQ(notes.Text(), c.heard);
}

INSTANTIATE_TEST_SUITE_P(
    Delays, DelayTableTest,
    ::testing::Values(
        DelayCase{"OneSecond", 1, 1, false, {0}, "raised@1"},
        DelayCase{"TwoStartsHalfASecondApart", 1, 1, false, {0, 0.5}, "raised@1 raised@1.5"},
        DelayCase{"HalfSpeedTakesTwiceAsLong", 1, 0.5f, false, {0.25}, "raised@2.25"},
        DelayCase{"StoppedTimeNeverRaises", 1, 0, false, {0}, ""},
        DelayCase{"RealTimeIgnoresAStoppedClock", 1, 0, true, {0.5}, "raised@1.5"},
        DelayCase{"ZeroDelayRaisesOnTheNextFrame", 0, 1, false, {1}, "raised@1.015625"}),
    Testing::ByName());

TEST_F(ExtensionsTest, RandomDelayDrawsEachStartWithinItsRangeBothEndsIncluded) {
    auto& delay = Make<EXT::RandomDelayEvent>();
    delay.m_MinDelay = 0.5f;
    delay.m_MaxDelay = 1.5f;
    Engine::Random::InitState(7);
    std::vector<float> draws;
    for (int i = 0; i < 200; ++i) draws.push_back(delay.Delay());
    for (float d : draws) {
        EXPECT_GE(d, 0.5f);
        EXPECT_LE(d, 1.5f);
    }
    EXPECT_GT(*std::max_element(draws.begin(), draws.end()) - *std::min_element(draws.begin(), draws.end()), 0.8f);
    delay.m_MinDelay = delay.m_MaxDelay = 0.75f;
    EXPECT_EQ(delay.Delay(), 0.75f);

    // The raising comes after the delay that StartDelay drew.
    delay.m_MinDelay = 0.25f;
    delay.m_MaxDelay = 2;
    Engine::Random::InitState(11);
    const float drawn = delay.Delay();
    Engine::Random::InitState(11);
    notes.Listen(delay.OnAfterDelay, "raised");
    delay.StartDelay();
    RunUntil(drawn - 2 * kStep);
    EXPECT_EQ(notes.Text(), "");
    RunUntil(drawn + 2 * kStep);
    EXPECT_EQ(notes.Text(), "raised");
}

TEST_F(ExtensionsTest, APendingDelayStillRaisesAfterItsComponentIsDestroyed) {
    auto& delay = Make<EXT::DelayEvent>();
    notes.Listen(delay.OnAfterDelay, "raised", true);
    delay.StartDelay();
    RunUntil(0.5);
    Engine::Object::Destroy(&delay.GetSceneObject());
    RunUntil(2);
    EXPECT_EQ(notes.Text(), "raised@1");
}

TEST_F(ExtensionsTest, RepeatingDelayRaisesInitialThenEachPeriodAndCatchesUpAfterALongFrame) {
    Engine::SceneObject& object = world.CreateSceneObject("Repeater");
    object.SetActive(false);
    auto& repeating = object.AddComponent<EXT::RepeatingDelayEvent>();
    repeating.m_InitialDelay = 2;
    repeating.m_RepeatingDelay = 1;
    notes.Listen(repeating.OnAfterInitialDelay, "initial", true);
    notes.Listen(repeating.OnAfterRepeatingDelay, "repeat", true);
    object.SetActive(true);
    // It starts in its first frame, at 1/64 s.
    RunUntil(4.5);
    EXPECT_EQ(notes.Text(), "initial@2.015625 repeat@3.015625 repeat@4.015625");

    // One frame of 2.5 s: the two raisings it passed and the one it lands past follow one per frame.
    notes.Clear();
    Engine::Time::SetMaximumDeltaTime(5);
    world.Frame(2.5);  // to 7
    world.Frame(kStep);
    world.Frame(kStep);
    world.Frame(kStep);
    EXPECT_EQ(notes.Text(), "repeat@7 repeat@7.015625 repeat@7.03125");
    RunUntil(8.5);
    EXPECT_EQ(notes.Text(), "repeat@7 repeat@7.015625 repeat@7.03125 repeat@8.015625") << "back on the grid";

    // Stopped it raises nothing; started again it counts a whole period from now, with no
    // second initial delay.
    notes.Clear();
    repeating.StopDelay();
    RunUntil(10);
    EXPECT_EQ(notes.Text(), "");
    repeating.StartDelay();
    RunUntil(11.5);
    EXPECT_EQ(notes.Text(), "repeat@11");
}

TEST_F(ExtensionsTest, RepeatingDelayCreatedStoppedWaitsForStartDelay) {
    Engine::SceneObject& object = world.CreateSceneObject("Repeater");
    object.SetActive(false);
    auto& repeating = object.AddComponent<EXT::RepeatingDelayEvent>();
    repeating.m_IsStarted = false;
    repeating.m_InitialDelay = 0.5f;
    notes.Listen(repeating.OnAfterInitialDelay, "initial", true);
    object.SetActive(true);
    RunUntil(2);
    EXPECT_EQ(notes.Text(), "");
    repeating.StartDelay();
    RunUntil(3);
    EXPECT_EQ(notes.Text(), "initial@2.5");
}

TEST_F(ExtensionsTest, TimeGapForwarderDropsCallsCloserThanTheGapAndKeepsToItsGrid) {
    auto& forwarder = Make<EXT::TimeGapForwarder>();
    notes.Listen(forwarder.OnDone, "done", true);
    for (double at : {0.5, 1.203125, 1.5, 2.296875}) {
        RunUntil(at);
        forwarder.Do();
    }
    EXPECT_EQ(notes.Text(), "done@1.203125 done@2.296875");
    EXPECT_FLOAT_EQ(forwarder.DoneTime(), 2);

    forwarder.m_TimeGap = 0;  // every call forwarded
    notes.Clear();
    forwarder.Do();
    forwarder.Do();
    EXPECT_EQ(notes.Text(), "done@2.296875 done@2.296875");
}

}  // namespace
}  // namespace ExtensionsTests
