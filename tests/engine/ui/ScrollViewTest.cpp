// Scroll views: the normalised position and its change event, dragging with clamping, buttons
// inside the content, and inertia after a drag.
#include "UIFixture.h"

#include "engine/core/Time.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UIRectMask.h"

#include <cmath>

namespace UITests {
namespace {

// A 200 x 200 viewport at (100, 100) with a 200 x 600 content (vertical), its top at the
// viewport's top: the content spans screen y -300..300 and 400 of it are hidden.
class ScrollViewTest : public UITest {
protected:
    ScrollViewTest() {
        SceneObject& root = MakeCanvas().GetSceneObject();
        viewport = &Place(root, "Viewport", Rect(100, 100, 200, 200));
        viewport->GetSceneObject().AddComponent<UIRectMask>();
        viewport->GetSceneObject().AddComponent<UIImage>();
        SceneObject& contentObject = viewport->GetSceneObject().CreateChild("Content");
        content = &contentObject.AddComponent<UITransform>();
        content->SetAnchors(Vector2(0, 1), Vector2(1, 1));
        content->SetPivot(Vector2(0.5f, 1));
        content->SetSizeDelta(Vector2(0, 600));
        content->SetAnchoredPosition(Vector2::Zero());
        contentObject.AddComponent<UIImage>();
        scroll = &viewport->GetSceneObject().AddComponent<ScrollView>();
        scroll->SetContent(content);
        scroll->SetHorizontal(false);
        scroll->SetInertia(false);
        scroll->OnValueChanged.Connect([this](Vector2 v) { reported.push_back(v.y); });
    }
    void Drag(std::initializer_list<Vector2> path) {
        auto it = path.begin();
        events.PointerDown(*it, 0);
        for (++it; it != path.end(); ++it) events.PointerMove(*it, 0);
        events.PointerUp(*(path.end() - 1), 0);
    }
    UITransform* viewport = nullptr;
    UITransform* content = nullptr;
    ScrollView* scroll = nullptr;
    std::vector<float> reported;
};

TEST_F(ScrollViewTest, NormalisedPositionFollowsTheContent) {
    // (view min - content min) / hidden = (0 - -400) / 400 on y; x has nothing hidden
    EXPECT_TRUE(Vector2::ApproxEqual(scroll->GetNormalizedPosition(), Vector2(0, 1), 1e-5f));
    scroll->SetNormalizedPosition(Vector2(0, 0.25f));
    // content min = view min - 0.25 x 400 = 100 below the viewport's bottom (screen y 0)
    EXPECT_EQ(content->GetWorldRect(), Rect(100, 0, 200, 600));
    EXPECT_EQ(reported, (std::vector<float>{0.25f}));
    scroll->SetNormalizedPosition(Vector2(0, 0.25f));  // no change, no report
    scroll->SetNormalizedPosition(Vector2(0, 7));      // clamped to the top
    EXPECT_EQ(content->GetWorldRect(), Rect(100, -300, 200, 600));
    EXPECT_EQ(reported, (std::vector<float>{0.25f, 1.0f}));
}

TEST_F(ScrollViewTest, DraggingMovesTheContentWithinItsLimits) {
    // Down on the content (it takes no drags: they go up to the scroll view); the drag begins at
    // 5 px, and from there the content follows the pointer up by 100: min -400 + 100 = -300.
    Drag({Vector2(200, 150), Vector2(200, 155), Vector2(230, 255)});
    EXPECT_TRUE(Vector2::ApproxEqual(scroll->GetNormalizedPosition(), Vector2(0, 0.75f), 1e-5f));  // 300 / 400
    EXPECT_EQ(content->GetWorldRect(), Rect(100, -200, 200, 600));  // x stays: horizontal is off
    EXPECT_EQ(reported, (std::vector<float>{0.75f}));
    // Down past the top: held at the top.
    Drag({Vector2(200, 150), Vector2(200, 145), Vector2(200, -200)});
    EXPECT_TRUE(Vector2::ApproxEqual(scroll->GetNormalizedPosition(), Vector2(0, 1), 1e-5f));
    EXPECT_EQ(reported, (std::vector<float>{0.75f, 1.0f}));
    // Unrestricted, the same drag pulls the content down with the pointer.
    scroll->SetMovementType(ScrollMovement::Unrestricted);
    Drag({Vector2(200, 150), Vector2(200, 145), Vector2(200, 45)});
    EXPECT_EQ(content->GetWorldRect(), Rect(100, -400, 200, 600));
}

TEST_F(ScrollViewTest, DragInsideTheContentDoesNotClickItsButton) {
    UIImage& buttonImage = PlaceImage(content->GetSceneObject(), "Button", Rect(0, 400, 200, 100));  // screen y 100..200
    UIButton& button = buttonImage.GetSceneObject().AddComponent<UIButton>();
    int clicks = 0;
    button.OnClick.Connect([&] { ++clicks; });
    Drag({Vector2(200, 150), Vector2(200, 155), Vector2(200, 170)});  // a scroll that starts on the button
    EXPECT_EQ(clicks, 0);
    EXPECT_FALSE(button.IsPressed());  // the drag took the press away from it
    EXPECT_NEAR(scroll->GetNormalizedPosition().y, 0.9625f, 1e-5f);  // moved 15 of 400 (from the 5 px mark)
    // A tap still clicks: the button is at screen y 115..215 now.
    Drag({Vector2(200, 150)});
    EXPECT_EQ(clicks, 1);
}

TEST_F(ScrollViewTest, InertiaCarriesTheContentOnAndSlowsItDown) {
    scroll->SetInertia(true);
    content->SetSizeDelta(Vector2(0, 4000));
    events.PointerDown(Vector2(200, 150), 0);
    for (int i = 1; i <= 6; ++i) {  // 10 px a frame, upwards, with frames between the moves
        events.PointerMove(Vector2(200, 150 + 10.0f * static_cast<float>(i)), 0);
        Frames(1);
    }
    events.PointerUp(Vector2(200, 210), 0);
    const float v0 = scroll->GetVelocity().y;
    ASSERT_GT(v0, 100);  // measured while dragging, towards 600 units per second
    const float before = content->GetAnchoredPosition().y;
    Frames(1);
    // One frame: the speed is kept by 0.135 ^ (1/60) and the content moves by that speed x 1/60.
    const float v1 = v0 * std::pow(0.135f, 1.0f / 60.0f);
    EXPECT_NEAR(scroll->GetVelocity().y, v1, 1e-2f);
    EXPECT_NEAR(content->GetAnchoredPosition().y - before, v1 / 60.0f, 1e-3f);
    Frames(600);
    EXPECT_EQ(scroll->GetVelocity().y, 0);  // under 1 unit a second it stops
    const float rest = content->GetAnchoredPosition().y;
    Frames(10);
    EXPECT_EQ(content->GetAnchoredPosition().y, rest);
    EXPECT_FALSE(reported.empty());
}

TEST_F(ScrollViewTest, WithoutInertiaTheContentStopsWithThePointer) {
    events.PointerDown(Vector2(200, 150), 0);
    for (int i = 1; i <= 6; ++i) {
        events.PointerMove(Vector2(200, 150 + 10.0f * static_cast<float>(i)), 0);
        Frames(1);
    }
    events.PointerUp(Vector2(200, 210), 0);
    const Vector2 released = content->GetAnchoredPosition();
    Frames(30);
    EXPECT_TRUE(Vector2::ApproxEqual(content->GetAnchoredPosition(), released));
}

TEST_F(ScrollViewTest, NotInteractableIgnoresDrags) {
    scroll->SetInteractable(false);
    Drag({Vector2(200, 150), Vector2(200, 155), Vector2(200, 255)});
    EXPECT_TRUE(Vector2::ApproxEqual(scroll->GetNormalizedPosition(), Vector2(0, 1), 1e-5f));
    EXPECT_TRUE(reported.empty());
}

}  // namespace
}  // namespace UITests
