#pragma once
// GlWindow: an SDL window with an OpenGL ES 3.0 context, made current — what tests, tools and
// benchmarks draw into (with SDL_VIDEODRIVER=offscreen: Mesa's llvmpipe through EGL, no display).
// The application opens its own window; this is for programs that only need a context.
#include <string>

namespace Engine {

class GlWindow {
public:
    GlWindow() = default;
    ~GlWindow();
    GlWindow(const GlWindow&) = delete;
    GlWindow& operator=(const GlWindow&) = delete;

    // False, with the reason in `error`, when no window or no ES 3.0 context can be made.
    bool Open(int width, int height, std::string& error);
    void Close();
    bool IsOpen() const { return m_Context != nullptr; }
    // The size drawn to, in pixels.
    void DrawableSize(int& width, int& height) const;
    void Swap();

private:
    void* m_Window = nullptr;
    void* m_Context = nullptr;
};

}  // namespace Engine
