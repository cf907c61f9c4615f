// Timers against the virtual clock: NormalTimer's events from restart to end, pausing and
// resuming, the time scale; SnappedTimer's steps (a table of snaps and frame lengths) and
// TimeSnapper; MultipleActivator over timers, in code and in a real scene file.
#include "framework/events/ActionCallUtility.h"
#include "framework/events/CustomAction.h"
#include "framework/timers/MultipleActivator.h"
#include "framework/timers/NormalTimer.h"
#include "framework/timers/SnappedTimer.h"
#include "framework/timers/TimerTypes.h"

#include "engine/assets/AssetStore.h"
#include "engine/assets/SceneManager.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"

#include "testing/AllocationCounter.h"
#include "testing/ParamName.h"
#include "testing/TempFolder.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace GES = Tovik::Framework::GenericEventSystem;
using Tovik::Framework::IActivatable;
using Tovik::Framework::MultipleActivator;
using Tovik::Framework::Timers::NormalTimer;
using Tovik::Framework::Timers::SnappedTimer;
using Tovik::Framework::Timers::TimeSnapper;

// Writes down the timer's events: "start(3)", "update(0.5)", "end(3)", "step(1)".
struct Journal {
    // Entries stay in the order the events were raised, so comparing the joined text checks the
    // order and the count of events as well as their values.
    std::vector<std::string> lines;
    void Start(float d) { lines.push_back(fmt::format("start({})", d)); }
    void End(float d) { lines.push_back(fmt::format("end({})", d)); }
    void Update(float t) { lines.push_back(fmt::format("update({})", t)); }
    void Step(float t) { lines.push_back(fmt::format("step({})", t)); }
    // Events raised before this call are not written down. A test can therefore attach the journal
    // halfway, as the pause test does, and see just the later stretch of a run.
    void Watch(NormalTimer& timer) {
        timer.OnStartTimer.AddListener(SARVO_METHOD(this, Journal::Start));
        timer.OnEndTimer.AddListener(SARVO_METHOD(this, Journal::End));
        timer.OnUpdateTimer.AddListener(SARVO_METHOD(this, Journal::Update));
    }
    std::string Text() const {
        std::string out;
        // The space goes in front of an entry unless it is the first, so the text has no trailing
        // space and an empty journal gives "", which a test can compare with directly.
        for (const auto& l : lines) out += (out.empty() ? "" : " ") + l;
        return out;
    }
};

class TimersTest : public ::testing::Test {
protected:
    // GoogleTest runs this once per suite, and SnapTableTest inherits it, so in one process the
    // registration can happen more than once and has to tolerate that.
    static void SetUpTestSuite() { Tovik::Framework::Timers::RegisterTimerTypes(); }

    // Creates a scene object with one timer on it and sets the duration through the reflected
    // field, under the same name a scene file uses. Renaming m_Duration breaks this at run time,
    // not at compile time. The world owns the timer; the reference is valid as long as its object
    // is.
    template <class T>
    T& Make(float duration, const std::string& name = "Timer") {
        T& timer = world.CreateSceneObject(name).AddComponent<T>();
        Engine::ReadContext context("test");
        timer.GetType().FindField("m_Duration")->read(&timer, duration, context);
        return timer;
    }
    static void SetSnap(SnappedTimer& timer, float snap) {
        Engine::ReadContext context("test");
        timer.GetType().FindField("m_Snap")->read(&timer, snap, context);
    }
    // Steps frames until the unscaled clock has advanced by the given seconds. Unscaled time is
    // used so that the loop still ends at time scale 0. The half step in the comparison absorbs
    // rounding: for 1 s in steps of 0.25, 0.75 + 0.125 < 1 runs a fourth frame and 1 + 0.125 does
    // not run a fifth. Other lengths go to the nearest whole number of frames.
    void RunFor(double seconds, double step = kStep) {
        const double end = world.GetClock().unscaledTime + seconds;
        while (world.GetClock().unscaledTime + step / 2 < end) world.Frame(step);
    }

    // Sums of this step carry no rounding error, so the journal prints "0.75" and the like. A step
    // such as 0.1 would let rounding leak into the expected texts.
    static constexpr double kStep = 0.25;  // exact in binary
    // Declared before the world, so it is in place while the world is built and still there while
    // it is torn down.
    Engine::LogCapture log;
    Engine::World world;
    Journal journal;
};

