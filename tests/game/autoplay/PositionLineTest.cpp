// The player line of a run's report is compared as text between a run and its replay: values
// that show as zero show as "0.0", whichever side of zero they are on.
#include "game/autoplay/RunReport.h"

#include "testing/ParamName.h"

#include <gtest/gtest.h>

namespace {

using Tovik::Sarvo::Autoplay::PositionLine;

struct LineCase {
    const char* name;
    Engine::Vector3 at;
    float bend;
    const char* line;
};

class PositionLineShows : public ::testing::TestWithParam<LineCase> {};

TEST_P(PositionLineShows, EachValueToItsPlacesWithoutASignedZero) {
    const LineCase& c = GetParam();
    EXPECT_EQ(PositionLine(c.at, c.bend), c.line);
}

INSTANTIATE_TEST_SUITE_P(
    Table, PositionLineShows,
    ::testing::Values(
        LineCase{"AtRest", Engine::Vector3(0, 0.63f, 229.5f), 0.0f, "player: x=0.000000 y=0.630000 z=229.500000 bend=0.0"},
        LineCase{"AHairBelowZero", Engine::Vector3(-1e-9f, 0.63f, 229.5f), -0.04f,
                 "player: x=0.000000 y=0.630000 z=229.500000 bend=0.0"},
        LineCase{"AHairAboveZero", Engine::Vector3(1e-9f, 0.63f, 229.5f), 0.04f,
                 "player: x=0.000000 y=0.630000 z=229.500000 bend=0.0"},
        LineCase{"NegativeValuesKeepTheirSign", Engine::Vector3(-2e-6f, -0.25f, 12.0f), -0.06f,
                 "player: x=-0.000002 y=-0.250000 z=12.000000 bend=-0.1"},
        LineCase{"BentBack", Engine::Vector3(0, 0.63f, 21.75f), -143.04f, "player: x=0.000000 y=0.630000 z=21.750000 bend=-143.0"}),
    ::Testing::ByName());

}  // namespace
