/*
 * Checks the parser of level descriptions through the exact list of errors it gives for a text,
 * and the number type beneath it through values and decimal places. Each table row is a whole
 * description, mostly Track0To100 with the lines under test added, and ErrorTexts turns the
 * parser's findings into printable messages. The parser is expected to carry on after a bad line
 * and to return its errors in line order, so one row can cover several faults; an empty list means
 * the text is accepted. The number tests matter to the rest because range checks and messages use
 * sums of parsed numbers.
 */
#include "tools/level-builder/LevelDescription.h"

#include "LevelText.h"

#include "testing/ParamName.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace LevelBuilder::Testing {
namespace {

// No file is opened: "t.level" is just the name that comes back at the front of each message.
// Formatting goes through the description's own ErrorText, so the rows check the wording a user
// sees, including the form without a line number that a missing track gives.
std::vector<std::string> ErrorTexts(const std::string& text) {
    LevelDescription d = ParseLevelDescription(text, "t.level");
    std::vector<std::string> out;
    for (const LevelError& e : d.errors) out.push_back(d.ErrorText(e));
    return out;
}

// One row of the error table. GoogleTest needs the names of parameterised tests to be unique
// within a suite and made of letters, digits and underscores, so a new row's name has to keep to
// that.
struct ErrorCase {
    const char* name;
    // This has to be a complete description, because a text without a track line earns an error of
    // its own on top of the one being tested.
    std::string text;
    std::vector<std::string> errors;  // exactly these, in this order
};

class DescriptionErrors : public ::testing::TestWithParam<ErrorCase> {};

TEST_P(DescriptionErrors, AreReportedByFileAndLine) {
    EXPECT_EQ(ErrorTexts(GetParam().text), GetParam().errors);
}

const std::string T = Track0To100;

// Limits are inclusive and touching is not overlapping. Four coins from 99.4 spaced 0.2 apart end
// at 99.4 + 3 * 0.2 = 100 and pass, while a fifth would stand at 100.2. Water from 25 to 40 fits
// between gaps ending at 25 and starting at 40. A new gap that covers several others gets one
// error, naming one of them. Computed values are range-checked as well as written ones: -3e38 and
// 3e38 are each accepted, but the track between them would be 6e38 long, and a bar at -1e38 lies
// 4e38 below a design height of 3e38.
INSTANTIATE_TEST_SUITE_P(
    Table, DescriptionErrors,
    ::testing::Values(
        ErrorCase{"UnknownKeyword", T + "bra 20 2.4\n", {"t.level:7: unknown keyword 'bra'"}},
        ErrorCase{"KeywordsAreLowerCase", T + "Bar 20 2.4\n", {"t.level:7: unknown keyword 'Bar'"}},
        ErrorCase{"BarWithoutHeight",
                  T + "bar 20\n",
                  {"t.level:7: wrong number of arguments to 'bar' (expected: bar <z> <height>)"}},
        ErrorCase{"EndWithALength", T + "end 90 5\n", {"t.level:7: wrong number of arguments to 'end' (expected: end <z>)"}},
        ErrorCase{"WallWithAHeight",
                  T + "use wall templates/track/Wall\nwall 50 3\n",
                  {"t.level:8: wrong number of arguments to 'wall' (expected: wall <z>)"}},
        ErrorCase{"UseWallWithoutTemplate",
                  T + "use wall\n",
                  {"t.level:7: wrong number of arguments to 'use' (expected: use <kind> <template>)"}},
        ErrorCase{"ObjectWithTwoCoordinates",
                  T + "object templates/props/Coin 1 2\n",
                  {"t.level:7: wrong number of arguments to 'object' (expected: object <template> [<x> <y> <z>])"}},
        ErrorCase{"UseBarWithoutDesignHeight",
                  T + "use bar templates/track/LimboBar\n",
                  {"t.level:7: wrong number of arguments to 'use' (expected: use bar <template> <design height>)"}},
        ErrorCase{"UseFloorWithADesignHeight",
                  "use floor templates/track/Floor 2\ntrack 0 100 6\n",
                  {"t.level:1: wrong number of arguments to 'use' (expected: use <kind> <template>)",
                   "t.level:2: 'track' before any 'use floor' line"}},
        ErrorCase{"UnknownKind",
                  T + "use gem templates/props/Gem\n",
                  {"t.level:7: unknown kind 'gem' (expected floor, bar, jump, water, end, wall, coin or ending)"}},
        ErrorCase{"CoinBeforeItsUse", T + "coin 10 3 2 1\n", {"t.level:7: 'coin' before any 'use coin' line"}},
        ErrorCase{"CoinRowWithoutHeight",
                  T + "use coin templates/track/Coin\ncoin 10 3 2\n",
                  {"t.level:8: wrong number of arguments to 'coin' (expected: coin <z> <count> <spacing> <height> [<x>])"}},
        ErrorCase{"CoinCountNotWhole",
                  T + "use coin templates/track/Coin\ncoin 10 2.5 2 1\ncoin 10 3.0 2 1\n",
                  {"t.level:8: the coin count must be a whole number from 1 to 1000, not '2.5'",
                   "t.level:9: the coin count must be a whole number from 1 to 1000, not '3.0'"}},
        ErrorCase{"CoinCountOutOfRange",
                  T + "use coin templates/track/Coin\ncoin 10 0 2 1\ncoin 10 1001 0.01 1\n",
                  {"t.level:8: the coin count must be a whole number from 1 to 1000, not '0'",
                   "t.level:9: the coin count must be a whole number from 1 to 1000, not '1001'"}},
        ErrorCase{"CoinSpacingNotPositive",
                  T + "use coin templates/track/Coin\ncoin 10 3 0 1\ncoin 10 1 0 1\ncoin 10 2 x 1\n",
                  {"t.level:8: the coin spacing must be positive, not 0", "t.level:10: 'x' is not a number"}},
        // The row's last coin is what leaves the track; its end is the decimal sum, not a float's.
        ErrorCase{"CoinRowRunningOffTheTrack",
                  T + "use coin templates/track/Coin\ncoin 99.4 4 0.2 1 -1\ncoin 99.4 5 0.2 1\ncoin -0.1 1 5 1\n",
                  {"t.level:9: coin row from 99.4 to 100.2 is outside the track (0 to 100)",
                   "t.level:10: coin row from -0.1 to -0.1 is outside the track (0 to 100)"}},
        // The track is 6 wide: a coin on its edge is still on it.
        ErrorCase{"CoinRowOffTheSide",
                  T + "use coin templates/track/Coin\ncoin 10 2 1 1 3\ncoin 20 2 1 1 -3.01\ncoin 30 2 1 1 9\n",
                  {"t.level:9: coin row at x=-3.01 is off the side of the track (6 wide)",
                   "t.level:10: coin row at x=9 is off the side of the track (6 wide)"}},
        ErrorCase{"SecondUse",
                  T + "use jump templates/track/BigJump\n",
                  {"t.level:7: a second 'use jump' line (the first is at line 3)"}},
        ErrorCase{"BadTemplatePath",
                  T + "object templates//Coin\n",
                  {"t.level:7: bad template path 'templates//Coin': a path with an empty part"}},
        ErrorCase{"NumberWithTrailingText", T + "bar 20 2.4x\n", {"t.level:7: '2.4x' is not a number"}},
        ErrorCase{"NumberWithAComma", T + "jump 1,5 3\n", {"t.level:7: '1,5' is not a number"}},
        ErrorCase{"NumberNotFinite", T + "water inf 2\n", {"t.level:7: 'inf' is not a number"}},
        ErrorCase{"FeatureBeforeItsUse",
                  "use floor templates/track/Floor\ntrack 0 100 6\nbar 20 2.4\nuse bar templates/track/LimboBar 2\n",
                  {"t.level:3: 'bar' before any 'use bar' line"}},
        ErrorCase{"WallBeforeItsUse",
                  T + "wall 50\nuse wall templates/track/Wall\n",
                  {"t.level:7: 'wall' before any 'use wall' line"}},
        ErrorCase{"TrackBeforeUseFloor",
                  "track 0 100 6\nuse floor templates/track/Floor\n",
                  {"t.level:1: 'track' before any 'use floor' line"}},
        ErrorCase{"SecondTrack", T + "track 0 50 6\n", {"t.level:7: a second 'track' line (the first is at line 6)"}},
        ErrorCase{"NoTrack", "use floor templates/track/Floor\n# no track here\n", {"t.level: no 'track' line"}},
        ErrorCase{"TrackRunningBackwards",
                  "use floor templates/track/Floor\ntrack 10 5 6\n",
                  {"t.level:2: the track's length must be positive (it runs from 10 to 5)"}},
        ErrorCase{"TrackOfZeroWidth",
                  "use floor templates/track/Floor\ntrack 0 100 0\n",
                  {"t.level:2: the width must be positive, not 0"}},
        ErrorCase{"JumpOfZeroLength", T + "jump 10 0\n", {"t.level:7: the length must be positive, not 0"}},
        ErrorCase{"WaterOfNegativeLength", T + "water 10 -2\n", {"t.level:7: the length must be positive, not -2"}},
        ErrorCase{"WaterBeforeTheTrack",
                  T + "water -1 3\n",
                  {"t.level:7: water gap from -1 to 2 is outside the track (0 to 100)"}},
        ErrorCase{"WaterPastTheTrack",
                  T + "water 98 3\n",
                  {"t.level:7: water gap from 98 to 101 is outside the track (0 to 100)"}},
        ErrorCase{"WaterOverlappingWater",
                  T + "water 10 5\nwater 14 2\n",
                  {"t.level:8: water gap from 14 to 16 overlaps the one at line 7 (from 10 to 15)"}},
        // Accepted gaps are kept in track order: a gap is checked against its neighbours there,
        // wherever they were written.
        ErrorCase{"WaterInsideAnEarlierGap",
                  T + "water 60 20\nwater 10 5\nwater 65 2\n",
                  {"t.level:9: water gap from 65 to 67 overlaps the one at line 7 (from 60 to 80)"}},
        ErrorCase{"WaterCoveringEarlierGaps",
                  T + "water 60 5\nwater 10 5\nwater 30 5\nwater 5 90\n",
                  {"t.level:10: water gap from 5 to 95 overlaps the one at line 7 (from 60 to 65)"}},
        ErrorCase{"WaterReachingIntoTheNextGap",
                  T + "water 40 5\nwater 20 5\nwater 30 11\n",
                  {"t.level:9: water gap from 30 to 41 overlaps the one at line 7 (from 40 to 45)"}},
        ErrorCase{"WaterBetweenGapsTouchingBoth", T + "water 40 5\nwater 20 5\nwater 25 15\n", {}},
        // Positions and scales are floats in the game: a number it would refuse is refused here.
        ErrorCase{"NumberBeyondTheGamesRange",
                  T + "bar 1e39 2\nobject templates/Thing 0 -4e38 0\n",
                  {"t.level:7: '1e39' is out of range (the game reads at most 3.4028235e+38 either way)",
                   "t.level:8: '-4e38' is out of range (the game reads at most 3.4028235e+38 either way)"}},
        ErrorCase{"TrackLongerThanTheGameReads",
                  "use floor templates/track/Floor\ntrack -3e38 3e38 6\n",
                  {"t.level:2: the track is too long (-3e+38 to 3e+38; the game reads at most 3.4028235e+38 either way)"}},
        ErrorCase{"BarFarBelowItsDesignHeight",
                  "use floor templates/track/Floor\nuse bar templates/track/LimboBar 3e38\ntrack 0 10 6\nbar 5 -1e38\n",
                  {"t.level:4: bar height -1e+38 is too far from the design height 3e+38 (the game reads at most "
                   "3.4028235e+38 either way)"}},
        ErrorCase{"BarOutsideTheTrack",
                  T + "bar 100.5 2.4\n",
                  {"t.level:7: bar at z=100.5 is outside the track (0 to 100)"}},
        ErrorCase{"JumpPartlyOutsideTheTrack",
                  T + "jump 95 8\n",
                  {"t.level:7: jump zone from 95 to 103 is outside the track (0 to 100)"}},
        ErrorCase{"EndOutsideTheTrack", T + "end -0.5\n", {"t.level:7: end at z=-0.5 is outside the track (0 to 100)"}},
        ErrorCase{"EndingOutsideTheTrackOrWithALength",
                  T + "use ending templates/ending/Ending\nending 101\nending 90 10\nending 100\n",
                  {"t.level:8: ending at z=101 is outside the track (0 to 100)",
                   "t.level:9: wrong number of arguments to 'ending' (expected: ending <z>)"}},
        ErrorCase{"EndingBeforeItsUse", T + "ending 50\n", {"t.level:7: 'ending' before any 'use ending' line"}},
        ErrorCase{"WallOutsideTheTrack",
                  T + "use wall templates/track/Wall\nwall 100.25\nwall 100\n",
                  {"t.level:8: wall at z=100.25 is outside the track (0 to 100)"}},
        // The track check runs once the whole file is read, so its error (line 3) still comes before
        // the one found while reading line 4.
        ErrorCase{"TrackAfterTheFeaturesAndErrorsInLineOrder",
                  "use floor templates/track/Floor\nuse end templates/track/TrackEnd\nend 500\nbra\ntrack 0 100 6\n",
                  {"t.level:3: end at z=500 is outside the track (0 to 100)", "t.level:4: unknown keyword 'bra'"}},
        // Features on the track's ends and gaps that touch are fine.
        ErrorCase{"FeaturesOnTheEdges", T + "bar 0 2\nend 100\nwater 90 10\nwater 85 5\njump 0 100\n", {}},
        ErrorCase{"CommentsTabsAndWindowsLineEnds",
                  "# a level\r\nuse floor\ttemplates/track/Floor # the ground\r\n\r\n  track  0\t100 6\r\n#", {}}),
    ::Testing::ByName());

// A number's text with the double it must give and the decimal places it must be recorded with.
struct NumberCase {
    const char* name;
    const char* text;
    double value;
    // Counts the digits after the point once the exponent has been applied, with written trailing
    // zeros included, so "-2.50" has 2 although its value needs just 1.
    int places;
};

class ParsedNumbers : public ::testing::TestWithParam<NumberCase> {};

TEST_P(ParsedNumbers, KeepTheirDecimalPlaces) {
    auto n = ParseNumber(GetParam().text);
    // The result has to be tested before it is dereferenced, and a fatal assertion leaves the test
    // when the text did not parse.
    ASSERT_TRUE(n);
    // Exact equality is intended: the parser must land on the same double as the compiler's
    // literal, with no tolerance.
    EXPECT_EQ(n->value, GetParam().value);
    EXPECT_EQ(n->places, GetParam().places);
}

// The exponent shifts the count of places: "1.25e1" has two digits after the point less one, which
// leaves 1, "1.5e1" comes down to 0, and "1e-3" goes up from 0 to 3.
INSTANTIATE_TEST_SUITE_P(Table, ParsedNumbers,
                         ::testing::Values(NumberCase{"Whole", "12", 12, 0}, NumberCase{"TrailingZero", "-2.50", -2.5, 2},
                                           NumberCase{"NegativeExponent", "1e-3", 0.001, 3},
                                           NumberCase{"ExponentEatsPlaces", "1.5e1", 15, 0},
                                           NumberCase{"ExponentLeavesPlaces", "1.25e1", 12.5, 1},
                                           NumberCase{"NoLeadingDigit", ".5", 0.5, 1}),
                         ::Testing::ByName());

// The inequalities first prove that plain double arithmetic misses these results; without them the
// equalities could pass with no decimal handling at all. The number type's own plus and minus must
// then give exactly the double nearest to the decimal answer.
TEST(Numbers, SumsAndDifferencesComeOutAsTheDecimalResult) {
    // Dereferences without a check, so it may be given only text that is known to parse.
    auto n = [](const char* text) { return *ParseNumber(text); };
    // Plain doubles give the binary neighbours of these results.
    ASSERT_NE(2.4 - 2.0, 0.4);
    ASSERT_NE(0.1 + 0.2, 0.3);
    // Doubles near a million lie about 1.2e-10 apart, so the rounding of 1000000.1 survives the
    // subtraction as an error far larger than the spacing of doubles near 0.1.
    ASSERT_NE(1000000.1 - 1000000, 0.1);
    EXPECT_EQ((n("2.4") - n("2.0")).value, 0.4);
    EXPECT_EQ((n("0.1") + n("0.2")).value, 0.3);
    EXPECT_EQ((n("1000000.1") - n("1000000")).value, 0.1);
    // Both operands are exact in binary, so the danger here is rounding too coarsely: keeping the
    // first operand's 2 places would lose the 5 at the end of 0.375.
    EXPECT_EQ((n("0.25") + n("0.125")).value, 0.375);
    // With the operands swapped the result still has 3 places, so the larger count must win
    // whichever side it is on.
    EXPECT_EQ((n("0.125") + n("0.25")).places, 3);
}

// Several of these would get past a bare strtod, which skips leading spaces, reads hexadecimal and
// "nan", and stops quietly at trailing text. The last one is well formed but too large for a
// double, so overflow has to count as failure and not as infinity.
TEST(Numbers, OnlyWholeFiniteTokensParse) {
    for (const char* bad : {"", "-", " 2", "2 ", "0x10", "nan", "1e999"})
        EXPECT_FALSE(ParseNumber(bad)) << bad;
}

}  // namespace
}  // namespace LevelBuilder::Testing
