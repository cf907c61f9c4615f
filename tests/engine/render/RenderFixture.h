#pragma once
// The fixtures of the engine/render tests.
//   RenderTest    a world with the render types registered and a virtual clock (no GL).
//   GlRenderTest  the same plus, per test suite, an offscreen SDL window with a GL ES 3.0 context
//                 and an initialised Renderer; the suite is skipped only when no context can be
//                 made at all. Frames are drawn at kWidth x kHeight.
#include "engine/assets/AssetStore.h"
#include "engine/assets/SceneManager.h"
#include "engine/core/World.h"
#include "engine/render/GlWindow.h"
#include "engine/render/Image.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/Renderer.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace RenderTests {

using namespace Engine;

inline const std::string kAssetsRoot = std::string(SARVO_SOURCE_DIR) + "/assets";
inline const std::string kDataRoot = std::string(SARVO_SOURCE_DIR) + "/tests/data/render";
constexpr double kFrame = 1.0 / 60.0;

class RenderTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { RegisterRenderTypes(); }
    void Frames(int count) { world.RunFrames(count, kFrame); }
    World world;
};

class GlRenderTest : public RenderTest {
protected:
    static constexpr int kWidth = 320;
    static constexpr int kHeight = 180;

    static void SetUpTestSuite() {
        RenderTest::SetUpTestSuite();
        s_Window = std::make_unique<GlWindow>();
        if (!s_Window->Open(kWidth, kHeight, s_Error)) return;
        s_Renderer = std::make_unique<Renderer>();
        if (!s_Renderer->Initialize()) s_Error = "the renderer could not be initialised (see the log)";
    }
    static void TearDownTestSuite() {
        s_Renderer.reset();  // while the context is still current
        s_Window.reset();
    }
    void SetUp() override {
        if (!s_Window->IsOpen()) GTEST_SKIP() << "no GL ES 3.0 context: " << s_Error;
        ASSERT_TRUE(s_Renderer && s_Renderer->IsInitialized()) << s_Error;
    }

    // Draws the world and reads the frame back.
    Image Draw() {
        s_Renderer->Render(world, kWidth, kHeight);
        Image image;
        EXPECT_TRUE(s_Renderer->ReadPixels(image));
        return image;
    }
    Renderer& GetRenderer() { return *s_Renderer; }

    static inline std::unique_ptr<GlWindow> s_Window;
    static inline std::unique_ptr<Renderer> s_Renderer;
    static inline std::string s_Error;
};

}  // namespace RenderTests
