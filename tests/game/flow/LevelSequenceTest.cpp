// The level sequence through the app, headless on the virtual clock, from real scene files: the
// shipped start scene over a small build of three levels (each with a LevelManager wired as the
// level setup wires it), and the shipped assets themselves.
#include "../autoplay/Level01Run.h"

#include "engine/assets/AssetStore.h"
#include "engine/core/Time.h"
#include "engine/log/Log.h"
#include "engine/storage/StoredSettings.h"
#include "framework/assetevents/AssetEvent.h"
#include "game/flow/LevelList.h"
#include "game/publisher/TovikBrontelSdk.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Tovik::Framework::AssetEvents::AssetEvent;
using Tovik::Sarvo::LevelSystem::LevelList;

constexpr const char* kIndexKey = "0d5c1e2a-7b39-4f64-9a1e-3c8b5d7f2e10";

// A build of the shipped start scene and levels One, Two and Three.
class ThreeLevels {
public:
    ThreeLevels() : m_Folder("sarvo-three-levels") {
        const fs::path root = Assets();
        for (const char* dir : {"scenes", "levels", "resources", "events"}) fs::create_directories(root / dir);
        fs::copy_file(SARVO_SOURCE_DIR "/assets/scenes/Start.scene.json", root / "scenes/Start.scene.json");
        Write("build.json", R"({"scenes": ["scenes/Start", "levels/One", "levels/Two", "levels/Three"]})");
        Write("resources/LevelIndex.asset.json", std::string(R"({"type": "Tovik.Framework.PrimaryResourceSystem.IntResource",
            "fields": {"m_Key": {"m_ID": ")") + kIndexKey + R"("}, "m_InitializeOptions": {"m_AutoLoad": true, "m_AutoSave": false}}})");
        Write("levels/LevelList.asset.json", R"({"type": "Tovik.Sarvo.LevelSystem.LevelList", "fields": {
            "m_LevelIndex": {"asset": "resources/LevelIndex"},
            "m_Levels": [{"asset": "levels/RefOne"}, {"asset": "levels/RefTwo"}, {"asset": "levels/RefThree"}]}})");
        Write("events/GameOver.asset.json", R"({"type": "Tovik.Framework.AssetEvents.AssetEvent"})");
        Write("events/LevelEnd.asset.json", R"({"type": "Tovik.Framework.AssetEvents.AssetEvent"})");
        const char* names[] = {"One", "Two", "Three"};
        for (int i = 0; i < 3; ++i) {
            Write(std::string("levels/Ref") + names[i] + ".asset.json",
                  R"({"type": "Tovik.Framework.SceneLoading.SceneReference", "fields": {"m_BuildIndex": )" + std::to_string(i + 1) +
                      R"(, "m_LoadMode": 1}})");
            Write(std::string("levels/") + names[i] + ".scene.json", R"({"objects": [{"name": "Level Manager", "components": [
                {"type": "Tovik.Sarvo.LevelSystem.LevelManager", "id": "manager", "fields": {"m_Levels": {"asset": "levels/LevelList"}}},
                {"type": "Tovik.Framework.GenericEventSystem.WakeeEventRegisteror", "fields": {"m_Registers": [
                  {"m_Event": {"asset": "events/GameOver"}, "m_EventIndex": 0, "m_Action": {"ref": "manager"}, "m_ActionIndex": 0},
                  {"m_Event": {"asset": "events/LevelEnd"}, "m_EventIndex": 0, "m_Action": {"ref": "manager"}, "m_ActionIndex": 1}]}}]}]})");
        }
    }
    std::string Assets() const { return m_Folder.Path() + "/assets"; }
    const Testing::TempFolder& Data() const { return m_Data; }
    // Writes the level index into the data folder's stored settings, as an earlier run would have.
    void StoreIndex(int index) const {
        Engine::StoredSettings settings(m_Data.Path() + "/" + Engine::SettingsFileName);
        settings.SetInt(kIndexKey, index);
    }
    int StoredIndex() const {
        Engine::StoredSettings settings(m_Data.Path() + "/" + Engine::SettingsFileName);
        return settings.HasKey(kIndexKey) ? settings.GetInt(kIndexKey) : -1;
    }

private:
    void Write(const std::string& file, const std::string& text) const { std::ofstream(fs::path(Assets()) / file) << text; }
    Testing::TempFolder m_Folder;
    Testing::TempFolder m_Data{"sarvo-three-levels-data"};
};

// One scene switch: the frame whose end made it and the scene that came.
struct Switch {
    long frame;
    std::string scene;
};

