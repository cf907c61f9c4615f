#pragma once
// InputPump: turns SDL's events into the game's input: one pointer stream (mouse and touch alike,
// the synthetic duplicates SDL makes of each dropped), a game controller's left stick as a vertical
// drag, the back key (Escape, or a phone's back button), and the window's own events.
//
// Pointer positions are drawable pixels with y growing upwards from the bottom of the screen.
// The stick drag: past the dead zone a virtual pointer goes down at the middle of the screen and
// moves up or down by the stick's deflection times half the screen height (pushing the stick
// down drags down); back inside the dead zone it goes up.
#include "engine/math/Vector.h"

#include <cstdint>

union SDL_Event;

namespace Engine {

class IPointerSink {
public:
    virtual ~IPointerSink() = default;
    virtual void PointerDown(const Vector2& position, int pointerId) = 0;
    virtual void PointerMove(const Vector2& position, int pointerId) = 0;
    virtual void PointerUp(const Vector2& position, int pointerId) = 0;
    virtual void BackKey() = 0;
};

struct WindowState {
    bool quit = false;
    bool focused = true;
    bool toggleFullscreen = false;  // F11 was pressed
    int windowWidth = 1, windowHeight = 1;      // points
    int drawableWidth = 1, drawableHeight = 1;  // pixels
};

class InputPump {
public:
    static constexpr int MousePointer = -1;
    static constexpr int StickPointer = -2;
    static constexpr float StickDeadZone = 0.2f;

    // Handles one event. Pointer input goes to the sink; window changes to the state.
    void Handle(const SDL_Event& event, IPointerSink& sink, WindowState& window);
    // Pumps every pending SDL event through Handle.
    void PumpAll(IPointerSink& sink, WindowState& window);

private:
    Vector2 FromWindow(float x, float y, const WindowState& w) const;
    bool m_MouseDown = false;
    bool m_StickActive = false;
    Vector2 m_StickOrigin;
};

}  // namespace Engine
