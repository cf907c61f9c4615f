// The autopilot's human mode on Level01, headless on the virtual clock: its moves come from its
// own seed alone, so one seed repeats the run move for move and another seed plays it otherwise.
#include "engine/app/Application.h"
#include "engine/render/Screen.h"
#include "game/autoplay/Autopilot.h"
#include "Level01Run.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Tovik::Sarvo::Autoplay::Autopilot;

// Passes the pilot's pointer events on to the app and writes each down with its frame.
struct MoveLog final : Engine::IPointerSink {
    Engine::IPointerSink* app = nullptr;
    long frame = 0;
    std::vector<std::string> moves;
    void Note(const char* what, const Engine::Vector2& at) {
        moves.push_back(std::to_string(frame) + " " + what + " " + std::to_string(at.y));
    }
    void PointerDown(const Engine::Vector2& at, int id) override { Note("down", at); app->PointerDown(at, id); }
    void PointerMove(const Engine::Vector2& at, int id) override { Note("move", at); app->PointerMove(at, id); }
    void PointerUp(const Engine::Vector2& at, int id) override { Note("up", at); app->PointerUp(at, id); }
    void BackKey() override { app->BackKey(); }
};

// The moves of the first 15 s (the warm-up bars and the first gap) played with `seed`.
std::vector<std::string> HumanMoves(uint32_t seed) {
    Testing::TempFolder data("sarvo-human-pilot");
    Engine::Application app(Level01Run::Options(900, data));
    EXPECT_TRUE(app.Start());
    Autopilot::Settings settings;
    settings.human.on = true;
    settings.human.seed = seed;
    Autopilot pilot(app.GetWorld(), Autopilot::Mode::Play, settings);
    MoveLog log;
    log.app = &app.PointerInput();
    app.BeforeFrame = [&] {
        log.frame = app.FramesRun();
        pilot.Update(log, Engine::Vector2(Engine::Screen::Width(), Engine::Screen::Height()));
    };
    app.Run();
    return log.moves;
}

TEST(HumanPilot, OneSeedRepeatsItsMovesAndAnotherPlaysOtherwise) {
    const std::vector<std::string> first = HumanMoves(1);
    const std::vector<std::string> again = HumanMoves(1);
    const std::vector<std::string> other = HumanMoves(2);
    // The start, three bars and a jump: a press and a release each at the least.
    ASSERT_GE(first.size(), 10u);
    EXPECT_EQ(first, again);
    EXPECT_NE(first, other);
}

}  // namespace