// Runs `frames` frames from the build's first scene; before frame `at[i]` fires `fire[i]`
// ("GameOver" or "LevelEnd"). Returns the scene switches after the first.
std::vector<Switch> PlayFromStart(const std::string& assets, const Testing::TempFolder& data, long frames,
                        const std::vector<std::pair<long, std::string>>& fires, float timeScale = 1) {
    std::vector<Switch> switches;
    Engine::Application app(Level01Run::Options(frames, data, "", assets));
    if (!app.Start()) {
        ADD_FAILURE() << "the app did not start over " << assets;
        return switches;
    }
    Engine::Time::SetTimeScale(timeScale);
    app.GetWorld().ActiveSceneChanged.Connect([&](Engine::Scene& scene) { switches.push_back({app.FramesRun() + 1, scene.GetPath()}); });
    app.BeforeFrame = [&] {
        for (const auto& [at, name] : fires)
            if (app.FramesRun() == at) Engine::AssetStore::Current()->Load<AssetEvent<>>("events/" + name)->FireEvent();
    };
    app.Run();
    Engine::Time::SetTimeScale(1);
    return switches;
}

struct Race {
    const char* name;
    std::vector<std::pair<long, std::string>> fires;
    float timeScale;
    long switchFrame;      // the frame at whose end the level changed
    const char* scene;     // the scene that came
    int storedIndex;       // in the stored settings after the run
};

void PrintTo(const Race& race, std::ostream* os) { *os << race.name; }

class LevelRace : public ::testing::TestWithParam<Race> {};

// The start scene's frame loads level One at its end; the requests come from frame 11 on.
TEST_P(LevelRace, TheFirstRequestWinsAfterItsDelay) {
    const Race& race = GetParam();
    ThreeLevels build;
    const std::vector<Switch> switches = PlayFromStart(build.Assets(), build.Data(), 10 + 800, race.fires, race.timeScale);
    ASSERT_GE(switches.size(), 1u);
    EXPECT_EQ(switches[0].scene, "levels/One");
    ASSERT_EQ(switches.size(), 2u) << "one level change only, the later request ignored";
    EXPECT_EQ(switches[1].scene, race.scene);
    EXPECT_EQ(switches[1].frame, race.switchFrame);
    EXPECT_EQ(build.StoredIndex(), race.storedIndex);
}

// A delay of d seconds asked before frame 11 ends with frame 10 + 60 d (1/60 s frames).
INSTANTIATE_TEST_SUITE_P(
    Table, LevelRace,
    ::testing::Values(Race{"GameOverFirst", {{10, "GameOver"}, {60, "LevelEnd"}}, 1, 10 + 180, "levels/One", 0},
                      Race{"LevelEndFirst", {{10, "LevelEnd"}, {60, "GameOver"}}, 1, 10 + 360, "levels/Two", 1},
                      Race{"BothInOneFrameGameOverFirst", {{10, "GameOver"}, {10, "LevelEnd"}}, 1, 10 + 180, "levels/One", 0},
                      Race{"BothInOneFrameLevelEndFirst", {{10, "LevelEnd"}, {10, "GameOver"}}, 1, 10 + 360, "levels/Two", 1},
                      Race{"RestartOnHalfSpeedTime", {{10, "GameOver"}}, 0.5f, 10 + 360, "levels/One", 0},
                      Race{"NextLevelOnDoubleSpeedTime", {{10, "LevelEnd"}}, 2, 10 + 180, "levels/Two", 1}),
    [](const ::testing::TestParamInfo<Race>& param) { return std::string(param.param.name); });

TEST(LevelSequenceTest, TheStartSceneLandsOnTheStoredLevelAndTheIndexWrapsAfterTheLast) {
    struct Case {
        int stored;
        const char* start;
        const char* next;
        int storedAfter;
    };
    // 7 is past the end of three levels: counted round the list it is the second.
    for (const Case& c : {Case{0, "levels/One", "levels/Two", 1}, Case{2, "levels/Three", "levels/One", 0},
                          Case{7, "levels/Two", "levels/Three", 2}}) {
        SCOPED_TRACE(c.stored);
        ThreeLevels build;
        build.StoreIndex(c.stored);
        const std::vector<Switch> switches = PlayFromStart(build.Assets(), build.Data(), 10 + 400, {{10, "LevelEnd"}});
        ASSERT_EQ(switches.size(), 2u);
        EXPECT_EQ(switches[0].scene, c.start);
        EXPECT_EQ(switches[1].scene, c.next);
        EXPECT_EQ(build.StoredIndex(), c.storedAfter);
    }
}

TEST(LevelSequenceTest, AnEmptyLevelListIsNamedAndNothingLoads) {
    ThreeLevels build;
    std::ofstream(build.Assets() + "/levels/LevelList.asset.json")
        << R"({"type": "Tovik.Sarvo.LevelSystem.LevelList", "fields": {"m_LevelIndex": {"asset": "resources/LevelIndex"}, "m_Levels": []}})";
    Engine::LogCapture log;
    EXPECT_TRUE(PlayFromStart(build.Assets(), build.Data(), 5, {}).size() <= 1u);
    EXPECT_EQ(log.Messages(Engine::LogLevel::Error),
              std::vector<std::string>{"The level list levels/LevelList has no levels in m_Levels: no level can be loaded."});
}

