// The autopilot's human mode on Level01, headless on the virtual clock: its moves come from its
// own seed alone, so one seed repeats the run move for move and another seed plays it otherwise.
#include "engine/app/Application.h"
#include "engine/render/Screen.h"
#include "game/autoplay/Autopilot.h"
#include "Level01Run.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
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

// The moves of the first `frames` frames (900: 15 s, the warm-up bars and the first gap) played
// in human mode with `seed`, or by the perfect autopilot when there is no seed.
std::vector<std::string> Moves(std::optional<uint32_t> seed, long frames = 900) {
    Testing::TempFolder data("sarvo-human-pilot");
    Engine::Application app(Level01Run::Options(frames, data));
    EXPECT_TRUE(app.Start());
    Autopilot::Settings settings;
    settings.human.on = seed.has_value();
    settings.human.seed = seed.value_or(0);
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
    const std::vector<std::string> first = Moves(1);
    const std::vector<std::string> again = Moves(1);
    const std::vector<std::string> other = Moves(2);
    // The start, three bars and a jump: a press and a release each at the least.
    ASSERT_GE(first.size(), 10u);
    EXPECT_EQ(first, again);
    EXPECT_NE(first, other);
}

// The frame of the first press in `moves`.
long FirstPress(const std::vector<std::string>& moves) {
    if (moves.empty() || moves.front().find(" down ") == std::string::npos) return -1;
    return std::stol(moves.front());
}

// The starting drag is wanted from the first frame the pilot sees the character: the perfect
// autopilot presses then, a person only after the reaction delay, 0.15-0.3 s (9 to 18 frames at 60
// per second), drawn anew for each seed.
TEST(HumanPilot, TheFirstPressWaitsAReactionDelay) {
    const long seen = FirstPress(Moves(std::nullopt, 30));
    ASSERT_GE(seen, 0) << "the autopilot did not press";
    std::vector<long> delays;
    for (uint32_t seed : {1u, 2u, 3u, 4u, 5u, 6u}) {
        const long press = FirstPress(Moves(seed, 30));
        ASSERT_GE(press, 0) << "seed " << seed << " did not press";
        EXPECT_GE(press - seen, 9) << "seed " << seed;
        EXPECT_LE(press - seen, 18) << "seed " << seed;
        delays.push_back(press - seen);
    }
    EXPECT_NE(std::count(delays.begin(), delays.end(), delays.front()), static_cast<long>(delays.size()))
        << "every seed waited " << delays.front() << " frames";
}

}  // namespace