// A restart raises start and an update at 0 at once, before any frame runs. The last update is
// clamped to the duration and comes before the end event.
TEST_F(TimersTest, RestartReportsStartAndZeroThenEachFrameThenExactlyTheDurationAndTheEnd) {
    NormalTimer& timer = Make<NormalTimer>(1);
    journal.Watch(timer);
    world.Frame(kStep);
    EXPECT_EQ(journal.Text(), "") << "stopped when made";
    timer.RestartTimer();
    EXPECT_EQ(journal.Text(), "start(1) update(0)");
    EXPECT_TRUE(timer.IsActivated());
    // Eight frames of 0.25 s: the first four bring the timer to 1, and the other four would add
    // entries if it kept running after its end.
    RunFor(2);
    EXPECT_EQ(journal.Text(), "start(1) update(0) update(0.25) update(0.5) update(0.75) update(1) end(1)");
    EXPECT_FALSE(timer.IsActivated());

    // Resuming an ended timer ends it again on the next frame.
    journal.lines.clear();
    // Resuming keeps the elapsed time, which still stands at 1. The next frame therefore reports 1
    // and ends without a start event, and the second frame adds nothing because the timer has
    // stopped again.
    timer.ResumeTimer();
    world.Frame(kStep);
    world.Frame(kStep);
    EXPECT_EQ(journal.Text(), "update(1) end(1)");
}

TEST_F(TimersTest, APausedTimerEndsTheRestOfItsDurationAfterResuming) {
    NormalTimer& timer = Make<NormalTimer>(3);
    timer.RestartTimer();
    // Twenty frames of 0.0625 s, which sum to exactly 1.25.
    RunFor(1.25, 0.0625);
    timer.PauseTimer();
    EXPECT_FLOAT_EQ(timer.ElapsedTime(), 1.25f);
    RunFor(5);
    EXPECT_FLOAT_EQ(timer.ElapsedTime(), 1.25f);
    journal.Watch(timer);
    // Activate(true) continues from 1.25 as ResumeTimer would; a restart would begin at 0 and miss
    // the values expected below.
    timer.Activate(true);
    // 27 frames take the timer from 1.25 to 2.9375, one frame short of its duration. The single
    // frame that follows reaches 3, and the end event is the last one written.
    RunFor(1.6875, 0.0625);
    EXPECT_EQ(journal.lines.back(), "update(2.9375)");
    world.Frame(0.0625);
    EXPECT_EQ(journal.lines.back(), "end(3)") << "1.75 s of game time after resuming";
}

TEST_F(TimersTest, AFreshTimerResumedStartsFromZeroWithoutAStartAndTheTimeScaleSlowsIt) {
    NormalTimer& timer = Make<NormalTimer>(10);
    journal.Watch(timer);
    // Resuming raises nothing by itself; the first entry comes with the first frame. At scale 0.5
    // a frame of 0.25 s adds 0.125, so four frames reach 0.5.
    timer.ResumeTimer();
    Engine::Time::SetTimeScale(0.5f);
    RunFor(1);
    // At scale 0 the timer stays active and still reports each frame, with its time unchanged:
    // four more entries of 0.5.
    Engine::Time::SetTimeScale(0);
    RunFor(1);
    EXPECT_EQ(journal.Text(), "update(0.125) update(0.25) update(0.375) update(0.5) update(0.5) update(0.5) "
                              "update(0.5) update(0.5)");
}

struct SnapCase {
    const char* name;
    float duration;
    float snap;
    double frame;      // real seconds per frame
    const char* steps; // the steps reported from a restart to the end
};
// GoogleTest finds this overload by argument type and prints the case name in a failure. Without
// it the struct would be shown as raw bytes.
void PrintTo(const SnapCase& c, std::ostream* os) { *os << c.name; }

class SnapTableTest : public TimersTest, public ::testing::WithParamInterface<SnapCase> {};

TEST_P(SnapTableTest, ReportsEachStepReachedOnce) {
    const SnapCase& c = GetParam();
    SnappedTimer& timer = Make<SnappedTimer>(c.duration);
    SetSnap(timer, c.snap);
    // The cap has to be at least the longest frame in the table, 0.75 s; a case with a frame over
    // 1 s would need a higher one.
    Engine::Time::SetMaximumDeltaTime(1);  // frames as long as the case says
    timer.OnSnappedUpdate.AddListener(SARVO_METHOD(&journal, Journal::Step));
    timer.RestartTimer();
    // The extra second runs past the end of the timer, so a step reported after the end would show
    // up in the text.
    RunFor(c.duration + 1, c.frame);
    EXPECT_EQ(journal.Text(), c.steps);
}

