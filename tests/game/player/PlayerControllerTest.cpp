// The controller's rules on the real character: hits and clean passes, both game overs, bending
// and jumping out of a bend in a jump zone, and fever mode counting.
#include "PlayerFixture.h"

#include "framework/assetevents/AssetEvent.h"
#include "framework/assetevents/AssetEventTypes.h"
#include "framework/resources/ResourceTypes.h"
#include "game/player/FeverMode.h"
#include "game/player/PlayerController.h"

namespace PlayerTests {
namespace {

using Tovik::Framework::AssetEvents::AssetEvent;
using Tovik::Framework::PrimaryResourceSystem::IntResource;

class PlayerControllerTest : public PlayerTest {
protected:
    void SetUp() override {
        Tovik::Framework::PrimaryResourceSystem::RegisterResourceTypes();
        Tovik::Framework::AssetEvents::RegisterAssetEventTypes();
        RegisterControllerTypes();
        LoadCharacter();
        springsWon = &world.Assets().Create<IntResource>("SpringsWon");
        gameOver = &world.Assets().Create<AssetEvent<>>("GameOver");
        gameOver->AddEventListener(SARVO_METHOD(this, PlayerControllerTest::CountGameOver));
        player->SetActive(false);
        controller = &player->AddComponent<PlayerController>();
        fever = &player->AddComponent<FeverMode>();
        link = &world.Assets().Create<PlayerAssetLink>("Player");
        fields.SetRef(*controller, "m_PlayerMovement", movement);
        fields.SetRef(*controller, "m_PlayerAnimation", animation);
        fields.SetRef(*controller, "m_JointsRearrangement", spine);
        fields.SetRef(*controller, "m_SpringCountResource", springsWon);
        fields.SetRef(*controller, "m_OnGameOver", gameOver);
        fields.SetRef(*controller, "FeverMode", fever);
        fields.Set(*controller, "m_FallingThreshold", Json::parse("[[0, 60], [20, 60]]"));
        fields.SetRef(*fever, "m_Player", link);
        player->SetActive(true);
        link->Link(controller);
        controller->OnBendBack.AddListener(SARVO_METHOD(this, PlayerControllerTest::CountBendBack));
        controller->OnBendForward.AddListener(SARVO_METHOD(this, PlayerControllerTest::CountBendForward));
        Frames(2);  // the controller starts: five springs
    }
    void CountGameOver() { ++gameOvers; }
    void CountBendBack() { ++bendBacks; }
    void CountBendForward() { ++bendForwards; }

    IntResource* springsWon = nullptr;
    AssetEvent<>* gameOver = nullptr;
    PlayerAssetLink* link = nullptr;
    PlayerController* controller = nullptr;
    FeverMode* fever = nullptr;
    int gameOvers = 0, bendBacks = 0, bendForwards = 0;
};

TEST_F(PlayerControllerTest, AHitRemovesThreeSpringsAndTheHitThatFindsTooFewEndsTheRunOnce) {
    ASSERT_EQ(controller->SpringCount(), 5);
    springsWon->SetValue(2);
    controller->PlayerDamage();
    Frames(1);  // removed springs go at the end of the frame
    EXPECT_EQ(controller->SpringCount(), 2);
    EXPECT_EQ(springsWon->GetValue(), 1);
    EXPECT_EQ(animation->CurrentState(), PlayerAnimation::State::Collision);
    EXPECT_EQ(gameOvers, 0);

    Ref<PlayerController> alive(controller);
    controller->PlayerDamage();  // 2 springs, minimum 1: one comes off, the second refusal ends the run
    EXPECT_EQ(gameOvers, 1);
    EXPECT_FALSE(movement->m_IsMoving);
    EXPECT_EQ(springsWon->GetValue(), 0);  // the hit's own steps still follow the game over
    Frames(1);
    EXPECT_FALSE(alive);  // the controller is gone; the character stays
    EXPECT_EQ(spine->GetSpringsCount(), 1);
}

TEST_F(PlayerControllerTest, InFeverAHitChangesNothingAndSixPassesInARowStartFever) {
    for (int i = 0; i < 5; ++i) controller->PlayerCrossLibmo();
    EXPECT_FALSE(fever->isFeverMode);
    controller->PlayerDamage();  // resets the count: six more are needed
    Frames(1);
    for (int i = 0; i < 5; ++i) controller->PlayerCrossLibmo();
    EXPECT_FALSE(fever->isFeverMode);
    controller->PlayerCrossLibmo();
    EXPECT_TRUE(fever->isFeverMode);
    int springs = controller->SpringCount();
    int count = fever->ActionCount();
    controller->PlayerDamage();
    controller->GameOver();
    Frames(1);
    EXPECT_EQ(controller->SpringCount(), springs);
    EXPECT_EQ(fever->ActionCount(), count);
    EXPECT_EQ(gameOvers, 0);
    Frames(170);  // 0.1 s of growth + 3 s of fever
    EXPECT_FALSE(fever->isFeverMode);
    EXPECT_EQ(fever->ActionCount(), 0);
    EXPECT_NEAR(player->GetTransform().GetLocalScale().x, 1.0f, 1e-4f);
}

TEST_F(PlayerControllerTest, TheSpringResourceNeverGoesBelowZero) {
    springsWon->SetValue(0);
    controller->SpringResourceUpdate(-1);
    EXPECT_EQ(springsWon->GetValue(), 0);
    controller->SpringResourceUpdate(+1);
    EXPECT_EQ(springsWon->GetValue(), 1);
}

TEST_F(PlayerControllerTest, BendBackIsAnnouncedOnceAndReleasingJumpsOnlyInAJumpZone) {
    controller->BendWithAngle(-10);
    controller->BendWithAngle(-20);
    EXPECT_EQ(bendBacks, 1);
    controller->BendWithAngle(5);
    controller->BendWithAngle(-5);
    EXPECT_EQ(bendBacks, 2);

    controller->BendingForward();  // outside a jump zone: straightens
    EXPECT_EQ(bendForwards, 1);
    EXPECT_FALSE(movement->IsJumping());

    controller->ToggleEnterJumpZone(true);
    controller->BendWithAngle(-30);
    Frames(25);  // half a second bent back
    controller->BendingForward();
    EXPECT_TRUE(movement->IsJumping());
    EXPECT_FALSE(controller->CanPlayerJump());  // once per entry
}

TEST_F(PlayerControllerTest, ADrowningRunsInFeverAndKeepsTheController) {
    for (int i = 0; i < 6; ++i) controller->PlayerCrossLibmo();
    ASSERT_TRUE(fever->isFeverMode);
    Ref<PlayerController> alive(controller);
    controller->DrownGameOver();
    EXPECT_EQ(gameOvers, 1);
    Frames(1);
    EXPECT_TRUE(alive);
    EXPECT_TRUE(movement->m_IsMoving);  // it keeps its forward speed while it falls
}

}  // namespace
}  // namespace PlayerTests
