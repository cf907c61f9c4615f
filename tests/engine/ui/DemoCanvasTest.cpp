// The demo canvas (tests/data/ui/Canvas.scene.json: a coin icon and count, "Level 1", a
// half-faded top bar, a progress bar and a rich-text hint) drawn over the 3D demo scene on a
// portrait screen, and checked against the same frame drawn without it. The frame is also
// written to the test temp folder as ui_canvas_demo.png, to look at.
#include "UIFixture.h"

#include "engine/assets/AssetStore.h"
#include "engine/assets/SceneManager.h"
#include "engine/render/Renderer.h"

namespace UITests {
namespace {

class DemoCanvasTest : public ::testing::Test {
protected:
    static constexpr int kWidth = 270;  // the game's 540 x 960 portrait window, halved
    static constexpr int kHeight = 480;

    static void SetUpTestSuite() {
        RegisterUITypes();
        s_Window = std::make_unique<GlWindow>();
        if (!s_Window->Open(kWidth, kHeight, s_Error)) return;
        s_Renderer = std::make_unique<Renderer>();
        s_UI = std::make_unique<UIRenderer>();
        if (!s_Renderer->Initialize() || !s_UI->Initialize()) s_Error = "a renderer could not be initialised (see the log)";
    }
    static void TearDownTestSuite() {
        s_UI.reset();
        s_Renderer.reset();
        s_Window.reset();
    }
    void SetUp() override {
        if (!s_Window->IsOpen()) GTEST_SKIP() << "no GL ES 3.0 context: " << s_Error;
        ASSERT_TRUE(s_Renderer->IsInitialized() && s_UI->IsInitialized()) << s_Error;
    }

    Image Draw() {
        s_Renderer->Render(world, kWidth, kHeight);
        s_UI->Render(world, kWidth, kHeight);
        Image image;
        EXPECT_TRUE(s_Renderer->ReadPixels(image));
        return image;
    }
    static const uint8_t* At(const Image& image, const Vector2& p) {
        const int x = std::clamp(static_cast<int>(p.x), 0, image.width - 1);
        const int y = std::clamp(static_cast<int>(p.y), 0, image.height - 1);
        return image.At(x, image.height - 1 - y);
    }
    Rect ScreenRectOf(const std::string& name) {
        SceneObject* object = world.Find(name);
        EXPECT_NE(object, nullptr) << name;
        return object ? object->GetComponent<UITransform>()->GetScreenRect() : Rect();
    }

    World world;
    AssetStore canvasStore{world, kDataRoot};
    AssetStore store{world, kAssetsRoot};
    SceneManager scenes{world, store};

    static inline std::unique_ptr<GlWindow> s_Window;
    static inline std::unique_ptr<Renderer> s_Renderer;
    static inline std::unique_ptr<UIRenderer> s_UI;
    static inline std::string s_Error;
};

TEST_F(DemoCanvasTest, DrawsOverTheDemoScene) {
    ASSERT_TRUE(scenes.LoadSceneNow("demo/Demo3D"));
    std::unique_ptr<Scene> canvasScene;
    ASSERT_NO_THROW(canvasScene = canvasStore.ReadScene("ui/Canvas", -1));
    for (const auto& root : canvasScene->Roots()) Instantiate(*root);
    SceneObject* canvas = world.Find("UI Canvas");
    ASSERT_NE(canvas, nullptr);
    world.RunFrames(30, kFrame);

    canvas->SetActive(false);
    const Image scene = Draw();
    canvas->SetActive(true);
    const Image frame = Draw();
    WritePng(::testing::TempDir() + "/ui_canvas_demo.png", frame);
    EXPECT_EQ(s_UI->LastFrameStats().canvases, 1);
    EXPECT_EQ(s_UI->LastFrameStats().graphics, 7);  // bar, coin, count, label, progress and fill, hint

    // The canvas is 1080 x 1920 units on a 270 x 480 screen: a quarter of a pixel a unit.
    const Rect bar = ScreenRectOf("Top Bar");
    EXPECT_NEAR(bar.width, (1080 - 60) / 4.0f, 0.01f);
    EXPECT_NEAR(bar.YMax(), kHeight - 30 / 4.0f, 0.01f);

    // The coin's face is gold.
    const uint8_t* coin = At(frame, ScreenRectOf("Coin Icon").Center());
    EXPECT_GT(coin[0], 200);
    EXPECT_GT(coin[1], 140);
    EXPECT_LT(coin[2], 110);

    // The half-faded bar, between its bottom edge and the coin: half the scene, half #1B2A4A.
    const Vector2 onBar(bar.Center().x, 0.5f * (bar.y + ScreenRectOf("Coin Icon").y));
    const uint8_t* mixed = At(frame, onBar);
    const uint8_t* behind = At(scene, onBar);
    const int panel[3] = {0x1B, 0x2A, 0x4A};
    for (int c = 0; c < 3; ++c) EXPECT_NEAR(mixed[c], (behind[c] + panel[c]) / 2.0, 2.0) << "channel " << c;

    // "Level 1" is white (with a dark outline) where the sky was blue.
    const Rect label = ScreenRectOf("Level Label");
    int white = 0, whiteBefore = 0;
    for (int y = static_cast<int>(label.y); y < static_cast<int>(label.YMax()); ++y)
        for (int x = static_cast<int>(label.x); x < static_cast<int>(label.XMax()); ++x) {
            const auto bright = [&](const Image& image) {
                const uint8_t* p = At(image, Vector2(static_cast<float>(x), static_cast<float>(y)));
                return p[0] > 230 && p[1] > 230 && p[2] > 230;
            };
            white += bright(frame);
            whiteBefore += bright(scene);
        }
    EXPECT_GT(white, 40);
    EXPECT_EQ(whiteBefore, 0);

    // The progress fill is drawn to 60 % of its width.
    const Rect fill = ScreenRectOf("Progress Fill");
    const uint8_t* filled = At(frame, Vector2(fill.x + 0.3f * fill.width, fill.Center().y));
    const uint8_t* empty = At(frame, Vector2(fill.x + 0.8f * fill.width, fill.Center().y));
    EXPECT_GT(filled[0], 220);
    EXPECT_LT(filled[2], 80);
    EXPECT_LT(empty[0], 200);
}

}  // namespace
}  // namespace UITests