INSTANTIATE_TEST_SUITE_P(
    Snapping, SnapTableTest,
    ::testing::Values(
        SnapCase{"HalfSecondsOfATwoSecondTimer", 2, 0.5f, 0.125,
                 "step(0) step(0.5) step(1) step(1.5) step(2)"},
        SnapCase{"DefaultsOnATenSecondTimer", 10, 1, 0.25,
                 "step(0) step(1) step(2) step(3) step(4) step(5) step(6) step(7) step(8) step(9) step(10)"},
        SnapCase{"AFrameOverAWholeStepReportsWhereItLands", 2, 0.5f, 0.75, "step(0) step(0.5) step(1.5) step(2)"},
        SnapCase{"ASnapLongerThanTheTimer", 1.5f, 2, 0.25, "step(0)"}),
    Testing::ByName());

TEST_F(TimersTest, ARestartOnTheLastReportedStepDoesNotReportItAgain) {
    SnappedTimer& timer = Make<SnappedTimer>(5);
    timer.OnSnappedUpdate.AddListener(SARVO_METHOD(&journal, Journal::Step));
    timer.RestartTimer();
    RunFor(0.5);
    // The restart sets the time back to 0 but not the remembered step. Step 0 was the last one
    // reported, so it is not repeated, and 1.25 s later only step 1 has been added.
    timer.RestartTimer();
    RunFor(1.25);
    EXPECT_EQ(journal.Text(), "step(0) step(1)");
}

TEST_F(TimersTest, RunningTimersReportingEveryFrameAllocateNothing) {
    SnappedTimer& timer = Make<SnappedTimer>(100);
    SetSnap(timer, 0.5f);
    NormalTimer& other = Make<NormalTimer>(100, "Other");
    float last = 0;
    // Stores the number and nothing else. The journal could not be used here, since it builds
    // strings and grows a vector.
    struct Sink {
        float* out;
        void Take(float t) { *out = t; }
    } sink{&last};
    timer.OnUpdateTimer.AddListener(SARVO_METHOD(&sink, Sink::Take));
    timer.OnSnappedUpdate.AddListener(SARVO_METHOD(&sink, Sink::Take));
    other.OnUpdateTimer.AddListener(SARVO_METHOD(&sink, Sink::Take));
    timer.RestartTimer();
    other.RestartTimer();
    // These frames run before the counting scope opens, so allocations made by the first updates
    // are left out of the count.
    world.RunFrames(10, kStep);
    Bench::AllocationScope scope;
    world.RunFrames(100, kStep);
    timer.PauseTimer();
    timer.ResumeTimer();
    world.RunFrames(10, kStep);
    EXPECT_EQ(scope.Count(), 0u);
    // 10 + 100 + 10 frames of 0.25 s make 30 s. The pause and resume fall between two frames and
    // cost no time.
    EXPECT_FLOAT_EQ(timer.ElapsedTime(), 30);
}

TEST(TimeSnapperTest, StoresAndReportsOnlyANewStep) {
    // No time from 0 up snaps to -1, so the very first step, 0, counts as new. The rejected 0.49
    // snaps to 0 as well, and 1.7 goes straight to 1.5 past two steps.
    float previous = -1;
    EXPECT_TRUE(TimeSnapper::SnapTime(0.2f, 0.5f, previous));
    EXPECT_EQ(previous, 0);
    EXPECT_FALSE(TimeSnapper::SnapTime(0.49f, 0.5f, previous));
    EXPECT_TRUE(TimeSnapper::SnapTime(1.7f, 0.5f, previous));
    EXPECT_EQ(previous, 1.5f);
    // The new time is below the stored 1.5 and is still accepted: a step counts as new when it
    // differs, not when it is larger.
    EXPECT_TRUE(TimeSnapper::SnapTime(0.3f, 0, previous)) << "no snap: every time is its own step";
    EXPECT_EQ(previous, 0.3f);
}

