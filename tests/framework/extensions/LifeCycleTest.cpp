// Life-cycle signals at their moments, and steady-state frames of the extensions that work every
// frame allocating nothing (the test program links the counting operator new).
#include "ExtensionsFixture.h"

#include "framework/extensions/DelayEvent.h"
#include "framework/extensions/LifeCycleEvents.h"
#include "framework/extensions/RepeatingDelayEvent.h"

#include "testing/AllocationCounter.h"

namespace ExtensionsTests {
namespace {

// The object stays inactive while components and listeners are added, otherwise the wake signal
// would be raised before anyone listened. Activating it wakes it at once, at time 0 and without a
// frame. The first frame, at 1/64 s, raises start and then update; the second, at 2/64 s, raises
// only update.
TEST_F(ExtensionsTest, WakeStartAndUpdateAreRaisedAtTheirMoments) {
    Engine::SceneObject& object = world.CreateSceneObject("Signals");
    object.SetActive(false);
    auto& wake = object.AddComponent<EXT::WakeEvent>();
    auto& start = object.AddComponent<EXT::StartEvent>();
    auto& update = object.AddComponent<EXT::UpdateEvent>();
    notes.Listen(wake.OnWake, "wake", true);
    notes.Listen(start.OnStart, "start", true);
    notes.Listen(update.OnUpdate, "update", true);
    object.SetActive(true);
    EXPECT_EQ(notes.Text(), "wake@0");
    world.Frame(kStep);
    world.Frame(kStep);
    EXPECT_EQ(notes.Text(), "wake@0 start@0.015625 update@0.015625 update@0.03125");
}

// The measured 128 frames last 2 s. A period of 0.25 s is 16 frames, which gives 8 repeats, and a
// delay started every 8 frames gives 16 raisings.
TEST_F(ExtensionsTest, SteadyFramesOfUpdatesRepeatsAndDelaysAllocateNothing) {
    auto& update = Make<EXT::UpdateEvent>();
    auto& repeating = Make<EXT::RepeatingDelayEvent>();
    repeating.m_InitialDelay = repeating.m_RepeatingDelay = 0.25f;
    auto& delay = Make<EXT::DelayEvent>();
    delay.m_Delay = 0.125f;
    int updates = 0, repeats = 0, delays = 0;
    // Plain counters are used here instead of Notes, which builds strings and grows a list on each
    // raising and would itself allocate inside the measured frames.
    struct Counter {
        int* count;
        void Count() { ++*count; }
    } countUpdates{&updates}, countRepeats{&repeats}, countDelays{&delays};
    update.OnUpdate.AddListener(SARVO_METHOD(&countUpdates, Counter::Count));
    repeating.OnAfterRepeatingDelay.AddListener(SARVO_METHOD(&countRepeats, Counter::Count));
    delay.OnAfterDelay.AddListener(SARVO_METHOD(&countDelays, Counter::Count));
    // Warm-up: lists grow, the tween pool gets its first delayed calls back.
    for (int i = 0; i < 64; ++i) {
        if (i % 8 == 0) delay.StartDelay();
        world.Frame(kStep);
    }
    // The warm-up raises events too, so the totals are noted here and only the differences are
    // compared.
    const int updatesBefore = updates, repeatsBefore = repeats, delaysBefore = delays;

    Bench::AllocationScope scope;
    for (int i = 0; i < 128; ++i) {
        if (i % 8 == 0) delay.StartDelay();
        world.Frame(kStep);
    }
    EXPECT_EQ(scope.Count(), 0u);
    EXPECT_EQ(updates - updatesBefore, 128);
    EXPECT_EQ(repeats - repeatsBefore, 8);
    EXPECT_EQ(delays - delaysBefore, 16);
}

}  // namespace
}  // namespace ExtensionsTests
