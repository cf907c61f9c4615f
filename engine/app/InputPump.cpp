/*
 * Turns queued SDL events into calls on a pointer sink and flags in a WindowState. PumpAll drains
 * the queue through Handle, which remembers between events whether the left button is held and
 * whether a stick drag is under way, so mouse and stick send moves and an up only after a down.
 * Every position conversion reads the sizes in the WindowState, so they must be current before
 * pumping.
 */
#include "engine/app/InputPump.h"

#include <SDL.h>

#include <cmath>

namespace Engine {

// Scales each axis from points to pixels, then flips y. In a 540x960 window with a 1080x1920
// drawable, a click at (100, 200) becomes (200, 1920 - 400) = (200, 1520).
Vector2 InputPump::FromWindow(float x, float y, const WindowState& w) const {
    float sx = static_cast<float>(w.drawableWidth) / static_cast<float>(w.windowWidth > 0 ? w.windowWidth : 1);
    float sy = static_cast<float>(w.drawableHeight) / static_cast<float>(w.windowHeight > 0 ? w.windowHeight : 1);
    return Vector2(x * sx, static_cast<float>(w.drawableHeight) - y * sy);
}

void InputPump::Handle(const SDL_Event& e, IPointerSink& sink, WindowState& window) {
    switch (e.type) {
        case SDL_QUIT: window.quit = true; break;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) window.focused = false;
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) window.focused = true;
            break;
        case SDL_KEYDOWN:
            // A held key repeats; without this, holding Escape would send a stream of back keys
            // and F11 would keep asking for a toggle.
            if (e.key.repeat) break;
            if (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK) sink.BackKey();
            if (e.key.keysym.sym == SDLK_F11) window.toggleFullscreen = true;
            break;
        case SDL_MOUSEBUTTONDOWN:
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
            m_MouseDown = true;
            sink.PointerDown(FromWindow(static_cast<float>(e.button.x), static_cast<float>(e.button.y), window), MousePointer);
            break;
        case SDL_MOUSEMOTION:
            // Hovering without the button held is no drag, so it is dropped.
            if (e.motion.which == SDL_TOUCH_MOUSEID || !m_MouseDown) break;
            sink.PointerMove(FromWindow(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y), window), MousePointer);
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || !m_MouseDown) break;
            m_MouseDown = false;
            sink.PointerUp(FromWindow(static_cast<float>(e.button.x), static_cast<float>(e.button.y), window), MousePointer);
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // Touch positions are normalised to the window; the pointer id is the finger's.
            Vector2 p(e.tfinger.x * static_cast<float>(window.drawableWidth),
                      (1.0f - e.tfinger.y) * static_cast<float>(window.drawableHeight));
            // Keeping the low 31 bits makes the id zero or more, so a finger can't be taken for
            // MousePointer (-1) or StickPointer (-2).
            int id = static_cast<int>(e.tfinger.fingerId & 0x7fffffff);
            if (e.type == SDL_FINGERDOWN) sink.PointerDown(p, id);
            else if (e.type == SDL_FINGERMOTION) sink.PointerMove(p, id);
            else sink.PointerUp(p, id);
            break;
        }
        // SDL reports buttons and axes only for controllers that have been opened.
        case SDL_CONTROLLERDEVICEADDED: SDL_GameControllerOpen(e.cdevice.which); break;
        case SDL_CONTROLLERBUTTONDOWN:
            if (e.cbutton.button == SDL_CONTROLLER_BUTTON_B || e.cbutton.button == SDL_CONTROLLER_BUTTON_BACK) sink.BackKey();
            break;
        case SDL_CONTROLLERAXISMOTION: {
            if (e.caxis.axis != SDL_CONTROLLER_AXIS_LEFTY) break;
            float value = static_cast<float>(e.caxis.value) / 32767.0f;  // down is positive
            // The axis reaches -32768, which divides to just below -1.
            value = std::fmax(-1.0f, std::fmin(1.0f, value));
            Vector2 centre(static_cast<float>(window.drawableWidth) * 0.5f, static_cast<float>(window.drawableHeight) * 0.5f);
            // With a height of 1920, a stick half down (0.5) gives 960 - 480 = 480.
            Vector2 p(centre.x, centre.y - value * static_cast<float>(window.drawableHeight) * 0.5f);
            if (std::fabs(value) > StickDeadZone) {
                if (!m_StickActive) {
                    m_StickActive = true;
                    m_StickOrigin = centre;
                    sink.PointerDown(centre, StickPointer);
                }
                sink.PointerMove(p, StickPointer);
            } else if (m_StickActive) {
                m_StickActive = false;
                sink.PointerUp(p, StickPointer);
            }
            break;
        }
        default: break;
    }
}

void InputPump::PumpAll(IPointerSink& sink, WindowState& window) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) Handle(e, sink, window);
}

}  // namespace Engine
