// UI transform layout: the rectangles that anchors, pivot, anchored position and size give inside
// a parent, what happens when the parent changes or the Transform is moved, the canvas scale
// factor, and camera canvases covering their camera's view.
#include "UIFixture.h"

#include "engine/assets/AssetStore.h"
#include "engine/render/Camera.h"
#include "testing/ParamName.h"

namespace UITests {
namespace {

struct AnchorCase {
    const char* name;
    Vector2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
    Rect expected;  // in screen pixels
};
// Printed by its name, so test names stay the same from build to build.
void PrintTo(const AnchorCase& c, std::ostream* os) { *os << c.name; }

// Every case sits in a 400 x 300 panel centred on the 800 x 600 screen (pivot in its middle), so
// the panel spans x 200..600 and y 150..450.
class AnchorTableTest : public UITest, public ::testing::WithParamInterface<AnchorCase> {};

TEST_P(AnchorTableTest, GivesTheRectangle) {
    const AnchorCase& c = GetParam();
    Canvas& canvas = MakeCanvas();
    SceneObject& panelObject = canvas.GetSceneObject().CreateChild("Panel");
    UITransform& panel = panelObject.AddComponent<UITransform>();
    panel.SetSizeDelta(Vector2(400, 300));

    UITransform& ui = panelObject.CreateChild("Element").AddComponent<UITransform>();
    ui.SetAnchors(c.anchorMin, c.anchorMax);
    ui.SetPivot(c.pivot);
    ui.SetSizeDelta(c.sizeDelta);
    ui.SetAnchoredPosition(c.anchoredPosition);

    const Rect worldRect = ui.GetWorldRect();
    EXPECT_NEAR(worldRect.x, c.expected.x, 1e-3f);
    EXPECT_NEAR(worldRect.y, c.expected.y, 1e-3f);
    EXPECT_NEAR(worldRect.width, c.expected.width, 1e-3f);
    EXPECT_NEAR(worldRect.height, c.expected.height, 1e-3f);
    EXPECT_EQ(ui.GetScreenRect(), worldRect);  // an overlay canvas's worldRect units are pixels
    EXPECT_TRUE(Vector2::ApproxEqual(ui.GetSize(), Vector2(c.expected.width, c.expected.height), 1e-3f));
    // The local rectangle puts the pivot at the origin.
    const Rect local = ui.GetRect();
    EXPECT_NEAR(local.x, -c.pivot.x * c.expected.width, 1e-3f);
    EXPECT_NEAR(local.y, -c.pivot.y * c.expected.height, 1e-3f);
    // The anchored position reads back as set, and the offsets are the corners against the anchor
    // box (panel corner plus anchor fraction of its size).
    EXPECT_TRUE(Vector2::ApproxEqual(ui.GetAnchoredPosition(), c.anchoredPosition, 1e-3f));
    const Vector2 boxMin = Vector2(200, 150) + Vector2(400, 300) * c.anchorMin;
    const Vector2 boxMax = Vector2(200, 150) + Vector2(400, 300) * c.anchorMax;
    EXPECT_TRUE(Vector2::ApproxEqual(ui.GetOffsetMin(), Vector2(worldRect.x, worldRect.y) - boxMin, 1e-3f));
    EXPECT_TRUE(Vector2::ApproxEqual(ui.GetOffsetMax(), Vector2(worldRect.XMax(), worldRect.YMax()) - boxMax, 1e-3f));
}

const Vector2 kCentre(0.5f, 0.5f);

INSTANTIATE_TEST_SUITE_P(
    Cases, AnchorTableTest,
    ::testing::Values(
        // centre (400, 300); half the size either side
        AnchorCase{"CentredFixed", kCentre, kCentre, kCentre, {0, 0}, {100, 50}, Rect(350, 275, 100, 50)},
        // the panel's bottom left (200, 150) plus (10, 20)
        AnchorCase{"BottomLeftCorner", {0, 0}, {0, 0}, {0, 0}, {10, 20}, {100, 50}, Rect(210, 170, 100, 50)},
        // top right corner (600, 450) less (10, 20) is the rectangle's top right: (590, 430)
        AnchorCase{"TopRightInset", {1, 1}, {1, 1}, {1, 1}, {-10, -20}, {100, 50}, Rect(490, 380, 100, 50)},
        AnchorCase{"StretchFull", {0, 0}, {1, 1}, kCentre, {0, 0}, {0, 0}, Rect(200, 150, 400, 300)},
        // 400 - 40 by 300 - 60, still centred: 20 and 30 in from each side
        AnchorCase{"StretchWithMargins", {0, 0}, {1, 1}, kCentre, {0, 0}, {-40, -60}, Rect(220, 180, 360, 240)},
        // a bar across the top: 400 - 20 wide, 80 high, its top 10 below the panel's top (450)
        AnchorCase{"TopBar", {0, 1}, {1, 1}, {0.5f, 1}, {0, -10}, {-20, 80}, Rect(210, 360, 380, 80)},
        // anchor point (200 + 0.25 * 400, 150 + 0.5 * 300) = (300, 300) is the bottom right
        AnchorCase{"PivotAtBottomRight", {0.25f, 0.5f}, {0.25f, 0.5f}, {1, 0}, {0, 0}, {100, 40}, Rect(200, 300, 100, 40)},
        // anchor box x 400..600, y 150..300 (200 x 150) grown by (10, 0); pivot at its bottom left
        // (400, 150) moved by (5, 5)
        AnchorCase{"AnchorsApartWithPivot", {0.5f, 0}, {1, 0.5f}, {0, 0}, {5, 5}, {10, 0}, Rect(405, 155, 210, 150)},
        // a pivot outside the rectangle: (400, 300) is two widths right of its left edge
        AnchorCase{"PivotOutside", kCentre, kCentre, {2, 0.5f}, {0, 0}, {100, 50}, Rect(200, 275, 100, 50)}),
    ::Testing::ByName());

TEST_F(UITest, StretchWritesTheOffsetsIntoSizeAndPosition) {
    Canvas& canvas = MakeCanvas();
    UITransform& ui = canvas.GetSceneObject().CreateChild("Fill").AddComponent<UITransform>();
    ui.SetPivot(Vector2(0.25f, 0.75f));
    ui.Stretch(Vector2(10, 20), Vector2(-30, -40));
    // 10 in from the left, 20 up from the bottom, 30 in from the right, 40 down from the top
    EXPECT_EQ(ui.GetWorldRect(), Rect(10, 20, 800 - 40, 600 - 60));
    EXPECT_TRUE(Vector2::ApproxEqual(ui.GetOffsetMin(), Vector2(10, 20)));
    EXPECT_TRUE(Vector2::ApproxEqual(ui.GetOffsetMax(), Vector2(-30, -40)));
    EXPECT_TRUE(Vector2::ApproxEqual(ui.GetSizeDelta(), Vector2(-40, -60)));
}

TEST_F(UITest, ScreenResizeKeepsAnchoredPositionsAndStretches) {
    Canvas& canvas = MakeCanvas();
    SceneObject& root = canvas.GetSceneObject();
    UITransform& corner = root.CreateChild("Corner").AddComponent<UITransform>();
    corner.SetAnchors(Vector2(1, 1), Vector2(1, 1));
    corner.SetPivot(Vector2(1, 1));
    corner.SetSizeDelta(Vector2(50, 50));
    corner.SetAnchoredPosition(Vector2(-10, -10));
    UITransform& fill = root.CreateChild("Fill").AddComponent<UITransform>();
    fill.Stretch(Vector2(5, 5), Vector2(-5, -5));
    EXPECT_EQ(corner.GetWorldRect(), Rect(740, 540, 50, 50));

    events.SetScreenSize(1000, 500);
    EXPECT_EQ(corner.GetWorldRect(), Rect(940, 440, 50, 50));  // still 10 px in from the top right
    EXPECT_EQ(fill.GetWorldRect(), Rect(5, 5, 990, 490));
    EXPECT_TRUE(Vector2::ApproxEqual(corner.GetAnchoredPosition(), Vector2(-10, -10)));
}

TEST_F(UITest, MovingTheTransformMovesTheAnchoredPosition) {
    Canvas& canvas = MakeCanvas();
    UITransform& ui = Place(canvas.GetSceneObject(), "Box", Rect(100, 100, 40, 40));
    // A tween or a page slide moves the Transform; the layout follows it instead of undoing it.
    Transform& t = ui.GetTransform();
    t.SetPosition(t.GetPosition() + Vector3(25, -5, 0));
    EXPECT_EQ(ui.GetWorldRect(), Rect(125, 95, 40, 40));
    EXPECT_TRUE(Vector2::ApproxEqual(ui.GetAnchoredPosition(), Vector2(125, 95)));
    events.SetScreenSize(400, 300);  // anchored at the bottom left: the box stays where it is
    EXPECT_EQ(ui.GetWorldRect(), Rect(125, 95, 40, 40));
    ui.SetAnchoredPosition(Vector2(0, 0));
    EXPECT_EQ(ui.GetWorldRect(), Rect(0, 0, 40, 40));
}

TEST_F(UITest, ScaleAndRotationOfTheTransformApplyToTheRectangle) {
    Canvas& canvas = MakeCanvas();
    UITransform& ui = canvas.GetSceneObject().CreateChild("Box").AddComponent<UITransform>();
    ui.SetSizeDelta(Vector2(100, 40));
    ui.GetTransform().SetLocalScale(Vector3(2, 2, 1));
    EXPECT_EQ(ui.GetWorldRect(), Rect(300, 260, 200, 80));  // centred on (400, 300), twice the size
    ui.GetTransform().SetLocalEulerAngles(Vector3(0, 0, 90));
    const Rect turned = ui.GetWorldRect();  // a quarter turn swaps the extents
    EXPECT_NEAR(turned.width, 80, 1e-3f);
    EXPECT_NEAR(turned.height, 200, 1e-3f);
    // A point in the rectangle's lower part on the screen is within its width once turned.
    EXPECT_TRUE(ui.ContainsScreenPoint(Vector2(400, 220)));
    EXPECT_FALSE(ui.ContainsScreenPoint(Vector2(480, 300)));
}

TEST_F(UITest, FirstLayoutTakesTheStoredAnchoredPosition) {
    // As a scene file or a template copy does: fields first, then the object comes alive.
    SceneObject& canvasObject = world.CreateSceneObject("Canvas");
    canvasObject.SetActive(false);
    canvasObject.AddComponent<UITransform>();
    canvasObject.AddComponent<Canvas>().SetScaleMode(CanvasScaleMode::ConstantPixelSize);
    UITransform& ui = canvasObject.CreateChild("Label").AddComponent<UITransform>();
    ui.SetAnchors(Vector2(0.5f, 1), Vector2(0.5f, 1));
    ui.SetPivot(Vector2(0.5f, 1));
    ui.SetSizeDelta(Vector2(200, 50));
    ui.SetAnchoredPosition(Vector2(0, -20));
    canvasObject.SetActive(true);
    EXPECT_EQ(ui.GetWorldRect(), Rect(300, 530, 200, 50));  // top centre, 20 below the top edge
}

TEST_F(UITest, CopiesMadeAtAPositionStayThere) {
    Canvas& canvas = MakeCanvas();
    canvas.GetUITransform()->LayoutNow();  // placed over the screen, as by a frame drawn before
    SceneObject prototype("Flier");  // detached: inert, as a template's prototype is
    UITransform& ui = prototype.AddComponent<UITransform>();
    ui.SetSizeDelta(Vector2(20, 20));
    ui.SetAnchoredPosition(Vector2(-100, 50));
    SceneObject& atPosition = Instantiate(prototype, Vector3(300, 200, 0), Quaternion::Identity(), &canvas.GetSceneObject());
    EXPECT_EQ(atPosition.GetComponent<UITransform>()->GetWorldRect(), Rect(290, 190, 20, 20));
    EXPECT_TRUE(Vector2::ApproxEqual(atPosition.GetComponent<UITransform>()->GetAnchoredPosition(), Vector2(-100, -100)));
    SceneObject& asStored = Instantiate(prototype, &canvas.GetSceneObject());
    EXPECT_EQ(asStored.GetComponent<UITransform>()->GetWorldRect(), Rect(290, 340, 20, 20));  // centre (400 - 100, 300 + 50)
}

struct ScaleCase {
    const char* name;
    int width, height;
    float match;
    float expected;  // 2 ^ lerp(log2(w / 1080), log2(h / 1920), match)
};
// Printed by its name, so test names stay the same from build to build.
void PrintTo(const ScaleCase& c, std::ostream* os) { *os << c.name; }

class CanvasScaleTest : public UITest, public ::testing::WithParamInterface<ScaleCase> {};

TEST_P(CanvasScaleTest, MatchesTheReferenceResolution) {
    const ScaleCase& c = GetParam();
    events.SetScreenSize(c.width, c.height);
    Canvas& canvas = MakeCanvas();
    canvas.SetScaleMode(CanvasScaleMode::ScaleWithScreenSize);
    canvas.SetMatchWidthOrHeight(c.match);
    EXPECT_NEAR(canvas.GetScaleFactor(), c.expected, 1e-5f);
    // The canvas covers the screen in units of the scale factor...
    UITransform& fill = canvas.GetSceneObject().CreateChild("Fill").AddComponent<UITransform>();
    fill.Stretch();
    EXPECT_EQ(fill.GetScreenRect(), Rect(0, 0, static_cast<float>(c.width), static_cast<float>(c.height)));
    EXPECT_TRUE(Vector2::ApproxEqual(fill.GetSize(), Vector2(static_cast<float>(c.width) / c.expected, static_cast<float>(c.height) / c.expected), 1e-2f));
    // ...and a 100-unit box is 100 x s pixels on the screen.
    UITransform& box = canvas.GetSceneObject().CreateChild("Box").AddComponent<UITransform>();
    box.SetSizeDelta(Vector2(100, 100));
    EXPECT_NEAR(box.GetScreenRect().width, 100 * c.expected, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(
    Screens, CanvasScaleTest,
    ::testing::Values(ScaleCase{"HalfTheReference", 540, 960, 0.5f, 0.5f},     // both ratios 0.5
                      ScaleCase{"WideBlended", 2160, 960, 0.5f, 1.0f},         // 2 and 0.5: logs 1 and -1 average 0
                      ScaleCase{"WideByWidth", 2160, 960, 0.0f, 2.0f},         // the width ratio alone
                      ScaleCase{"WideByHeight", 2160, 960, 1.0f, 0.5f}),       // the height ratio alone
    ::Testing::ByName());

class CameraCanvasTest : public UITest, public ::testing::WithParamInterface<bool> {};

TEST_P(CameraCanvasTest, CoversTheCameraViewAtThePlaneDistance) {
    const bool orthographic = GetParam();
    SceneObject& eye = world.CreateSceneObject("Camera");
    eye.GetTransform().SetPosition(Vector3(1, 2, -3));
    eye.GetTransform().SetEulerAngles(Vector3(10, 20, 0));
    Camera& camera = eye.AddComponent<Camera>();
    camera.SetOrthographic(orthographic);
    Canvas& canvas = MakeCanvas();
    canvas.SetRenderMode(CanvasRenderMode::ScreenSpaceCamera);
    canvas.SetWorldCamera(&camera);
    canvas.SetPlaneDistance(12);
    UITransform& fill = canvas.GetSceneObject().CreateChild("Fill").AddComponent<UITransform>();
    fill.Stretch();
    const Rect screen = fill.GetScreenRect();
    EXPECT_NEAR(screen.x, 0, 0.05f);
    EXPECT_NEAR(screen.y, 0, 0.05f);
    EXPECT_NEAR(screen.width, kWidth, 0.05f);
    EXPECT_NEAR(screen.height, kHeight, 0.05f);
    // A 100 x 50 unit box in the middle shows 100 x 50 pixels (one unit per pixel, scale 1).
    UITransform& box = canvas.GetSceneObject().CreateChild("Box").AddComponent<UITransform>();
    box.SetSizeDelta(Vector2(100, 50));
    const Rect b = box.GetScreenRect();
    EXPECT_NEAR(b.x, 350, 0.05f);
    EXPECT_NEAR(b.width, 100, 0.05f);
    EXPECT_NEAR(b.height, 50, 0.05f);
    // The plane lies 12 units in front of the camera.
    const Vector3 toPlane = canvas.GetTransform().GetPosition() - eye.GetTransform().GetPosition();
    EXPECT_NEAR(Vector3::Dot(toPlane, eye.GetTransform().Forward()), 12, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Projections, CameraCanvasTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& param_info) { return param_info.param ? "Orthographic" : "Perspective"; });

TEST_F(UITest, CameraCanvasWithoutACameraBehavesAsOverlay) {
    Canvas& canvas = MakeCanvas();
    canvas.SetRenderMode(CanvasRenderMode::ScreenSpaceCamera);
    EXPECT_EQ(canvas.EffectiveRenderMode(), CanvasRenderMode::ScreenSpaceOverlay);
    UITransform& fill = canvas.GetSceneObject().CreateChild("Fill").AddComponent<UITransform>();
    fill.Stretch();
    EXPECT_EQ(fill.GetScreenRect(), Rect(0, 0, kWidth, kHeight));
}

}  // namespace
}  // namespace UITests
