// Routines: the waits, nesting, stopping with their owner, and exceptions.
#include "CoreFixture.h"

#include "engine/core/Routine.h"
#include "engine/core/Time.h"
#include "engine/log/Log.h"
#include "testing/AllocationCounter.h"

#include <algorithm>
#include <stdexcept>
#include <vector>
#include "testing/ParamName.h"

namespace CoreTests {
namespace {

using namespace Engine;

// Counts the live instances: a routine's locals are destroyed when it ends or is stopped.
struct Guard {
    // Held by reference, so the counter must outlive every routine that has a Guard in its locals.
    int& alive;
    explicit Guard(int& a) : alive(a) { ++alive; }
    ~Guard() { --alive; }
};

Routine AfterSeconds(double seconds, bool real, int& done) {
    // Picks the clock: real seconds pass whatever the time scale, the others follow game time. The
    // caller's counter is held by reference across the wait and must still exist when it ends.
    co_await (real ? Wait::RealSeconds(seconds) : Wait::Seconds(seconds));
    ++done;
}

Routine EachFrame(int count) {
    for (int i = 0; i < count; ++i) {
        co_await Wait::NextFrame();
        Note("Routine.NextFrame");
    }
}

Routine EachStep(int count) {
    for (int i = 0; i < count; ++i) {
        co_await Wait::NextStep();
        Note("Routine.NextStep");
    }
}

// Waits for the flag to turn true, with Until or with While.
Routine AwaitFlag(const bool& flag, bool until, int& done) {
    // The condition reads the caller's flag through the reference each time it is evaluated, so a
    // later change is seen. The While form takes the negated flag, so both forms end on the same
    // value.
    if (until) co_await Wait::Until([&flag] { return flag; });
    else co_await Wait::While([&flag] { return !flag; });
    ++done;
}

Routine Inner() {
    Note("Inner.Begin");
    co_await Wait::NextFrame();
    Note("Inner.Frame");
    co_await Wait::NextFrame();
    Note("Inner.End");
}

Routine Outer() {
    Note("Outer.Begin");
    // Inner runs at once up to its own first wait, and Outer goes on in the same frame in which
    // Inner ends.
    co_await Inner();
    Note("Outer.End");
}

Routine AwaitHandle(RoutineHandle other) {
    Note("Waiter.Begin");
    co_await other;
    Note("Waiter.End");
}

Routine Guarded(int& alive) {
    Guard guard(alive);
    // Never ends by itself: only a stop from outside destroys the guard and lowers the count.
    for (;;) {
        co_await Wait::NextFrame();
        Note("Routine.NextFrame");
    }
}

Routine ThrowsNextFrame(int& alive) {
    Guard guard(alive);
    co_await Wait::NextFrame();
    // Leaving by an exception destroys the guard as well, so the count drops without a stop.
    throw std::runtime_error("the routine failed");
}

TEST_F(CoreTest, SecondsWaitForScaledTimeAndRealSecondsDoNot) {
    Recorder& a = Spawn("A");
    // Game time now stands still while real time runs on, which sets the two waits apart.
    Time::SetTimeScale(0);
    int scaled = 0, real = 0;
    a.StartRoutine(AfterSeconds(0.1, false, scaled));
    a.StartRoutine(AfterSeconds(0.1, true, real));
    Frames(5);  // 0.083 s of real time
    EXPECT_EQ(real, 0);
    Frames(25);  // 0.5 s of real time, no game time
    EXPECT_EQ(real, 1);
    EXPECT_EQ(scaled, 0);

    // The scaled wait has used up nothing so far and needs its full 0.1 s of game time, which is 6
    // frames; the seventh leaves a margin.
    Time::SetTimeScale(1);
    Frames(7);  // 0.117 s of game time
    EXPECT_EQ(scaled, 1);
}

TEST_F(CoreTest, NextFrameResumesInTheNextFrameAfterTheFrameHooks) {
    Recorder& a = Spawn("A");
    a.onFrame = [&a] {
        // Starts the routine once, from inside the first OnFrame. Routines resume later in that
        // same frame, yet this one must wait for frame 2, so frame 1 shows no note.
        if (Time::FrameCount() == 1) a.StartRoutine(EachFrame(2));
    };
    // Drops the OnCreate and OnEnable that Spawn logged.
    log.clear();
    LoggedFrames(3);
    EXPECT_EQ(Joined(),
              "| A.OnStart A.OnFrame A.OnLateFrame"
              " | A.OnStep A.OnFrame Routine.NextFrame A.OnLateFrame"
              " | A.OnStep A.OnFrame Routine.NextFrame A.OnLateFrame");
}

TEST_F(CoreTest, NextStepResumesAfterEachPhysicsStep) {
    Recorder& a = Spawn("A");
    log.clear();
    // Frame 1 has no physics step, so the first resume comes in frame 2, right after that step's
    // OnStep.
    a.StartRoutine(EachStep(2));
    LoggedFrames(3);
    EXPECT_EQ(Joined(),
              "| A.OnStart A.OnFrame A.OnLateFrame"
              " | A.OnStep Routine.NextStep A.OnFrame A.OnLateFrame"
              " | A.OnStep Routine.NextStep A.OnFrame A.OnLateFrame");
}

TEST_F(CoreTest, WhileAndUntilResumeWhenTheConditionHolds) {
    Recorder& a = Spawn("A");
    bool flag = false;
    int until = 0, whilst = 0;
    a.StartRoutine(AwaitFlag(flag, true, until));
    a.StartRoutine(AwaitFlag(flag, false, whilst));
    Frames(2);
    // The counters only go up, so a sum of zero means that neither routine has gone on.
    EXPECT_EQ(until + whilst, 0);
    flag = true;
    Frames(1);
    EXPECT_EQ(until, 1);
    EXPECT_EQ(whilst, 1);

    int atOnce = 0;  // already satisfied: no wait at all
    a.StartRoutine(AwaitFlag(flag, true, atOnce));
    a.StartRoutine(AwaitFlag(flag, false, atOnce));
    // No frame has run since the two starts: StartRoutine runs the body straight away, and a
    // condition that already holds does not suspend it.
    EXPECT_EQ(atOnce, 2);
}

TEST_F(CoreTest, AwaitingANestedRoutineContinuesWhenItEnds) {
    Recorder& a = Spawn("A");
    log.clear();
    a.StartRoutine(Outer());
    LoggedFrames(2);
    EXPECT_EQ(Joined(),
              "Outer.Begin Inner.Begin"
              " | A.OnStart A.OnFrame Inner.Frame A.OnLateFrame"
              " | A.OnStep A.OnFrame Inner.End Outer.End A.OnLateFrame");
    // Both routines count as gone, the nested one and the one that awaited it.
    EXPECT_EQ(world.Routines().RunningCount(), 0u);
}

TEST_F(CoreTest, AwaitingAHandleContinuesWhenThatRoutineEnds) {
    Recorder& a = Spawn("A");
    log.clear();
    // This routine logs nothing before its first wait, so the log opens with the waiter. The
    // waiter goes on in frame 2, directly after the second and last note of this one.
    RoutineHandle other = a.StartRoutine(EachFrame(2));
    a.StartRoutine(AwaitHandle(other));
    LoggedFrames(3);
    EXPECT_EQ(Joined(),
              "Waiter.Begin"
              " | A.OnStart A.OnFrame Routine.NextFrame A.OnLateFrame"
              " | A.OnStep A.OnFrame Routine.NextFrame Waiter.End A.OnLateFrame"
              " | A.OnStep A.OnFrame A.OnLateFrame");
}

struct StopCase {
    const char* name;
    void (*stop)(SceneObject& owner);
    // Both cases resume once in frame 1, before the stop. Deactivation allows no more; a destroyed
    // owner lasts through frame 2, which makes 2.
    int resumes;  // how often the routine ran in all
};
void PrintTo(const StopCase& c, std::ostream* os) { *os << c.name; }

// Deactivation stops the routine at once; a destroyed object lives (and its routines run) to
// the end of the frame.
const StopCase kStopCases[] = {
    {"Deactivation", [](SceneObject& o) { o.SetActive(false); }, 1},
    {"Destruction", [](SceneObject& o) { Object::Destroy(&o); }, 2},
};

class RoutineStopTest : public CoreTest, public ::testing::WithParamInterface<StopCase> {};

TEST_P(RoutineStopTest, StopsWithTheOwnerAndDestroysItsLocals) {
    Recorder& a = Spawn("A");
    int alive = 0;
    a.StartRoutine(Guarded(alive));
    // The guard exists already, as the body runs to its first wait inside StartRoutine.
    EXPECT_EQ(alive, 1);
    Frames(1);
    GetParam().stop(a.GetSceneObject());
    // More frames than either case needs: a routine that went on would be resumed 4 times in all.
    Frames(3);
    EXPECT_EQ(alive, 0);
    EXPECT_EQ(world.Routines().RunningCount(), 0u);
    EXPECT_EQ(std::count(log.begin(), log.end(), "Routine.NextFrame"), GetParam().resumes);
}

INSTANTIATE_TEST_SUITE_P(Core, RoutineStopTest, ::testing::ValuesIn(kStopCases),
                         ::Testing::ByName());

TEST_F(CoreTest, AnOwnersRoutinesStopWithItAndNoOneElses) {
    Recorder& a = Spawn("A");
    Recorder& b = Spawn("B");
    int aliveA = 0, aliveB = 0;
    // The starts alternate, so the routines of A and B are mixed in the order they were started,
    // and stopping one owner's must pick them out.
    for (int i = 0; i < 3; ++i) {
        a.StartRoutine(Guarded(aliveA));
        b.StartRoutine(Guarded(aliveB));
    }
    RoutineHandle middle = a.StartRoutine(Guarded(aliveA));
    a.StartRoutine(Guarded(aliveA));
    a.StopRoutine(middle);  // taken out of the middle of A's routines
    // A had 3 + 1 + 1 = 5 routines and has lost one.
    EXPECT_EQ(aliveA, 4);
    // Takes effect at the end of the next frame; A's four routines go then, and B's three are all
    // that still run.
    Object::Destroy(&a.GetSceneObject());
    Frames(2);
    EXPECT_EQ(aliveA, 0);
    EXPECT_EQ(aliveB, 3);
    EXPECT_EQ(world.Routines().RunningCount(), 3u);
    // The guards refer to aliveB, so they must be gone before it leaves scope.
    b.StopAllRoutines();
    EXPECT_EQ(aliveB, 0);
}

// Unloads the scene, its own owner included, from inside the routine.
Routine UnloadsItsOwnScene(World& world, int& alive) {
    Guard guard(alive);
    co_await Wait::NextFrame();
    // The owner goes while this routine is still executing, so control comes back here and the
    // routine runs on to its next wait, where it ends. The note after that wait is never reached.
    world.UnloadActiveScene();
    co_await Wait::NextFrame();
    Note("Routine.AfterUnload");
}

TEST_F(CoreTest, ARoutineWhoseOwnerGoesWhileItRunsEndsAtItsNextWait) {
    Recorder& a = Spawn("A");
    int alive = 0;
    a.StartRoutine(UnloadsItsOwnScene(world, alive));
    // Frame 1 unloads the scene; the two after it would show the note if the routine were resumed.
    Frames(3);
    EXPECT_EQ(alive, 0);
    EXPECT_EQ(world.Routines().RunningCount(), 0u);
    EXPECT_EQ(std::count(log.begin(), log.end(), "Routine.AfterUnload"), 0);
    // There is still an active scene after the unload, one without roots.
    EXPECT_EQ(world.ActiveScene().RootCount(), 0u);
}

TEST_F(CoreTest, StopRoutineStopsOnlyThatRoutine) {
    Recorder& a = Spawn("A");
    int alive = 0;
    RoutineHandle first = a.StartRoutine(Guarded(alive));
    RoutineHandle second = a.StartRoutine(Guarded(alive));
    Frames(1);
    a.StopRoutine(first);
    EXPECT_EQ(alive, 1);
    // A handle may still be asked about after its routine has ended, and then reads as not
    // running.
    EXPECT_FALSE(world.Routines().IsRunning(first));
    EXPECT_TRUE(world.Routines().IsRunning(second));
    a.StopRoutine(second);  // before `alive` goes out of scope
    EXPECT_EQ(alive, 0);
}

TEST_F(CoreTest, SlotsOfEndedRoutinesAreReusedWhereverTheyLie) {
    // More routines than one block of the scheduler's records holds.
    Recorder& a = Spawn("A");
    int alive = 0;
    std::vector<RoutineHandle> handles;
    for (int i = 0; i < 40; ++i) handles.push_back(a.StartRoutine(Guarded(alive)));
    // Stops them from last to first. The index is tested before it is lowered, so the body sees 39
    // down to 0 and the unsigned value is never used after wrapping.
    for (size_t i = handles.size(); i-- > 0;) a.StopRoutine(handles[i]);
    ASSERT_EQ(alive, 0);

    std::vector<RoutineHandle> again;
    for (int i = 0; i < 40; ++i) again.push_back(a.StartRoutine(Guarded(alive)));
    EXPECT_EQ(alive, 40);
    EXPECT_EQ(world.Routines().RunningCount(), 40u);
    for (const RoutineHandle& h : again) EXPECT_TRUE(world.Routines().IsRunning(h));
    // The old handles must not take the new routines for their own, even where both name the same
    // slot.
    for (const RoutineHandle& h : handles) EXPECT_FALSE(world.Routines().IsRunning(h));
    std::vector<uint32_t> slots;
    for (const RoutineHandle& h : again) slots.push_back(h.index);
    // Sorted so that equal indexes would stand side by side, the only place where adjacent_find
    // looks.
    std::sort(slots.begin(), slots.end());
    EXPECT_EQ(std::adjacent_find(slots.begin(), slots.end()), slots.end()) << "two routines in one slot";
    // Forty different indexes of at most 40 leave only one of the values 0 to 40 unused, so the
    // second forty can't have been put behind the first.
    EXPECT_LE(slots.back(), 40u) << "the freed slots are reused";
    a.StopAllRoutines();
    EXPECT_EQ(alive, 0);
}

TEST_F(CoreTest, ExceptionInARoutineIsLoggedAndEndsIt) {
    LogCapture capture;
    Recorder& a = Spawn("A");
    int alive = 0;
    a.StartRoutine(ThrowsNextFrame(alive));
    // The exception is thrown as the routine resumes in this frame; it must not get out of the
    // frame loop into the test.
    Frames(1);
    // An ASSERT, since the lines below take the last entry and need one to exist.
    ASSERT_EQ(capture.Count(LogLevel::Exception), 1u);
    EXPECT_EQ(capture.Entries().back().message, "the routine failed");
    // The entry carries the component that started the routine as its context.
    EXPECT_EQ(capture.Entries().back().contextText, a.ToString());
    EXPECT_EQ(alive, 0);
    EXPECT_EQ(world.Routines().RunningCount(), 0u);
}

namespace RoutineFrames {

struct Quiet : Component {};  // no hooks: a frame of it allocates nothing by itself

Routine WaitFrames(int frames, int& done) {
    // With a count of zero there is no wait, and the routine ends within StartRoutine.
    for (int i = 0; i < frames; ++i) co_await Wait::NextFrame();
    ++done;
}

}  // namespace RoutineFrames

TEST_F(CoreTest, RoutinesStartedInSteadyPlayAllocateNothing) {
#if defined(SARVO_UNDER_ASAN)
    GTEST_SKIP() << "under AddressSanitizer every routine frame goes to the heap";
#endif
    if (!Bench::CountingIsInUse()) GTEST_SKIP() << "allocations are not counted in this build";
    g_Log = nullptr;
    auto& owner = world.CreateSceneObject("Owner").AddComponent<RoutineFrames::Quiet>();
    int done = 0;
    // A wave of overlapping routines of two lengths, as sounds with their timed returns make.
    auto wave = [&] {
        // The lengths run from 1 to 5 frames, so the 6 frames that follow see the whole wave out
        // and hand its memory back before the next wave.
        for (int i = 0; i < 12; ++i) owner.StartRoutine(RoutineFrames::WaitFrames(1 + i % 5, done));
        Frames(6);
    };
    wave();  // the first wave takes the frame cache and the scheduler's lists to their size
    ASSERT_EQ(done, 12);
    // Opened only after the warm-up wave, whose allocations are not to be counted.
    Bench::AllocationScope scope;
    for (int i = 0; i < 5; ++i) wave();
    EXPECT_EQ(scope.Count(), 0u);
    // The warm-up and five more waves of 12 make 72, so the count of zero above comes from
    // routines that really ran to their end.
    EXPECT_EQ(done, 72);
}

}  // namespace
}  // namespace CoreTests
