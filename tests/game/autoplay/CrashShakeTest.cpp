// The camera on Level01 when a hit ends the run: the shake wired in the player template moves the
// rendering camera about where the released rig left it (its last drawn pose), and then puts it
// back there.
#include "Level01Run.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/VirtualCamera.h"
#include "game/autoplay/Autopilot.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

using Tovik::Sarvo::Autoplay::Autopilot;
using Tovik::Sarvo::PlayerControlling::PlayerController;

TEST(CrashShakeTest, AHitThatEndsTheRunShakesTheCameraAndItComesBackToRest) {
    Testing::TempFolder data("sarvo-crash-shake");
    // The level restarts 3 s after the game over: the samples stop before that.
    Engine::Application app(Level01Run::Options(1500, data));
    ASSERT_TRUE(app.Start());
    Engine::World& world = app.GetWorld();
    Autopilot pilot(world, Autopilot::Mode::StartOnly);
    auto* rig = world.FindComponent<Engine::VirtualCamera>();
    Engine::Camera* camera = Engine::Camera::MainOf(&world);
    ASSERT_TRUE(rig && camera);
    Engine::Ref<Engine::VirtualCamera> rigRef(rig);

    long over = -1;               // the frame of the game over
    int hitsBefore = 0;           // hits that left the run going
    float followGap = 0;          // before it: the rendering camera off the rig's pose
    float largest = 0;            // after it: the camera's largest distance from rest
    long lastMoved = -1;          // the last frame it was off rest
    float endGap = -1;            // its distance from rest at the last sample
    Engine::Vector3 rest;
    int springsBefore = -1;
    app.BeforeFrame = [&] {
        pilot.Update(app.PointerInput(), Engine::Vector2(Engine::Screen::Width(), Engine::Screen::Height()));
    };
    app.AfterFrame = [&] {
        const long frame = app.FramesRun() + 1;
        Engine::VirtualCamera* v = rigRef.Get();
        if (over < 0) {
            ASSERT_NE(v, nullptr);
            if (auto* player = world.FindComponent<PlayerController>()) {
                if (springsBefore >= 0 && player->SpringCount() < springsBefore) ++hitsBefore;
                springsBefore = player->SpringCount();
                rest = camera->GetTransform().GetPosition();
                followGap = std::max(followGap, Engine::Vector3(rest - v->State().position).Magnitude());
                return;
            }
            over = frame;  // the controller went with the game over: rest is the last drawn pose
        }
        if (frame > over + 170) return;
        const float gap = Engine::Vector3(camera->GetTransform().GetPosition() - rest).Magnitude();
        largest = std::max(largest, gap);
        if (gap > 1e-4f) lastMoved = frame;
        endGap = gap;
    };
    app.Run();

    ASSERT_GT(over, 0) << "the run did not end";
    EXPECT_GE(hitsBefore, 1) << "the run ended without a hit before it";
    EXPECT_LT(followGap, 1e-5f) << "the rendering camera left the rig before the game over";
    // Strength 0.5 on each axis, fading; then a move back.
    EXPECT_GT(largest, 0.05f) << "the camera did not shake";
    EXPECT_LT(largest, 0.5f * std::sqrt(3.0f) + 1e-3f);
    const double shook = static_cast<double>(lastMoved - over) / 60.0;
    EXPECT_GT(shook, 0.8) << "the shake stopped early";
    EXPECT_LT(shook, 1.0 + 0.3 + 0.05) << "the camera was still off rest after the shake and its move back";
    EXPECT_LT(endGap, 1e-4f);
}

}  // namespace
