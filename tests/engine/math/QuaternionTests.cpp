#include "engine/math/Quaternion.h"
#include "engine/math/Random.h"

#include "TestUtil.h"
#include "testing/ParamName.h"

#include <gtest/gtest.h>

#include <cstring>

namespace Engine {
namespace {

constexpr float kS45 = 0.70710678f;  // sin 45 = cos 45 = sqrt(2)/2

TEST(QuaternionTest, ConstructionOrderAndLayout) {
    const Quaternion identity;
    EXPECT_EQ(identity.x, 0.0f);
    EXPECT_EQ(identity.y, 0.0f);
    EXPECT_EQ(identity.z, 0.0f);
    EXPECT_EQ(identity.w, 1.0f);
    EXPECT_EQ(Quaternion::Identity(), identity);

    // The four-float constructor takes x, y, z, then w; memory holds x, y, z, w.
    const Quaternion q(1, 2, 3, 4);
    EXPECT_EQ(q.x, 1.0f);
    EXPECT_EQ(q.y, 2.0f);
    EXPECT_EQ(q.z, 3.0f);
    EXPECT_EQ(q.w, 4.0f);
    float raw[4];
    static_assert(sizeof(Quaternion) == sizeof raw);
    std::memcpy(raw, &q, sizeof raw);
    EXPECT_EQ(raw[0], 1.0f);
    EXPECT_EQ(raw[3], 4.0f);

    // From glm (whose constructor takes w first).
    const Quaternion fromGlm = glm::quat(4, 1, 2, 3);
    EXPECT_EQ(fromGlm, q);
}

struct AxisCase {
    const char* name;
    float degrees;
    Vector3 axis, input, expected;
};

class QuaternionAxisTest : public ::testing::TestWithParam<AxisCase> {};

// Positive rotations follow the standard rotation matrices on x-right, y-up, z-forward
// coordinates: Ry(90) (0,0,1) = (sin 90, 0, cos 90) = (1,0,0), and so on.
TEST_P(QuaternionAxisTest, RotatesAsTheHandednessRuleSays) {
    const AxisCase& c = GetParam();
    const Quaternion q = Quaternion::AngleAxis(c.degrees, c.axis);
    EXPECT_VEC3_NEAR(q * c.input, c.expected, 1e-6f);
    // glm's angleAxis applied as-is agrees.
    const glm::vec3 viaGlm = glm::angleAxis(glm::radians(c.degrees), glm::normalize(AsGlm(c.axis))) * AsGlm(c.input);
    EXPECT_VEC3_NEAR(Vector3(viaGlm), c.expected, 1e-6f);
}

INSTANTIATE_TEST_SUITE_P(
    Table, QuaternionAxisTest,
    ::testing::Values(AxisCase{"ForwardAboutUp", 90, Vector3::Up(), Vector3::Forward(), Vector3::Right()},
                      AxisCase{"UpAboutRight", 90, Vector3::Right(), Vector3::Up(), Vector3::Forward()},
                      AxisCase{"RightAboutForward", 90, Vector3::Forward(), Vector3::Right(), Vector3::Up()},
                      AxisCase{"RightAboutUp", 90, Vector3::Up(), Vector3::Right(), Vector3::Back()},
                      AxisCase{"ForwardAboutUpNegative", -90, Vector3::Up(), Vector3::Forward(), Vector3::Left()},
                      AxisCase{"ForwardAboutRight", 90, Vector3::Right(), Vector3::Forward(), Vector3::Down()},
                      AxisCase{"UpAboutForward", 90, Vector3::Forward(), Vector3::Up(), Vector3::Left()},
                      AxisCase{"HalfTurnAboutUp", 180, Vector3::Up(), Vector3::Forward(), Vector3::Back()},
                      // Unnormalised axis: 90 about (0, 5, 0) is 90 about Up.
                      AxisCase{"LongAxis", 90, Vector3(0, 5, 0), Vector3::Forward(), Vector3::Right()},
                      // 45 about Up: (0,0,1) -> (sin 45, 0, cos 45)
                      AxisCase{"Yaw45", 45, Vector3::Up(), Vector3::Forward(), Vector3(kS45, 0, kS45)},
                      // 120 about (1,1,1) cycles the axes: x -> y -> z -> x.
                      AxisCase{"Cycle", 120, Vector3(1, 1, 1), Vector3::Right(), Vector3::Up()}),
    ::Testing::ByName());

TEST(QuaternionTest, ZeroAxisGivesIdentity) {
    EXPECT_EQ(Quaternion::AngleAxis(90, Vector3::Zero()), Quaternion::Identity());
}

TEST(QuaternionTest, CompositionAppliesTheRightOperandFirst) {
    const Quaternion yaw = Quaternion::AngleAxis(90, Vector3::Up());
    const Quaternion pitch = Quaternion::AngleAxis(90, Vector3::Right());
    const Vector3 v(0.3f, -0.2f, 0.9f);
    EXPECT_VEC3_NEAR((yaw * pitch) * v, yaw * (pitch * v), 1e-6f);
    // pitch first: Up -> Forward; then yaw: Forward -> Right.
    EXPECT_VEC3_NEAR((yaw * pitch) * Vector3::Up(), Vector3::Right(), 1e-6f);
    // yaw first: Up stays Up; then pitch: Up -> Forward.
    EXPECT_VEC3_NEAR((pitch * yaw) * Vector3::Up(), Vector3::Forward(), 1e-6f);
    Quaternion q = yaw;
    q *= pitch;
    EXPECT_ROT_NEAR(q, yaw * pitch, 1e-4f);
}

TEST(QuaternionTest, EulerAppliesZThenXThenY) {
    const Quaternion expected = Quaternion::AngleAxis(45, Vector3::Up()) * Quaternion::AngleAxis(30, Vector3::Right()) *
                                Quaternion::AngleAxis(60, Vector3::Forward());
    EXPECT_ROT_NEAR(Quaternion::Euler(30, 45, 60), expected, 1e-4f);
    EXPECT_ROT_NEAR(Quaternion::Euler(Vector3(30, 45, 60)), expected, 1e-4f);
    // z = 90 turns Up into Left; then y = 90 turns Left into Forward.
    EXPECT_VEC3_NEAR(Quaternion::Euler(0, 90, 90) * Vector3::Up(), Vector3::Forward(), 1e-6f);
    // x = 90 turns Forward into Down; y = 90 leaves Down alone.
    EXPECT_VEC3_NEAR(Quaternion::Euler(90, 90, 0) * Vector3::Forward(), Vector3::Down(), 1e-6f);
    // Single axes.
    EXPECT_VEC3_NEAR(Quaternion::Euler(0, 90, 0) * Vector3::Forward(), Vector3::Right(), 1e-6f);
    EXPECT_VEC3_NEAR(Quaternion::Euler(90, 0, 0) * Vector3::Up(), Vector3::Forward(), 1e-6f);
    EXPECT_VEC3_NEAR(Quaternion::Euler(0, 0, 90) * Vector3::Right(), Vector3::Up(), 1e-6f);
}

struct EulerCase {
    const char* name;
    Vector3 input;
    Vector3 expected;  // EulerAngles() of Euler(input)
    float tolerance;   // degrees, per angle
};

class EulerRoundTripTest : public ::testing::TestWithParam<EulerCase> {};

TEST_P(EulerRoundTripTest, EulerAnglesInvertsEuler) {
    const EulerCase& c = GetParam();
    const Quaternion q = Quaternion::Euler(c.input);
    const Vector3 angles = q.EulerAngles();
    for (int i = 0; i < 3; ++i) {
        EXPECT_GE(angles[i], 0.0f) << "component " << i;
        EXPECT_LT(angles[i], 360.0f) << "component " << i;
        EXPECT_NEAR(Mathf::DeltaAngle(angles[i], c.expected[i]), 0.0f, c.tolerance)
            << "component " << i << ": got " << fmt::format("{:.5f}", angles);
    }
    // Whatever the angles, they describe the same rotation.
    EXPECT_ROT_NEAR(Quaternion::Euler(angles), q, 0.01f);
}

INSTANTIATE_TEST_SUITE_P(
    Table, EulerRoundTripTest,
    ::testing::Values(
        EulerCase{"Zero", {0, 0, 0}, {0, 0, 0}, 1e-3f},
        EulerCase{"Mixed", {30, 45, 60}, {30, 45, 60}, 1e-3f},
        EulerCase{"YawOnly", {0, 270, 0}, {0, 270, 0}, 1e-3f},
        // -30 -> 330; 200 stays (it is in [0, 360)).
        EulerCase{"NegativeAndLarge", {-30, 200, 10}, {330, 200, 10}, 1e-3f},
        // 370 -> 10, -10 -> 350, 725 -> 5.
        EulerCase{"Wrapped", {370, -10, 725}, {10, 350, 5}, 1e-3f},
        // x beyond 90 is re-expressed with x in [-90, 90]: Ry(180) Rx(60) Rz(180) = Rx(120)
        // (the two half turns negate rows 0 and 2 and columns 0 and 1 of Rx(60)).
        EulerCase{"PitchOver90", {120, 0, 0}, {60, 180, 180}, 1e-3f},
        EulerCase{"NegativePitch", {-60, 10, 20}, {300, 10, 20}, 1e-3f},
        // Gimbal lock at x = +90: only y - z is defined, so z = 0 and y = 30 - 20 = 10.
        EulerCase{"LockUp", {90, 30, 0}, {90, 30, 0}, 1e-3f},
        EulerCase{"LockUpWithRoll", {90, 30, 20}, {90, 10, 0}, 1e-2f},
        // At x = -90 only y + z is defined: y = 30 + 20 = 50, x = -90 -> 270.
        EulerCase{"LockDownWithRoll", {-90, 30, 20}, {270, 50, 0}, 1e-2f},
        // Within the lock band (cos 89.999 = 1.7e-5 < 1e-4): z folds into y as at 90.
        EulerCase{"NearLock", {89.999f, 30, 20}, {89.999f, 10, 0}, 1e-2f},
        // Just outside it (cos 89.5 = 8.7e-3) the three angles come back, a little less exactly.
        EulerCase{"NearLockOutside", {89.5f, 30, 20}, {89.5f, 30, 20}, 1e-2f}),
    ::Testing::ByName());

TEST(QuaternionTest, EulerRoundTripSweep) {
    // Any rotation survives EulerAngles -> Euler, including ones close to the poles.
    Random::InitState(2024);
    for (int i = 0; i < 2000; ++i) {
        const float x = i % 10 == 0 ? Random::Range(89.9f, 90.1f) : Random::Range(-360.0f, 360.0f);
        const Quaternion q = Quaternion::Euler(x, Random::Range(-360.0f, 360.0f), Random::Range(-360.0f, 360.0f));
        const Vector3 angles = q.EulerAngles();
        ASSERT_TRUE(angles.x >= 0 && angles.x < 360 && angles.y >= 0 && angles.y < 360 && angles.z >= 0 &&
                    angles.z < 360)
            << angles;
        ASSERT_LE(Quaternion::Angle(Quaternion::Euler(angles), q), 0.02f) << "i = " << i << ", angles " << angles;
    }
}

TEST(QuaternionTest, LookRotationSweep) {
    Random::InitState(77);
    for (int i = 0; i < 1000; ++i) {
        const Vector3 forward = Random::OnUnitSphere() * Random::Range(0.1f, 10.0f);
        const Quaternion q = Quaternion::LookRotation(forward);
        ASSERT_LE(Vector3::Distance(q * Vector3::Forward(), forward.Normalized()), 1e-5f) << forward;
        // +y lies in the plane of world up and forward, on the upper side.
        const Vector3 up = q * Vector3::Up();
        ASSERT_NEAR(Vector3::Dot(up, q * Vector3::Forward()), 0.0f, 1e-5f);
        ASSERT_NEAR(Vector3::Dot(q * Vector3::Right(), Vector3::Up()), 0.0f, 1e-5f) << forward;
        ASSERT_GE(Vector3::Dot(up, Vector3::Up()), 0.0f) << forward;
    }
}

TEST(QuaternionTest, ToAngleAxis) {
    float degrees = 0;
    Vector3 axis;
    Quaternion::AngleAxis(120, Vector3(1, 1, 0)).ToAngleAxis(degrees, axis);
    EXPECT_NEAR(degrees, 120.0f, 1e-4f);
    EXPECT_VEC3_NEAR(axis, Vector3(kS45, kS45, 0), 1e-6f);
    Quaternion::Identity().ToAngleAxis(degrees, axis);
    EXPECT_EQ(degrees, 0.0f);
    EXPECT_EQ(axis, Vector3::Right());
    // 270 about Up comes back as 270 about Up (angles run 0..360).
    Quaternion::AngleAxis(270, Vector3::Up()).ToAngleAxis(degrees, axis);
    EXPECT_NEAR(degrees, 270.0f, 1e-3f);
    EXPECT_VEC3_NEAR(axis, Vector3::Up(), 1e-6f);
}

TEST(QuaternionTest, LookRotationMapsForwardAndKeepsUp) {
    // Straight ahead: identity.
    EXPECT_ROT_NEAR(Quaternion::LookRotation(Vector3::Forward()), Quaternion::Identity(), 1e-4f);
    EXPECT_ROT_NEAR(Quaternion::LookRotation(Vector3(0, 0, 10)), Quaternion::Identity(), 1e-4f);
    // Looking right is a yaw of +90.
    const Quaternion right = Quaternion::LookRotation(Vector3::Right());
    EXPECT_ROT_NEAR(right, Quaternion::AngleAxis(90, Vector3::Up()), 1e-4f);
    EXPECT_VEC3_NEAR(right * Vector3::Forward(), Vector3::Right(), 1e-6f);
    EXPECT_VEC3_NEAR(right * Vector3::Up(), Vector3::Up(), 1e-6f);
    // Looking back: a half turn about Up, Up stays Up.
    const Quaternion back = Quaternion::LookRotation(Vector3::Back());
    EXPECT_VEC3_NEAR(back * Vector3::Forward(), Vector3::Back(), 1e-6f);
    EXPECT_VEC3_NEAR(back * Vector3::Up(), Vector3::Up(), 1e-6f);
    // Diagonal (1, 0, 1): a yaw of 45.
    EXPECT_ROT_NEAR(Quaternion::LookRotation(Vector3(1, 0, 1)), Quaternion::Euler(0, 45, 0), 1e-3f);
    // Up and ahead (0, 1, 1): a pitch of -45 (Rx(-45) (0,0,1) = (0, sin 45, cos 45)); the
    // rotated up (0, cos 45, -sin 45) is as near world up as it can be while perpendicular.
    const Quaternion raised = Quaternion::LookRotation(Vector3(0, 1, 1));
    EXPECT_ROT_NEAR(raised, Quaternion::Euler(-45, 0, 0), 1e-3f);
    EXPECT_VEC3_NEAR(raised * Vector3::Up(), Vector3(0, kS45, -kS45), 1e-6f);
    EXPECT_VEC3_NEAR(raised * Vector3::Right(), Vector3::Right(), 1e-6f);
}

TEST(QuaternionTest, LookRotationWithACustomUp) {
    // Forward stays, +y goes to Right: Rz(-90) (0,1,0) = (-sin(-90), cos(-90), 0) = (1, 0, 0).
    const Quaternion q = Quaternion::LookRotation(Vector3::Forward(), Vector3::Right());
    EXPECT_VEC3_NEAR(q * Vector3::Forward(), Vector3::Forward(), 1e-6f);
    EXPECT_VEC3_NEAR(q * Vector3::Up(), Vector3::Right(), 1e-6f);
    EXPECT_VEC3_NEAR(q.EulerAngles(), Vector3(0, 0, 270), 1e-3f);
    // An up that is not perpendicular is straightened: (0, 1, 1) with forward +z gives +y.
    EXPECT_VEC3_NEAR(Quaternion::LookRotation(Vector3::Forward(), Vector3(0, 1, 1)) * Vector3::Up(), Vector3::Up(),
                     1e-6f);
}

class LookRotationDegenerateTest : public ::testing::TestWithParam<std::pair<Vector3, Vector3>> {};

TEST_P(LookRotationDegenerateTest, StillAValidRotationWithForwardMapped) {
    const auto& [forward, up] = GetParam();
    const Quaternion q = Quaternion::LookRotation(forward, up);
    EXPECT_NEAR(std::sqrt(Quaternion::Dot(q, q)), 1.0f, 1e-5f);
    EXPECT_VEC3_NEAR(q * Vector3::Forward(), forward.Normalized(), 1e-5f);
    // The rotated axes stay orthonormal and right-handed in the same sense as the world's.
    EXPECT_VEC3_NEAR(Vector3::Cross(q * Vector3::Right(), q * Vector3::Up()), q * Vector3::Forward(), 1e-5f);
}

INSTANTIATE_TEST_SUITE_P(Table, LookRotationDegenerateTest,
                         ::testing::Values(std::pair{Vector3::Up(), Vector3::Up()},
                                           std::pair{Vector3(0, -5, 0), Vector3::Up()},
                                           std::pair{Vector3::Right(), Vector3::Right()},
                                           std::pair{Vector3(1, 2, 3), Vector3::Zero()},
                                           std::pair{Vector3(0, 1, 1e-7f), Vector3::Up()},
                                           std::pair{Vector3(0.3f, -0.4f, 0.5f), Vector3(1, 1, 0)}));

TEST(QuaternionTest, LookRotationOfZeroIsIdentity) {
    EXPECT_EQ(Quaternion::LookRotation(Vector3::Zero()), Quaternion::Identity());
    EXPECT_EQ(Quaternion::LookRotation(Vector3::Zero(), Vector3::Right()), Quaternion::Identity());
}

TEST(QuaternionTest, FromToRotation) {
    EXPECT_ROT_NEAR(Quaternion::FromToRotation(Vector3::Forward(), Vector3::Right()),
                    Quaternion::AngleAxis(90, Vector3::Up()), 1e-4f);
    EXPECT_VEC3_NEAR(Quaternion::FromToRotation(Vector3(1, 2, 3), Vector3(-2, 0, 1)) * Vector3(1, 2, 3).Normalized(),
                     Vector3(-2, 0, 1).Normalized(), 1e-5f);
    EXPECT_EQ(Quaternion::FromToRotation(Vector3::Forward(), Vector3(0, 0, 3)), Quaternion::Identity());
    EXPECT_EQ(Quaternion::FromToRotation(Vector3::Zero(), Vector3::Up()), Quaternion::Identity());
    // Opposite vectors: a half turn; for a horizontal vector, about Up.
    const Quaternion turn = Quaternion::FromToRotation(Vector3::Forward(), Vector3::Back());
    EXPECT_VEC3_NEAR(turn * Vector3::Forward(), Vector3::Back(), 1e-6f);
    EXPECT_VEC3_NEAR(turn * Vector3::Up(), Vector3::Up(), 1e-6f);
    const Quaternion flip = Quaternion::FromToRotation(Vector3::Up(), Vector3::Down());
    EXPECT_VEC3_NEAR(flip * Vector3::Up(), Vector3::Down(), 1e-6f);
}

TEST(QuaternionTest, InverseAndNormalized) {
    const Quaternion q = Quaternion::Euler(10, 20, 30);
    EXPECT_ROT_NEAR(q * Quaternion::Inverse(q), Quaternion::Identity(), 1e-4f);
    const Vector3 v(1, 2, 3);
    EXPECT_VEC3_NEAR(Quaternion::Inverse(q) * (q * v), v, 1e-5f);
    const Quaternion n = Quaternion(0, 0, 0, 2).Normalized();
    EXPECT_EQ(n, Quaternion::Identity());
    EXPECT_EQ(Quaternion(0, 0, 0, 0).Normalized(), Quaternion::Identity());
    const Quaternion m = Quaternion(0, 3, 0, 4).Normalized();  // length 5
    EXPECT_FLOAT_EQ(m.y, 0.6f);
    EXPECT_FLOAT_EQ(m.w, 0.8f);
}

TEST(QuaternionTest, SlerpTakesTheShortestPathAndClamps) {
    const Quaternion a = Quaternion::Identity();
    const Quaternion b = Quaternion::AngleAxis(90, Vector3::Up());
    EXPECT_ROT_NEAR(Quaternion::Slerp(a, b, 0.5f), Quaternion::AngleAxis(45, Vector3::Up()), 1e-3f);
    EXPECT_ROT_NEAR(Quaternion::Slerp(a, b, 0.25f), Quaternion::AngleAxis(22.5f, Vector3::Up()), 1e-3f);
    EXPECT_ROT_NEAR(Quaternion::Slerp(a, b, 2.0f), b, 1e-3f);
    EXPECT_ROT_NEAR(Quaternion::Slerp(a, b, -1.0f), a, 1e-3f);
    EXPECT_ROT_NEAR(Quaternion::SlerpUnclamped(a, b, 2.0f), Quaternion::AngleAxis(180, Vector3::Up()), 1e-3f);
    // -b is the same rotation; the path is still the 90-degree one.
    const Quaternion negB(-b.x, -b.y, -b.z, -b.w);
    EXPECT_ROT_NEAR(Quaternion::Slerp(a, negB, 0.5f), Quaternion::AngleAxis(45, Vector3::Up()), 1e-3f);
    // 270 about Up is -90 about Up: halfway is -45.
    EXPECT_ROT_NEAR(Quaternion::Slerp(a, Quaternion::AngleAxis(270, Vector3::Up()), 0.5f),
                    Quaternion::AngleAxis(-45, Vector3::Up()), 1e-3f);
}

TEST(QuaternionTest, LerpIsNormalisedAndClamped) {
    const Quaternion a = Quaternion::Identity();
    const Quaternion b = Quaternion::AngleAxis(90, Vector3::Up());
    const Quaternion mid = Quaternion::Lerp(a, b, 0.5f);
    EXPECT_NEAR(Quaternion::Dot(mid, mid), 1.0f, 1e-6f);
    // The normalised midpoint of two unit quaternions is exactly the slerp midpoint.
    EXPECT_ROT_NEAR(mid, Quaternion::AngleAxis(45, Vector3::Up()), 1e-3f);
    EXPECT_ROT_NEAR(Quaternion::Lerp(a, b, 5.0f), b, 1e-3f);
    EXPECT_ROT_NEAR(Quaternion::Lerp(a, b, -5.0f), a, 1e-3f);
}

TEST(QuaternionTest, RotateTowards) {
    const Quaternion from = Quaternion::Identity();
    const Quaternion to = Quaternion::AngleAxis(90, Vector3::Up());
    EXPECT_ROT_NEAR(Quaternion::RotateTowards(from, to, 30), Quaternion::AngleAxis(30, Vector3::Up()), 1e-3f);
    EXPECT_ROT_NEAR(Quaternion::RotateTowards(from, to, 200), to, 1e-3f);
    EXPECT_ROT_NEAR(Quaternion::RotateTowards(to, to, 5), to, 1e-3f);
    // Negative: away from to, at most to the opposite rotation (-90 is 180 from +90).
    EXPECT_ROT_NEAR(Quaternion::RotateTowards(from, to, -30), Quaternion::AngleAxis(-30, Vector3::Up()), 1e-3f);
    EXPECT_ROT_NEAR(Quaternion::RotateTowards(from, to, -500), Quaternion::AngleAxis(-90, Vector3::Up()), 1e-3f);
}

TEST(QuaternionTest, AngleAndDot) {
    EXPECT_NEAR(Quaternion::Angle(Quaternion::AngleAxis(30, Vector3::Up()), Quaternion::AngleAxis(100, Vector3::Up())),
                70.0f, 1e-3f);
    // 270 one way is 90 the other.
    EXPECT_NEAR(Quaternion::Angle(Quaternion::Identity(), Quaternion::AngleAxis(270, Vector3::Up())), 90.0f, 1e-3f);
    const Quaternion q = Quaternion::Euler(10, 20, 30);
    EXPECT_NEAR(Quaternion::Angle(q, Quaternion(-q.x, -q.y, -q.z, -q.w)), 0.0f, 1e-3f);
    // Small angles stay accurate (acos of the dot would lose them).
    const Quaternion tiny = Quaternion::AngleAxis(0.01f, Vector3::Right());
    EXPECT_NEAR(Quaternion::Angle(Quaternion::Identity(), tiny), 0.01f, 1e-5f);
    // Dot of identity and 90 about Up: w * w' = 1 * cos 45.
    EXPECT_NEAR(Quaternion::Dot(Quaternion::Identity(), Quaternion::AngleAxis(90, Vector3::Up())), kS45, 1e-6f);
    EXPECT_TRUE(Quaternion::ApproxEqual(q, Quaternion(-q.x, -q.y, -q.z, -q.w)));
}

TEST(QuaternionTest, RotatedAxes) {
    const Quaternion yaw = Quaternion::AngleAxis(90, Vector3::Up());
    EXPECT_VEC3_NEAR(yaw.Forward(), Vector3::Right(), 1e-6f);
    EXPECT_VEC3_NEAR(yaw.Right(), Vector3::Back(), 1e-6f);
    EXPECT_VEC3_NEAR(yaw.Up(), Vector3::Up(), 1e-6f);
}

TEST(QuaternionTest, Formats) {
    EXPECT_EQ(fmt::format("{}", Quaternion::Identity()), "(0.00, 0.00, 0.00, 1.00)");
    EXPECT_EQ(fmt::format("{}", Quaternion::AngleAxis(90, Vector3::Up())), "(0.00, 0.71, 0.00, 0.71)");
    EXPECT_EQ(fmt::format("{:.3f}", Quaternion(1, 2, 3, 4)), "(1.000, 2.000, 3.000, 4.000)");
}

}  // namespace
}  // namespace Engine
