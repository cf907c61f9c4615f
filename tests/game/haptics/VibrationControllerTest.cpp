// The game's haptic moments, as the haptics service receives them.
#include "game/haptics/VibrationController.h"

#include "engine/services/Haptics.h"

#include <gtest/gtest.h>

namespace {

using namespace Engine;
using Tovik::Sarvo::VibrationController;
using Call = RecordingHaptics::Call;
using Kind = RecordingHaptics::Kind;

// Every haptic moment of the game, in order.
void EveryMoment() {
    VibrationController::Initialization();
    VibrationController::DestroyWall();
    VibrationController::PlayerGameOver();
    VibrationController::CollectItems();
    VibrationController::HitLimbo();
    VibrationController::CrossLimbo();
}

// Each test gets a new fixture, so its recorder starts empty and holds just that test's calls.
class VibrationControllerTest : public ::testing::Test {
protected:
    void SetUp() override { Haptics::SetBackend(&recorder); }
    // The recorder dies with the fixture, so the service must let go of its address first.
    void TearDown() override { Haptics::SetBackend(nullptr); }
    RecordingHaptics recorder;
};

TEST_F(VibrationControllerTest, EachMomentVibratesItsPattern) {
    EveryMoment();
    // One entry per call in EveryMoment, in the same order; the whole vectors are compared, so an
    // extra, missing or swapped call fails.
    std::vector<Call> expected{
        {Kind::Initialize, 0, {}, -1},
        {Kind::Vibrate, 300, {}, -1},
        {Kind::Pattern, 0, {300, 100, 100}, -1},  // a 300 ms pause, 100 ms on, 100 ms off, once
        {Kind::Vibrate, 50, {}, -1},              // short tap
        {Kind::Vibrate, 100, {}, -1},             // medium tap
        {Kind::Pattern, 0, {0, 50, 50, 50}, -1},  // double tap
    };
    EXPECT_EQ(recorder.calls, expected);
}

TEST_F(VibrationControllerTest, WithoutAVibratorNothingHappens) {
    recorder.hasVibrator = false;
    VibrationController::DestroyWall();
    VibrationController::CrossLimbo();
    // Initialize calls are tolerated, and an empty record passes too.
    for (const Call& c : recorder.calls) EXPECT_EQ(c.kind, Kind::Initialize);
}

TEST_F(VibrationControllerTest, SwitchedOffNoMomentVibratesUntilSwitchedOnAgain) {
    VibrationController::SetEnabled(false);
    EveryMoment();
    // Initialization still reaches the backend while switched off; the other five moments leave no
    // record.
    const std::vector<Call> initialised{{Kind::Initialize, 0, {}, -1}};
    EXPECT_EQ(recorder.calls, initialised);
    // The switch is set on the class, not the fixture, so this also leaves it on for later tests.
    VibrationController::SetEnabled(true);
    VibrationController::CollectItems();
    // The record is cumulative: the earlier Initialize plus one call for CollectItems makes 2.
    EXPECT_EQ(recorder.calls.size(), 2u);
}

}  // namespace
