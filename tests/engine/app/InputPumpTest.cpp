// Input: one pointer stream with y up in drawable pixels, no doubled taps, the stick as a drag,
// and the back key.
#include "engine/app/InputPump.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace Engine;

// Keeps the four callbacks in one list, so a test can check their order as well as their values.
// Whole-number coordinates print without a decimal point, which is why the expected strings read
// "200" and not "200.0".
struct Recorder final : IPointerSink {
    std::vector<std::string> log;
    void PointerDown(const Vector2& p, int id) override { log.push_back(fmt::format("down {} {} {}", p.x, p.y, id)); }
    void PointerMove(const Vector2& p, int id) override { log.push_back(fmt::format("move {} {} {}", p.x, p.y, id)); }
    void PointerUp(const Vector2& p, int id) override { log.push_back(fmt::format("up {} {} {}", p.x, p.y, id)); }
    void BackKey() override { log.push_back("back"); }
};

// SDL_Event is a union, so only the member that belongs to the type is filled: motion for
// SDL_MOUSEMOTION, button for both press and release. The default which of 0 differs from
// SDL_TOUCH_MOUSEID, so the event counts as a real mouse.
SDL_Event Mouse(Uint32 type, int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
        e.motion.x = x;
        e.motion.y = y;
        e.motion.which = which;
    } else {
        e.button.x = x;
        e.button.y = y;
        e.button.which = which;
        e.button.button = SDL_BUTTON_LEFT;
    }
    return e;
}

class InputPumpTest : public ::testing::Test {
protected:
    InputPumpTest() {
        // A high-DPI window: 400 × 300 points drawn at 800 × 600 pixels.
        window.windowWidth = 400;
        // Both axes scale by 2, so a test that mixes up points and pixels gets visibly different
        // numbers.
        window.windowHeight = 300;
        window.drawableWidth = 800;
        window.drawableHeight = 600;
    }
    InputPump pump;
    Recorder sink;
    WindowState window;
};

TEST_F(InputPumpTest, MouseDragsAreDrawablePixelsWithYUpAndTouchDuplicatesAreDropped) {
    pump.Handle(Mouse(SDL_MOUSEBUTTONDOWN, 100, 50), sink, window);   // (200, 600 - 100)
    // Scaled by 2 this is 300 pixels from the top, and 600 - 300 gives y = 300, down from 500 at
    // the press.
    pump.Handle(Mouse(SDL_MOUSEMOTION, 100, 150), sink, window);      // 200 points down the window
    pump.Handle(Mouse(SDL_MOUSEBUTTONDOWN, 1, 1, SDL_TOUCH_MOUSEID), sink, window);  // made from a touch
    pump.Handle(Mouse(SDL_MOUSEBUTTONUP, 100, 150), sink, window);
    pump.Handle(Mouse(SDL_MOUSEMOTION, 10, 10), sink, window);        // not pressed: no drag
    // Five events leave three entries: the touch-made press and the motion after the release add
    // nothing. The mouse reports as pointer -1.
    EXPECT_EQ(sink.log, (std::vector<std::string>{"down 200 500 -1", "move 200 300 -1", "up 200 300 -1"}));
}

TEST_F(InputPumpTest, TouchesUseTheirFingerAndNormalisedPositions) {
    SDL_Event e{};
    e.type = SDL_FINGERDOWN;
    // Finger positions are fractions of the window, not points: 0.25 × 800 = 200 across, and 600 -
    // 0.25 × 600 = 450 up from the bottom.
    e.tfinger.x = 0.25f;
    e.tfinger.y = 0.25f;
    e.tfinger.fingerId = 3;
    pump.Handle(e, sink, window);
    EXPECT_EQ(sink.log, (std::vector<std::string>{"down 200 450 3"}));
}

TEST_F(InputPumpTest, TheLeftStickDragsFromTheMiddleAndTheBackKeyComesFromEscape) {
    SDL_Event e{};
    e.type = SDL_CONTROLLERAXISMOTION;
    e.caxis.axis = SDL_CONTROLLER_AXIS_LEFTY;
    // Integer division gives 16383, a hair under half of 32767, so y need not be exactly 150 and
    // the move is compared by its prefix only.
    e.caxis.value = 32767 / 2;  // half down: 0.5 × 300 px below the middle
    pump.Handle(e, sink, window);
    e.caxis.value = 1000;  // inside the dead zone: released
    pump.Handle(e, sink, window);
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.sym = SDLK_ESCAPE;
    pump.Handle(key, sink, window);
    // The first stick event yields two entries, a press at the middle and a move to the deflected
    // point. The size is asserted because the lines below index the log.
    ASSERT_EQ(sink.log.size(), 4u);
    EXPECT_EQ(sink.log[0], "down 400 300 -2");
    EXPECT_EQ(sink.log[1].substr(0, 12), "move 400 150");
    EXPECT_EQ(sink.log[2].substr(0, 6), "up 400");
    EXPECT_EQ(sink.log[3], "back");
}

TEST_F(InputPumpTest, FocusAndF11AreWindowState) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    pump.Handle(e, sink, window);
    EXPECT_FALSE(window.focused);
    // Gaining focus is tested after losing it, so the true value must come from this event and not
    // from the initial state.
    e.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
    pump.Handle(e, sink, window);
    EXPECT_TRUE(window.focused);
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.sym = SDLK_F11;
    pump.Handle(key, sink, window);
    EXPECT_TRUE(window.toggleFullscreen);
}

}  // namespace
