/*
 * Checks the scalar math helpers: clamping, interpolation, angles, approximate comparison,
 * rounding and smoothing. InverseLerp and the rounding functions run from tables, the others from
 * single calls with hand-worked results. SmoothDamp is the one with state: it reads and updates a
 * velocity that the caller keeps, so its tests pass the same variable from step to step along with
 * the last value.
 */
#include "engine/math/Mathf.h"

#include <gtest/gtest.h>

#include <limits>

namespace Engine {
namespace {

TEST(MathfTest, Constants) {
    EXPECT_FLOAT_EQ(Mathf::PI, 3.14159265f);
    EXPECT_FLOAT_EQ(180.0f * Mathf::Deg2Rad, Mathf::PI);
    EXPECT_FLOAT_EQ(Mathf::PI * Mathf::Rad2Deg, 180.0f);
    // Epsilon is the smallest positive float, about 1.4e-45, not the rounding step at 1, about
    // 1.2e-7, that std::numeric_limits calls epsilon. Added to 1 it changes nothing.
    EXPECT_EQ(Mathf::Epsilon, std::numeric_limits<float>::denorm_min());
    EXPECT_GT(Mathf::Epsilon, 0.0f);
    EXPECT_TRUE(std::isinf(Mathf::Infinity));
}

TEST(MathfTest, Clamp) {
    EXPECT_EQ(Mathf::Clamp(5.0f, 0.0f, 3.0f), 3.0f);
    EXPECT_EQ(Mathf::Clamp(-5.0f, 0.0f, 3.0f), 0.0f);
    EXPECT_EQ(Mathf::Clamp(1.5f, 0.0f, 3.0f), 1.5f);
    EXPECT_EQ(Mathf::Clamp(7, 1, 4), 4);
    EXPECT_EQ(Mathf::Clamp(-7, 1, 4), 1);
    EXPECT_EQ(Mathf::Clamp01(1.2f), 1.0f);
    EXPECT_EQ(Mathf::Clamp01(-0.2f), 0.0f);
    EXPECT_EQ(Mathf::Clamp01(0.25f), 0.25f);
}

TEST(MathfTest, LerpClampsT) {
    EXPECT_EQ(Mathf::Lerp(0, 10, 0.5f), 5.0f);
    EXPECT_EQ(Mathf::Lerp(0, 10, -1), 0.0f);
    EXPECT_EQ(Mathf::Lerp(0, 10, 2), 10.0f);
    EXPECT_EQ(Mathf::Lerp(10, 0, 0.25f), 7.5f);  // 10 + (0 - 10) * 0.25
    // Without the clamp t = 2 runs past the end: 0 + (10 - 0) * 2 = 20.
    EXPECT_EQ(Mathf::LerpUnclamped(0, 10, 2), 20.0f);
    EXPECT_EQ(Mathf::LerpUnclamped(0, 10, -0.5f), -5.0f);
}

struct InverseLerpCase {
    float a, b, value, expected;
};

class InverseLerpTest : public ::testing::TestWithParam<InverseLerpCase> {};

TEST_P(InverseLerpTest, Table) {
    const auto& c = GetParam();
    EXPECT_FLOAT_EQ(Mathf::InverseLerp(c.a, c.b, c.value), c.expected);
}

// In the last two rows a equals b and the plain formula would divide by zero. For 5 that is 0 / 0,
// a NaN; for 100 it is 95 / 0, an infinity that would clamp to 1. Both are expected to give 0, so
// this case needs its own branch.
INSTANTIATE_TEST_SUITE_P(Table, InverseLerpTest,
                         ::testing::Values(InverseLerpCase{10, 20, 15, 0.5f},   // (15 - 10) / 10
                                           InverseLerpCase{10, 20, 12.5f, 0.25f},
                                           InverseLerpCase{10, 20, 5, 0.0f},    // -0.5 clamped
                                           InverseLerpCase{10, 20, 25, 1.0f},   // 1.5 clamped
                                           InverseLerpCase{20, 10, 15, 0.5f},   // reversed range
                                           InverseLerpCase{20, 10, 12, 0.8f},   // (12 - 20) / -10
                                           InverseLerpCase{5, 5, 5, 0.0f},      // a == b
                                           InverseLerpCase{5, 5, 100, 0.0f}));

TEST(MathfTest, Angles) {
    EXPECT_FLOAT_EQ(Mathf::DeltaAngle(10, 350), -20.0f);  // 340 wrapped to -20
    EXPECT_FLOAT_EQ(Mathf::DeltaAngle(350, 10), 20.0f);
    EXPECT_FLOAT_EQ(Mathf::DeltaAngle(0, 180), 180.0f);   // the range is (-180, 180]
    // -180 and 180 are the same direction; the range is open at -180, so the positive one is
    // returned.
    EXPECT_FLOAT_EQ(Mathf::DeltaAngle(0, -180), 180.0f);
    EXPECT_FLOAT_EQ(Mathf::DeltaAngle(0, 540), 180.0f);
    EXPECT_FLOAT_EQ(Mathf::DeltaAngle(30, 30 + 720), 0.0f);
    // LerpAngle takes the short way round and does not wrap its result: passing 0 upwards ends at
    // 360, not 0. A caller that needs 0..360 has to apply Repeat.
    EXPECT_FLOAT_EQ(Mathf::LerpAngle(350, 10, 0.5f), 360.0f);  // 350 + 20 * 0.5
    EXPECT_FLOAT_EQ(Mathf::LerpAngle(10, 350, 0.5f), 0.0f);    // 10 - 20 * 0.5
    EXPECT_FLOAT_EQ(Mathf::LerpAngle(0, 90, 2.0f), 90.0f);     // clamped
    EXPECT_FLOAT_EQ(Mathf::MoveTowardsAngle(350, 10, 5), 355.0f);
    // The gap is 20, less than the step of 50, so the target itself comes back, as 10 and not 370.
    EXPECT_FLOAT_EQ(Mathf::MoveTowardsAngle(350, 10, 50), 10.0f);
}

TEST(MathfTest, MoveTowards) {
    EXPECT_EQ(Mathf::MoveTowards(0, 10, 3), 3.0f);
    EXPECT_EQ(Mathf::MoveTowards(0, 2, 3), 2.0f);
    // The step is a distance and the direction comes from the target: 5 - 3 = 2.
    EXPECT_EQ(Mathf::MoveTowards(5, -5, 3), 2.0f);
    EXPECT_EQ(Mathf::MoveTowards(5, 5, 3), 5.0f);
}

TEST(MathfTest, RepeatAndPingPong) {
    EXPECT_FLOAT_EQ(Mathf::Repeat(725, 360), 5.0f);
    // The result takes the sign of the length, unlike fmod, which would give -1.
    EXPECT_FLOAT_EQ(Mathf::Repeat(-1, 360), 359.0f);
    EXPECT_FLOAT_EQ(Mathf::Repeat(360, 360), 0.0f);
    EXPECT_FLOAT_EQ(Mathf::Repeat(2.5f, 1), 0.5f);
    const float r = Mathf::Repeat(-1e-7f, 360);  // 360 - 1e-7 rounds to 360: wraps to 0
    // Only the half-open range [0, 360) is checked, because rounding decides which value inside it
    // comes out.
    EXPECT_GE(r, 0.0f);
    EXPECT_LT(r, 360.0f);
    // PingPong(t, 2): 0 1 2 1 0 1 ...
    EXPECT_FLOAT_EQ(Mathf::PingPong(0, 2), 0.0f);
    EXPECT_FLOAT_EQ(Mathf::PingPong(1, 2), 1.0f);
    EXPECT_FLOAT_EQ(Mathf::PingPong(2, 2), 2.0f);
    EXPECT_FLOAT_EQ(Mathf::PingPong(3, 2), 1.0f);  // repeat 3 in 4 = 3; 2 - |3 - 2|
    EXPECT_FLOAT_EQ(Mathf::PingPong(5, 2), 1.0f);  // repeat 5 in 4 = 1; 2 - |1 - 2|
    // The period is twice the length: 4.5 in 4 is 0.5, and 2 - |0.5 - 2| = 0.5.
    EXPECT_FLOAT_EQ(Mathf::PingPong(4.5f, 2), 0.5f);
}

TEST(MathfTest, Approximately) {
    // 1 + 1e-7 rounds to the next float after 1, a difference of about 1.2e-7 and below the
    // relative tolerance of 1e-6; the 1e-5 on the next line is above it.
    EXPECT_TRUE(Mathf::Approximately(1.0f, 1.0f + 1e-7f));
    EXPECT_FALSE(Mathf::Approximately(1.0f, 1.00001f));
    EXPECT_TRUE(Mathf::Approximately(1e6f, 1e6f + 0.5f));  // relative: 1e-6 of 1e6 is 1
    EXPECT_FALSE(Mathf::Approximately(1e6f, 1e6f + 2.0f));
    EXPECT_TRUE(Mathf::Approximately(0.0f, 0.0f));
    EXPECT_TRUE(Mathf::Approximately(0.0f, Mathf::Epsilon * 4));  // the 8 * Epsilon floor
    // Around zero the relative part vanishes and the floor is only about 1.1e-44, so even 1e-30
    // counts as different. A comparison with zero usually needs a tolerance of its own.
    EXPECT_FALSE(Mathf::Approximately(0.0f, 1e-30f));
}

TEST(MathfTest, SignAbsMinMax) {
    EXPECT_EQ(Mathf::Sign(3.0f), 1.0f);
    // Zero counts as positive here, whereas glm::sign returns 0 for it.
    EXPECT_EQ(Mathf::Sign(0.0f), 1.0f);
    EXPECT_EQ(Mathf::Sign(-0.0f), 1.0f);
    EXPECT_EQ(Mathf::Sign(-2.0f), -1.0f);
    EXPECT_EQ(Mathf::Abs(-2.5f), 2.5f);
    EXPECT_EQ(Mathf::Abs(-3), 3);
    EXPECT_EQ(Mathf::Min(2.0f, -1.0f), -1.0f);
    EXPECT_EQ(Mathf::Max(2.0f, -1.0f), 2.0f);
    EXPECT_EQ(Mathf::Min(2, 7), 2);
    EXPECT_EQ(Mathf::Max(2, 7), 7);
}

TEST(MathfTest, ElementaryFunctions) {
    EXPECT_FLOAT_EQ(Mathf::Sqrt(16), 4.0f);
    // A float cannot hold pi exactly, so these results are compared with a tolerance.
    EXPECT_NEAR(Mathf::Sin(Mathf::PI / 2), 1.0f, 1e-7f);
    EXPECT_NEAR(Mathf::Cos(Mathf::PI), -1.0f, 1e-7f);
    EXPECT_NEAR(Mathf::Tan(Mathf::PI / 4), 1.0f, 1e-6f);
    EXPECT_NEAR(Mathf::Atan2(1, 1), Mathf::PI / 4, 1e-7f);
    EXPECT_FLOAT_EQ(Mathf::Pow(2, 10), 1024.0f);
    EXPECT_FLOAT_EQ(Mathf::Exp(0), 1.0f);
}

struct RoundCase {
    float value;
    // The expected results are whole numbers, so the same row also serves the ToInt functions
    // through an exact cast.
    float floor, ceil, round;
};

class RoundingTest : public ::testing::TestWithParam<RoundCase> {};

// Floor goes towards negative infinity and Ceil towards positive infinity, so for -2.6 they give
// -3 and -2; a plain cast to int would cut towards zero in both cases.
TEST_P(RoundingTest, Table) {
    const auto& c = GetParam();
    EXPECT_EQ(Mathf::Floor(c.value), c.floor);
    EXPECT_EQ(Mathf::Ceil(c.value), c.ceil);
    EXPECT_EQ(Mathf::Round(c.value), c.round);
    EXPECT_EQ(Mathf::FloorToInt(c.value), static_cast<int>(c.floor));
    EXPECT_EQ(Mathf::CeilToInt(c.value), static_cast<int>(c.ceil));
    EXPECT_EQ(Mathf::RoundToInt(c.value), static_cast<int>(c.round));
}

// Halves round to the even neighbour.
INSTANTIATE_TEST_SUITE_P(Table, RoundingTest,
                         ::testing::Values(RoundCase{2.5f, 2, 3, 2}, RoundCase{3.5f, 3, 4, 4},
                                           RoundCase{-2.5f, -3, -2, -2}, RoundCase{-3.5f, -4, -3, -4},
                                           RoundCase{0.5f, 0, 1, 0}, RoundCase{1.5f, 1, 2, 2},
                                           RoundCase{2.6f, 2, 3, 3}, RoundCase{-2.6f, -3, -2, -3},
                                           RoundCase{2.4f, 2, 3, 2}, RoundCase{7.0f, 7, 7, 7}));

TEST(MathfTest, ToIntSaturates) {
    // Converting a float outside the int range with a cast is undefined behaviour in C++, so the
    // functions have to limit the value first.
    EXPECT_EQ(Mathf::RoundToInt(1e20f), std::numeric_limits<int>::max());
    EXPECT_EQ(Mathf::FloorToInt(-1e20f), std::numeric_limits<int>::min());
    // NaN compares false with both limits, so limiting alone does not catch it; it is mapped to 0.
    EXPECT_EQ(Mathf::CeilToInt(std::numeric_limits<float>::quiet_NaN()), 0);
}

TEST(MathfTest, SmoothStep) {
    // t = 0.25: 3t^2 - 2t^3 = 0.1875 - 0.03125 = 0.15625
    EXPECT_FLOAT_EQ(Mathf::SmoothStep(0, 1, 0.25f), 0.15625f);
    EXPECT_FLOAT_EQ(Mathf::SmoothStep(0, 1, 0.5f), 0.5f);
    EXPECT_FLOAT_EQ(Mathf::SmoothStep(10, 20, 0.25f), 11.5625f);  // 10 + 10 * 0.15625
    // t is clamped first; unclamped, t = -1 would give 3 + 2 = 5.
    EXPECT_FLOAT_EQ(Mathf::SmoothStep(0, 1, -1), 0.0f);
    EXPECT_FLOAT_EQ(Mathf::SmoothStep(0, 1, 2), 1.0f);
}

TEST(MathfTest, SmoothDampOneStepMatchesTheFormula) {
    // smoothTime 1, dt 0.5: omega = 2, x = 1, exp = 1 / (1 + 1 + 0.48 + 0.235) = 1 / 2.715.
    // change = 0 - 10 = -10; temp = (0 + 2 * -10) * 0.5 = -10;
    // velocity = (0 - 2 * -10) * exp = 20 / 2.715; output = 10 + (-10 + -10) * exp = 10 - 20 / 2.715.
    float velocity = 0;
    // Infinity as the maximum speed switches the limit off. velocity goes in as the current speed
    // and comes out as the speed for the next call.
    const float out = Mathf::SmoothDamp(0, 10, velocity, 1, Mathf::Infinity, 0.5f);
    EXPECT_NEAR(out, 10.0f - 20.0f / 2.715f, 1e-5f);  // 2.6335
    EXPECT_NEAR(velocity, 20.0f / 2.715f, 1e-5f);     // 7.3665
}

TEST(MathfTest, SmoothDampReachesTheTargetWithoutOvershoot) {
    // A negative target reverses both comparisons in the loop, so overshoot is tested from either
    // side.
    for (const float target : {10.0f, -3.0f}) {
        float value = 0, velocity = 0;
        float previous = value;
        for (int i = 0; i < 600; ++i) {  // 10 s at 60 Hz
            // Ten seconds are about 33 times the smoothTime of 0.3, ample for the remaining
            // distance to fall below 1e-4.
            value = Mathf::SmoothDamp(value, target, velocity, 0.3f, Mathf::Infinity, 1.0f / 60.0f);
            if (target > 0) {
                // Two conditions per step: the value does not pass the target and does not move
                // back from the previous one. ASSERT stops at the first bad step instead of
                // reporting hundreds.
                ASSERT_LE(value, target) << "step " << i;
                ASSERT_GE(value, previous) << "step " << i;
            } else {
                ASSERT_GE(value, target) << "step " << i;
                ASSERT_LE(value, previous) << "step " << i;
            }
            previous = value;
        }
        EXPECT_NEAR(value, target, 1e-4f);
    }
}

TEST(MathfTest, SmoothDampWithBigStepsStillDoesNotOvershoot) {
    float value = 0, velocity = 0;
    for (int i = 0; i < 50; ++i) {
        // By the formula above omega = 20 and x = 10, so exp = 1 / (1 + 10 + 48 + 235) = 1 / 294.
        // The first step gives 1 - 11 / 294, about 0.963, still short of the target.
        value = Mathf::SmoothDamp(value, 1, velocity, 0.1f, Mathf::Infinity, 0.5f);  // dt 5x smoothTime
        ASSERT_LE(value, 1.0f);
    }
    EXPECT_NEAR(value, 1.0f, 1e-5f);
    // Starting on the target with velocity: it stays on the target.
    velocity = 5;
    // The velocity of 5 would by itself carry the value above 1. Stopping at the target also
    // clears the velocity; left in place, it would push the next step off again.
    EXPECT_EQ(Mathf::SmoothDamp(1, 1, velocity, 0.3f, Mathf::Infinity, 0.1f), 1.0f);
    EXPECT_EQ(velocity, 0.0f);
}

TEST(MathfTest, SmoothDampLimitsSpeedAndFloorsSmoothTime) {
    // maxSpeed 1, smoothTime 1: the change per call is at most 1, so 10 s cover at most 10.
    float value = 0, velocity = 0;
    for (int i = 0; i < 100; ++i) value = Mathf::SmoothDamp(value, 100, velocity, 1, 1, 0.1f);
    // The motion starts from rest and needs time to build up speed, so it falls short of 10. The
    // lower bound shows that the limit slows the motion without stalling it.
    EXPECT_GT(value, 5.0f);
    EXPECT_LE(value, 10.0f);
    // smoothTime 0 acts as 0.0001: effectively a jump to the target, with no NaN.
    velocity = 0;
    const float jumped = Mathf::SmoothDamp(0, 1, velocity, 0, Mathf::Infinity, 1.0f / 60.0f);
    EXPECT_NEAR(jumped, 1.0f, 1e-4f);
    // A NaN here would spread, since the velocity is fed into the next call.
    EXPECT_FALSE(std::isnan(velocity));
    // deltaTime 0 changes nothing.
    velocity = 2;
    // The velocity is kept as well, so motion can go on from the same speed once time advances
    // again.
    EXPECT_EQ(Mathf::SmoothDamp(3, 1, velocity, 0.3f, Mathf::Infinity, 0), 3.0f);
    EXPECT_EQ(velocity, 2.0f);
}

}  // namespace
}  // namespace Engine
