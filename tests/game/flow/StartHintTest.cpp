// The start hint of the shipped level set-up, on Level01 frame by frame: shown while the run waits
// for its first drag, gone from the frame that drag starts the run, and shown again when the level
// is loaded anew for the next run, until that run's first drag.
#include "../autoplay/Level01Run.h"

#include "engine/assets/SceneManager.h"
#include "engine/core/World.h"
#include "game/flow/TouchScreen.h"

#include <string>
#include <vector>

namespace {

using namespace Level01Run;

TEST(StartHintTest, ShowsUntilTheFirstDragOfEachRun) {
    constexpr long kFirstDrag = 20, kRestart = 60, kSecondDrag = 100, kEnd = 140;
    std::string wrong;  // frames where the hint's state and the run's disagree
    std::vector<long> phases;  // frames spent in each stretch of waiting or running, in turn
    bool lastStarted = true;
    Play(kEnd,
         [&](long frame, Engine::IPointerSink& pointer) {
             Drag(frame, kFirstDrag, 0.25f, pointer);
             Drag(frame, kSecondDrag, 0.25f, pointer);
             if (frame == kFirstDrag + 10 || frame == kSecondDrag + 10) pointer.PointerUp(Engine::Vector2(0, 0), 0);
         },
         [&](long frame, PlayerController& player) {
             Engine::World& world = *player.GetWorld();
             const auto* start = world.FindComponent<Tovik::Sarvo::UI::StartScreen>();
             ASSERT_NE(start, nullptr);
             const bool started = start->IsDragged(), shown = world.Find("Hint") != nullptr;
             if (shown == started) wrong += " " + std::to_string(frame) + (shown ? " shown" : " hidden");
             if (phases.empty() || started != lastStarted) phases.push_back(0);
             ++phases.back();
             lastStarted = started;
             if (frame == kRestart) Engine::SceneManager::Current()->LoadScene("levels/Level01");
         });
    EXPECT_EQ(wrong, "") << "the hint is shown while running or hidden while waiting at these frames";
    // Waiting, running, waiting again in the new level, running: both first drags came.
    ASSERT_EQ(phases.size(), 4u);
    for (long frames : phases) EXPECT_GT(frames, 10);
}

}  // namespace
