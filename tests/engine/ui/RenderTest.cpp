// The UI renderer on a real GL ES 3 context (offscreen): where images, fills, outlines, text and
// masks land on the screen, group opacity, canvas order, and camera and world canvases. Every
// canvas is drawn over black, so each pixel checked is computed by hand.
#include "UIFixture.h"

#include "engine/render/Camera.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UIOutline.h"
#include "engine/ui/UIRectMask.h"

namespace UITests {
namespace {

constexpr const char* kBlack = "0 0 0";
constexpr const char* kWhite = "255 255 255";
constexpr const char* kRed = "255 0 0";
constexpr const char* kGreen = "0 255 0";
constexpr const char* kBlue = "0 0 255";

int Channel(const Image& image, int x, int y, int c) { return image.At(x, image.height - 1 - y)[c]; }

// Pixels of the image inside / outside a rectangle (screen pixels, y up) that are brighter than
// the threshold in every channel.
void CountBright(const Image& image, const Rect& r, int threshold, int& inside, int& outside) {
    inside = outside = 0;
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) {
            const uint8_t* p = image.At(x, image.height - 1 - y);
            if (p[0] <= threshold || p[1] <= threshold || p[2] <= threshold) continue;
            (r.Contains(Vector2(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f)) ? inside : outside)++;
        }
}

TEST_F(GlUITest, ImagesLandOnTheirRectanglesInHierarchyOrder) {
    SceneObject& root = MakeCanvas().GetSceneObject();
    PlaceImage(root, "Red", Rect(10, 10, 100, 60), Color::Red());
    PlaceImage(root, "Blue", Rect(60, 30, 100, 60), Color::Blue());  // later: on top
    const Image frame = Draw();
    EXPECT_EQ(At(frame, 30, 20), kRed);
    EXPECT_EQ(At(frame, 80, 50), kBlue);  // the overlap
    EXPECT_EQ(At(frame, 150, 80), kBlue);
    EXPECT_EQ(At(frame, 9, 20), kBlack);   // one pixel left of Red
    EXPECT_EQ(At(frame, 30, 71), kBlack);  // above Red (y up: rows 10..69)
    EXPECT_EQ(At(frame, 200, 150), kBlack);
    EXPECT_EQ(GetRenderer().LastFrameStats().graphics, 2);
    EXPECT_EQ(GetRenderer().LastFrameStats().drawCalls, 1);  // one canvas, no masks: one batch
}

TEST_F(GlUITest, GroupAlphaMultipliesThroughTheParents) {
    SceneObject& root = MakeCanvas().GetSceneObject();
    UITransform& outer = Place(root, "Outer", Rect(0, 0, 320, 180));
    outer.GetSceneObject().AddComponent<CanvasGroup>().SetAlpha(0.5f);
    PlaceImage(outer.GetSceneObject(), "Half", Rect(0, 0, 100, 180));
    UITransform& inner = Place(outer.GetSceneObject(), "Inner", Rect(100, 0, 220, 180));
    inner.GetSceneObject().AddComponent<CanvasGroup>().SetAlpha(0.5f);
    PlaceImage(inner.GetSceneObject(), "Quarter", Rect(0, 0, 100, 180));
    PlaceImage(inner.GetSceneObject(), "Eighth", Rect(100, 0, 120, 180), Color(1, 1, 1, 0.5f));
    UITransform& alone = Place(inner.GetSceneObject(), "Alone", Rect(0, 0, 220, 20));
    CanvasGroup& own = alone.GetSceneObject().AddComponent<CanvasGroup>();
    own.SetIgnoreParentGroups(true);
    PlaceImage(alone.GetSceneObject(), "Full", Rect(0, 0, 220, 20));
    const Image frame = Draw();
    // White over black at alpha a shows 255 a.
    EXPECT_NEAR(Channel(frame, 50, 90, 0), 128, 1);   // 0.5
    EXPECT_NEAR(Channel(frame, 150, 90, 1), 64, 1);   // 0.5 x 0.5
    EXPECT_NEAR(Channel(frame, 250, 90, 2), 32, 1);   // 0.5 x 0.5 x the colour's 0.5
    EXPECT_EQ(At(frame, 150, 10), kWhite);            // its group ignores the ones above
}

TEST_F(GlUITest, FillsDrawOnlyTheFilledPart) {
    SceneObject& root = MakeCanvas().GetSceneObject();
    UIImage& bar = PlaceImage(root, "Bar", Rect(0, 0, 200, 40));
    bar.SetFillMethod(UIFillMethod::Horizontal);
    bar.SetFillAmount(0.5f);
    UIImage& dial = PlaceImage(root, "Dial", Rect(220, 60, 100, 100));
    dial.SetFillMethod(UIFillMethod::Radial360);
    dial.SetFillAmount(0.25f);  // from the bottom, clockwise: the lower left quarter
    const Image frame = Draw();
    EXPECT_EQ(At(frame, 50, 20), kWhite);
    EXPECT_EQ(At(frame, 150, 20), kBlack);
    EXPECT_EQ(At(frame, 240, 80), kWhite);  // lower left of the dial (centre 270, 110)
    EXPECT_EQ(At(frame, 300, 80), kBlack);  // lower right
    EXPECT_EQ(At(frame, 240, 140), kBlack); // upper left
}

TEST_F(GlUITest, RoundedAndCircleSpritesCutTheirCorners) {
    SceneObject& root = MakeCanvas().GetSceneObject();
    UIImage& panel = PlaceImage(root, "Panel", Rect(20, 20, 120, 100));
    panel.SetSprite(UISprite::Rounded);
    panel.SetCornerRadius(30);
    PlaceImage(root, "Disc", Rect(180, 20, 100, 100)).SetSprite(UISprite::Circle);
    const Image frame = Draw();
    EXPECT_EQ(At(frame, 22, 22), kBlack);  // inside the corner's 30 x 30 square, outside the arc
    EXPECT_EQ(At(frame, 80, 70), kWhite);
    EXPECT_EQ(At(frame, 22, 70), kWhite);  // the middle of the left edge is straight
    EXPECT_EQ(At(frame, 230, 70), kWhite);
    EXPECT_EQ(At(frame, 185, 25), kBlack);
}

TEST_F(GlUITest, OutlineCopiesSitBehindTheGraphic) {
    SceneObject& root = MakeCanvas().GetSceneObject();
    UIImage& image = PlaceImage(root, "Boxed", Rect(100, 60, 80, 60), Color::Green());
    UIOutline& outline = image.GetSceneObject().AddComponent<UIOutline>();
    outline.SetEffectColor(Color::Red());
    outline.SetEffectDistance(Vector2(4, 4));
    const Image frame = Draw();
    EXPECT_EQ(At(frame, 140, 90), kGreen);  // the graphic covers its copies
    EXPECT_EQ(At(frame, 98, 90), kRed);     // the copies shifted 4 left reach x 96..
    EXPECT_EQ(At(frame, 140, 122), kRed);   // and 4 up
    EXPECT_EQ(At(frame, 95, 90), kBlack);
}

TEST_F(GlUITest, TextDrawsInsideItsRectangleWithRichColours) {
    SceneObject& root = MakeCanvas().GetSceneObject();
    const Rect plain(10, 100, 200, 60), rich(10, 10, 200, 60);
    UIText& level = Place(root, "Level", plain).GetSceneObject().AddComponent<UIText>();
    level.SetText("Level 1");
    level.SetFontSize(40);
    level.SetAlignment(UITextAlignment::MiddleCenter);
    UIText& colours = Place(root, "Colours", rich).GetSceneObject().AddComponent<UIText>();
    colours.SetText("<color=#FF0000>MMM</color><color=#00FF00>MMM</color>");
    colours.SetFontSize(30);  // six capital Ms at 30 are about 155 units: one line
    colours.SetAlignment(UITextAlignment::MiddleLeft);
    const Image frame = Draw();
    int inside = 0, outside = 0;
    CountBright(frame, plain, 200, inside, outside);
    EXPECT_GT(inside, 100);  // "Level 1" at 40 units is hundreds of bright pixels...
    EXPECT_EQ(outside, 0);   // ...and the rich label has no white ones
    // Red glyphs on the left, green on the right of the rich label.
    int red = 0, green = 0, misplaced = 0;
    const float split = 10 + colours.GetPreferredWidth() / 2;
    for (int y = 10; y < 70; ++y)
        for (int x = 10; x < 210; ++x) {
            const bool r = Channel(frame, x, y, 0) > 200 && Channel(frame, x, y, 1) < 40;
            const bool g = Channel(frame, x, y, 1) > 200 && Channel(frame, x, y, 0) < 40;
            red += r;
            green += g;
            misplaced += (r && static_cast<float>(x) > split) || (g && static_cast<float>(x) < split);
        }
    EXPECT_GT(red, 100);
    EXPECT_GT(green, 100);
    EXPECT_EQ(misplaced, 0);
}

TEST_F(GlUITest, RectMaskClipsTheContent) {
    SceneObject& root = MakeCanvas().GetSceneObject();
    UITransform& viewport = Place(root, "Viewport", Rect(100, 50, 100, 80));
    viewport.GetSceneObject().AddComponent<UIRectMask>();
    PlaceImage(viewport.GetSceneObject(), "Content", Rect(-50, -40, 200, 160));  // twice the viewport
    PlaceImage(root, "After", Rect(0, 0, 20, 20), Color::Red());                 // outside the mask again
    const Image frame = Draw();
    EXPECT_EQ(At(frame, 150, 90), kWhite);
    EXPECT_EQ(At(frame, 99, 90), kBlack);
    EXPECT_EQ(At(frame, 150, 131), kBlack);
    EXPECT_EQ(At(frame, 10, 10), kRed);
    EXPECT_EQ(GetRenderer().LastFrameStats().drawCalls, 2);  // the masked run and the rest
}

TEST_F(GlUITest, HigherSortingOrderDrawsOnTop) {
    SceneObject& top = MakeCanvas("Top", 3).GetSceneObject();
    SceneObject& bottom = MakeCanvas("Bottom", 1).GetSceneObject();
    PlaceImage(top, "Red", Rect(0, 0, 320, 180), Color::Red());
    PlaceImage(bottom, "Blue", Rect(0, 0, 320, 180), Color::Blue());
    EXPECT_EQ(At(Draw(), 160, 90), kRed);
    bottom.GetComponent<Canvas>()->SetSortingOrder(4);
    EXPECT_EQ(At(Draw(), 160, 90), kBlue);
    EXPECT_EQ(GetRenderer().LastFrameStats().canvases, 2);
}

TEST_F(GlUITest, CameraAndWorldCanvasesDrawThroughTheirCamera) {
    SceneObject& eye = world.CreateSceneObject("Camera");
    eye.SetTag("MainCamera");
    Camera& camera = eye.AddComponent<Camera>();
    camera.SetOrthographic(true);
    camera.SetOrthographicSize(0.9f);  // 1.8 units over 180 px: 100 px a unit

    Canvas& planeCanvas = MakeCanvas("Plane");
    planeCanvas.SetRenderMode(CanvasRenderMode::ScreenSpaceCamera);
    planeCanvas.SetWorldCamera(&camera);
    planeCanvas.SetPlaneDistance(50);
    PlaceImage(planeCanvas.GetSceneObject(), "Corner", Rect(0, 0, 40, 40), Color::Red());  // one unit is one pixel

    Canvas& card = MakeCanvas("Card");
    card.SetRenderMode(CanvasRenderMode::WorldSpace);
    card.GetTransform().SetPosition(Vector3(1, 0, 10));  // 100 px right of the centre
    card.GetUITransform()->SetSizeDelta(Vector2(0.4f, 0.4f));
    SceneObject& face = card.GetSceneObject().CreateChild("Face");
    face.AddComponent<UITransform>().Stretch();
    face.AddComponent<UIImage>().SetColor(Color::Blue());

    const Image frame = Draw();
    EXPECT_EQ(At(frame, 20, 20), kRed);
    EXPECT_EQ(At(frame, 45, 20), kBlack);
    EXPECT_EQ(At(frame, 260, 90), kBlue);  // (160 + 100, 90), 40 px square
    EXPECT_EQ(At(frame, 285, 90), kBlack);
}

TEST_F(GlUITest, ScaledCanvasShowsReferenceUnitsSmaller) {
    Canvas& canvas = MakeCanvas();
    canvas.SetScaleMode(CanvasScaleMode::ScaleWithScreenSize);
    canvas.SetReferenceResolution(Vector2(640, 360));  // twice the screen: half a pixel a unit
    PlaceImage(canvas.GetSceneObject(), "Box", Rect(100, 100, 200, 100), Color::Green());
    const Image frame = Draw();
    EXPECT_EQ(At(frame, 51, 51), kGreen);   // 50..150 by 50..100 on the screen
    EXPECT_EQ(At(frame, 149, 99), kGreen);
    EXPECT_EQ(At(frame, 151, 75), kBlack);
    EXPECT_EQ(At(frame, 100, 101), kBlack);
}

}  // namespace
}  // namespace UITests
