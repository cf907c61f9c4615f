// Tweens in a world: they advance once per frame on the world's clock, after routines.
#include "engine/tween/TweenWorldSystem.h"

#include <gtest/gtest.h>

namespace {

using namespace Engine;

TEST(TweenWorldSystemTest, TweensFollowTheWorldsScaledAndUnscaledTime) {
    World world;
    TweenWorldSystem tweens(world);
    EXPECT_EQ(&Tweens::Manager(), &tweens.Manager());
    float scaled = 0, unscaled = 0;
    Tweens::To([&] { return scaled; }, [&](float v) { scaled = v; }, 1.0f, 1.0f).SetEase(Ease::Linear);
    Tweens::To([&] { return unscaled; }, [&](float v) { unscaled = v; }, 1.0f, 1.0f)
        .SetEase(Ease::Linear)
        .SetIgnoreTimeScale();
    Time::SetTimeScale(0.5f);
    world.RunFrames(30, 1.0 / 60);  // 0.5 s of real time, 0.25 s of game time
    EXPECT_NEAR(scaled, 0.25f, 1e-4f);
    EXPECT_NEAR(unscaled, 0.5f, 1e-4f);
}

TEST(TweenWorldSystemTest, ARoutineWaitingAFrameSeesTheTweenOfThePreviousFrame) {
    World world;
    TweenWorldSystem tweens(world);
    float value = 0;
    Tweens::To([&] { return value; }, [&](float v) { value = v; }, 1.0f, 1.0f).SetEase(Ease::Linear);
    world.Frame(0.1);
    EXPECT_NEAR(value, 0.1f, 1e-5f);  // one update in the frame
    world.Frame(0.1);
    EXPECT_NEAR(value, 0.2f, 1e-5f);
}

}  // namespace
