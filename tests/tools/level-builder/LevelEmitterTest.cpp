/*
 * Checks how a parsed description becomes scene JSON and how that JSON is written as text. Scene
 * parses and emits in one step and fails the test if the description has errors; the tests then
 * compare the whole scene, where the order of the objects counts, or the instances of one template
 * picked out by InstancesOf. JSON values are compared as numbers, so 0 and 0.0 are equal there,
 * which is why the written form has its own tests for FormatNumber and SceneText.
 */
#include "tools/level-builder/LevelEmitter.h"

#include "LevelText.h"

#include "testing/ParamName.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

namespace LevelBuilder::Testing {
namespace {

using Json = nlohmann::json;

// ADD_FAILURE records the error and carries on, which a function returning a value needs: the
// fatal assertions can be used only where the return type is void.
Json Scene(const std::string& text) {
    LevelDescription d = ParseLevelDescription(text, "t.level");
    for (const LevelError& e : d.errors) ADD_FAILURE() << d.ErrorText(e);
    return EmitScene(d);
}

// Returns copies in scene order, so the result stays valid when the scene passed in is a
// temporary. Access through at() throws if an object has no template, which fails the test.
std::vector<Json> InstancesOf(const Json& scene, const std::string& templatePath) {
    std::vector<Json> out;
    for (const Json& o : scene.at("objects"))
        if (o.at("template") == templatePath) out.push_back(o);
    return out;
}

// Describes the solid ground expected to remain once the water is taken out of the track from 0 to
// 100.
struct FloorCase {
    const char* name;
    std::string water;                              // the description's water lines
    std::vector<std::pair<double, double>> floor;  // each stretch's start and length, near to far
};

class FloorSplit : public ::testing::TestWithParam<FloorCase> {};

// A gap at an end of the track, or touching another gap, must not leave a stretch of zero length.
// Water at 20 to 30 and at 30 to 35 gives the two stretches 0 to 20 and 35 to 100, with nothing at
// 30.
TEST_P(FloorSplit, LeavesOutTheWaterGaps) {
    std::vector<Json> floor = InstancesOf(Scene(Track0To100 + GetParam().water), "templates/track/Floor");
    // Has to be fatal, because the loop uses one index for both lists and would run past the
    // shorter one.
    ASSERT_EQ(floor.size(), GetParam().floor.size());
    for (size_t i = 0; i < floor.size(); ++i) {
        auto [start, length] = GetParam().floor[i];
        EXPECT_EQ(floor[i].at("name"), "Floor " + std::to_string(i + 1));
        EXPECT_EQ(floor[i].at("id"), "floor" + std::to_string(i + 1));
        // A stretch is placed by its near end and not by its middle: the ground after water from
        // 40 to 50 has z = 50.
        EXPECT_EQ(floor[i].at("position"), Json::array({0, 0, start})) << i;
        // The scale carries the track's width in x and the stretch's length in z, so the ground
        // from 50 to 100 gets 6, 1, 50.
        EXPECT_EQ(floor[i].at("scale"), Json::array({6, 1, length})) << i;
    }
}

// The track runs from 0 to 100.
INSTANTIATE_TEST_SUITE_P(
    Table, FloorSplit,
    ::testing::Values(FloorCase{"NoGap", "", {{0, 100}}},
                      FloorCase{"GapAtTheStart", "water 0 10\n", {{10, 90}}},
                      FloorCase{"GapInTheMiddle", "water 40 10\n", {{0, 40}, {50, 50}}},
                      FloorCase{"GapAtTheEnd", "water 90 10\n", {{0, 90}}},
                      // 0..20 solid, 20..30 water, 30..60 solid, 60..65 water, 65..100 solid.
                      FloorCase{"TwoGapsWrittenFarFirst", "water 60 5\nwater 20 10\n", {{0, 20}, {30, 30}, {65, 35}}},
                      FloorCase{"TouchingGaps", "water 20 10\nwater 30 5\n", {{0, 20}, {35, 65}}}),
    ::Testing::ByName());

// Each kind of feature counts its own numbers from 1, so the coin object between the bars does not
// disturb Bar 2. Plain objects get an id but no name, and stand at the origin when no coordinates
// are given. Only the floor, jump and water instances have a scale, as they are the ones with a
// length.
TEST(LevelEmitter, PlacesEveryFeatureInOrder) {
    const Json scene = Scene(
        "use floor templates/track/Floor\n"
        "use bar templates/track/LimboBar 2.0\n"
        "use jump templates/track/JumpZone\n"
        "use water templates/track/Water\n"
        "use end templates/track/TrackEnd\n"
        "use wall templates/track/Wall\n"
        "use ending templates/ending/Ending\n"
        "track -10 260 6\n"
        "object templates/level/LevelSetup\n"
        "object templates/player/Player 0 1 -2\n"
        "bar 20 2.4\n"
        "object templates/props/Coin 0 1.5 30\n"
        "bar 40 1.5\n"
        "jump 60 8\n"
        "water 70 5\n"
        "wall 76\n"
        "ending 200\n"
        "end 240\n");
    // The objects written before the first feature, then the floor (-10..70 is 80 long, 75..260 is
    // 185), then the rest as written; bar heights less the design height: 2.4 - 2 = 0.4, 1.5 - 2 = -0.5.
    const Json expected = Json::parse(R"({"objects": [
        {"template": "templates/level/LevelSetup", "id": "levelSetup", "position": [0, 0, 0]},
        {"template": "templates/player/Player", "id": "player", "position": [0, 1, -2]},
        {"template": "templates/track/Floor", "name": "Floor 1", "id": "floor1", "position": [0, 0, -10], "scale": [6, 1, 80]},
        {"template": "templates/track/Floor", "name": "Floor 2", "id": "floor2", "position": [0, 0, 75], "scale": [6, 1, 185]},
        {"template": "templates/track/LimboBar", "name": "Bar 1", "id": "bar1", "position": [0, 0.4, 20]},
        {"template": "templates/props/Coin", "id": "coin", "position": [0, 1.5, 30]},
        {"template": "templates/track/LimboBar", "name": "Bar 2", "id": "bar2", "position": [0, -0.5, 40]},
        {"template": "templates/track/JumpZone", "name": "Jump Zone 1", "id": "jump1", "position": [0, 0, 60], "scale": [1, 1, 8]},
        {"template": "templates/track/Water", "name": "Water 1", "id": "water1", "position": [0, 0, 70], "scale": [1, 1, 5]},
        {"template": "templates/track/Wall", "name": "Wall 1", "id": "wall1", "position": [0, 0, 76]},
        {"template": "templates/ending/Ending", "name": "Ending 1", "id": "ending1", "position": [0, 0, 200]},
        {"template": "templates/track/TrackEnd", "name": "Track End 1", "id": "end1", "position": [0, 0, 240]}
    ]})");
    EXPECT_EQ(scene, expected) << scene.dump(1);
}

