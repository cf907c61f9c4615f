// The character's movement on real physics: the run, the ground clamp, jumps and landings, the
// ground reports and their fallback test, and the state switches with their animation commands.
#include "PlayerFixture.h"

#include "engine/physics/Collider.h"
#include "framework/events/EventList.h"

namespace {

using namespace PlayerTests;
namespace Events = Tovik::Framework::GenericEventSystem;

struct Counter {
    int count = 0;
    void Count() { ++count; }
};

class PlayerMovementTest : public PlayerTest {
protected:
    void SetUp() override {
        LoadCharacter();
        movement->OnJump.AddListener(SARVO_METHOD(&jumps, Counter::Count));
        movement->OnLand.AddListener(SARVO_METHOD(&landings, Counter::Count));
    }
    // Lets the character settle on the floor (the detector reports the floor in the first step).
    void Settle() {
        Frames(10);
        ASSERT_TRUE(movement->IsGrounded());
    }
    // Moves the character by code to a place (the controller takes it up at its next move).
    void PlaceAt(const Vector3& position) { player->GetTransform().SetPosition(position); }

    Counter jumps, landings;
};

TEST_F(PlayerMovementTest, StandsStillUntilInitializedThenRunsForwardAtTheMovementSpeed) {
    Settle();
    const Vector3 rest = PlayerPosition();
    EXPECT_NEAR(rest.y, 0.88f, 0.01f);  // half height 0.8 + skin 0.08 above the floor's top
    Frames(25);
    EXPECT_EQ(movement->State(), PlayerMovementState::None);
    EXPECT_FLOAT_EQ(PlayerPosition().z, rest.z);

    movement->Initialize();
    EXPECT_EQ(movement->State(), PlayerMovementState::Run);
    EXPECT_FALSE(animator->IsTriggerSet("Run"));  // Initialize gives no animation command
    Frames(50);
    EXPECT_NEAR(PlayerPosition().z - rest.z, 6.0f, 0.02f);  // 6 units/s × 50 steps × 0.02 s
    EXPECT_NEAR(PlayerPosition().y, rest.y, 0.01f);
    EXPECT_TRUE(movement->IsGrounded());

    movement->ChangeMovementSpeed(2);
    const float z = PlayerPosition().z;
    Frames(50);
    EXPECT_NEAR(PlayerPosition().z - z, 2.0f, 0.02f);
}

TEST_F(PlayerMovementTest, AGroundedFallingCharacterIsPressedDownAtMinusTwoBeforeGravity) {
    fields.Set(*movement, "m_Gravity", -10);
    PlaceAt(Vector3(0, 50, 0));  // far above the floor: nothing stops the moves
    movement->SetGroundStatus(true);  // as if the detector had reported ground
    Frames(2);  // the first step starts falling (0 - 10 × 0.02); the second is clamped
    for (int i = 0; i < 5; ++i) {
        const float y = PlayerPosition().y;
        Frames(1);
        // (-2 + (-10) × 0.02) × 0.02 = -0.044 every step, however long it has fallen
        EXPECT_NEAR(PlayerPosition().y - y, -0.044f, 1e-4f);
        EXPECT_NEAR(movement->Velocity().y, -2.2f, 1e-5f);
    }

    // The fallback test leaves a reported ground alone, though its sphere finds nothing here.
    Frames(60);
    EXPECT_TRUE(movement->IsGrounded());
    EXPECT_NEAR(movement->Velocity().y, -2.2f, 1e-5f);

    movement->SetGroundStatus(false);  // in the air gravity accumulates instead
    Frames(1);
    EXPECT_NEAR(movement->Velocity().y, -2.4f, 1e-5f);  // -2.2 - 10 × 0.02
    Frames(1);
    EXPECT_NEAR(movement->Velocity().y, -2.6f, 1e-5f);
}

TEST_F(PlayerMovementTest, AJumpFromTheGroundKeepsItsForwardSpeedWhileRisingAndLandsOnce) {
    Settle();
    fields.Set(*movement, "m_Gravity", -5);
    movement->Initialize();
    Frames(5);
    movement->Jump(0.25f);
    // vertical min(-5 × (1 × 0.25 × -2), 3) = 2.5; forward min(0.25 × 2, 8) = 0.5
    EXPECT_NEAR(movement->Velocity().y, 2.5f, 1e-5f);
    EXPECT_NEAR(movement->Velocity().z, 0.5f, 1e-5f);
    EXPECT_EQ(movement->State(), PlayerMovementState::Jump);
    EXPECT_TRUE(movement->IsJumping());
    EXPECT_EQ(jumps.count, 1);
    EXPECT_TRUE(animator->GetBool("Jump"));
    EXPECT_EQ(animation->CurrentState(), PlayerAnimation::State::Jump);

    // The detector still overlaps the floor in the next steps, but the jump rises: it stays a jump
    // with its own forward speed (not the run's 6), less one step of gravity upwards.
    Frames(1);
    ASSERT_TRUE(movement->IsGrounded());
    EXPECT_EQ(movement->State(), PlayerMovementState::Jump);
    EXPECT_NEAR(movement->Velocity().y, 2.4f, 1e-5f);  // 2.5 - 5 × 0.02
    EXPECT_FLOAT_EQ(movement->Velocity().z, 0.5f);
    EXPECT_TRUE(animator->GetBool("Jump"));

    ASSERT_GT(FramesUntil([&] { return !movement->IsGrounded(); }, 10), 0);
    EXPECT_EQ(landings.count, 0);
    EXPECT_FLOAT_EQ(movement->Velocity().z, 0.5f);
    const float takeOff = PlayerPosition().z;
    ASSERT_GT(FramesUntil([&] { return movement->IsGrounded(); }, 100), 0);
    EXPECT_EQ(landings.count, 1);
    EXPECT_FALSE(movement->IsJumping());
    // Up at 2.5 and down again under -5 takes a second, a little less between leaving the floor
    // and meeting it again: not quite half a unit at 0.5 forward.
    EXPECT_GT(PlayerPosition().z - takeOff, 0.4f);
    EXPECT_LT(PlayerPosition().z - takeOff, 0.52f);

    // Landed: the next step runs again, with the run's speed and its animation.
    Frames(1);
    EXPECT_EQ(movement->State(), PlayerMovementState::Run);
    EXPECT_FLOAT_EQ(movement->Velocity().z, 6.0f);
    EXPECT_FALSE(animator->GetBool("Jump"));
    EXPECT_FALSE(animator->IsTriggerSet("Run"));  // coming from Jump sets no trigger
    EXPECT_EQ(animation->CurrentState(), PlayerAnimation::State::Run);
    Frames(50);
    EXPECT_EQ(landings.count, 1);
    EXPECT_EQ(jumps.count, 1);
    EXPECT_TRUE(movement->IsGrounded());
}

// A jump too small to take the detector off the ground: once it falls back, it is on the ground
// again and runs at the run's speed, and its landing is still owed.
TEST_F(PlayerMovementTest, AJumpThatNeverLeavesTheGroundRunsAgainOnceItFalls) {
    Settle();
    fields.Set(*movement, "m_Gravity", -5);
    movement->Initialize();
    Frames(5);
    movement->Jump(0.02f);  // up at 0.2, for 0.04 s
    Frames(1);
    EXPECT_EQ(movement->State(), PlayerMovementState::Jump);
    EXPECT_NEAR(movement->Velocity().z, 0.04f, 1e-5f);
    ASSERT_GT(FramesUntil([&] { return movement->State() == PlayerMovementState::Run; }, 5), 0);
    EXPECT_TRUE(movement->IsGrounded());
    EXPECT_FLOAT_EQ(movement->Velocity().z, 6.0f);
    EXPECT_TRUE(movement->IsJumping());
    EXPECT_EQ(landings.count, 0);
}

TEST_F(PlayerMovementTest, ASecondJumpWhileJumpingChangesNothingAndRaisesNothing) {
    PlaceAt(Vector3(0, 30, 0));
    fields.Set(*movement, "m_Gravity", -10);
    Frames(1);
    movement->Jump(0.1f);  // in the air the state stays Jump
    Frames(3);
    // In the air the forward speed stays the jump's, min(0.1 × 2, 8) = 0.2, though the run has
    // not started (on the ground it would be 6 × 0).
    EXPECT_FLOAT_EQ(movement->Velocity().z, 0.2f);
    const float z = PlayerPosition().z;
    Frames(1);
    EXPECT_NEAR(PlayerPosition().z - z, 0.2f * kStep, 1e-5f);

    const Vector3 velocity = movement->Velocity();
    movement->Jump(0.3f);
    EXPECT_EQ(movement->Velocity(), velocity);
    EXPECT_EQ(movement->State(), PlayerMovementState::Jump);
    EXPECT_EQ(jumps.count, 1);
}

TEST_F(PlayerMovementTest, AJumpOfHoldTimeZeroBlocksJumpsUntilTheNextLanding) {
    Settle();
    fields.Set(*movement, "m_Gravity", -10);
    movement->Jump(0);
    EXPECT_FLOAT_EQ(movement->Velocity().y, 0.0f);
    EXPECT_FLOAT_EQ(movement->Velocity().z, 0.0f);
    EXPECT_TRUE(movement->IsJumping());
    EXPECT_EQ(jumps.count, 1);
    movement->SetGroundStatus(true);  // another ground collider while grounded: no landing
    EXPECT_EQ(landings.count, 0);
    EXPECT_TRUE(movement->IsJumping());
    movement->SetGroundStatus(false);  // and it leaves again
    Frames(10);
    movement->Jump(0.5f);  // still on the ground, never landed: ignored
    EXPECT_EQ(jumps.count, 1);
    EXPECT_TRUE(movement->IsJumping());

    PlaceAt(PlayerPosition() + Vector3(0, 1, 0));  // lifted off the ground, it falls back
    ASSERT_GT(FramesUntil([&] { return !movement->IsGrounded(); }, 5), 0);
    ASSERT_GT(FramesUntil([&] { return movement->IsGrounded(); }, 100), 0);
    EXPECT_EQ(landings.count, 1);
    movement->Jump(0.5f);
    EXPECT_EQ(jumps.count, 2);
}

TEST_F(PlayerMovementTest, TwoOverlappingGroundCollidersLandOnceAndLeavingOneKeepsGround) {
    SceneObject& step = world.CreateSceneObject("Step");
    step.SetLayer(kGroundLayer);
    step.GetTransform().SetPosition(Vector3(0, -0.25f, 0));  // inside the floor, top at y = 0 too
    auto& stepBox = step.AddComponent<BoxCollider>();
    stepBox.SetSize(Vector3(2, 0.5f, 2));
    fields.Set(*movement, "m_Gravity", -10);
    PlaceAt(Vector3(0, 3, 0));
    Frames(1);
    movement->Jump(0);  // in the air: a jump under way, waiting for its landing
    ASSERT_GT(FramesUntil([&] { return movement->IsGrounded(); }, 100), 0);
    Frames(5);
    EXPECT_EQ(landings.count, 1);

    stepBox.SetEnabled(false);  // its exit comes at once
    EXPECT_TRUE(movement->IsGrounded());
    Frames(5);
    EXPECT_TRUE(movement->IsGrounded());
    EXPECT_EQ(landings.count, 1);
}

TEST_F(PlayerMovementTest, StandStoppedDuringAJumpIdlesAtOnceAndStopsTheForwardMotion) {
    Settle();
    fields.Set(*movement, "m_Gravity", -5);
    movement->Initialize();
    Frames(5);
    movement->Jump(0.3f);
    ASSERT_GT(FramesUntil([&] { return !movement->IsGrounded(); }, 10), 0);
    ASSERT_TRUE(movement->IsJumping());

    movement->StandStopped();
    EXPECT_EQ(movement->State(), PlayerMovementState::Idle);
    EXPECT_FALSE(movement->m_IsMoving);
    EXPECT_TRUE(animator->IsTriggerSet("Idle"));
    const Vector3 at = PlayerPosition();
    Frames(1);
    EXPECT_FLOAT_EQ(movement->Velocity().z, 0.0f);
    EXPECT_NEAR(PlayerPosition().z, at.z, 1e-5f);
    EXPECT_NE(PlayerPosition().y, at.y);  // gravity goes on

    ASSERT_GT(FramesUntil([&] { return movement->IsGrounded(); }, 100), 0);
    movement->Initialize();  // Idle is final in practice: nothing sets m_IsMoving back
    const float z = PlayerPosition().z;
    Frames(10);
    EXPECT_NEAR(PlayerPosition().z, z, 1e-5f);
}

TEST_F(PlayerMovementTest, WithoutGroundReportsTheFallbackTestFindsTheGroundOncePerDelay) {
    detector->SetEnabled(false);  // disabled components get no trigger notifications
    movement->Jump(0);
    Frames(40);  // 0.8 s: on the floor since the first steps, but not yet tested
    EXPECT_FALSE(movement->IsGrounded());
    EXPECT_EQ(landings.count, 0);
    ASSERT_GT(FramesUntil([&] { return movement->IsGrounded(); }, 20), 0);  // once past 1 s
    EXPECT_GT(Time::Elapsed(), 1.0f);
    EXPECT_EQ(landings.count, 1);
    EXPECT_FALSE(movement->IsJumping());

    // The count never saw that ground: one exit takes it below zero, and the next enter only back
    // to zero, which is not ground.
    movement->SetGroundStatus(false);
    EXPECT_FALSE(movement->IsGrounded());
    movement->SetGroundStatus(true);
    EXPECT_FALSE(movement->IsGrounded());
    movement->SetGroundStatus(true);
    EXPECT_TRUE(movement->IsGrounded());
}

TEST_F(PlayerMovementTest, TheDetectorCallbackFollowsEnableAndDisable) {
    EXPECT_EQ(detector->OnGroundTrigger.Count(), 1u);
    movement->SetEnabled(false);
    EXPECT_EQ(detector->OnGroundTrigger.Count(), 0u);
    movement->SetEnabled(true);
    EXPECT_EQ(detector->OnGroundTrigger.Count(), 1u);
}

TEST_F(PlayerMovementTest, AddEventsGivesOnJumpThenOnLand) {
    std::vector<Events::BaseEvent*> list;
    movement->AddEvents(Events::EventList(list));
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0], &movement->OnJump);
    EXPECT_EQ(list[1], &movement->OnLand);
}

TEST_F(PlayerMovementTest, AJumpBendsTheSpineToTheJumpBendLimit) {
    spine->Initialize(5);
    fields.Set(*spine, "m_BendMultiplier", Json{{"keys", {{0, 0.5}, {20, 0.5}}}});
    movement->Jump(1);
    for (const auto& joint : spine->Joints()) {
        EXPECT_FLOAT_EQ(joint->GetLimits().m_Min, 45.0f);  // m_JumpBendLimit 90 × 0.5
        EXPECT_FLOAT_EQ(joint->GetLimits().m_Max, 0.0f);
    }
}

}  // namespace
