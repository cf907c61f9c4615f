// How the shipped character answers a finger, on the real Level01 with its player template and
// physics settings, a frame at a time: a quarter-screen drag bends it well back within a few
// tenths of a second and letting go straightens it; more springs make a taller body whose arc
// stands higher at the same full bend, so it needs a higher bar.
#include "engine/app/Application.h"
#include "engine/render/Screen.h"
#include "game/flow/GameTypes.h"
#include "game/player/JointsRearrangement.h"
#include "game/player/PlayerController.h"
#include "testing/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <algorithm>
#include <map>

namespace {

using Tovik::Sarvo::PlayerControlling::PlayerController;

class PlayerFeelTest : public ::testing::Test {
protected:
    // Runs Level01 headless for `frames` frames; `input(frame, pointer)` may press, drag and lift
    // (the pointer is the app's input), `sample(frame, player)` looks after each frame.
    void Play(long frames, const std::function<void(long, Engine::IPointerSink&)>& input,
              const std::function<void(long, PlayerController&)>& sample) {
        Engine::RegisterEngineTypes();
        Tovik::Sarvo::RegisterGameTypes();
        Engine::ApplicationOptions options;
        options.headless = true;
        options.frames = frames;
        options.scene = "levels/Level01";
        Testing::TempFolder data("sarvo-player-feel");  // its own: tests run side by side
        options.dataDirectory = data.Path();
        options.assetsDirectory = SARVO_SOURCE_DIR "/assets";
        Engine::Application app(options);
        ASSERT_TRUE(app.Start());
        app.BeforeFrame = [&] { input(app.FramesRun(), app.PointerInput()); };
        app.AfterFrame = [&] {
            if (auto* player = app.GetWorld().FindComponent<PlayerController>()) sample(app.FramesRun(), *player);
        };
        app.Run();
    }

    static float Bend(const PlayerController& player) {
        float sum = 0;
        for (const auto& joint : player.Spine()->Joints())
            if (const Engine::HingeJoint* j = joint.Get()) sum += j->GetAngle();
        return sum;
    }
    static float HeadHeight(const PlayerController& player) { return player.Head()->GetPosition().y; }
    // The highest point of the spring chain: the tops of its segments.
    static float TopOfSpine(const PlayerController& player) {
        float top = -1e9f;
        for (const auto& joint : player.Spine()->Joints())
            if (const Engine::HingeJoint* j = joint.Get())
                if (const Engine::Transform* end = j->GetTransform().Find("End")) top = std::max(top, end->GetPosition().y);
        return top;
    }
    // A drag down by `fraction` of the screen height: down at frame `at`, past the threshold at the
    // next frame, the full drag at the one after.
    static void Drag(long frame, long at, float fraction, Engine::IPointerSink& pointer) {
        const float w = static_cast<float>(Engine::Screen::Width()), h = static_cast<float>(Engine::Screen::Height());
        const Engine::Vector2 start(w * 0.5f, h * 0.6f);
        if (frame == at) pointer.PointerDown(start, 0);
        if (frame == at + 1) pointer.PointerMove(start - Engine::Vector2(0, 10), 0);
        if (frame == at + 2) pointer.PointerMove(start - Engine::Vector2(0, 10 + fraction * h), 0);
    }
};

TEST_F(PlayerFeelTest, AQuarterScreenDragBendsItBackSoonAndLettingGoStraightensIt) {
    constexpr long kDown = 30, kFull = kDown + 2, kUp = 90;
    std::map<long, float> bend, head;
    Play(kUp + 40,
         [&](long frame, Engine::IPointerSink& pointer) {
             Drag(frame, kDown, 0.25f, pointer);
             if (frame == kUp) pointer.PointerUp(Engine::Vector2(0, 0), 0);
         },
         [&](long frame, PlayerController& player) {
             bend[frame] = Bend(player);
             head[frame] = HeadHeight(player);
         });
    ASSERT_TRUE(bend.count(kUp + 39));
    EXPECT_GT(bend[kDown - 1], -3.0f);             // standing straight before the drag
    EXPECT_LT(bend[kFull + 18], -100.0f);          // 0.3 s after the drag: folded well back
    EXPECT_LT(head[kFull + 18], head[kDown - 1] - 1.0f);  // the head is a unit lower or more
    EXPECT_GT(bend[kUp + 30], -15.0f);             // 0.5 s after letting go: about straight again
}

TEST_F(PlayerFeelTest, MoreSpringsMakeATallerBodyThatAFullBendLeavesHigher) {
    // Two runs, five springs and ten (five more added after the first frame); each stands, then
    // takes the quarter-screen drag. A full bend folds any spine by the same angle, so the longer
    // one's arc still stands higher: it needs a higher bar.
    auto measure = [&](int extraSprings, float& straight, float& folded) {
        Play(120, [&](long frame, Engine::IPointerSink& pointer) { Drag(frame, 60, 0.25f, pointer); },
             [&](long frame, PlayerController& player) {
                 if (frame == 1)
                     for (int i = 0; i < extraSprings; ++i) player.Spine()->AddSpring();
                 if (frame == 59) straight = HeadHeight(player);
                 if (frame == 119) folded = TopOfSpine(player);
             });
    };
    float straight5 = 0, folded5 = 0, straight10 = 0, folded10 = 0;
    measure(0, straight5, folded5);
    measure(5, straight10, folded10);
    EXPECT_NEAR(straight10 - straight5, 5 * 0.2f, 0.1f);  // five more 0.2-unit springs
    EXPECT_LT(folded5, straight5 - 1.0f);                 // folded well down
    EXPECT_GT(folded10, folded5 + 0.2f);                  // the longer arc stands higher
}

}  // namespace
