// Every ease at progress 0, 0.25, 0.5 and 1 against values worked out by hand from the formulas
// (Back with overshoot 1.70158, Elastic with amplitude 1.70158 and the default periods).
#include "engine/tween/Ease.h"

#include <gtest/gtest.h>

#include <string>

namespace Engine {
namespace {

struct EaseRow {
    Ease ease;
    float at0, at25, at50, at100;
};

// InSine: 1 - cos(t pi/2); OutSine: sin(t pi/2); InOutSine: (1 - cos(t pi)) / 2.
// In*: t^n; Out*: 1 - (1 - t)^n; InOut* below one half: 2^(n-1) t^n.
// InExpo: 2^(10(t - 1)); OutExpo: 1 - 2^(-10 t); InOutExpo at 0.25: 2^(10(0.5 - 1)) / 2.
// InCirc: 1 - sqrt(1 - t^2); OutCirc: sqrt(1 - (t - 1)^2); InOutCirc at 0.25: (1 - sqrt(0.75)) / 2.
// InBack: t^2 (2.70158 t - 1.70158); OutBack: u^2 (2.70158 u + 1.70158) + 1 with u = t - 1;
// InOutBack at 0.25 with s = 1.70158 * 1.525: (0.25 ((s + 1) 0.5 - s)) / 2.
// OutBounce(0.25) = 7.5625 * 0.0625; OutBounce(0.5) = 7.5625 (0.5 - 1.5/2.75)^2 + 0.75;
// InBounce(t) = 1 - OutBounce(1 - t); InOutBounce(0.25) = InBounce(0.5) / 2.
// Flash with the default overshoot (1.70158) travels once: linear.
const EaseRow kRows[] = {
    {Ease::Linear, 0, 0.25f, 0.5f, 1},
    {Ease::InSine, 0, 0.0761205f, 0.2928932f, 1},
    {Ease::OutSine, 0, 0.3826834f, 0.7071068f, 1},
    {Ease::InOutSine, 0, 0.1464466f, 0.5f, 1},
    {Ease::InQuad, 0, 0.0625f, 0.25f, 1},
    {Ease::OutQuad, 0, 0.4375f, 0.75f, 1},
    {Ease::InOutQuad, 0, 0.125f, 0.5f, 1},
    {Ease::InCubic, 0, 0.015625f, 0.125f, 1},
    {Ease::OutCubic, 0, 0.578125f, 0.875f, 1},
    {Ease::InOutCubic, 0, 0.0625f, 0.5f, 1},
    {Ease::InQuart, 0, 0.00390625f, 0.0625f, 1},
    {Ease::OutQuart, 0, 0.68359375f, 0.9375f, 1},
    {Ease::InOutQuart, 0, 0.03125f, 0.5f, 1},
    {Ease::InQuint, 0, 0.0009765625f, 0.03125f, 1},
    {Ease::OutQuint, 0, 0.7626953125f, 0.96875f, 1},
    {Ease::InOutQuint, 0, 0.015625f, 0.5f, 1},
    {Ease::InExpo, 0, 0.0055243f, 0.03125f, 1},
    {Ease::OutExpo, 0, 0.8232233f, 0.96875f, 1},
    {Ease::InOutExpo, 0, 0.015625f, 0.5f, 1},
    {Ease::InCirc, 0, 0.0317542f, 0.1339746f, 1},
    {Ease::OutCirc, 0, 0.6614378f, 0.8660254f, 1},
    {Ease::InOutCirc, 0, 0.0669873f, 0.5f, 1},
    {Ease::InElastic, 0, -0.0055243f, -0.0528837f, 1},
    {Ease::OutElastic, 0, 0.7008444f, 0.9783663f, 1},
    {Ease::InOutElastic, 0, 0.0257967f, 0.5f, 1},
    {Ease::InBack, 0, -0.0641366f, -0.0876975f, 1},
    {Ease::OutBack, 0, 0.8174097f, 1.0876975f, 1},
    {Ease::InOutBack, 0, -0.0996818f, 0.5f, 1},
    {Ease::InBounce, 0, 0.02734375f, 0.234375f, 1},
    {Ease::OutBounce, 0, 0.47265625f, 0.765625f, 1},
    {Ease::InOutBounce, 0, 0.1171875f, 0.5f, 1},
    {Ease::Flash, 0, 0.25f, 0.5f, 1},
    {Ease::InFlash, 0, 0.0625f, 0.25f, 1},
    {Ease::OutFlash, 0, 0.4375f, 0.75f, 1},
    {Ease::InOutFlash, 0, 0.125f, 0.5f, 1},
};

class EaseTable : public ::testing::TestWithParam<EaseRow> {};

TEST_P(EaseTable, MatchesHandComputedValues) {
    const EaseRow& row = GetParam();
    constexpr float kTolerance = 2e-6f;
    EXPECT_NEAR(EaseEvaluate(row.ease, 0.0f, 1.0f), row.at0, kTolerance);
    EXPECT_NEAR(EaseEvaluate(row.ease, 0.25f, 1.0f), row.at25, kTolerance);
    EXPECT_NEAR(EaseEvaluate(row.ease, 0.5f, 1.0f), row.at50, kTolerance);
    EXPECT_NEAR(EaseEvaluate(row.ease, 1.0f, 1.0f), row.at100, kTolerance);
    // Only the ratio of time to duration matters (the Elastic period is a fraction of it).
    EXPECT_NEAR(EaseEvaluate(row.ease, 0.5f, 2.0f), row.at25, kTolerance);
}

INSTANTIATE_TEST_SUITE_P(AllEases, EaseTable, ::testing::ValuesIn(kRows),
                         [](const ::testing::TestParamInfo<EaseRow>& param_info) {
                             return std::string(EaseName(param_info.param.ease));
                         });

TEST(Ease, TimeIsClampedAndZeroDurationIsTheEnd) {
    EXPECT_FLOAT_EQ(EaseEvaluate(Ease::OutQuad, -1.0f, 1.0f), 0.0f);
    EXPECT_FLOAT_EQ(EaseEvaluate(Ease::OutQuad, 3.0f, 1.0f), 1.0f);
    EXPECT_FLOAT_EQ(EaseEvaluate(Ease::InQuad, 0.0f, 0.0f), 1.0f);
}

TEST(Ease, BackOvershootIsAParameter) {
    // Overshoot 0: InBack is the plain cubic t^3.
    EXPECT_NEAR(EaseEvaluate(Ease::InBack, 0.5f, 1.0f, 0.0f), 0.125f, 1e-6f);
}

TEST(Ease, FlashCountsTravels) {
    // Two travels: out to the end by half time, back to the start at the end.
    EXPECT_NEAR(EaseEvaluate(Ease::Flash, 0.25f, 1.0f, 2.0f), 0.5f, 1e-6f);
    EXPECT_NEAR(EaseEvaluate(Ease::Flash, 0.5f, 1.0f, 2.0f), 1.0f, 1e-6f);
    EXPECT_NEAR(EaseEvaluate(Ease::Flash, 0.75f, 1.0f, 2.0f), 0.5f, 1e-6f);
    EXPECT_NEAR(EaseEvaluate(Ease::Flash, 1.0f, 1.0f, 2.0f), 0.0f, 1e-6f);
    // Three travels end at the end.
    EXPECT_NEAR(EaseEvaluate(Ease::Flash, 1.0f, 1.0f, 3.0f), 1.0f, 1e-6f);
}

TEST(Ease, NamesRoundTrip) {
    for (int i = 0; i <= static_cast<int>(Ease::Custom); ++i) {
        const Ease e = static_cast<Ease>(i);
        Ease parsed = Ease::Unset;
        ASSERT_TRUE(TryParseEase(EaseName(e), parsed)) << i;
        EXPECT_EQ(parsed, e);
    }
    Ease untouched = Ease::InQuad;
    EXPECT_FALSE(TryParseEase("outquad", untouched));
    EXPECT_EQ(untouched, Ease::InQuad);
    EXPECT_EQ(static_cast<int>(Ease::OutQuad), 6);  // stored numbers are stable
}

}  // namespace
}  // namespace Engine
