#include "engine/math/AnimationCurve.h"
#include "testing/ParamName.h"

#include <gtest/gtest.h>

#include <limits>

namespace Engine {
namespace {

constexpr float kInf = std::numeric_limits<float>::infinity();

struct EvalCase {
    const char* name;
    std::vector<Keyframe> keys;
    float time;
    float expected;
};

class CurveEvaluateTest : public ::testing::TestWithParam<EvalCase> {};

TEST_P(CurveEvaluateTest, HandComputedHermite) {
    const auto& c = GetParam();
    EXPECT_NEAR(AnimationCurve(c.keys).Evaluate(c.time), c.expected, 1e-6f);
}

// Hermite basis at s: h00 = 2s^3 - 3s^2 + 1, h10 = s^3 - 2s^2 + s, h01 = -2s^3 + 3s^2,
// h11 = s^3 - s^2; value = h00 p0 + h10 m0 + h01 p1 + h11 m1 with m = tangent * segment length.
const std::vector<Keyframe> kEase = {Keyframe(0, 0, 0, 0), Keyframe(1, 1, 0, 0)};
INSTANTIATE_TEST_SUITE_P(
    Table, CurveEvaluateTest,
    ::testing::Values(
        // Zero tangents: h01 = 3s^2 - 2s^3. s = 0.25: 0.1875 - 0.03125 = 0.15625.
        EvalCase{"EaseQuarter", kEase, 0.25f, 0.15625f},
        EvalCase{"EaseHalf", kEase, 0.5f, 0.5f},
        // s = 0.75: 1.6875 - 0.84375 = 0.84375.
        EvalCase{"EaseThreeQuarters", kEase, 0.75f, 0.84375f},
        EvalCase{"EaseStart", kEase, 0.0f, 0.0f},
        EvalCase{"EaseEnd", kEase, 1.0f, 1.0f},
        // Keys (0, 0, out 1) and (2, 4, in 0): length 2, s = 0.5: h10 = 0.125, h01 = 0.5,
        // h11 = -0.125; value = 0.125 * (1 * 2) + 0.5 * 4 + (-0.125) * 0 = 2.25.
        EvalCase{"Tangents", {Keyframe(0, 0, 0, 1), Keyframe(2, 4, 0, 0)}, 1.0f, 2.25f},
        // Same keys with in tangent 3 at the end: + (-0.125) * (3 * 2) = 2.25 - 0.75 = 1.5.
        EvalCase{"TangentsBoth", {Keyframe(0, 0, 0, 1), Keyframe(2, 4, 3, 0)}, 1.0f, 1.5f},
        // Segment start not at 0: keys at 1 and 3; t = 1.5 is s = 0.25: 0.15625 * 10 = 1.5625.
        EvalCase{"Offset", {Keyframe(1, 0), Keyframe(3, 10)}, 1.5f, 1.5625f},
        // Clamped outside the keys.
        EvalCase{"BeforeFirst", kEase, -5.0f, 0.0f},
        EvalCase{"AfterLast", kEase, 7.0f, 1.0f},
        // Three keys: the second segment is flat at 10.
        EvalCase{"ThreeKeysFirst", {Keyframe(0, 0), Keyframe(1, 10), Keyframe(3, 10)}, 0.5f, 5.0f},
        EvalCase{"ThreeKeysSecond", {Keyframe(0, 0), Keyframe(1, 10), Keyframe(3, 10)}, 2.0f, 10.0f},
        EvalCase{"OnMiddleKey", {Keyframe(0, 0), Keyframe(1, 10), Keyframe(3, -2)}, 1.0f, 10.0f},
        // Keys given out of order are sorted.
        EvalCase{"Unsorted", {Keyframe(1, 1), Keyframe(0, 0)}, 0.25f, 0.15625f},
        // Empty: 0; a single key: its value everywhere.
        EvalCase{"Empty", {}, 3.0f, 0.0f},
        EvalCase{"SingleBefore", {Keyframe(2, 7)}, -1.0f, 7.0f},
        EvalCase{"SingleAt", {Keyframe(2, 7)}, 2.0f, 7.0f},
        EvalCase{"SingleAfter", {Keyframe(2, 7)}, 9.0f, 7.0f},
        // Steps: an infinite out tangent on the left key or in tangent on the right key holds
        // the left value until the right key.
        EvalCase{"StepOut", {Keyframe(0, 1, 0, kInf), Keyframe(1, 5)}, 0.5f, 1.0f},
        EvalCase{"StepOutLate", {Keyframe(0, 1, 0, kInf), Keyframe(1, 5)}, 0.999f, 1.0f},
        EvalCase{"StepOutAtKey", {Keyframe(0, 1, 0, kInf), Keyframe(1, 5)}, 1.0f, 5.0f},
        EvalCase{"StepIn", {Keyframe(0, 1), Keyframe(1, 5, -kInf, 0)}, 0.5f, 1.0f}),
    ::Testing::ByName());

TEST(AnimationCurveTest, LinearIsAStraightLine) {
    const AnimationCurve line = AnimationCurve::Linear(0, 0, 2, 10);  // slope 5
    ASSERT_EQ(line.Length(), 2);
    EXPECT_EQ(line[0].outTangent, 5.0f);
    EXPECT_EQ(line[1].inTangent, 5.0f);
    for (float t : {0.0f, 0.25f, 0.5f, 1.0f, 1.5f, 2.0f}) EXPECT_NEAR(line.Evaluate(t), 5.0f * t, 1e-5f) << t;
    EXPECT_EQ(line.Evaluate(-1), 0.0f);
    EXPECT_EQ(line.Evaluate(3), 10.0f);
    EXPECT_EQ(AnimationCurve::Linear(1, 4, 1, 8).Length(), 1);
}

TEST(AnimationCurveTest, ConstantAndEaseInOut) {
    const AnimationCurve constant = AnimationCurve::Constant(0, 3, 4.5f);
    ASSERT_EQ(constant.Length(), 2);
    EXPECT_EQ(constant.Evaluate(1.7f), 4.5f);
    const AnimationCurve ease = AnimationCurve::EaseInOut(0, 10, 2, 20);
    EXPECT_EQ(ease[0].outTangent, 0.0f);
    EXPECT_EQ(ease[1].inTangent, 0.0f);
    EXPECT_NEAR(ease.Evaluate(0.5f), 11.5625f, 1e-5f);  // s = 0.25: 10 + 10 * 0.15625
    EXPECT_EQ(ease.StartTime(), 0.0f);
    EXPECT_EQ(ease.EndTime(), 2.0f);
}

TEST(AnimationCurveTest, AddKeyKeepsOrderAndRefusesDuplicateTimes) {
    AnimationCurve curve;
    EXPECT_EQ(curve.Length(), 0);
    EXPECT_EQ(curve.AddKey(1, 10), 0);
    EXPECT_EQ(curve.AddKey(3, 30), 1);
    EXPECT_EQ(curve.AddKey(2, 20), 1);  // between the two
    EXPECT_EQ(curve.AddKey(Keyframe(0, 0, 1, 1)), 0);
    EXPECT_EQ(curve.AddKey(2, 99), -1);  // a key at 2 exists
    ASSERT_EQ(curve.Length(), 4);
    const float expectedTimes[] = {0, 1, 2, 3};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(curve[i].time, expectedTimes[i]);
    EXPECT_EQ(curve[2].value, 20.0f);
    EXPECT_EQ(curve.Keys()[0].outTangent, 1.0f);
    EXPECT_EQ(curve[7], Keyframe());  // out of range
    EXPECT_EQ(curve[-1], Keyframe());
}

TEST(AnimationCurveTest, RemoveAndMoveKeys) {
    AnimationCurve curve({Keyframe(0, 0), Keyframe(1, 1), Keyframe(2, 2)});
    curve.RemoveKey(1);
    ASSERT_EQ(curve.Length(), 2);
    EXPECT_EQ(curve[1].time, 2.0f);
    curve.RemoveKey(5);  // ignored
    EXPECT_EQ(curve.Length(), 2);
    // Move the key at 0 to time 3: it becomes the last.
    EXPECT_EQ(curve.MoveKey(0, Keyframe(3, 9)), 1);
    EXPECT_EQ(curve[1], Keyframe(3, 9));
    // Moving onto an existing time keeps the old time.
    EXPECT_EQ(curve.MoveKey(0, Keyframe(3, 4)), 0);
    EXPECT_EQ(curve[0], Keyframe(2, 4));
    EXPECT_EQ(curve.MoveKey(9, Keyframe(1, 1)), -1);
}

TEST(AnimationCurveTest, SmoothTangents) {
    AnimationCurve curve({Keyframe(0, 0), Keyframe(1, 1), Keyframe(2, 3)});
    // Slopes 1 (before) and 2 (after); weight 0 takes their mean 1.5.
    curve.SmoothTangents(1, 0);
    EXPECT_FLOAT_EQ(curve[1].inTangent, 1.5f);
    EXPECT_FLOAT_EQ(curve[1].outTangent, 1.5f);
    curve.SmoothTangents(1, 1);  // all of the slope before
    EXPECT_FLOAT_EQ(curve[1].inTangent, 1.0f);
    curve.SmoothTangents(0, 0);  // an end key: the slope to its neighbour
    EXPECT_FLOAT_EQ(curve[0].outTangent, 1.0f);
}

}  // namespace
}  // namespace Engine
