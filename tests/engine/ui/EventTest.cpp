// The pointer event system: hits go to the topmost target (sibling order, canvas order, groups,
// masks, raycast targets), positions are pixels with y up, a drag stays with the target it began
// on, clicks need the pointer to stay on the button, and the back key reaches its handlers.
#include "UIFixture.h"

#include "engine/render/Camera.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UIRectMask.h"

namespace UITests {
namespace {

using Log = std::vector<std::string>;

TEST_F(UITest, LaterSiblingIsHitFirstWhereTargetsOverlap) {
    SceneObject& root = MakeCanvas().GetSceneObject();
    Record(PlaceImage(root, "Back", Rect(100, 100, 200, 200)));
    Record(PlaceImage(root, "Front", Rect(250, 250, 200, 200)));  // overlaps Back in x, y 250..300

    events.PointerDown(Vector2(270, 270), 0);
    events.PointerUp(Vector2(270, 270), 0);
    events.PointerDown(Vector2(150, 150), 1);  // only Back there
    events.PointerUp(Vector2(150, 150), 1);
    EXPECT_EQ(log, (Log{"Front down (270, 270)", "Front up (270, 270)", "Front click (270, 270)", "Back down (150, 150)",
                        "Back up (150, 150)", "Back click (150, 150)"}));
}

TEST_F(UITest, PositionsAreScreenPixelsWithYUpFromTheBottom) {
    SceneObject& root = MakeCanvas().GetSceneObject();
    Record(PlaceImage(root, "Bottom", Rect(0, 0, 800, 100)));
    Record(PlaceImage(root, "Top", Rect(0, 500, 800, 100)));

    events.PointerDown(Vector2(40, 30), 0);  // 30 px above the bottom edge: the bottom strip
    events.PointerMove(Vector2(40, 60), 0);  // 30 up: past the 5 px threshold
    events.PointerUp(Vector2(40, 60), 0);
    EXPECT_EQ(log, (Log{"Bottom down (40, 30)", "Bottom begin (40, 60)", "Bottom drag (40, 60)", "Bottom up (40, 60)",
                        "Bottom click (40, 60)", "Bottom end (40, 60)"}));
    const Recorder& bottom = *world.Find("Bottom")->GetComponent<Recorder>();
    EXPECT_TRUE(Vector2::ApproxEqual(bottom.last.pressPosition, Vector2(40, 30)));
    EXPECT_TRUE(Vector2::ApproxEqual(bottom.last.delta, Vector2(0, 0)));  // the up came where the last move was

    log.clear();
    events.PointerDown(Vector2(40, 570), 0);
    events.PointerUp(Vector2(40, 570), 0);
    EXPECT_EQ(log, (Log{"Top down (40, 570)", "Top up (40, 570)", "Top click (40, 570)"}));
}

TEST_F(UITest, DragThatBeginsOnATargetKeepsGoingToIt) {
    SceneObject& root = MakeCanvas().GetSceneObject();
    Record(PlaceImage(root, "Surface", Rect(0, 0, 400, 600)));
    Record(PlaceImage(root, "Other", Rect(400, 0, 400, 600)));

    events.PointerDown(Vector2(100, 300), 7);
    events.PointerMove(Vector2(102, 303), 7);  // 3.6 px from the press: not a drag yet
    events.PointerMove(Vector2(100, 305), 7);  // exactly 5 px: the drag begins here
    events.PointerMove(Vector2(600, 200), 7);  // far over Other
    events.PointerMove(Vector2(700, 100), 7);
    events.PointerUp(Vector2(700, 100), 7);
    EXPECT_EQ(log, (Log{"Surface down (100, 300)", "Surface begin (100, 305)", "Surface drag (100, 305)", "Surface drag (600, 200)",
                        "Surface drag (700, 100)", "Surface up (700, 100)", "Surface end (700, 100)"}));
    // No click: the pointer left the surface. The last drag carried its step and the current hit.
    const Recorder& surface = *world.Find("Surface")->GetComponent<Recorder>();
    EXPECT_EQ(surface.last.pointerCurrentRaycast, world.Find("Other"));
    EXPECT_EQ(surface.last.pointerId, 7);
}

TEST_F(UITest, DragThresholdIsAdjustable) {
    SceneObject& root = MakeCanvas().GetSceneObject();
    Record(PlaceImage(root, "Surface", Rect(0, 0, 800, 600)));
    events.SetDragThreshold(20);
    events.PointerDown(Vector2(100, 100), 0);
    events.PointerMove(Vector2(100, 119), 0);
    EXPECT_EQ(log, (Log{"Surface down (100, 100)"}));
    events.PointerMove(Vector2(100, 80), 0);  // 20 px from the press, the other way
    EXPECT_EQ(log.at(1), "Surface begin (100, 80)");
}

TEST_F(UITest, PointersAreTrackedOneByOne) {
    SceneObject& root = MakeCanvas().GetSceneObject();
    Record(PlaceImage(root, "Left", Rect(0, 0, 400, 600)));
    Record(PlaceImage(root, "Right", Rect(400, 0, 400, 600)));
    events.PointerDown(Vector2(100, 100), 1);
    events.PointerDown(Vector2(500, 100), 2);
    events.PointerMove(Vector2(500, 200), 1);  // pointer 1 crosses into Right: still Left's drag
    events.PointerMove(Vector2(100, 200), 2);
    events.PointerUp(Vector2(500, 200), 1);
    events.PointerUp(Vector2(100, 200), 2);
    EXPECT_EQ(log, (Log{"Left down (100, 100)", "Right down (500, 100)", "Left begin (500, 200)", "Left drag (500, 200)",
                        "Right begin (100, 200)", "Right drag (100, 200)", "Left up (500, 200)", "Left end (500, 200)",
                        "Right up (100, 200)", "Right end (100, 200)"}));
}

TEST_F(UITest, HigherSortingOrderAndOverlayCanvasesAreHitFirst) {
    // Enabled first but drawn later (higher order): it is on top.
    SceneObject& high = MakeCanvas("High", 5).GetSceneObject();
    SceneObject& low = MakeCanvas("Low", 0).GetSceneObject();
    Record(PlaceImage(high, "HighImage", Rect(0, 0, 800, 600)));
    Record(PlaceImage(low, "LowImage", Rect(0, 0, 800, 600)));
    EXPECT_EQ(events.Raycast(Vector2(10, 10)), world.Find("HighImage"));
    low.GetComponent<Canvas>()->SetSortingOrder(9);
    EXPECT_EQ(events.Raycast(Vector2(10, 10)), world.Find("LowImage"));

    // A world canvas in front of the camera is under every overlay canvas, whatever its order.
    SceneObject& eye = world.CreateSceneObject("Camera");
    eye.AddComponent<Camera>();
    Canvas& worldCanvas = MakeCanvas("World", 100);
    worldCanvas.SetRenderMode(CanvasRenderMode::WorldSpace);
    worldCanvas.GetTransform().SetPosition(Vector3(0, 0, 10));
    worldCanvas.GetUITransform()->SetSizeDelta(Vector2(100, 100));
    SceneObject& inWorld = worldCanvas.GetSceneObject().CreateChild("InWorld");
    inWorld.AddComponent<UITransform>().Stretch();
    inWorld.AddComponent<UIImage>();
    EXPECT_EQ(events.Raycast(Vector2(400, 300)), world.Find("LowImage"));
    low.SetActive(false);
    high.SetActive(false);
    EXPECT_EQ(events.Raycast(Vector2(400, 300)), &inWorld);  // the screen centre looks at it
}

TEST_F(UITest, WorldCanvasIsHitThroughTheMainCamera) {
    SceneObject& eye = world.CreateSceneObject("Camera");
    eye.SetTag("MainCamera");
    Camera& camera = eye.AddComponent<Camera>();
    camera.SetOrthographic(true);
    camera.SetOrthographicSize(3);  // 6 units over 600 px: 100 px a unit
    Canvas& canvas = MakeCanvas("World");
    canvas.SetRenderMode(CanvasRenderMode::WorldSpace);
    canvas.GetTransform().SetPosition(Vector3(1, 0, 5));  // one unit right of the view's centre
    canvas.GetUITransform()->SetSizeDelta(Vector2(1, 1));
    SceneObject& card = canvas.GetSceneObject().CreateChild("Card");
    card.AddComponent<UITransform>().Stretch();
    Record(card.AddComponent<UIImage>());
    // Its square spans x 0.5..1.5 units from the centre: 450..550 px; y -0.5..0.5: 250..350 px.
    EXPECT_EQ(events.Raycast(Vector2(500, 300)), &card);
    EXPECT_EQ(events.Raycast(Vector2(449, 300)), nullptr);
    EXPECT_EQ(events.Raycast(Vector2(540, 345)), &card);
    EXPECT_EQ(events.Raycast(Vector2(540, 355)), nullptr);
    const Rect screen = card.GetComponent<UITransform>()->GetScreenRect();
    EXPECT_NEAR(screen.x, 450, 1e-2f);
    EXPECT_NEAR(screen.height, 100, 1e-2f);
}

TEST_F(UITest, WhatLetsThePointerThrough) {
    SceneObject& root = MakeCanvas().GetSceneObject();
    Record(PlaceImage(root, "Below", Rect(0, 0, 800, 600)));
    UIImage& cover = PlaceImage(root, "Cover", Rect(0, 0, 800, 600));
    const Vector2 p(400, 300);
    EXPECT_EQ(events.Raycast(p), &cover.GetSceneObject());

    cover.SetAlpha(0);  // invisible still blocks
    EXPECT_EQ(events.Raycast(p), &cover.GetSceneObject());
    cover.SetRaycastTarget(false);
    EXPECT_EQ(events.Raycast(p), world.Find("Below"));
    cover.SetRaycastTarget(true);

    CanvasGroup& group = root.CreateChild("Group").AddComponent<CanvasGroup>();
    cover.GetSceneObject().SetParent(&group.GetSceneObject(), true);
    group.GetSceneObject().AddComponent<UITransform>().Stretch();
    EXPECT_EQ(events.Raycast(p), &cover.GetSceneObject());
    group.SetBlocksRaycasts(false);
    EXPECT_EQ(events.Raycast(p), world.Find("Below"));
    group.SetBlocksRaycasts(true);
    cover.SetEnabled(false);
    EXPECT_EQ(events.Raycast(p), world.Find("Below"));
    cover.SetEnabled(true);
    group.GetSceneObject().SetActive(false);
    EXPECT_EQ(events.Raycast(p), world.Find("Below"));
}

TEST_F(UITest, RectMaskClipsHits) {
    SceneObject& root = MakeCanvas().GetSceneObject();
    UITransform& viewport = Place(root, "Viewport", Rect(100, 100, 200, 200));
    viewport.GetSceneObject().AddComponent<UIRectMask>();
    UIImage& content = PlaceImage(viewport.GetSceneObject(), "Content", Rect(0, -300, 200, 800));  // pokes out above and below
    EXPECT_EQ(events.Raycast(Vector2(150, 150)), &content.GetSceneObject());
    EXPECT_EQ(events.Raycast(Vector2(150, 350)), nullptr);  // on the content, outside the viewport
    EXPECT_EQ(events.Raycast(Vector2(150, 50)), nullptr);
}

class ButtonTest : public UITest {
protected:
    ButtonTest() {
        SceneObject& root = MakeCanvas().GetSceneObject();
        image = &PlaceImage(root, "Button", Rect(100, 100, 200, 80));
        button = &image->GetSceneObject().AddComponent<UIButton>();
        button->SetTargetGraphic(image);
        label = &PlaceImage(image->GetSceneObject(), "Label", Rect(0, 0, 200, 80));  // covers the button
        button->OnClick.Connect([this] { ++clicks; });
    }
    void Tap(const Vector2& p) {
        events.PointerDown(p, 0);
        events.PointerUp(p, 0);
    }
    UIImage* image = nullptr;
    UIImage* label = nullptr;
    UIButton* button = nullptr;
    int clicks = 0;
};

TEST_F(ButtonTest, ClicksWhenPressedAndReleasedOnItThroughItsChildren) {
    Tap(Vector2(150, 120));  // on the label, which bubbles up to the button
    EXPECT_EQ(clicks, 1);
    Tap(Vector2(350, 120));  // beside it
    EXPECT_EQ(clicks, 1);
    events.PointerDown(Vector2(150, 120), 0);
    EXPECT_TRUE(button->IsPressed());
    EXPECT_TRUE(Color::ApproxEqual(image->GetTint(), Color(0.78f, 0.78f, 0.78f, 1)));
    events.PointerMove(Vector2(152, 121), 0);  // a wobble within the button
    events.PointerUp(Vector2(152, 121), 0);
    EXPECT_EQ(clicks, 2);
    EXPECT_FALSE(button->IsPressed());
    EXPECT_EQ(image->GetTint(), Color::White());
}

TEST_F(ButtonTest, LeavingTheButtonCancelsTheClick) {
    events.PointerDown(Vector2(150, 120), 0);
    events.PointerMove(Vector2(400, 120), 0);
    events.PointerMove(Vector2(150, 120), 0);  // back again
    events.PointerUp(Vector2(150, 120), 0);
    EXPECT_EQ(clicks, 0);
    // Pressed elsewhere and released on it: no click either.
    events.PointerDown(Vector2(400, 120), 0);
    events.PointerUp(Vector2(150, 120), 0);
    EXPECT_EQ(clicks, 0);
}

TEST_F(ButtonTest, NotInteractableButtonsDoNotClick) {
    button->SetInteractable(false);
    Tap(Vector2(150, 120));
    EXPECT_EQ(clicks, 0);
    Frames(1);
    EXPECT_TRUE(Color::ApproxEqual(image->GetTint(), Color(0.78f, 0.78f, 0.78f, 0.5f)));  // the disabled look
    button->SetInteractable(true);
    CanvasGroup& group = image->GetSceneObject().GetParent()->AddComponent<CanvasGroup>();
    group.SetInteractable(false);
    Tap(Vector2(150, 120));
    EXPECT_EQ(clicks, 0);
    group.SetInteractable(true);
    Tap(Vector2(150, 120));
    EXPECT_EQ(clicks, 1);
}

TEST_F(UITest, DestroyedTargetStopsReceivingMidDrag) {
    SceneObject& root = MakeCanvas().GetSceneObject();
    Record(PlaceImage(root, "Surface", Rect(0, 0, 800, 600)));
    events.PointerDown(Vector2(100, 100), 0);
    events.PointerMove(Vector2(100, 200), 0);
    Object::Destroy(world.Find("Surface"));
    Frames(1);
    ASSERT_EQ(world.Find("Surface"), nullptr);
    events.PointerMove(Vector2(100, 300), 0);
    events.PointerUp(Vector2(100, 300), 0);
    EXPECT_EQ(log, (Log{"Surface down (100, 100)", "Surface begin (100, 200)", "Surface drag (100, 200)"}));
}

TEST_F(UITest, BackKeyReachesHandlersAndTheSignalAndIsSeenForOneFrame) {
    SceneObject& root = MakeCanvas().GetSceneObject();
    Record(PlaceImage(root, "Page", Rect(0, 0, 10, 10)));
    Recorder& off = Record(PlaceImage(root, "Hidden", Rect(0, 0, 10, 10)));
    off.GetSceneObject().SetActive(false);
    int raised = 0;
    events.BackKeyPressed.Connect([&] { ++raised; });
    // What a page manager does: poll once per frame.
    std::vector<bool> seen;
    struct Poller : Component {
        std::vector<bool>* seen = nullptr;
        void OnFrame() override { seen->push_back(UIEventSystem::Current()->WasBackKeyPressedThisFrame()); }
    };
    world.CreateSceneObject("Poller").AddComponent<Poller>().seen = &seen;

    events.BackKey();
    EXPECT_EQ(log, (Log{"Page back"}));
    EXPECT_EQ(raised, 1);
    Frames(2);
    EXPECT_EQ(seen, (std::vector<bool>{true, false}));
}

}  // namespace
}  // namespace UITests
