// Time pausing and scaling on the world's clock: the scale saved and given back, the refusals,
// and what a pause does to a pending delay. Also the shared yes/no asset.
#include "ExtensionsFixture.h"

#include "framework/events/ActionCallUtility.h"
#include "framework/extensions/BoolEvent.h"
#include "framework/extensions/DelayEvent.h"
#include "framework/extensions/TimePauser.h"

namespace ExtensionsTests {
namespace {

// Pausing twice must not save the scale again: the second call would store 0 over the 0.5 and
// resuming would leave time stopped. Refused calls raise no event either, so the log has one pause
// and one resume.
TEST_F(ExtensionsTest, TimePauserResumesWithTheScaleItPausedAndRefusesTheSameStateTwice) {
    auto& pauser = world.Assets().Create<EXT::TimePauser>("Pauser");
    notes.Listen(pauser.OnPause, "pause");
    notes.Listen(pauser.OnResume, "resume");

    pauser.ResumeTime();  // running: nothing
    Engine::Time::SetTimeScale(0.5f);
    pauser.PauseTime();
    EXPECT_EQ(Engine::Time::TimeScale(), 0);
    pauser.PauseTime();  // already stopped: nothing
    EXPECT_EQ(pauser.SavedTimeScale(), 0.5f);
    pauser.ResumeTime();
    EXPECT_EQ(Engine::Time::TimeScale(), 0.5f);
    EXPECT_EQ(pauser.SavedTimeScale(), 1) << "forgotten once given back";
    EXPECT_EQ(notes.Text(), "pause resume");

    // Without the previous scale, the resume scale; time stopped by someone else resumes at 1.
    pauser.m_ResumeWithPreviousScale = false;
    // The scale is 0.5 when this pause begins, so reading 2 after the resume shows that the fixed
    // scale was used and not the saved one.
    pauser.m_ResumeScale = 2;
    pauser.PauseTime();
    pauser.ResumeTime();
    EXPECT_EQ(Engine::Time::TimeScale(), 2);
    pauser.m_ResumeWithPreviousScale = true;
    // Time is stopped here without the pauser, so it has saved nothing for this stop and resumes
    // with the 1 it holds by default.
    Engine::Time::SetTimeScale(0);
    pauser.ResumeTime();
    EXPECT_EQ(Engine::Time::TimeScale(), 1) << "the saved scale went back to 1 at the last resume";
}

// Half a second of the one-second delay passes before the pause. The 2.5 s of stopped time don't
// count, and the other half runs from 3 to 3.5. RunUntil follows the real clock, which goes on at
// scale 0; waiting on game time would never end.
TEST_F(ExtensionsTest, APauseHoldsAPendingDelayUntilTheTimeIsResumed) {
    auto& pauser = world.Assets().Create<EXT::TimePauser>("Pauser");
    auto& delay = Make<EXT::DelayEvent>();
    notes.Listen(delay.OnAfterDelay, "raised", true);
    delay.StartDelay();
    RunUntil(0.5);
    pauser.PauseTime();
    RunUntil(3);
    pauser.ResumeTime();
    RunUntil(4);
    EXPECT_EQ(notes.Text(), "raised@3.5");
}

// ScaleTime saves the 0.25 it replaces and the first revert gives it back. The second round starts
// from 0.25 again, but with the previous scale turned off the revert goes to 1.
TEST_F(ExtensionsTest, TimeScalerSetsItsScaleAndRevertsToTheSavedOneOrToOne) {
    auto& scaler = Make<EXT::TimeScaler>();
    scaler.m_TimeScale = 3;
    Engine::Time::SetTimeScale(0.25f);
    scaler.ScaleTime();
    EXPECT_EQ(Engine::Time::TimeScale(), 3);
    EXPECT_EQ(scaler.PreviousTimeScale(), 0.25f);
    scaler.RevertTimeScale();
    EXPECT_EQ(Engine::Time::TimeScale(), 0.25f);
    scaler.m_RevertToPreviousScale = false;
    scaler.ScaleTime();
    scaler.RevertTimeScale();
    EXPECT_EQ(Engine::Time::TimeScale(), 1);
}

// The value arrives by two routes, once through the call utility as a wired action would send it
// and once by raising the event directly, and listeners hear both in order.
TEST_F(ExtensionsTest, BoolEventPassesItsValueAndEndsWhenUnloaded) {
    auto& asset = world.Assets().Create<EXT::BoolEvent>("Shared");
    std::vector<bool> heard;
    struct Sink {
        std::vector<bool>* out;
        void Take(bool value) { out->push_back(value); }
        void Ended(GES::IMultipleEventHandler* holder) { ended = holder; }
        // Starts as null, so a value here after the unload proves that the destroy callback ran
        // and passed a holder.
        GES::IMultipleEventHandler* ended = nullptr;
    } sink{&heard};
    asset.m_Event.AddListener(SARVO_METHOD(&sink, Sink::Take));
    GES::ActionCalling::ActionCallUtility::Call<bool>(&asset, 0, true, true);
    asset.RaiseEvent(false);
    EXPECT_EQ(heard, (std::vector<bool>{true, false}));
    asset.AddOnDestroy(GES::DestroyCallback(SARVO_METHOD(&sink, Sink::Ended)));
    // The asset must not be used after this call; from here on the test looks only at its own
    // sink.
    world.Assets().Unload(asset);
    EXPECT_NE(sink.ended, nullptr);
}

}  // namespace
}  // namespace ExtensionsTests
