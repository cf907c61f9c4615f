/*
 * Checks the engine's vector types against values worked out by hand, from construction and glm
 * interoperation to angles, interpolation and damped motion. Results that are exact in floating
 * point are compared with EXPECT_EQ, while rounded ones get a tolerance. The tests share no
 * mutable state, and only the angle test takes its data from a separate table. Zero and very short
 * vectors are covered because a plain division by their length would give NaN or a meaningless
 * direction.
 */
#include "engine/math/Vector.h"

#include "TestUtil.h"

#include <gtest/gtest.h>

#include <type_traits>

namespace Engine {
namespace {

// The constants and constructors work at compile time.
static_assert(Vector3::Forward().z == 1.0f);
static_assert(Vector3().x == 0.0f);
constexpr Vector3 kOffset(1, 2, 3);
static_assert(kOffset.y == 2.0f);

// These axes fix the convention the later tests build on: +x is right, +y is up and +z is forward.
// Changing a sign here would upset the expected cross products and signed angles.
TEST(Vector3Test, DefaultIsZeroAndConstantsAreTheWorldAxes) {
    EXPECT_EQ(Vector3(), Vector3(0, 0, 0));
    EXPECT_EQ(Vector3::Zero(), Vector3(0, 0, 0));
    EXPECT_EQ(Vector3::One(), Vector3(1, 1, 1));
    EXPECT_EQ(Vector3::Right(), Vector3(1, 0, 0));
    EXPECT_EQ(Vector3::Left(), Vector3(-1, 0, 0));
    EXPECT_EQ(Vector3::Up(), Vector3(0, 1, 0));
    EXPECT_EQ(Vector3::Down(), Vector3(0, -1, 0));
    EXPECT_EQ(Vector3::Forward(), Vector3(0, 0, 1));
    EXPECT_EQ(Vector3::Back(), Vector3(0, 0, -1));
}

TEST(Vector3Test, ArithmeticConvertsBackAndChains) {
    const Vector3 a(1, 2, 3), b(4, 5, 6);
    Vector3 sum = a + b;  // (5, 7, 9)
    EXPECT_EQ(sum, Vector3(5, 7, 9));
    EXPECT_TRUE(a == Vector3(1, 2, 3));
    EXPECT_TRUE(a != b);
    EXPECT_EQ(a * 2.f, Vector3(2, 4, 6));
    EXPECT_EQ(2.f * a, Vector3(2, 4, 6));
    EXPECT_EQ(a * 2, Vector3(2, 4, 6));  // an int scalar converts
    EXPECT_EQ(b / 2.f, Vector3(2, 2.5f, 3));
    EXPECT_EQ(-a, Vector3(-1, -2, -3));
    EXPECT_EQ(a * b, Vector3(4, 10, 18));  // component-wise
    // Results are engine vectors, so helpers chain: |b - a| = |(3, 3, 3)| = sqrt(27).
    static_assert(std::is_same_v<decltype(b - a), Vector3>);
    EXPECT_FLOAT_EQ((b - a).Magnitude(), std::sqrt(27.0f));
    // glm functions and mixed glm/engine arithmetic still work and convert back.
    Vector3 n = glm::normalize(glm::vec3(0, 3, 4));
    EXPECT_VEC3_NEAR(n, Vector3(0, 0.6f, 0.8f), 1e-6f);
    Vector3 mixed = a + glm::vec3(1, 1, 1);
    EXPECT_EQ(mixed, Vector3(2, 3, 4));
    Vector3 c = a;
    c += b;  // glm's compound operators
    EXPECT_EQ(c, Vector3(5, 7, 9));
    EXPECT_FLOAT_EQ(glm::dot(AsGlm(a), AsGlm(b)), 32.0f);  // 4 + 10 + 18
}

TEST(Vector3Test, MagnitudeAndNormalisation) {
    const Vector3 v(3, 4, 0);
    EXPECT_FLOAT_EQ(v.Magnitude(), 5.0f);     // sqrt(9 + 16)
    EXPECT_FLOAT_EQ(v.SqrMagnitude(), 25.0f);
    EXPECT_VEC3_NEAR(v.Normalized(), Vector3(0.6f, 0.8f, 0), 1e-6f);  // (3/5, 4/5, 0)
    // Dividing by a length of 0 would give NaN, and NaN compares unequal even to itself, so this
    // equality rules that out too.
    EXPECT_EQ(Vector3::Zero().Normalized(), Vector3::Zero());
    EXPECT_EQ(Vector3(1e-6f, 0, 0).Normalized(), Vector3::Zero());  // below 1e-5 stays zero
    EXPECT_VEC3_NEAR(Vector3(1e-4f, 0, 0).Normalized(), Vector3(1, 0, 0), 1e-6f);
    Vector3 w(0, 0, -2);
    // Normalize changes the vector in place, whereas Normalized returns the result and works on
    // const values. Here (0, 0, -2) / 2 = (0, 0, -1).
    w.Normalize();
    EXPECT_EQ(w, Vector3(0, 0, -1));
    EXPECT_FLOAT_EQ(Vector3::Distance(Vector3(1, 1, 1), Vector3(1, 4, 5)), 5.0f);  // |(0, 3, 4)|
}

TEST(Vector3Test, DotAndCross) {
    EXPECT_FLOAT_EQ(Vector3::Dot(Vector3(1, 2, 3), Vector3(4, -5, 6)), 12.0f);  // 4 - 10 + 18
    // Standard component formula: Right x Up = (0*0 - 0*1, 0*0 - 1*0, 1*1 - 0*0) = Forward.
    EXPECT_EQ(Vector3::Cross(Vector3::Right(), Vector3::Up()), Vector3::Forward());
    EXPECT_EQ(Vector3::Cross(Vector3::Up(), Vector3::Forward()), Vector3::Right());
    EXPECT_EQ(Vector3::Cross(Vector3::Forward(), Vector3::Right()), Vector3::Up());
    // (1,2,3) x (4,5,6) = (2*6 - 3*5, 3*4 - 1*6, 1*5 - 2*4) = (-3, 6, -3)
    EXPECT_EQ(Vector3::Cross(Vector3(1, 2, 3), Vector3(4, 5, 6)), Vector3(-3, 6, -3));
}

struct AngleCase {
    Vector3 from, to;
    float expected;
};

class Vector3AngleTest : public ::testing::TestWithParam<AngleCase> {};

TEST_P(Vector3AngleTest, UnsignedDegrees) {
    const AngleCase& c = GetParam();
    // The tolerance is tight enough to expose an acos of a float cosine at small angles. For the
    // 0.001 row the cosine is about 1 - 5e-7, where neighbouring floats lie 6e-8 apart; rounding
    // there can shift the angle by up to about 0.0017 degrees, well over 1e-4.
    EXPECT_NEAR(Vector3::Angle(c.from, c.to), c.expected, 1e-4f);
    EXPECT_NEAR(Vector3::Angle(c.to, c.from), c.expected, 1e-4f);
}

// The last two rows fix the degenerate case: a vector too short to have a direction gives an angle
// of 0. (1e-6, 0, 0) and Up are geometrically 90 degrees apart, yet 0 is expected, in both operand
// orders.
INSTANTIATE_TEST_SUITE_P(Table, Vector3AngleTest,
                         ::testing::Values(AngleCase{Vector3::Right(), Vector3::Forward(), 90.0f},
                                           AngleCase{Vector3::Right(), Vector3(1, 1, 0), 45.0f},
                                           AngleCase{Vector3::Right(), Vector3(2, 0, 0), 0.0f},
                                           AngleCase{Vector3::Right(), Vector3::Left(), 180.0f},
                                           // acos(1/2) = 60: (1,0,0).(1,sqrt3,0) = 1, |b| = 2
                                           AngleCase{Vector3::Right(), Vector3(1, std::sqrt(3.0f), 0), 60.0f},
                                           // atan(0.001) = 0.0572957 degrees: tiny angles stay accurate
                                           AngleCase{Vector3(1, 0, 0), Vector3(1, 0.001f, 0), 0.0572957f},
                                           AngleCase{Vector3::Zero(), Vector3::Right(), 0.0f},
                                           AngleCase{Vector3(1e-6f, 0, 0), Vector3::Up(), 0.0f}));

TEST(Vector3Test, SignedAngleFollowsTheRotationSense) {
    // +90 about Up turns Forward into Right, so Forward -> Right is +90 about Up.
    EXPECT_NEAR(Vector3::SignedAngle(Vector3::Forward(), Vector3::Right(), Vector3::Up()), 90.0f, 1e-4f);
    EXPECT_NEAR(Vector3::SignedAngle(Vector3::Right(), Vector3::Forward(), Vector3::Up()), -90.0f, 1e-4f);
    // Reversing the axis flips the sign once more, so the -90 above becomes +90.
    EXPECT_NEAR(Vector3::SignedAngle(Vector3::Right(), Vector3::Forward(), Vector3::Down()), 90.0f, 1e-4f);
    // +90 about Right turns Up into Forward.
    EXPECT_NEAR(Vector3::SignedAngle(Vector3::Up(), Vector3::Forward(), Vector3::Right()), 90.0f, 1e-4f);
    // Forward -> (-1, 0, 1) is 45 degrees the negative way about Up.
    EXPECT_NEAR(Vector3::SignedAngle(Vector3::Forward(), Vector3(-1, 0, 1), Vector3::Up()), -45.0f, 1e-4f);
    // Opposite vectors have a zero cross product, (0, 0, 1) x (0, 0, -1) = (0, 0, 0), so it cannot
    // supply a sign; the half turn is expected as +180, not -180 or 0.
    EXPECT_NEAR(Vector3::SignedAngle(Vector3::Forward(), Vector3::Back(), Vector3::Up()), 180.0f, 1e-4f);
}

TEST(Vector3Test, LerpClampsAndLerpUnclampedExtrapolates) {
    const Vector3 a(0, 0, 0), b(10, 20, -10);
    EXPECT_EQ(Vector3::Lerp(a, b, 0.5f), Vector3(5, 10, -5));
    // t is clamped to 0..1: -1 acts as 0 and gives a, 2 acts as 1 and gives b, both exactly.
    EXPECT_EQ(Vector3::Lerp(a, b, -1.0f), a);
    EXPECT_EQ(Vector3::Lerp(a, b, 2.0f), b);
    EXPECT_EQ(Vector3::LerpUnclamped(a, b, 2.0f), Vector3(20, 40, -20));
    EXPECT_EQ(Vector3::LerpUnclamped(a, b, -0.5f), Vector3(-5, -10, 5));
}

TEST(Vector3Test, MoveTowardsNeverPassesTheTarget) {
    const Vector3 target(10, 0, 0);
    EXPECT_EQ(Vector3::MoveTowards(Vector3::Zero(), target, 3.0f), Vector3(3, 0, 0));
    EXPECT_EQ(Vector3::MoveTowards(Vector3::Zero(), target, 20.0f), target);
    // With no distance left there is no direction to step in, and dividing by that zero length
    // would give NaN.
    EXPECT_EQ(Vector3::MoveTowards(target, target, 1.0f), target);
    // Along (3, 4, 0) (length 5) by 2.5: half way, (1.5, 2, 0).
    EXPECT_VEC3_NEAR(Vector3::MoveTowards(Vector3::Zero(), Vector3(3, 4, 0), 2.5f), Vector3(1.5f, 2, 0), 1e-6f);
}

TEST(Vector3Test, ProjectionAndScaleAndClampMagnitude) {
    // (1,1,0) onto (2,0,0): (2,0,0) * (2 / 4) = (1, 0, 0).
    EXPECT_EQ(Vector3::Project(Vector3(1, 1, 0), Vector3(2, 0, 0)), Vector3(1, 0, 0));
    // The projection formula divides by the squared length of the second vector, here 0, so this
    // case needs an answer of its own: zero.
    EXPECT_EQ(Vector3::Project(Vector3(1, 1, 0), Vector3::Zero()), Vector3::Zero());
    EXPECT_EQ(Vector3::ProjectOnPlane(Vector3(1, 1, 0), Vector3::Up()), Vector3(1, 0, 0));
    // The plane normal need not have unit length. The part along it is (0, 3, 0) * (15 / 9) = (0,
    // 5, 0), and removing that from (1, 5, 2) leaves (1, 0, 2).
    EXPECT_EQ(Vector3::ProjectOnPlane(Vector3(1, 5, 2), Vector3(0, 3, 0)), Vector3(1, 0, 2));
    EXPECT_EQ(Vector3::Scale(Vector3(1, 2, 3), Vector3(2, 0, -1)), Vector3(2, 0, -3));
    // (3,4,0) has length 5; clamped to 2.5 it is (1.5, 2, 0).
    EXPECT_VEC3_NEAR(Vector3::ClampMagnitude(Vector3(3, 4, 0), 2.5f), Vector3(1.5f, 2, 0), 1e-6f);
    EXPECT_EQ(Vector3::ClampMagnitude(Vector3(3, 4, 0), 10.0f), Vector3(3, 4, 0));
    // A negative limit counts as 0; scaling to it directly would give a vector of length 1
    // pointing the opposite way.
    EXPECT_EQ(Vector3::ClampMagnitude(Vector3(3, 4, 0), -1.0f), Vector3::Zero());
}

TEST(Vector3Test, ApproxEqualUsesDistance) {
    EXPECT_TRUE(Vector3::ApproxEqual(Vector3(1, 2, 3), Vector3(1, 2, 3.000001f)));
    // With the default tolerance a gap of 0.001 is too large, while the gap of about 1e-6 above
    // passes. The third argument below widens the tolerance to 0.01.
    EXPECT_FALSE(Vector3::ApproxEqual(Vector3(1, 2, 3), Vector3(1, 2, 3.001f)));
    EXPECT_TRUE(Vector3::ApproxEqual(Vector3(1, 2, 3), Vector3(1, 2, 3.001f), 0.01f));
}

TEST(Vector3Test, SmoothDampReachesTheTargetWithoutOvershoot) {
    const Vector3 target(10, -5, 2);
    // velocity is state that SmoothDamp reads and updates, so the same variable must go into each
    // step. The position starts at the origin, which is why the dot product with target below can
    // tell on which side of the target it is.
    Vector3 position, velocity;
    float previousDistance = Vector3::Distance(position, target);
    for (int i = 0; i < 600; ++i) {  // 10 s at 60 Hz, smoothTime 0.3 s
        position = Vector3::SmoothDamp(position, target, velocity, 0.3f, Mathf::Infinity, 1.0f / 60.0f);
        const float distance = Vector3::Distance(position, target);
        // The distance may not grow from one step to the next; the 1e-6 allows for float rounding
        // once the position has all but arrived.
        ASSERT_LE(distance, previousDistance + 1e-6f) << "step " << i;
        // Never beyond the target: the offset stays on the starting side.
        ASSERT_GE(Vector3::Dot(target - position, target), -1e-4f) << "step " << i;
        previousDistance = distance;
    }
    EXPECT_VEC3_NEAR(position, target, 1e-4f);
}

TEST(Vector3Test, SmoothDampRespectsMaxSpeed) {
    // Chasing a target 100 away at most 1 unit/s: after 10 s it has covered about 10, not more.
    Vector3 position, velocity;
    for (int i = 0; i < 100; ++i)
        position = Vector3::SmoothDamp(position, Vector3(100, 0, 0), velocity, 1.0f, 1.0f, 0.1f);
    // The lower bound keeps the test from passing when the position hardly moves. Getting up to
    // speed takes time, so the total may fall short of 10.
    EXPECT_GT(position.x, 5.0f);
    EXPECT_LE(position.x, 10.0f);
    EXPECT_LE(velocity.Magnitude(), 1.0f + 1e-4f);
}

TEST(Vector3Test, FormatsWithTwoDecimals) {
    EXPECT_EQ(fmt::format("{}", Vector3(1, 2, 3)), "(1.00, 2.00, 3.00)");
    EXPECT_EQ(fmt::format("{}", Vector3(-1.5f, 0.125f, 1e-8f)), "(-1.50, 0.12, 0.00)");  // 0.125 rounds to even
    EXPECT_EQ(fmt::format("{}", Vector3(-1e-8f, -0.004f, 0)), "(0.00, 0.00, 0.00)");    // no "-0.00"
    EXPECT_EQ(fmt::format("{:.1f}", Vector3(1, 2, 3)), "(1.0, 2.0, 3.0)");
    EXPECT_EQ(fmt::format("{}", Vector2(1, -2)), "(1.00, -2.00)");
    EXPECT_EQ(fmt::format("{}", Vector4(1, 2, 3, 4)), "(1.00, 2.00, 3.00, 4.00)");
    std::ostringstream os;
    os << Vector3(1, 2, 3);
    EXPECT_EQ(os.str(), "(1.00, 2.00, 3.00)");
}

TEST(Vector2Test, Basics) {
    EXPECT_EQ(Vector2(), Vector2(0, 0));
    EXPECT_EQ(Vector2::Up(), Vector2(0, 1));
    EXPECT_EQ(Vector2::Right(), Vector2(1, 0));
    EXPECT_EQ(Vector2::One(), Vector2(1, 1));
    EXPECT_FLOAT_EQ(Vector2(3, 4).Magnitude(), 5.0f);
    EXPECT_FLOAT_EQ(Vector2(3, 4).SqrMagnitude(), 25.0f);
    EXPECT_EQ(Vector2::Zero().Normalized(), Vector2::Zero());
    const Vector2 n = Vector2(0, -2).Normalized();
    EXPECT_EQ(n, Vector2(0, -1));
    EXPECT_FLOAT_EQ(Vector2::Dot(Vector2(1, 2), Vector2(3, 4)), 11.0f);  // 3 + 8
    EXPECT_FLOAT_EQ(Vector2::Distance(Vector2(1, 1), Vector2(4, 5)), 5.0f);
    EXPECT_EQ(Vector2::Lerp(Vector2(0, 0), Vector2(2, 4), 0.5f), Vector2(1, 2));
    EXPECT_EQ(Vector2::Lerp(Vector2(0, 0), Vector2(2, 4), 3.0f), Vector2(2, 4));
    Vector2 sum = Vector2(1, 2) + Vector2(3, 4);
    EXPECT_EQ(sum, Vector2(4, 6));
    // The product is a plain glm::vec2, so this checks the implicit conversion into the engine
    // type.
    Vector2 fromGlm = glm::vec2(1, 2) * 3.0f;
    EXPECT_EQ(fromGlm, Vector2(3, 6));
}

TEST(Vector4Test, Basics) {
    EXPECT_EQ(Vector4(), Vector4(0, 0, 0, 0));
    Vector4 v = Vector4(1, 2, 3, 4) + Vector4(1, 1, 1, 1);
    EXPECT_EQ(v, Vector4(2, 3, 4, 5));
    Vector4 fromGlm = glm::vec4(1, 2, 3, 4);
    EXPECT_EQ(fromGlm.w, 4.0f);
    // sqrt(1 + 1 + 1 + 1) = 2: w counts towards the length like the other components.
    EXPECT_FLOAT_EQ(Vector4(1, 1, 1, 1).Magnitude(), 2.0f);
}

}  // namespace
}  // namespace Engine
