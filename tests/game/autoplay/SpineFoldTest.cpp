// The shipped spine on Level01 at lengths up to its maximum, with the game's physics settings: a drag
// folds every joint to its bend limit, so the whole chain by the commanded fold, and at the same drag
// a longer spine's folded arc stands higher.
#include "engine/app/Application.h"
#include "engine/render/Screen.h"
#include "game/flow/GameTypes.h"
#include "game/player/JointsRearrangement.h"
#include "game/player/PlayerController.h"
#include "testing/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using Tovik::Sarvo::PlayerControlling::PlayerController;

struct Fold {
    std::vector<float> angles, limits;  // per joint, bottom first
    float top = -1e9f;  // highest segment top
};

// Level01 headless: `springs` springs (five at the start, the rest added after the first frame),
// standing still for a second, then a drag down by `fraction` of the screen height; the spine as it
// is 1.5 s later.
Fold Measure(int springs, float fraction) {
    Engine::RegisterEngineTypes();
    Tovik::Sarvo::RegisterGameTypes();
    Engine::ApplicationOptions options;
    options.headless = true;
    options.frames = 150;
    options.scene = "levels/Level01";
    Testing::TempFolder data("sarvo-spine-fold");  // its own: tests run side by side
    options.dataDirectory = data.Path();
    options.assetsDirectory = SARVO_SOURCE_DIR "/assets";
    Engine::Application app(options);
    Fold fold;
    if (!app.Start()) {
        ADD_FAILURE() << "Level01 did not start";
        return fold;
    }
    app.BeforeFrame = [&] {
        const long frame = app.FramesRun();
        const float h = static_cast<float>(Engine::Screen::Height());
        const Engine::Vector2 start(static_cast<float>(Engine::Screen::Width()) * 0.5f, h * 0.6f);
        if (frame == 60) app.PointerInput().PointerDown(start, 0);
        if (frame == 61) app.PointerInput().PointerMove(start - Engine::Vector2(0, 10), 0);
        if (frame == 62) app.PointerInput().PointerMove(start - Engine::Vector2(0, 10 + fraction * h), 0);
    };
    app.AfterFrame = [&] {
        auto* player = app.GetWorld().FindComponent<PlayerController>();
        if (!player) return;
        const long frame = app.FramesRun();
        if (frame == 1)
            for (int i = 5; i < springs; ++i) player->Spine()->AddSpring();
        if (frame != 149) return;
        for (const auto& ref : player->Spine()->Joints()) {
            const Engine::HingeJoint* joint = ref.Get();
            if (!joint) continue;
            fold.angles.push_back(joint->GetAngle());
            fold.limits.push_back(joint->GetLimits().m_Min);
            if (const Engine::Transform* end = joint->GetTransform().Find("End"))
                fold.top = std::max(fold.top, end->GetPosition().y);
        }
    };
    app.Run();
    return fold;
}

TEST(SpineFoldTest, EveryLengthFoldsToItsLimitsAndALongerArcStandsHigher) {
    for (float fraction : {0.25f, 0.1f}) {
        float shorterTop = -1e9f;
        for (int springs : {5, 7, 10, 13, 16, 19, 20}) {
            SCOPED_TRACE("springs " + std::to_string(springs) + ", drag " + std::to_string(fraction));
            const Fold fold = Measure(springs, fraction);
            ASSERT_EQ(fold.angles.size(), static_cast<size_t>(springs));
            for (size_t i = 0; i < fold.angles.size(); ++i) {
                EXPECT_LT(fold.limits[i], -1.0f) << "joint " << i << " was not bent";
                EXPECT_NEAR(fold.angles[i], fold.limits[i], 3.0f) << "joint " << i;
            }
            EXPECT_GT(fold.top, shorterTop);
            shorterTop = fold.top;
        }
    }
}

}  // namespace
