#pragma once
// The fixtures of the engine/ui tests.
//   UITest    a world with the UI types registered, an event system, a virtual clock and an
//             800 x 600 screen (no GL). Builders for overlay canvases at one pixel per unit and
//             elements placed by screen rectangle; a Recorder component that logs every pointer
//             event it gets.
//   GlUITest  the same on a 320 x 180 screen plus, per test suite, an offscreen SDL window with a
//             GL ES 3.0 context and an initialised UIRenderer; the suite is skipped only when no
//             context can be made at all. Draw() clears to black, draws the UI and reads it back.
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/GlWindow.h"
#include "engine/render/Image.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UIEventSystem.h"
#include "engine/ui/UIEvents.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UIRenderer.h"
#include "engine/ui/UIText.h"
#include "engine/ui/UITransform.h"
#include "engine/ui/UITypes.h"

#include <GLES3/gl3.h>
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace UITests {

using namespace Engine;

inline const std::string kDataRoot = std::string(SARVO_SOURCE_DIR) + "/tests/data";
inline const std::string kAssetsRoot = std::string(SARVO_SOURCE_DIR) + "/assets";
constexpr double kFrame = 1.0 / 60.0;

// Logs "<object> <event> (<x>, <y>)" for each pointer event, and "<object> back" for the back key.
class Recorder : public Component,
                 public IPointerDownHandler,
                 public IPointerUpHandler,
                 public IPointerClickHandler,
                 public IBeginDragHandler,
                 public IDragHandler,
                 public IEndDragHandler,
                 public IBackKeyHandler {
public:
    std::vector<std::string>* log = nullptr;
    PointerEventData last;

    void OnPointerDown(PointerEventData& d) override { Add("down", d); }
    void OnPointerUp(PointerEventData& d) override { Add("up", d); }
    void OnPointerClick(PointerEventData& d) override { Add("click", d); }
    void OnBeginDrag(PointerEventData& d) override { Add("begin", d); }
    void OnDrag(PointerEventData& d) override { Add("drag", d); }
    void OnEndDrag(PointerEventData& d) override { Add("end", d); }
    void OnBackKey() override {
        if (log) log->push_back(GetSceneObject().GetName() + " back");
    }

private:
    void Add(const char* what, const PointerEventData& d) {
        last = d;
        if (log) log->push_back(fmt::format("{} {} ({}, {})", GetSceneObject().GetName(), what, d.position.x, d.position.y));
    }
};

class UITest : public ::testing::Test {
protected:
    static constexpr int kWidth = 800;
    static constexpr int kHeight = 600;

    static void SetUpTestSuite() { RegisterUITypes(); }
    UITest() { Screen::SetSize(kWidth, kHeight); }

    void Frames(int count) { world.RunFrames(count, kFrame); }

    // An overlay canvas where one unit is one pixel.
    Canvas& MakeCanvas(const std::string& name = "Canvas", int sortingOrder = 0) {
        SceneObject& object = world.CreateSceneObject(name);
        object.AddComponent<UITransform>();
        Canvas& canvas = object.AddComponent<Canvas>();
        canvas.SetScaleMode(CanvasScaleMode::ConstantPixelSize);
        canvas.SetSortingOrder(sortingOrder);
        return canvas;
    }

    // A child placed by its rectangle in the parent's rectangle, measured from the parent's bottom
    // left (anchors and pivot at (0, 0)): on a canvas, a rectangle in screen pixels.
    static UITransform& Place(SceneObject& parent, const std::string& name, const Rect& r) {
        SceneObject& object = parent.CreateChild(name);
        UITransform& ui = object.AddComponent<UITransform>();
        ui.SetAnchors(Vector2::Zero(), Vector2::Zero());
        ui.SetPivot(Vector2::Zero());
        ui.SetSizeDelta(Vector2(r.width, r.height));
        ui.SetAnchoredPosition(Vector2(r.x, r.y));
        return ui;
    }
    static UIImage& PlaceImage(SceneObject& parent, const std::string& name, const Rect& r, const Color& color = Color::White()) {
        UIImage& image = Place(parent, name, r).GetSceneObject().AddComponent<UIImage>();
        image.SetColor(color);
        return image;
    }
    Recorder& Record(Component& on) {
        Recorder& r = on.GetSceneObject().AddComponent<Recorder>();
        r.log = &log;
        return r;
    }

    World world;
    UIEventSystem events{world};
    std::vector<std::string> log;
};

class GlUITest : public UITest {
protected:
    static constexpr int kWidth = 320;
    static constexpr int kHeight = 180;

    static void SetUpTestSuite() {
        UITest::SetUpTestSuite();
        s_Window = std::make_unique<GlWindow>();
        if (!s_Window->Open(kWidth, kHeight, s_Error)) return;
        s_Renderer = std::make_unique<UIRenderer>();
        if (!s_Renderer->Initialize()) s_Error = "the UI renderer could not be initialised (see the log)";
    }
    static void TearDownTestSuite() {
        s_Renderer.reset();  // while the context is still current
        s_Window.reset();
    }
    GlUITest() { Screen::SetSize(kWidth, kHeight); }
    void SetUp() override {
        if (!s_Window->IsOpen()) GTEST_SKIP() << "no GL ES 3.0 context: " << s_Error;
        ASSERT_TRUE(s_Renderer && s_Renderer->IsInitialized()) << s_Error;
    }

    // Clears to black, draws the UI and reads the frame back (rows top first).
    Image Draw() {
        glViewport(0, 0, kWidth, kHeight);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        s_Renderer->Render(world, kWidth, kHeight);
        return ReadBack();
    }
    static Image ReadBack() {
        Image image;
        image.width = kWidth;
        image.height = kHeight;
        image.pixels.resize(static_cast<size_t>(kWidth) * kHeight * 4);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE, image.pixels.data());
        // GL's rows start at the bottom; images start at the top.
        std::vector<uint8_t> row(static_cast<size_t>(kWidth) * 4);
        for (int top = 0, bottom = kHeight - 1; top < bottom; ++top, --bottom) {
            uint8_t* a = &image.pixels[static_cast<size_t>(top) * kWidth * 4];
            uint8_t* b = &image.pixels[static_cast<size_t>(bottom) * kWidth * 4];
            std::copy(a, a + row.size(), row.begin());
            std::copy(b, b + row.size(), a);
            std::copy(row.begin(), row.end(), b);
        }
        return image;
    }
    // The pixel at (x, y) in screen pixels, y up from the bottom, as "r g b".
    static std::string At(const Image& image, int x, int y) {
        const uint8_t* p = image.At(x, image.height - 1 - y);
        return fmt::format("{} {} {}", p[0], p[1], p[2]);
    }
    UIRenderer& GetRenderer() { return *s_Renderer; }

    static inline std::unique_ptr<GlWindow> s_Window;
    static inline std::unique_ptr<UIRenderer> s_Renderer;
    static inline std::string s_Error;
};

}  // namespace UITests
