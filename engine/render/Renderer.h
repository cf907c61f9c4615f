#pragma once
// Renderer: draws a world with OpenGL ES 3.0 (the same calls run as WebGL2 in browsers).
//
// Use: with a GL ES 3.0 context current, Initialize() once (compiles the shaders, uploads the
// built-in meshes and bakes the font atlas); then, after each World::Frame, Render(world, w, h)
// draws into the bound framebuffer (w x h pixels) and ReadPixels / WriteScreenshot read that
// frame back before the buffers are swapped. The context must still be current when the
// renderer is destroyed. Headless runs make no Renderer: every component works without one.
//
// What a frame draws: for each enabled camera of the world in ascending depth, into its
// viewport: the clear its flags ask for, then the opaque mesh renderers (front to back, depth
// written), then the transparent ones — meshes whose colour has alpha below 1, particle systems
// and 3D text labels — back to front by distance from the camera, blended, depth tested but
// not written. Mesh renderers outside the camera's view volume, and anything on a layer outside
// its culling mask, are skipped. Lighting: the world's first enabled directional Light and
// first enabled RenderSettings (ambient, fog).
// With no camera the frame is cleared to black.
//
// Per frame it allocates nothing once its draw lists and buffers have grown to the scene.
#include "engine/render/Font.h"
#include "engine/render/Image.h"

#include <memory>
#include <string>

namespace Engine {

class World;

struct RenderStats {
    int cameras = 0;
    int drawCalls = 0;
    int meshes = 0;     // mesh renderers drawn (summed over cameras)
    int particles = 0;  // particles drawn
    int labels = 0;     // text labels drawn
};

class Renderer {
public:
    Renderer();
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // False, with the reason logged, when the context is not GL ES 3 or a shader fails. A font
    // that cannot be loaded is logged and only disables 3D text.
    bool Initialize(const std::string& fontPath = Font::kDefaultPath);
    bool IsInitialized() const;

    void Render(World& world, int width, int height);
    const RenderStats& LastFrameStats() const;

    // The last frame's pixels (rows top first, alpha 255). False before the first frame.
    bool ReadPixels(Image& out) const;
    bool WriteScreenshot(const std::string& path) const;

private:
    struct Impl;
    std::unique_ptr<Impl> m_Impl;
};

}  // namespace Engine