// A won level's flag is saved at once; a list with flags that lacks the won level's names the
// list and the place.
TEST(LevelSequenceTest, AWinSavesTheLevelsFinishedFlagAndAMissingFlagIsNamed) {
    struct Case {
        int index;          // the level won
        int flagOneStored;  // level One's flag in the stored settings after
        const char* error;  // the error logged, or none
    };
    const Case cases[] = {{0, 1, nullptr},
                          {2, 0, "The level list levels/LevelList has no finished flag at m_FinishedFlags[2]: that level's win is not kept."}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        ThreeLevels build;
        const std::string flagKey = "7e1f0c52-3a94-4b8d-9c61-2d5e8f0a4b17";
        std::ofstream(build.Assets() + "/resources/FlagOne.asset.json")
            << R"({"type": "Tovik.Framework.PrimaryResourceSystem.BoolResource", "fields": {"m_Key": {"m_ID": ")" << flagKey
            << R"("}, "m_InitializeOptions": {"m_AutoLoad": true, "m_AutoSave": false}}})";
        std::ofstream(build.Assets() + "/levels/LevelList.asset.json") << R"({"type": "Tovik.Sarvo.LevelSystem.LevelList", "fields": {
            "m_LevelIndex": {"asset": "resources/LevelIndex"},
            "m_Levels": [{"asset": "levels/RefOne"}, {"asset": "levels/RefTwo"}, {"asset": "levels/RefThree"}],
            "m_FinishedFlags": [{"asset": "resources/FlagOne"}, {"asset": "resources/FlagOne"}]}})";
        build.StoreIndex(c.index);
        Engine::LogCapture log;
        PlayFromStart(build.Assets(), build.Data(), 20, {{12, "LevelEnd"}});
        const std::vector<std::string> expected = c.error ? std::vector<std::string>{c.error} : std::vector<std::string>{};
        EXPECT_EQ(log.Messages(Engine::LogLevel::Error), expected);
        Engine::StoredSettings settings(build.Data().Path() + "/" + Engine::SettingsFileName);
        EXPECT_EQ(settings.GetInt(flagKey, -1), c.flagOneStored);
    }
}

// The shipped game: the start scene keeps the progress reporter, lands on the level the stored
// index names, and the level setup's manager restarts that level after a game over.
TEST(LevelSequenceTest, TheShippedStartSceneLandsOnTheStoredLevelAndAGameOverRestartsIt) {
    Testing::TempFolder data("sarvo-shipped-start");
    std::vector<Switch> switches;
    std::string reporterScene;
    std::vector<std::string> levels;
    {
        Engine::Application app(Level01Run::Options(10 + 200, data, ""));
        ASSERT_TRUE(app.Start());
        app.GetWorld().ActiveSceneChanged.Connect([&](Engine::Scene& scene) { switches.push_back({app.FramesRun() + 1, scene.GetPath()}); });
        app.BeforeFrame = [&] {
            if (app.FramesRun() == 10) Engine::AssetStore::Current()->Load<AssetEvent<>>("events/GameOver")->FireEvent();
        };
        app.AfterFrame = [&] {
            if (app.FramesRun() != 5) return;
            if (auto* reporter = Tovik::Sarvo::TovikBrontelSdk::instance()) reporterScene = reporter->GetSceneObject().GetScene()->GetName();
            const auto* list = Engine::AssetStore::Current()->Load<LevelList>("levels/LevelList");
            ASSERT_NE(list, nullptr);
            const auto& build = Engine::SceneManager::Current()->BuildList();
            for (int i = 0; i < list->LevelCount(); ++i) levels.push_back(build.at(static_cast<size_t>(list->Level(i)->BuildIndex())));
        };
        app.Run();
    }
    // The list names the build's levels in play order.
    ASSERT_FALSE(levels.empty());
    for (size_t i = 0; i < levels.size(); ++i) EXPECT_EQ(levels[i], fmt::format("levels/Level{:02}", i + 1));
    EXPECT_NE(reporterScene, "") << "no progress reporter";
    EXPECT_NE(reporterScene, "Start") << "the reporter did not outlive the start scene";
    ASSERT_EQ(switches.size(), 2u);
    EXPECT_EQ(switches[0].frame, 1);
    EXPECT_EQ(switches[0].scene, "levels/Level01");
    EXPECT_EQ(switches[1].frame, 10 + 180);
    EXPECT_EQ(switches[1].scene, "levels/Level01");
}

}  // namespace