TEST_F(TimersTest, MultipleActivatorSwitchesEveryTimerAndIsOnOnlyWhenAllAre) {
    NormalTimer& first = Make<NormalTimer>(10, "First");
    NormalTimer& second = Make<NormalTimer>(10, "Second");
    MultipleActivator& activator = world.CreateSceneObject("Switch").AddComponent<MultipleActivator>();
    EXPECT_TRUE(activator.IsActivated()) << "absent list";
    activator.Activate();  // nothing to switch
    activator.m_Activatables = MultipleActivator::Activatables{};
    EXPECT_TRUE(activator.IsActivated()) << "no entry found off";
    // The null entry sits between the two timers, so the checks below show that switching goes
    // past it to the second timer and that it does not make the whole read as off.
    activator.m_Activatables = MultipleActivator::Activatables{&first, nullptr, &second};

    activator.Activate();
    EXPECT_TRUE(first.IsActivated());
    EXPECT_TRUE(second.IsActivated());
    EXPECT_TRUE(activator.IsActivated());
    second.PauseTimer();
    EXPECT_FALSE(activator.IsActivated());
    // Brings the second timer back on, so that Deactivate has two running timers to switch off.
    second.ResumeTimer();
    activator.Deactivate();
    EXPECT_FALSE(first.IsActivated());
    EXPECT_FALSE(second.IsActivated());

    // Through its stored actions: 0 Activate(bool), 1 Activate(), 2 Deactivate().
    GES::ActionCalling::ActionCallUtility::Call<bool>(&activator, 0, true, true);
    EXPECT_TRUE(activator.IsActivated());
    GES::ActionCalling::ActionCallUtility::Call(&activator, 2, true);
    EXPECT_FALSE(first.IsActivated());
    // Action 2 has just switched both timers off, so the second one being on now comes from this
    // call alone.
    GES::ActionCalling::ActionCallUtility::Call(&activator, 1, true);
    EXPECT_TRUE(second.IsActivated());
}

TEST_F(TimersTest, SceneFilesHoldTimersUnderTheirNamesAndRefuseANonSwitchableEntry) {
    Testing::TempFolder folder("sarvo-timers");
    std::filesystem::create_directories(folder.Path() + "/scenes");
    // The temporary stream is destroyed at the end of the statement, which flushes and closes the
    // file before the scene is loaded. The references take both forms: "clock" is the id of a
    // component, while "egg" is the id of an object and leads to the timer on it.
    std::ofstream(folder.Path() + "/scenes/Timers.scene.json") << R"({"objects": [
      {"name": "Clock", "components": [{"type": "Tovik.Framework.Timers.SnappedTimer", "id": "clock",
        "fields": {"m_Duration": 2, "m_Snap": 0.5}}]},
      {"name": "Egg", "id": "egg", "components": [{"type": "Tovik.Framework.Timers.NormalTimer",
        "fields": {"m_Duration": 4}}]},
      {"name": "Switch", "components": [{"type": "Tovik.Framework.MultipleActivator",
        "fields": {"m_Activatables": [{"ref": "clock"}, null, {"ref": "egg"}]}}]}]})";
    // "plain" names an object without components, so there is nothing on it that could be
    // switched.
    std::ofstream(folder.Path() + "/scenes/Bad.scene.json") << R"({"objects": [
      {"name": "Plain", "id": "plain"},
      {"name": "Switch", "components": [{"type": "Tovik.Framework.MultipleActivator",
        "fields": {"m_Activatables": [{"ref": "plain"}]}}]}]})";
    Engine::AssetStore store(world, folder.Path());
    Engine::SceneManager scenes(world, store);

    ASSERT_TRUE(scenes.LoadSceneNow("scenes/Timers"));
    auto* clock = world.FindComponent<SnappedTimer>();
    auto* activator = world.FindComponent<MultipleActivator>();
    ASSERT_NE(clock, nullptr);
    ASSERT_NE(activator, nullptr);
    EXPECT_EQ(clock->Duration(), 2);
    ASSERT_TRUE(activator->m_Activatables.has_value());
    ASSERT_EQ(activator->m_Activatables->size(), 3u);
    // The timer is at index 2 because the null in the file keeps its own place in the list.
    auto* egg = dynamic_cast<NormalTimer*>((*activator->m_Activatables)[2].Get());
    ASSERT_NE(egg, nullptr);
    EXPECT_EQ(egg->Duration(), 4);
    clock->OnSnappedUpdate.AddListener(SARVO_METHOD(&journal, Journal::Step));
    activator->Activate();
    // Three seconds lie past the end of the clock (2 s) and short of the egg's (4 s), so one run
    // covers a timer that ended and one still active.
    RunFor(3);
    EXPECT_EQ(journal.Text(), "step(0) step(0.5) step(1) step(1.5) step(2)")
        << "resumed, not restarted: the first step comes with the first frame";
    EXPECT_TRUE(egg->IsActivated());

    // One bad entry fails the whole load instead of being dropped. The last log entry has to name
    // the file, the list entry with its index, and the expected type.
    EXPECT_FALSE(scenes.LoadSceneNow("scenes/Bad"));
    ASSERT_FALSE(log.Entries().empty());
    const std::string& message = log.Entries().back().message;
    EXPECT_NE(message.find("Bad.scene.json"), std::string::npos) << message;
    EXPECT_NE(message.find("m_Activatables[0]"), std::string::npos) << message;
    EXPECT_NE(message.find("expected a reference to a Tovik::Framework::IActivatable"), std::string::npos) << message;
}

}  // namespace