// Each row is expanded where it was written, so the plain object stays between coins 3 and 4. The
// second row's spacing of 0 is accepted because it holds a single coin.
TEST(LevelEmitter, ACoinRowBecomesOneCoinPerCountNumberedAcrossRows) {
    const Json scene = Scene(
        "use floor templates/track/Floor\n"
        "use coin templates/track/Coin\n"
        "track 0 100 6\n"
        "coin 10.1 3 0.7 1.2\n"
        "object templates/track/Coin 0 0 0\n"
        "coin 50 1 0 0.35 -1.5\n");
    // Positions are the decimal sums (10.1 + 0.7 + 0.7 is 11.5); a row across the middle unless
    // given an x; the numbers run on from one row to the next; a plain object keeps its own id.
    const Json expected = Json::parse(R"({"objects": [
        {"template": "templates/track/Floor", "name": "Floor 1", "id": "floor1", "position": [0, 0, 0], "scale": [6, 1, 100]},
        {"template": "templates/track/Coin", "name": "Coin 1", "id": "coin1", "position": [0, 1.2, 10.1]},
        {"template": "templates/track/Coin", "name": "Coin 2", "id": "coin2", "position": [0, 1.2, 10.8]},
        {"template": "templates/track/Coin", "name": "Coin 3", "id": "coin3", "position": [0, 1.2, 11.5]},
        {"template": "templates/track/Coin", "id": "coin", "position": [0, 0, 0]},
        {"template": "templates/track/Coin", "name": "Coin 4", "id": "coin4", "position": [-1.5, 0.35, 50]}
    ]})");
    EXPECT_EQ(scene, expected) << scene.dump(1);
}

// A repeated id gets the first free number from 2 up. Ids of features must be set aside before
// objects are named: Bar1 is written before the bar, yet has to give way to its "bar1", and adding
// 2 to its own base makes "bar12".
TEST(LevelEmitter, ObjectIdsAreUniqueAcrossTheScene) {
    // "Bar1" would be "bar1", which the bar written after it takes.
    const Json scene = Scene(Track0To100 +
                             "object templates/props/Coin\n"
                             "object templates/props/Coin\n"
                             "object templates/odd/Bar1\n"
                             "bar 20 2\n"
                             "object templates/props/Coin\n");
    std::vector<std::string> ids;
    for (const Json& o : scene.at("objects")) ids.push_back(o.at("id"));
    EXPECT_EQ(ids, (std::vector<std::string>{"coin", "coin2", "bar12", "floor1", "bar1", "coin3"}));
}

