#pragma once
// UIRenderer: draws a world's canvases with OpenGL ES 3.0 (the same calls run as WebGL2), after
// the 3D renderer, into the bound framebuffer.
//
// Use: with a GL ES 3.0 context current, Initialize() once (compiles the shader, builds the UI
// atlas — font and sprites — and uploads it with the image pages packed so far; images packed
// later are uploaded by the next frame that draws); then after the 3D renderer's Render, call
// Render(world, width, height) every frame. The context must still be current when it is
// destroyed. Headless runs make none: the UI's layout and events work without it.
//
// A frame: every live root canvas of the world in drawing order (Canvas.h): camera and world
// canvases first, through their camera (its viewport, depth-tested against the 3D scene's depth,
// not writing depth), then overlay canvases in screen pixels over everything. Within a canvas,
// graphics in hierarchy order, an outline's copies just before its graphic, each colour times its
// tint and its canvas groups' alpha; rectangle masks become scissor rectangles. Fully transparent
// graphics are skipped. All canvases share one vertex buffer and one texture (the atlas pages as its layers), so a canvas costs
// one draw call per run of graphics under the same mask.
// It leaves blending, depth testing and the scissor test off and depth writes on.
//
// Per frame it allocates nothing once its vertex arrays and buffers have grown to the UI.
#include <memory>

namespace Engine {

class World;

struct UIRenderStats {
    int canvases = 0;
    int graphics = 0;  // images and texts drawn (outline copies not counted)
    int drawCalls = 0;
    int vertices = 0;
};

class UIRenderer {
public:
    UIRenderer();
    ~UIRenderer();
    UIRenderer(const UIRenderer&) = delete;
    UIRenderer& operator=(const UIRenderer&) = delete;

    // False, with the reason logged, when the context is not GL ES 3 or the shader fails. A font
    // that cannot be read is logged and only leaves text out.
    bool Initialize();
    bool IsInitialized() const;

    void Render(World& world, int width, int height);
    const UIRenderStats& LastFrameStats() const;

private:
    struct Impl;
    std::unique_ptr<Impl> m_Impl;
};

}  // namespace Engine
