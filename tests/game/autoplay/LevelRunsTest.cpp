// Runs that follow one another in one process, headless on the virtual clock, on small levels of
// their own with the real level setup: the autopilot plays each new run from its start (the start
// drag given again, the new track read) and each run gets its own result line, counted afresh.
#include "Level01Run.h"
#include "TestLevel.h"

#include "engine/assets/SceneManager.h"
#include "engine/render/Screen.h"
#include "game/autoplay/Autopilot.h"
#include "game/autoplay/LevelRuns.h"
#include "testing/ParamName.h"

#include <fstream>
#include <string>
#include <vector>

namespace {

using Tovik::Sarvo::Autoplay::Autopilot;
using Tovik::Sarvo::Autoplay::LevelRuns;
using TestLevels::TestLevel;

// The value of `key` in a result line ("" when it has none).
std::string Field(const std::string& line, const std::string& key) {
    const std::string tag = " " + key + "=";
    const size_t at = line.find(tag);
    if (at == std::string::npos) return "";
    const size_t from = at + tag.size();
    return line.substr(from, line.find(' ', from) - from);
}

std::string Bars(std::initializer_list<int> at) {
    std::string out = TestLevels::kFloor;
    for (int z : at) out += R"(, {"template": "templates/track/LimboBar", "position": [0, 0, )" + std::to_string(z) + "]}";
    return out;
}

struct FollowCase {
    const char* name;
    Autopilot::Mode mode;
    std::string first;      // levels/Test's instances (after the level setup and the player)
    std::string second;     // levels/Other's, loaded at frame `loadAt`; empty: none (the flow restarts)
    long loadAt;
    long frames;
    const char* outcome;    // of each run
    int passes, hits;       // of the second run; hits -1: as many as the first run's
};

class FollowingRuns : public ::testing::TestWithParam<FollowCase> {};

TEST_P(FollowingRuns, EachRunIsPlayedFromItsStartAndReportedAfresh) {
    const FollowCase& c = GetParam();
    TestLevel level(c.first);
    if (!c.second.empty())
        std::ofstream(level.Assets() + "/levels/Other.scene.json")
            << R"({"objects": [{"template": "templates/level/LevelSetup", "position": [0, 0, 0]},
                  {"template": "templates/player/Player", "position": [0, 0.64, 0]})"
            << c.second << "]}";
    Engine::Application app(level.Options(c.frames));
    ASSERT_TRUE(app.Start());
    Autopilot pilot(app.GetWorld(), c.mode);
    std::vector<std::string> results;
    LevelRuns runs(app.GetWorld(), 2, true, [&](const std::string& line) {
        if (line.starts_with("result: ")) results.push_back(line);
    });
    app.BeforeFrame = [&] {
        if (app.FramesRun() == c.loadAt) Engine::SceneManager::Current()->LoadScene("levels/Other");
        pilot.Update(app.PointerInput(), Engine::Vector2(Engine::Screen::Width(), Engine::Screen::Height()));
    };
    app.AfterFrame = [&] {
        if (runs.Update(app.FramesRun())) app.RequestStop();
    };
    app.Run();
    runs.Finish(app.FramesRun());

    ASSERT_EQ(results.size(), 2u);
    for (const std::string& line : results) {
        SCOPED_TRACE(line);
        EXPECT_EQ(Field(line, "outcome"), c.outcome);
        EXPECT_EQ(Field(line, "level"), "0") << "a scene outside the level list";
    }
    EXPECT_LT(std::stol(Field(results[0], "frames")), std::stol(Field(results[1], "frames")));
    EXPECT_EQ(Field(results[1], "passes"), std::to_string(c.passes)) << results[1];
    // A run played as the first one was reports as it did: the counts are its own alone.
    const std::string hits = c.hits >= 0 ? std::to_string(c.hits) : Field(results[0], "hits");
    EXPECT_EQ(Field(results[1], "hits"), hits) << results[1];
    if (c.hits < 0) {
        EXPECT_GE(std::stoi(hits), 1) << results[0];
    }
}

// The restart is the level setup's own, three seconds after the game over; the load of another
// scene comes after the first one's bar is passed, and its bar stands where the first had none.
INSTANTIATE_TEST_SUITE_P(
    Table, FollowingRuns,
    ::testing::Values(FollowCase{"RestartAfterAGameOver", Autopilot::Mode::StartOnly, Bars({8, 14, 20}), "", -1, 900, "game-over", 0, -1},
                      FollowCase{"AnotherLevelLoaded", Autopilot::Mode::Play, Bars({16}), Bars({34}), 330, 330 + 420, "running",
                                 1, 0}),
    Testing::ByName());

}  // namespace