// Only the part after the last slash counts. A run of capitals is lowered up to the one that
// begins the next word, so HUDCanvas gives hudCanvas. Spaces, underscores and hyphens are dropped
// and the next letter becomes a capital. A name with nothing usable left falls back to "object".
TEST(LevelEmitter, ObjectIdsAreTheTemplateNameInLowerCamelCase) {
    const std::pair<const char*, const char*> cases[] = {
        {"templates/level/LevelSetup", "levelSetup"}, {"templates/player/Player", "player"},
        {"templates/ui/HUDCanvas", "hudCanvas"},      {"templates/ui/HUD", "hud"},
        {"templates/props/level setup", "levelSetup"}, {"templates/props/coin_gold-2", "coinGold2"},
        {"Coin", "coin"},                               {"templates/props/_", "object"},
    };
    for (auto [path, id] : cases) EXPECT_EQ(ObjectId(path), id) << path;
}

TEST(LevelEmitter, ComputedNumbersCarryNoBinaryNoise) {
    const Json scene = Scene(
        "use floor templates/track/Floor\n"
        "use bar templates/track/LimboBar 2.0\n"
        "use water templates/track/Water\n"
        "track -10 260.7 6\n"
        "bar 20 2.4\n"
        "water 0.1 0.2\n");
    // Floor: -10..0.1 (10.1 long) and 0.1 + 0.2 = 0.3 .. 260.7 (260.4 long); the bar at 2.4 - 2 = 0.4.
    std::vector<Json> floor = InstancesOf(scene, "templates/track/Floor");
    ASSERT_EQ(floor.size(), 2u);
    EXPECT_EQ(floor[0].at("scale"), Json::array({6, 1, 10.1}));
    // Plain doubles would give 0.30000000000000004 here, which is unequal to 0.3 and would fail
    // this exact comparison.
    EXPECT_EQ(floor[1].at("position"), Json::array({0, 0, 0.3}));
    EXPECT_EQ(floor[1].at("scale"), Json::array({6, 1, 260.4}));
    EXPECT_EQ(InstancesOf(scene, "templates/track/LimboBar").at(0).at("position"), Json::array({0, 0.4, 20}));
    // The text is searched as well, to show that writing the numbers out adds no stray digits of
    // its own.
    const std::string text = SceneText(scene);
    EXPECT_NE(text.find(R"("position": [0, 0, 0.3], "scale": [6, 1, 260.4])"), std::string::npos) << text;
    EXPECT_NE(text.find(R"("position": [0, 0.4, 20])"), std::string::npos) << text;
}

// Whole numbers are written without a decimal point, and negative zero loses its sign. The
// read-back check still holds for it, since 0 and -0.0 compare equal.
TEST(FormatNumber, WritesTheShortestTextThatReadsBack) {
    const std::pair<double, const char*> cases[] = {
        {0.1, "0.1"},
        {20.0, "20"},
        {-10.0, "-10"},
        {-0.0, "0"},
        {1.0 / 3, "0.3333333333333333"},
        {0.1 + 0.2, "0.30000000000000004"},  // not 0.3: that is another double
        {1e21, "1e+21"},
        {5e-324, "5e-324"},
    };
    for (auto [value, text] : cases) {
        EXPECT_EQ(FormatNumber(value), text);
        EXPECT_EQ(std::strtod(text, nullptr), value) << text;
    }
}

// A value stays on one line if the containers inside it hold plain values only. The first instance
// has just a position array, so it fits; the second holds a list of objects that hold objects, so
// it and its list open up, while the single override fits on one line again.
TEST(SceneText, PutsEachInstanceOnOneLine) {
    const Json scene = Json::parse(R"({"objects": [
        {"template": "templates/A", "id": "a", "position": [0, 0.5, -1]},
        {"template": "templates/B", "id": "b", "overrides": [{"path": "Bar", "fields": {"m_Speed": 2.5}}]}
    ]})");
    // Keys in the scene format's order (template before id); the instance with overrides nests
    // deeper than arrays of plain values, so it opens up.
    const std::string expected =
        "{\n"
        "  \"objects\": [\n"
        "    {\"template\": \"templates/A\", \"id\": \"a\", \"position\": [0, 0.5, -1]},\n"
        "    {\n"
        "      \"template\": \"templates/B\",\n"
        "      \"id\": \"b\",\n"
        "      \"overrides\": [\n"
        "        {\"path\": \"Bar\", \"fields\": {\"m_Speed\": 2.5}}\n"
        "      ]\n"
        "    }\n"
        "  ],\n"
        "  \"x\": []\n"
        "}\n";
    Json withEmpty = scene;
    // Covers the empty array, which must be written as [] on its key's line and not opened up.
    withEmpty["x"] = Json::array();
    EXPECT_EQ(SceneText(withEmpty), expected);
    // Reading the text back shows that the layout has neither lost nor changed a value.
    EXPECT_EQ(Json::parse(SceneText(withEmpty)), withEmpty);
}

}  // namespace
}  // namespace LevelBuilder::Testing
