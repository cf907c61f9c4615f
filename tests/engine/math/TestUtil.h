/*
 * Provides gtest predicate formatters that judge vectors by a length tolerance and rotations by
 * the angle between them, with macros that hand them to EXPECT_PRED_FORMAT3. A failure prints both
 * source expressions and both values to six decimals, since the default two would hide small
 * differences.
 */
#pragma once
// Matchers shared by the math tests.
#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"

#include <gtest/gtest.h>

namespace Engine::Testing {

// The unnamed third string is the text of the tolerance expression, which EXPECT_PRED_FORMAT3
// passes as well.
inline ::testing::AssertionResult VectorNear(const char* ae, const char* be, const char*, const Vector3& a,
                                             const Vector3& b, float eps) {
    if (Vector3::ApproxEqual(a, b, eps)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << ae << " = " << fmt::format("{:.6f}", a) << " but " << be << " = "
                                         << fmt::format("{:.6f}", b) << " (tolerance " << eps << ")";
}

inline ::testing::AssertionResult RotationNear(const char* ae, const char* be, const char*, const Quaternion& a,
                                               const Quaternion& b, float epsDegrees) {
    const float angle = Quaternion::Angle(a, b);
    // A NaN angle makes this comparison false, so it is reported as a failure.
    if (angle <= epsDegrees) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << ae << " = " << fmt::format("{:.6f}", a) << " and " << be << " = "
                                         << fmt::format("{:.6f}", b) << " differ by " << angle << " degrees";
}

}  // namespace Engine::Testing

#define EXPECT_VEC3_NEAR(a, b, eps) EXPECT_PRED_FORMAT3(::Engine::Testing::VectorNear, a, b, eps)
#define EXPECT_ROT_NEAR(a, b, epsDegrees) EXPECT_PRED_FORMAT3(::Engine::Testing::RotationNear, a, b, epsDegrees)
