// Counts heap allocations (the test program links the counting operator new) to hold the UI to
// its rule: once its buffers have grown, drawing canvases, laying them out, hit-testing and
// dragging a scroll view allocate nothing.
#include "UIFixture.h"

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UIOutline.h"
#include "engine/ui/UIRectMask.h"

#include "testing/AllocationCounter.h"



namespace UITests {
namespace {

TEST_F(GlUITest, SteadyStateFramesDrawsAndDragsDoNotAllocate) {
    Canvas& canvas = MakeCanvas();
    canvas.SetScaleMode(CanvasScaleMode::ScaleWithScreenSize);
    canvas.SetReferenceResolution(Vector2(640, 360));  // half a pixel a unit
    SceneObject& root = canvas.GetSceneObject();
    root.AddComponent<CanvasGroup>().SetAlpha(0.8f);
    UIImage& panel = PlaceImage(root, "Panel", Rect(20, 20, 600, 300), Color(0.1f, 0.2f, 0.4f, 0.7f));
    panel.SetSprite(UISprite::Rounded);
    UIImage& coin = PlaceImage(root, "Coin", Rect(40, 40, 100, 100));
    coin.SetSprite(UISprite::Coin);
    coin.SetFillMethod(UIFillMethod::Radial360);
    coin.SetFillAmount(0.6f);
    UIText& label = Place(root, "Label", Rect(160, 40, 400, 200)).GetSceneObject().AddComponent<UIText>();
    label.SetText("<color=#F2C230>Level</color> 1 and a line long enough to wrap <size=60>twice</size>");
    label.SetFontSize(40);
    label.GetSceneObject().AddComponent<UIOutline>();
    Image icon;
    icon.width = icon.height = 16;
    icon.pixels.assign(16 * 16 * 4, 255);
    PlaceImage(root, "Icon", Rect(540, 40, 60, 60)).SetImage(&ImageSprite::Create(world, "Icon", icon));  // an image page
    UIImage& buttonImage = PlaceImage(root, "Button", Rect(20, 340, 100, 50));
    buttonImage.GetSceneObject().AddComponent<UIButton>().SetTargetGraphic(&buttonImage);

    UITransform& viewport = Place(root, "Viewport", Rect(200, 200, 300, 200));
    viewport.GetSceneObject().AddComponent<UIRectMask>();
    viewport.GetSceneObject().AddComponent<UIImage>();
    UITransform& content = Place(viewport.GetSceneObject(), "Content", Rect(0, -600, 300, 800));
    content.GetSceneObject().AddComponent<UIImage>().SetColor(Color::Green());
    ScrollView& scroll = viewport.GetSceneObject().AddComponent<ScrollView>();
    scroll.SetContent(&content);
    scroll.SetHorizontal(false);

    const auto round = [&](int i) {
        const float y = static_cast<float>(i % 10) * 8;
        events.PointerDown(Vector2(150, 150), 0);  // a drag in the scroll view (pixels 100..250, 100..200)
        events.PointerMove(Vector2(150, 160 + y), 0);
        events.PointerMove(Vector2(150, 180 + y), 0);
        events.PointerUp(Vector2(150, 180 + y), 0);
        events.PointerDown(Vector2(15, 180), 1);  // tap the button
        events.PointerUp(Vector2(15, 180), 1);
        coin.SetFillAmount(static_cast<float>(i % 7) / 7.0f);
        Frames(1);
        GetRenderer().Render(world, kWidth, kHeight);
    };
    for (int i = 0; i < 5; ++i) round(i);  // buffers grow to the UI
    ASSERT_GT(GetRenderer().LastFrameStats().graphics, 5);
    const uint64_t before = Bench::AllocationCount();
    for (int i = 0; i < 30; ++i) round(i);
    EXPECT_EQ(Bench::AllocationCount() - before, 0);
}

}  // namespace
}  // namespace UITests
