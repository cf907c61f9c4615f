/*
 * Checks the float RGBA colour type through its constants, componentwise arithmetic,
 * interpolation, HSV and hex conversions and text output. The HSV table feeds one test that
 * converts in both directions, so a row's colour and its h, s and v have to agree. HSV channels
 * are compared with a tolerance because the conversion divides and rounds; most other results are
 * compared exactly.
 */
#include "engine/math/Color.h"
#include "testing/ParamName.h"

#include <gtest/gtest.h>

#include <sstream>

namespace Engine {
namespace {

TEST(ColorTest, DefaultsAndConstants) {
    // The default colour is opaque black, with alpha 1; the colour with all components at zero is
    // Clear().
    const Color c;
    EXPECT_EQ(c, Color(0, 0, 0, 1));
    EXPECT_EQ(Color(0.1f, 0.2f, 0.3f).a, 1.0f);
    EXPECT_EQ(Color::White(), Color(1, 1, 1, 1));
    EXPECT_EQ(Color::Black(), Color(0, 0, 0, 1));
    EXPECT_EQ(Color::Red(), Color(1, 0, 0));
    EXPECT_EQ(Color::Green(), Color(0, 1, 0));
    EXPECT_EQ(Color::Blue(), Color(0, 0, 1));
    EXPECT_EQ(Color::Yellow(), Color(1, 1, 0));
    EXPECT_EQ(Color::Cyan(), Color(0, 1, 1));
    EXPECT_EQ(Color::Magenta(), Color(1, 0, 1));
    EXPECT_EQ(Color::Gray(), Color(0.5f, 0.5f, 0.5f));
    EXPECT_EQ(Color::Clear(), Color(0, 0, 0, 0));
    EXPECT_NE(Color::Red(), Color::Blue());
}

TEST(ColorTest, Arithmetic) {
    // Scaling includes alpha and does not clamp: 1 * 2 stays 2 in both blue and alpha.
    EXPECT_EQ(Color(0.5f, 0.25f, 1, 1) * 2.0f, Color(1, 0.5f, 2, 2));
    EXPECT_EQ(2.0f * Color(0.5f, 0.25f, 1, 1), Color(1, 0.5f, 2, 2));
    EXPECT_EQ(Color(0.5f, 1, 0.5f, 1) * Color(0.5f, 0.5f, 0, 0.5f), Color(0.25f, 0.5f, 0, 0.5f));
    EXPECT_EQ(Color(0.25f, 0, 0, 0.5f) + Color(0.25f, 1, 0, 0.5f), Color(0.5f, 1, 0, 1));
    // Subtraction works on alpha as well: 1 - 0 leaves it at 1.
    EXPECT_EQ(Color::White() - Color(0.25f, 0.5f, 1, 0), Color(0.75f, 0.5f, 0, 1));
    EXPECT_EQ(Color::Red().WithAlpha(0.5f), Color(1, 0, 0, 0.5f));
}

TEST(ColorTest, LerpClampsT) {
    const Color a(0, 0, 0, 0), b(1, 0.5f, 0.25f, 1);
    EXPECT_EQ(Color::Lerp(a, b, 0.5f), Color(0.5f, 0.25f, 0.125f, 0.5f));
    EXPECT_EQ(Color::Lerp(a, b, 2.0f), b);
    EXPECT_EQ(Color::Lerp(a, b, -1.0f), a);
    // The unclamped form extrapolates past b: red is 0 + (1 - 0) * 2 = 2.
    EXPECT_EQ(Color::LerpUnclamped(a, b, 2.0f), Color(2, 1, 0.5f, 2));
}

struct HsvCase {
    const char* name;
    Color rgb;
    // The hue is a fraction of a full turn, not degrees, so green is 1/3 rather than 120.
    float h, s, v;
};

class HsvTest : public ::testing::TestWithParam<HsvCase> {};

TEST_P(HsvTest, RoundTrip) {
    const auto& c = GetParam();
    // The outputs start at -1, a value no row expects, so one that is left unwritten fails the
    // comparisons below.
    float h = -1, s = -1, v = -1;
    Color::RGBToHSV(c.rgb, h, s, v);
    EXPECT_NEAR(h, c.h, 1e-5f);
    EXPECT_NEAR(s, c.s, 1e-5f);
    EXPECT_NEAR(v, c.v, 1e-5f);
    // The way back starts from the table's numbers, not from the h, s and v just computed, so
    // errors in the two directions cannot cancel out.
    const Color back = Color::HSVToRGB(c.h, c.s, c.v);
    // HSV carries no alpha, so the result is compared with the row's colour at alpha 1.
    EXPECT_TRUE(Color::ApproxEqual(back, Color(c.rgb.r, c.rgb.g, c.rgb.b, 1))) << back;
}

// v = max; s = (max - min) / max; h in sixths from the largest channel.
INSTANTIATE_TEST_SUITE_P(
    Table, HsvTest,
    ::testing::Values(HsvCase{"Red", Color::Red(), 0, 1, 1},
                      HsvCase{"Green", Color::Green(), 1.0f / 3, 1, 1},    // (2 + 0) / 6
                      HsvCase{"Blue", Color::Blue(), 2.0f / 3, 1, 1},      // (4 + 0) / 6
                      HsvCase{"Yellow", Color::Yellow(), 1.0f / 6, 1, 1},  // (g - b) / d = 1
                      HsvCase{"Magenta", Color::Magenta(), 5.0f / 6, 1, 1},  // -1/6 wrapped
                      HsvCase{"Grey", Color::Gray(), 0, 0, 0.5f},
                      HsvCase{"Black", Color::Black(), 0, 0, 0},
                      HsvCase{"White", Color::White(), 0, 0, 1},
                      // (0.2, 0.4, 0.6): max b = 0.6, min 0.2, d = 0.4; s = 0.4 / 0.6 = 2/3;
                      // h = (4 + (0.2 - 0.4) / 0.4) / 6 = 3.5 / 6 = 0.583333.
                      HsvCase{"Mid", Color(0.2f, 0.4f, 0.6f), 3.5f / 6, 2.0f / 3, 0.6f},
                      // (0.8, 0.6, 0.2): max r, d = 0.6; h = ((0.6 - 0.2) / 0.6) / 6 = 1/9.
                      HsvCase{"Orange", Color(0.8f, 0.6f, 0.2f), 1.0f / 9, 0.75f, 0.8f}),
    ::Testing::ByName());

TEST(ColorTest, HsvToRgbWrapsHueAndClamps) {
    EXPECT_TRUE(Color::ApproxEqual(Color::HSVToRGB(1.0f, 1, 1), Color::Red()));
    // Only the fraction of the hue counts: 4/3 - 1 = 1/3, which is green.
    EXPECT_TRUE(Color::ApproxEqual(Color::HSVToRGB(4.0f / 3, 1, 1), Color::Green()));
    EXPECT_TRUE(Color::ApproxEqual(Color::HSVToRGB(0.5f, 2.0f, 1), Color::Cyan()));  // s clamped to 1
    EXPECT_EQ(Color::HSVToRGB(0.3f, 0.5f, 0.4f).a, 1.0f);
}

TEST(ColorTest, Hex) {
    Color c;
    ASSERT_TRUE(Color::FromHex("#FF8000", c));
    // The byte 0x80 is 128, so the channel is 128 / 255, about 0.502 and not 0.5. Six digits leave
    // alpha at 1.
    EXPECT_EQ(c, Color(1, 128.0f / 255, 0, 1));
    ASSERT_TRUE(Color::FromHex("#ff800080", c));
    EXPECT_EQ(c, Color(1, 128.0f / 255, 0, 128.0f / 255));
    EXPECT_EQ(c.ToHex(), "#FF800080");
    EXPECT_EQ(Color(2, -1, 0.5f, 1).ToHex(), "#FF0080FF");  // clamped; 127.5 rounds up
    // Each string below breaks one rule: no '#', four digits, a non-hex digit, seven digits. A
    // refusal leaves the output as it was, which the last line checks for all four.
    const Color before = c;
    EXPECT_FALSE(Color::FromHex("FF8000", c));
    EXPECT_FALSE(Color::FromHex("#FF80", c));
    EXPECT_FALSE(Color::FromHex("#GG8000", c));
    EXPECT_FALSE(Color::FromHex("#FF8000F", c));
    EXPECT_EQ(c, before);
}

TEST(ColorTest, Formats) {
    EXPECT_EQ(fmt::format("{}", Color(1, 0.5f, 0, 1)), "RGBA(1.000, 0.500, 0.000, 1.000)");
    EXPECT_EQ(fmt::format("{}", Color::Clear()), "RGBA(0.000, 0.000, 0.000, 0.000)");
    // A format spec applies to each component in turn and replaces the default of three decimals.
    EXPECT_EQ(fmt::format("{:.1f}", Color::Gray()), "RGBA(0.5, 0.5, 0.5, 1.0)");
    std::ostringstream os;
    os << Color::Red();
    EXPECT_EQ(os.str(), "RGBA(1.000, 0.000, 0.000, 1.000)");
}

}  // namespace
}  // namespace Engine
