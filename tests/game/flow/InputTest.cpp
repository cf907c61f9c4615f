// The drag surface and the start screen on the real character.
#include "../player/PlayerFixture.h"

#include "engine/render/Screen.h"
#include "game/flow/TouchScreen.h"
#include "game/player/PlayerController.h"

namespace PlayerTests {
namespace {

using Tovik::Sarvo::UI::StartScreen;
using Tovik::Sarvo::UI::TouchScreen;

class InputTest : public PlayerTest {
protected:
    void SetUp() override {
        RegisterControllerTypes();
        Tovik::Sarvo::UI::RegisterInputTypes();
        // Drags are measured as a share of the screen height, so the 960 fixed here is what makes
        // 240 px a quarter.
        Screen::SetSize(540, 960);
        LoadCharacter();
        // The controller is added and given its three references while the player is inactive,
        // then wakes with all of them set.
        player->SetActive(false);
        controller = &player->AddComponent<PlayerController>();
        fields.SetRef(*controller, "m_PlayerMovement", movement);
        fields.SetRef(*controller, "m_PlayerAnimation", animation);
        fields.SetRef(*controller, "m_JointsRearrangement", spine);
        player->SetActive(true);
        link = &world.Assets().Create<PlayerAssetLink>("Player");
        // The link must point at the controller before the surface is activated, as both screen
        // components reach the player through it.
        link->Link(controller);
        SceneObject& surface = world.CreateSceneObject("Surface");
        surface.SetActive(false);
        touch = &surface.AddComponent<TouchScreen>();
        start = &surface.AddComponent<StartScreen>();
        fields.SetRef(*touch, "m_Player", link);
        // The slope of -90 at both keys matches the line between them, so the curve is straight
        // and 0.25 gives -22.5.
        fields.Set(*touch, "m_DragToAngle", Json::parse("[[-1, 90, -90, -90], [1, -90, -90, -90]]"));  // angle = -90 × x
        fields.SetRef(*start, "m_Player", link);
        surface.SetActive(true);
        Frames(40);  // settles on the floor
        ASSERT_TRUE(movement->IsGrounded());
    }
    // The pointer at y, having gone down at pressY.
    PointerEventData At(float y, float pressY) {
        PointerEventData d;
        // Both points share x = 270, so every drag is purely vertical.
        d.position = Vector2(270, y);
        d.pressPosition = Vector2(270, pressY);
        return d;
    }
    PlayerController* controller = nullptr;
    PlayerAssetLink* link = nullptr;
    TouchScreen* touch = nullptr;
    StartScreen* start = nullptr;
};

TEST_F(InputTest, AQuarterScreenDragGivesTheCurveAtAQuarterEachWay) {
    // Beginning 10 px below the press tells the two origins apart: measured from 590, the drag to
    // 360 would give about -21.6 instead of -22.5.
    auto begin = At(590, 600);  // the drag is measured from the press
    touch->OnBeginDrag(begin);
    EXPECT_FLOAT_EQ(touch->GetDraggedAngle(600 - 240), -90 * 0.25f);  // down a quarter of 960 px
    EXPECT_FLOAT_EQ(touch->GetDraggedAngle(600 + 240), -90 * -0.25f);
    // Starts at a value the drag cannot give, so the check below fails if the event is not raised.
    float heard = 1;
    struct Hear {
        float* out;
        void Angle(float a) { *out = a; }
    } hear{&heard};
    touch->OnDragAngle.AddListener(SARVO_METHOD(&hear, Hear::Angle));
    auto drag = At(360, 600);
    touch->OnDrag(drag);
    EXPECT_FLOAT_EQ(heard, -22.5f);
    EXPECT_TRUE(controller->IsBendingBack());
    // The pointer is still at 360 when released, so it is the end of the drag, not a return to the
    // press point, that stops the bend.
    auto end = At(360, 600);
    touch->OnEndDrag(end);
    EXPECT_FALSE(controller->IsBendingBack());
}

TEST_F(InputTest, TheRunStartsOnTheFirstDragReachingTheMinimumAngleEitherWay) {
    start->CheckMinimumAngle(44.9f);
    EXPECT_FALSE(start->IsDragged());
    // The sign is ignored and the limit itself counts: 44.9 falls short, while -45 starts the run.
    start->CheckMinimumAngle(-45);
    EXPECT_TRUE(start->IsDragged());
    EXPECT_EQ(movement->State(), PlayerMovementState::Run);
    start->CheckMinimumAngle(80);  // once only
    EXPECT_TRUE(start->IsDragged());
}

}  // namespace
}  // namespace PlayerTests
