/*
 * Opens a hidden SDL window with its context and gives both back in reverse order. Open either
 * completes or undoes its own steps, and the members are stored only at the end, so a failed Open
 * leaves the object closed.
 */
#include "engine/render/GlWindow.h"

#include <SDL.h>

namespace Engine {

GlWindow::~GlWindow() { Close(); }

bool GlWindow::Open(int width, int height, std::string& error) {
    Close();
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("SDL video could not start: ") + SDL_GetError();
        return false;
    }
    // These attributes apply to windows and contexts created afterwards, so they must precede
    // SDL_CreateWindow.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_Window* window = SDL_CreateWindow("Sarvo", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, width, height,
                                          SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (!window) {
        error = std::string("no window: ") + SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return false;
    }
    SDL_GLContext context = SDL_GL_CreateContext(window);
    if (!context) {
        error = std::string("no OpenGL ES 3.0 context: ") + SDL_GetError();
        SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return false;
    }
    SDL_GL_MakeCurrent(window, context);
    // Interval 0 lets swaps return without waiting for the display's refresh.
    SDL_GL_SetSwapInterval(0);
    m_Window = window;
    m_Context = context;
    return true;
}

// Does nothing when already closed, so Open and the destructor can call it freely. The context is
// released and deleted before its window, and the video subsystem is let go last, matching Open's
// one start.
void GlWindow::Close() {
    if (!m_Window) return;
    SDL_GL_MakeCurrent(static_cast<SDL_Window*>(m_Window), nullptr);
    SDL_GL_DeleteContext(static_cast<SDL_GLContext>(m_Context));
    SDL_DestroyWindow(static_cast<SDL_Window*>(m_Window));
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    m_Window = m_Context = nullptr;
}

void GlWindow::DrawableSize(int& width, int& height) const {
    width = height = 0;
    if (m_Window) SDL_GL_GetDrawableSize(static_cast<SDL_Window*>(m_Window), &width, &height);
}

void GlWindow::Swap() {
    if (m_Window) SDL_GL_SwapWindow(static_cast<SDL_Window*>(m_Window));
}

}  // namespace Engine
