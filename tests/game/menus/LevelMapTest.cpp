// The level map page of the shipped template, in its demo scene: the section in view focused and
// scaled up (the current level's at the start), the locks over the levels from the stored
// finished flags through the lock tree, a won level's flag set at once, and a tap on an open level
// loading it.
#include "MenusFixture.h"

#include "engine/core/Transform.h"
#include "engine/ui/ScrollView.h"
#include "engine/assets/AssetStore.h"
#include "framework/assetevents/AssetEvent.h"

#include <set>
#include <vector>

namespace MenuTests {
namespace {

using Tovik::Framework::AssetEvents::AssetEvent;

constexpr int kLevels = 10;
constexpr const char* kMap = "Level Map";

std::string LevelPath(int level) { return fmt::format("Strip/Levels/Level {}", level); }

// The levels whose cell is shown scaled up, and the scale of the others.
struct Scales {
    std::vector<int> focused;
    std::set<float> others;
};

Scales ReadScales(MenuRun& run) {
    Scales s;
    for (int level = 1; level <= kLevels; ++level) {
        const float x = run.Object(kMap, LevelPath(level)).GetTransform().GetLocalScale().x;
        if (x > 1) s.focused.push_back(level);
        else s.others.insert(x);
    }
    return s;
}

TEST(LevelMapTest, TheCurrentLevelIsFocusedAtTheStartAndTheSectionInViewAfterAScroll) {
    struct Case {
        float scroll;  // the strip's horizontal position
        int level;     // the level focused
    };
    // Ten equal sections of the range; a boundary belongs to the lower one.
    const Case cases[] = {{0.0f, 1}, {0.1f, 1}, {0.1001f, 2}, {0.45f, 5}, {0.55f, 6}, {0.95f, 10}, {1.0f, 10}};
    for (int current : {0, 3, 9}) {
        SCOPED_TRACE(current);
        Testing::TempFolder data("sarvo-map-focus");
        Store(data, [&](Engine::StoredSettings& s) { s.SetInt(KeyOf("resources/LevelIndex"), current); });
        MenuRun run("demo/LevelMap", data, 2 + 2 * std::size(cases));
        ASSERT_TRUE(run.Started());
        std::map<long, std::function<void()>> script;
        script[1] = [&] {
            const Scales start = ReadScales(run);
            EXPECT_EQ(start.focused, std::vector<int>{current + 1});
            EXPECT_EQ(start.others.size(), 1u) << "every other level at one unfocused scale";
            const auto middle = [&](const std::string& path) {
                return run.Object(kMap, path).GetComponent<Engine::UITransform>()->GetScreenRect().Center().x;
            };
            EXPECT_NEAR(middle(LevelPath(current + 1)), middle("Strip"), 1.0f) << "in the middle of the view";
        };
        for (size_t i = 0; i < std::size(cases); ++i) {
            script[static_cast<long>(2 + 2 * i)] = [&, i] {
                run.Object(kMap, "Strip").GetComponent<Engine::ScrollView>()->SetNormalizedPosition({cases[i].scroll, 0});
            };
            script[static_cast<long>(3 + 2 * i)] = [&, i] {
                SCOPED_TRACE(cases[i].scroll);
                EXPECT_EQ(ReadScales(run).focused, std::vector<int>{cases[i].level});
            };
        }
        run.Run(script);
    }
}

// What the map shows for each level: a lock, "PLAY" or "REPLAY".
std::string MapLooks(MenuRun& run) {
    std::string line;
    for (int level = 1; level <= kLevels; ++level) {
        const std::string cell = LevelPath(level);
        const bool locked = run.Object(kMap, cell + "/Lock").IsActiveSelf();
        const bool replay = run.Object(kMap, cell + "/Card/Replay").IsActiveSelf();
        const bool play = run.Object(kMap, cell + "/Card/Play").IsActiveSelf();
        line += locked ? 'L' : '-';
        line += replay == play ? '?' : (replay ? 'R' : 'P');
        line += ' ';
    }
    return line;
}

// The map's looks for won levels: each won level's cell offers a replay, and a level is open when
// it is the first or a level at or after the one before it was won.
std::string MapExpected(const std::set<int>& won) {
    std::string line;
    for (int level = 1; level <= kLevels; ++level) {
        bool open = level == 1;
        for (int w : won) open = open || w >= level - 1;
        line += open ? '-' : 'L';
        line += won.count(level) ? 'R' : 'P';
        line += ' ';
    }
    return line;
}

TEST(LevelMapTest, LevelsAfterTheFirstAreLockedUntilTheOneBeforeIsWon) {
    const std::set<int> cases[] = {{}, {1}, {1, 2, 3}, {4}, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}};
    for (const std::set<int>& won : cases) {
        Testing::TempFolder data("sarvo-map-locks");
        Store(data, [&](Engine::StoredSettings& s) {
            for (int level : won) s.SetInt(KeyOf(FlagOf(level)), 1);
        });
        MenuRun run("demo/LevelMap", data, 3);
        ASSERT_TRUE(run.Started());
        run.Run({{2, [&] { EXPECT_EQ(MapLooks(run), MapExpected(won)); }}});
    }
}

TEST(LevelMapTest, AWonLevelIsMarkedFinishedAtOnceAndTheMapOpensTheNextOne) {
    Testing::TempFolder data("sarvo-map-won");
    {
        MenuRun level("levels/Level01", data, 4);
        ASSERT_TRUE(level.Started());
        // The level's end as its ending fires it; the move to the next level is 6 s away.
        level.Run({{2, [] { Engine::AssetStore::Current()->Load<AssetEvent<>>("events/LevelEnd")->FireEvent(); }}});
        EXPECT_EQ(level.App().Scenes().GetActiveScene().GetPath(), "levels/Level01");
    }
    EXPECT_EQ(StoredInt(data, KeyOf(FlagOf(1))), 1) << "saved at once";
    EXPECT_EQ(StoredInt(data, KeyOf(FlagOf(2)), 0), 0) << "the next one not won";
    MenuRun map("demo/LevelMap", data, 3);
    ASSERT_TRUE(map.Started());
    map.Run({{2, [&] { EXPECT_EQ(MapLooks(map), MapExpected({1})); }}});
}

TEST(LevelMapTest, TappingAnOpenLevelLoadsItAndALockedOneDoesNothing) {
    struct Case {
        int tapped;
        const char* scene;  // the scene after the tap
        int index;          // the stored index after it
    };
    // Levels 1 and 2 won: 3 is open, 4 locked.
    const Case cases[] = {{1, "levels/Level01", 0}, {3, "levels/Level03", 2}, {4, "demo/LevelMap", 5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tapped);
        Testing::TempFolder data("sarvo-map-tap");
        Store(data, [&](Engine::StoredSettings& s) {
            s.SetInt(KeyOf("resources/LevelIndex"), 5);
            s.SetInt(KeyOf(FlagOf(1)), 1);
            s.SetInt(KeyOf(FlagOf(2)), 1);
        });
        MenuRun run("demo/LevelMap", data, 6);
        ASSERT_TRUE(run.Started());
        run.Run({{1, [&] {
                      run.Object(kMap, "Strip").GetComponent<Engine::ScrollView>()->SetNormalizedPosition(
                          {(static_cast<float>(c.tapped) - 0.5f) / kLevels, 0});
                  }},
                 {3, [&] { run.Press(run.Object(kMap, LevelPath(c.tapped) + "/Card")); }},
                 {4, [&] { run.Release(); }}});
        EXPECT_EQ(run.App().Scenes().GetActiveScene().GetPath(), c.scene);
        EXPECT_EQ(StoredInt(data, KeyOf("resources/LevelIndex")), c.index);
    }
}

}  // namespace
}  // namespace MenuTests
