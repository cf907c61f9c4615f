// Number formatting: FormatHuge for integers and floats (the documented examples and the
// boundaries between its forms), unit symbols, Persian digits and reversing.
#include "framework/ui/NumberFormat.h"

#include "engine/core/Exceptions.h"
#include "testing/ParamName.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

namespace {

using Tovik::Framework::NumberFormat;

struct IntCase {
    const char* name;
    int number;
    const char* text;
};

class FormatHugeInt : public ::testing::TestWithParam<IntCase> {};

TEST_P(FormatHugeInt, ShortensWithAThousandsUnit) { EXPECT_EQ(NumberFormat::FormatHuge(GetParam().number), GetParam().text); }

// Digits are grouped in threes and the leading group picks the form. 5678901 is 5|678|901: one
// leading digit, so the next group stays and the unit is K, "5,678K". 12345 has two, so it becomes
// 12.345 and rounds to "12.3K". 123456 has three and is cut to "123K". Only the two-digit form
// rounds, which is why 99960 gives "100K" but 999999 gives "999K". The size of INT_MIN does not
// fit in an int, so negating it as an int would overflow.
INSTANTIATE_TEST_SUITE_P(
    NumberFormat, FormatHugeInt,
    ::testing::Values(
        IntCase{"Zero", 0, "0"}, IntCase{"OneDigit", 7, "7"}, IntCase{"TwoDigits", 56, "56"},
        IntCase{"ThreeDigits", 999, "999"},
        // A one-digit leading group keeps the next group: grouped digits, one unit lower.
        IntCase{"ThousandIsNotOneK", 1000, "1,000"}, IntCase{"FourDigits", 1234, "1,234"},
        IntCase{"LargestGroupedWithoutUnit", 9999, "9,999"}, IntCase{"NegativeGrouped", -1234, "-1,234"},
        IntCase{"OneMillionInThousands", 1000000, "1,000K"}, IntCase{"SevenDigits", 5678901, "5,678K"},
        IntCase{"LargestInThousands", 9999999, "9,999K"}, IntCase{"BillionInMillions", 1200000000, "1,200M"},
        // Two-digit leading group: one decimal at most.
        IntCase{"TenK", 10000, "10K"}, IntCase{"OneDecimal", 12345, "12.3K"}, IntCase{"NoZeroDecimal", 15000, "15K"},
        IntCase{"HalfGoesAwayFromZero", 12250, "12.3K"},        // 12.25
        IntCase{"DecimalHalfIsAHalf", 12350, "12.4K"},          // 12.35, though the nearest double is below it
        IntCase{"NegativeHalfGoesAwayFromZero", -12250, "-12.3K"},
        IntCase{"NegativeOneDecimal", -12345, "-12.3K"},
        IntCase{"RoundsUpToThreeDigits", 99960, "100K"},        // 99.96 -> 100.0
        IntCase{"TenMillion", 10000000, "10M"}, IntCase{"FortyFiveMillion", 45000000, "45M"},
        // Three-digit leading group: the group alone, the rest cut off.
        IntCase{"ThreeDigitGroup", 123456, "123K"}, IntCase{"ThreeDigitGroupIsTruncated", 999999, "999K"},
        IntCase{"LargestInt", INT_MAX, "2,147M"}, IntCase{"SmallestInt", INT_MIN, "-2,147M"}),
    ::Testing::ByName());

// The precision is the one asked for, which can differ from the number of decimals in the text: 12
// yields nine decimals, and 0 or less yields a single zero.
struct FloatCase {
    const char* name;
    float number;
    int precision;
    const char* text;
};

class FormatHugeFloat : public ::testing::TestWithParam<FloatCase> {};

TEST_P(FormatHugeFloat, TruncatesToExactlyTheGivenDecimals) {
    EXPECT_EQ(NumberFormat::FormatHuge(GetParam().number, GetParam().precision), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(
    NumberFormat, FormatHugeFloat,
    ::testing::Values(
        FloatCase{"Pi", 3.14159f, 2, "3.14"}, FloatCase{"TrailingZeroKept", 2.5f, 2, "2.50"},
        FloatCase{"LeadingZeroKept", 7.05f, 2, "7.05"},
        FloatCase{"SinglePrecisionTruncates", 0.29f, 2, "0.28"},  // 0.29f is 0.28999999...
        FloatCase{"Quarter", 0.25f, 2, "0.25"}, FloatCase{"Thousands", 1234.5f, 2, "1,234.50"},
        FloatCase{"AllZeroDecimals", 3.0f, 2, "3.00"},
        FloatCase{"LeadingZeroThenTruncated", 1.0625f, 3, "1.062"},  // 0.0625 x 1000 = 62.5 -> 62, one zero before
        FloatCase{"SignBelowOneIsLost", -0.5f, 2, "0.50"}, FloatCase{"NegativeKeepsItsSign", -1.5f, 2, "-1.50"},
        FloatCase{"ZeroPrecision", 3.7f, 0, "3.0"}, FloatCase{"NegativePrecisionIsZero", 1.5f, -3, "1.0"},
        FloatCase{"PrecisionCappedAtNine", 1.5f, 12, "1.500000000"},
        FloatCase{"JustBelowTenThousand", 9999.5f, 1, "9,999.5"},
        FloatCase{"NegativeJustAboveMinusTenThousand", -9999.25f, 2, "-9,999.25"},
        // From 10000 in size no decimals: the integer form alone.
        FloatCase{"TenThousandAndAHalf", 10000.5f, 2, "10K"}, FloatCase{"AboveTenThousand", 12345.6f, 2, "12.3K"},
        FloatCase{"MinusTenThousand", -10000.0f, 2, "-10K"}),
    ::Testing::ByName());

TEST(NumberFormat, UnitSymbolsUpToBillionsAndRefusedBeyond) {
    // The argument counts groups of three digits. A negative count gives no unit, just as 0 does,
    // and does not throw.
    EXPECT_EQ(NumberFormat::GetUnitSymbol(-1), "");
    EXPECT_EQ(NumberFormat::GetUnitSymbol(0), "");
    EXPECT_EQ(NumberFormat::GetUnitSymbol(1), "K");
    EXPECT_EQ(NumberFormat::GetUnitSymbol(2), "M");
    EXPECT_EQ(NumberFormat::GetUnitSymbol(3), "B");
    // Written as try and catch, not as EXPECT_THROW, because the message is checked too. FAIL ends
    // the test if nothing is thrown, and an exception of another type passes the handler and fails
    // the test as well.
    try {
        NumberFormat::GetUnitSymbol(4);
        FAIL() << "a thousand count of 4 was accepted";
    } catch (const Engine::ArgumentOutOfRangeException& e) {
        EXPECT_NE(std::string(e.what()).find("The number is too big! Unit for more than billion is not supported. "
                                             "Thousand count: 4 should be between0 and 3"),
                  std::string::npos)
            << e.what();
    }
}

TEST(NumberFormat, PersianDigitsReplaceEveryDigitAndBlankTextGivesNothing) {
    // Each digit d turns into the character U+0660 + d, so 1209 becomes U+0661, U+0662, U+0660,
    // U+0669. Letters, spaces, the minus sign and the decimal point stay as they are, and numbers
    // are turned into text first.
    EXPECT_EQ(NumberFormat::PersianizeDigits("Level 1209"), "Level \u0661\u0662\u0660\u0669");
    EXPECT_EQ(NumberFormat::PersianizeDigits(-305), "-\u0663\u0660\u0665");
    EXPECT_EQ(NumberFormat::PersianizeDigits(2.5f), "\u0662.\u0665");
    EXPECT_EQ(NumberFormat::PersianizeDigits(""), "");
    // Text made of white space alone comes back empty, not unchanged.
    EXPECT_EQ(NumberFormat::PersianizeDigits(" \t\n"), "");
}

// The order of characters is reversed, not that of bytes. U+0661 takes the two bytes D9 A1 in
// UTF-8; reversed byte by byte it would begin with a continuation byte and no longer be valid
// text.
TEST(NumberFormat, ReverseKeepsEachCharacterWhole) {
    EXPECT_EQ(NumberFormat::Reverse("12.3K"), "K3.21");
    EXPECT_EQ(NumberFormat::Reverse(""), "");
    // Two-byte characters stay valid UTF-8: the digits swap, their bytes do not.
    EXPECT_EQ(NumberFormat::Reverse("x\u0661\u0662"), "\u0662\u0661x");
}

}  // namespace
