// The autopilot's picture of Level01 matches the level's description: every bar, jump zone, water
// gap and wall of assets/levels/Level01.level is found through the zones' wiring, where the
// description puts it, and after them all the ending's charge tiles, followed by its bend-forward zone.
#include "game/autoplay/TrackReading.h"

#include "engine/app/Application.h"
#include "engine/assets/AssetStore.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/tween/TweenWorldSystem.h"
#include "game/flow/GameTypes.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace Tovik::Sarvo::Autoplay;

struct Described {
    std::vector<std::pair<float, float>> bars;    // z, underside height
    std::vector<std::pair<float, float>> jumps;   // z, length
    std::vector<std::pair<float, float>> waters;  // z, length
    std::vector<float> walls;                     // z
    float ending = 0;  // z
};

Described ReadDescription() {
    std::ifstream in(SARVO_SOURCE_DIR "/assets/levels/Level01.level");
    Described d;
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream words(line.substr(0, line.find('#')));
        std::string keyword;
        float a = 0, b = 0;
        words >> keyword;
        if (keyword == "bar" && words >> a >> b) d.bars.emplace_back(a, b);
        else if (keyword == "jump" && words >> a >> b) d.jumps.emplace_back(a, b);
        else if (keyword == "water" && words >> a >> b) d.waters.emplace_back(a, b);
        else if (keyword == "wall" && words >> a) d.walls.push_back(a);
        else if (keyword == "ending" && words >> a) d.ending = a;
    }
    return d;
}

std::vector<TrackFeature> Of(const std::vector<TrackFeature>& track, TrackFeatureKind kind) {
    std::vector<TrackFeature> out;
    for (const TrackFeature& f : track)
        if (f.kind == kind) out.push_back(f);
    return out;
}

TEST(TrackReadingTest, Level01ReadsAsItsDescriptionWritesIt) {
    Engine::RegisterEngineTypes();
    Tovik::Sarvo::RegisterGameTypes();
    Engine::World world;
    world.MakeCurrent();
    Engine::PhysicsSystem physics(world);
    Engine::TweenWorldSystem tweens(world);
    Engine::AssetStore store(world, SARVO_SOURCE_DIR "/assets");
    world.ActivateScene(store.ReadScene("levels/Level01", 0));
    world.Frame(1.0 / 60);

    const Described described = ReadDescription();
    ASSERT_GE(described.bars.size(), 10u);
    const std::vector<TrackFeature> track = ReadTrack(world);

    const auto bars = Of(track, TrackFeatureKind::Bar);
    ASSERT_EQ(bars.size(), described.bars.size());
    for (size_t i = 0; i < bars.size(); ++i) {
        SCOPED_TRACE("bar " + std::to_string(i + 1));
        EXPECT_NEAR((bars[i].start + bars[i].end) * 0.5f, described.bars[i].first, 1e-3f);
        EXPECT_NEAR(bars[i].bottom, described.bars[i].second, 1e-3f);  // the zone starts at the underside
    }
    for (auto [kind, expected] : {std::pair{TrackFeatureKind::Jump, described.jumps},
                                  std::pair{TrackFeatureKind::Water, described.waters}}) {
        const auto found = Of(track, kind);
        ASSERT_EQ(found.size(), expected.size());
        for (size_t i = 0; i < found.size(); ++i) {
            EXPECT_NEAR(found[i].start, expected[i].first, 1e-3f);
            EXPECT_NEAR(found[i].end, expected[i].first + expected[i].second, 1e-3f);
        }
    }
    // Each jump zone ends where a water gap begins: the jump is taken right at the edge.
    const auto jumps = Of(track, TrackFeatureKind::Jump), waters = Of(track, TrackFeatureKind::Water);
    for (size_t i = 0; i < jumps.size(); ++i) EXPECT_NEAR(jumps[i].end, waters[i].start, 1e-3f);

    // A wall's zone lies just before the wall.
    const auto walls = Of(track, TrackFeatureKind::Wall);
    ASSERT_EQ(walls.size(), described.walls.size());
    ASSERT_GE(walls.size(), 3u);
    for (size_t i = 0; i < walls.size(); ++i) {
        EXPECT_LT(walls[i].end, described.walls[i]);
        EXPECT_GT(walls[i].start, described.walls[i] - 1.5f);
    }

    // The charge tiles, one after another from the ending on, and past them the zone that tips the
    // character forward.
    const auto charges = Of(track, TrackFeatureKind::Charge);
    ASSERT_GE(charges.size(), 8u);
    EXPECT_GT(charges.front().start, described.ending);
    EXPECT_GT(charges.front().start, bars.back().end);
    for (size_t i = 1; i < charges.size(); ++i) EXPECT_GE(charges[i].start, charges[i - 1].end);
    const auto bendForward = Of(track, TrackFeatureKind::BendForward);
    ASSERT_EQ(bendForward.size(), 1u);
    EXPECT_GE(bendForward[0].start, charges.back().end);
    EXPECT_TRUE(Of(track, TrackFeatureKind::End).empty());
    world.UnloadActiveScene();
}

}  // namespace
