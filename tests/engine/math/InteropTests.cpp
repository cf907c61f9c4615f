// The engine types mixed with plain glm, the way other subsystems use them. Mostly a compile
// check: each line here must build without ambiguity.
#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"

#include "TestUtil.h"

#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

#include <type_traits>

namespace Engine {
namespace {

TEST(MathInteropTest, GlmFunctionsAcceptEngineVectors) {
    const Vector3 a(1, 0, 0), b(0, 1, 0);
    EXPECT_FLOAT_EQ(glm::dot(a, b), 0.0f);
    EXPECT_FLOAT_EQ(glm::length(Vector3(3, 4, 0)), 5.0f);
    EXPECT_FLOAT_EQ(glm::distance(a, b), std::sqrt(2.0f));
    // Storing the result in a Vector3 checks that it converts implicitly. X cross Y is +Z, so
    // Forward() is (0, 0, 1).
    Vector3 c = glm::cross(a, b);
    EXPECT_EQ(c, Vector3::Forward());
    Vector3 n = glm::normalize(Vector3(0, 0, 5));
    EXPECT_EQ(n, Vector3::Forward());
    Vector3 m = glm::mix(a, b, 0.5f);
    EXPECT_EQ(m, Vector3(0.5f, 0.5f, 0));
    Vector3 lo = glm::min(a, b), hi = glm::max(a, b);
    EXPECT_EQ(lo, Vector3(0, 0, 0));
    EXPECT_EQ(hi, Vector3(1, 1, 0));
    // The limits are plain floats here and engine vectors two lines down; both forms have to
    // resolve.
    Vector3 clamped = glm::clamp(Vector3(-2, 0.5f, 3), 0.0f, 1.0f);
    EXPECT_EQ(clamped, Vector3(0, 0.5f, 1));
    EXPECT_EQ(glm::clamp(Vector3(-2, 0.5f, 3), Vector3::Zero(), Vector3::One()), Vector3(0, 0.5f, 1));
    EXPECT_EQ(glm::abs(Vector3(-1, 2, -3)), Vector3(1, 2, 3));
    EXPECT_EQ(glm::sign(Vector3(-1, 0, 3)), Vector3(-1, 0, 1));
    // fract is x - floor(x), so a negative input still gives a positive result: -0.25 - (-1) =
    // 0.75.
    EXPECT_EQ(glm::fract(Vector3(1.25f, 2.5f, -0.25f)), Vector3(0.25f, 0.5f, 0.75f));
    // Each component has its own weight: x takes a's 1 at weight 0, y takes b's 1 at weight 1, and
    // z is 0 in both.
    EXPECT_EQ(glm::mix(a, b, Vector3(0, 1, 0.5f)), Vector3(1, 1, 0));
    // reflect is I - 2 * dot(N, I) * N; the dot product is -1, so y becomes -1 + 2 = 1.
    EXPECT_EQ(glm::reflect(Vector3(1, -1, 0), Vector3::Up()), Vector3(1, 1, 0));
    EXPECT_FLOAT_EQ(glm::dot(Vector2(1, 2), Vector2(3, 4)), 11.0f);
    EXPECT_FLOAT_EQ(glm::length(Vector4(1, 1, 1, 1)), 2.0f);
    EXPECT_EQ(glm::max(Vector2(1, 5), Vector2(3, 4)), Vector2(3, 5));
    // Plain glm vectors still use glm's own overloads.
    EXPECT_FLOAT_EQ(glm::dot(glm::vec3(1, 2, 3), glm::vec3(1, 1, 1)), 6.0f);
    EXPECT_EQ(glm::min(glm::vec3(1, 5, 0), glm::vec3(3, 4, 0)), glm::vec3(1, 4, 0));
}

TEST(MathInteropTest, MixedArithmeticYieldsEngineVectors) {
    const Vector3 a(1, 2, 3);
    const glm::vec3 g(1, 1, 1);
    // The result is an engine vector whichever side the glm operand stands on, so longer
    // expressions keep the engine type.
    static_assert(std::is_same_v<decltype(a + g), Vector3>);
    static_assert(std::is_same_v<decltype(g - a), Vector3>);
    static_assert(std::is_same_v<decltype(a * 2.0f), Vector3>);
    EXPECT_EQ(a + g, Vector3(2, 3, 4));
    EXPECT_EQ(g - a, Vector3(0, -1, -2));
    EXPECT_TRUE(a == glm::vec3(1, 2, 3));
    Vector3 v = a;
    // Step by step: (2, 3, 4), back to (1, 2, 3), doubled to (2, 4, 6), halved to (1, 2, 3), then
    // 1 added to each component.
    v += g;
    v -= Vector3(1, 1, 1);
    v *= 2.0f;
    v /= Vector3(2, 2, 2);
    v += 1.0f;
    EXPECT_EQ(v, Vector3(2, 3, 4));
    // A plain glm vector takes an engine vector on the right through AsGlm.
    glm::vec3 plain(0);
    plain += AsGlm(a);
    EXPECT_EQ(plain, glm::vec3(1, 2, 3));
    Vector3 zeroed{};
    EXPECT_EQ(zeroed, Vector3::Zero());
}

TEST(MathInteropTest, MatricesAndQuaternions) {
    const Vector3 position(1, 2, 3);
    const glm::mat4 translate = glm::translate(glm::mat4(1.0f), position);
    // With w = 1 the vector is a point and picks up the translation; the direction below has w =
    // 0.
    Vector4 moved = translate * Vector4(0, 0, 0, 1);
    EXPECT_EQ(moved, Vector4(1, 2, 3, 1));
    // A positive quarter turn about up takes forward (+Z) to right (+X), which fixes the sign
    // convention for the checks below.
    const Quaternion yaw = Quaternion::AngleAxis(90, Vector3::Up());
    const glm::mat4 rotation = glm::mat4_cast(yaw);
    Vector4 turned = rotation * Vector4(0, 0, 1, 0);
    EXPECT_VEC3_NEAR(Vector3(turned), Vector3::Right(), 1e-6f);
    // Quaternion times plain glm types.
    static_assert(std::is_same_v<decltype(yaw * glm::vec3(0, 0, 1)), Vector3>);
    static_assert(std::is_same_v<decltype(yaw * glm::quat(1, 0, 0, 0)), Quaternion>);
    EXPECT_VEC3_NEAR(yaw * glm::vec3(0, 0, 1), Vector3::Right(), 1e-6f);
    // glm::angleAxis takes radians, while Quaternion::AngleAxis above takes degrees.
    Quaternion fromGlm = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0));
    EXPECT_ROT_NEAR(fromGlm, yaw, 1e-4f);
    // q and -q describe the same rotation, so the comparison has to be by rotation, not by
    // component.
    Quaternion negated = -yaw;
    EXPECT_ROT_NEAR(negated, yaw, 1e-4f);
    EXPECT_TRUE(yaw == Quaternion(yaw));
    const Quaternion inverse = glm::inverse(yaw);
    EXPECT_ROT_NEAR(inverse, Quaternion::Inverse(yaw), 1e-4f);
}

TEST(MathInteropTest, ColorToVector) {
    const Vector4 v = Color(0.1f, 0.2f, 0.3f, 0.4f).ToVector4();
    EXPECT_EQ(v, Vector4(0.1f, 0.2f, 0.3f, 0.4f));
    EXPECT_EQ(Color::FromVector4(glm::vec4(1, 0, 0, 1)), Color::Red());
}

}  // namespace
}  // namespace Engine
