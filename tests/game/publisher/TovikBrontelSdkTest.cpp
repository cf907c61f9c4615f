// The game's progress reporter: the one instance that outlives scene loads while later copies
// remove themselves, the reports it sends to the level record (read back from the real event log)
// with their log lines, and the progression figure: the share of the level's walls burst.
#include "engine/app/Application.h"
#include "engine/assets/AssetStore.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/services/EventLogServices.h"
#include "engine/services/Services.h"
#include "engine/storage/StoredSettings.h"
#include "game/environment/WallDestroyer.h"
#include "game/flow/GameTypes.h"
#include "game/publisher/TovikBrontelSdk.h"
#include "publisher/sdk/SDKSetup.h"
#include "testing/TempFolder.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using Tovik::Sarvo::TovikBrontelSdk;
using Tovik::Sarvo::Environment::WallDestroyer;
using Brontel::HalcyoSDK::SDKSetup;
using Engine::LogLevel;
using Json = nlohmann::json;

// Each test gets its own world, in-memory settings and an event log in a temporary folder. Reports
// are checked by reading that log's file back, so the reporting tests take Events().size() as a
// mark and look only at what follows it.
class TovikBrontelSdkTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        Engine::RegisterEngineTypes();
        Tovik::Sarvo::RegisterGameTypes();
    }
    TovikBrontelSdkTest()
        : store(world, std::string(SARVO_SOURCE_DIR) + "/assets"), settings(Engine::StoredSettings::InMemoryPath) {
        world.MakeCurrent();
        SDKSetup::Reset();
        Engine::StoredSettings::SetCurrent(&settings);
        Engine::EventLogServices::Options options;
        options.folder = folder.Path();
        // A fixed clock keeps the log's own time out of the results; the 1.0 expected for Time
        // further down has to come from the frames that are run.
        options.clock = [] { return 0.0; };
        services = std::make_unique<Engine::EventLogServices>(options);
        services->Install();
    }
    // The globals are let go here, in the body, because the services and settings they refer to
    // are members and are destroyed right after it.
    ~TovikBrontelSdkTest() override {
        SDKSetup::Reset();
        Engine::Services::Reset();
        Engine::StoredSettings::SetCurrent(nullptr);
    }

    // A level scene: the reporter's copy when asked, `walls` walls of which the first `burst` have
    // burst, and an inactive wall, which does not count.
    void LoadLevel(int buildIndex, int walls, int burst, bool withReporter = false) {
        auto scene = std::make_unique<Engine::Scene>("Level", "levels/Test", buildIndex);
        if (withReporter) scene->CreateObject("Reporter").AddComponent<TovikBrontelSdk>();
        world.ActivateScene(std::move(scene));
        for (int i = 0; i < walls; ++i) {
            auto& wall = world.CreateSceneObject("Wall").AddComponent<WallDestroyer>();
            if (i < burst) wall.DestroyWall(nullptr, nullptr);
        }
        // Were this wall counted, one burst of three would come out as 25 instead of 33, and four
        // of four as 80.
        world.CreateSceneObject("Hidden Wall").AddComponent<WallDestroyer>().GetSceneObject().SetActive(false);
        world.RunFrames(2);
    }
    // Returns the registered instance, not the component just added, so it fits only a test that
    // has no reporter yet: a later copy removes itself.
    TovikBrontelSdk& MakeReporter() {
        world.CreateSceneObject("Reporter").AddComponent<TovikBrontelSdk>();
        EXPECT_NE(TovikBrontelSdk::instance(), nullptr);
        return *TovikBrontelSdk::instance();
    }
    // Parses the whole file again on every call, one JSON object per line, so an index into one
    // result stays valid for the next as the log grows.
    std::vector<Json> Events() const {
        std::vector<Json> out;
        std::ifstream in(services->FilePath());
        for (std::string line; std::getline(in, line);) out.push_back(Json::parse(line));
        return out;
    }
    // The analytics events after `from`, as (name or status, value or score).
    std::vector<std::pair<std::string, std::optional<double>>> Reported(size_t from) const {
        // The starting index counts events of all services, since the filter comes after the
        // indexing. A missing number becomes nullopt and not 0, which keeps a start without a
        // score apart from a completion with score 0.
        std::vector<std::pair<std::string, std::optional<double>>> out;
        const std::vector<Json> events = Events();
        for (size_t i = from; i < events.size(); ++i) {
            const Json& e = events[i];
            if (e["service"] != "analytics") continue;
            if (e["event"] == "progression")
                out.emplace_back(e["status"].get<std::string>() + " " + e["level"].get<std::string>(),
                                 e.contains("score") ? std::optional<double>(e["score"].get<double>()) : std::nullopt);
            else
                out.emplace_back(e["name"], e.contains("value") ? std::optional<double>(e["value"].get<double>()) : std::nullopt);
        }
        return out;
    }

    Engine::World world;
    Engine::AssetStore store;
    Testing::TempFolder folder{"sarvo-reporter"};
    Engine::StoredSettings settings;
    std::unique_ptr<Engine::EventLogServices> services;
    Engine::LogCapture log;
};

TEST_F(TovikBrontelSdkTest, ACopyInALaterSceneRemovesItsObjectAndTheFirstStays) {
    LoadLevel(0, 0, 0, true);
    TovikBrontelSdk* first = TovikBrontelSdk::instance();
    ASSERT_NE(first, nullptr);
    // Living in the persistent scene is what lets the reporter outlast the second LoadLevel, which
    // activates a new scene.
    EXPECT_EQ(first->GetSceneObject().GetScene(), &world.PersistentScene());
    EXPECT_TRUE(Engine::Services::Analytics().IsInitialized()) << "the reporter starts the analytics client";

    LoadLevel(1, 0, 0, true);
    EXPECT_EQ(TovikBrontelSdk::instance(), first);
    size_t reporters = 0;
    world.ForEachSceneObject([&](Engine::SceneObject& o) { reporters += o.GetComponent<TovikBrontelSdk>() != nullptr; });
    EXPECT_EQ(reporters, 1u);
    EXPECT_EQ(world.Find("Reporter"), &first->GetSceneObject());
    const std::vector<std::string> lines = log.Messages(LogLevel::Information);
    // One occurrence over both loads means the copy left without repeating the start-up messages
    // of the first.
    EXPECT_EQ(std::count(lines.begin(), lines.end(), std::string(Tovik::Sarvo::InitializedMessage)), 1);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), std::string(Tovik::Sarvo::AnalyticsClientMessage)), 1);

    Engine::Object::Destroy(&first->GetSceneObject());
    world.RunFrames(1);
    EXPECT_EQ(TovikBrontelSdk::instance(), nullptr);
}

TEST_F(TovikBrontelSdkTest, StartAndCompletionReachTheLevelRecordInOrderWithTheirLines) {
    SDKSetup::SetupSDK(world);
    TovikBrontelSdk& reporter = MakeReporter();
    LoadLevel(2, 0, 0);
    // The mark is taken after the load, and the log cleared next, so that set-up traffic doesn't
    // enter the exact comparisons.
    size_t before = Events().size();
    log.Clear();

    reporter.SetCurrentLevel(2);
    // Sixty frames of the default step make the 1.0 second expected under Time, that is 1/60 s a
    // frame.
    world.RunFrames(60);
    reporter.ProgressionComplete(14, 6);
    using Row = std::pair<std::string, std::optional<double>>;
    // The spring count 6 is filed under the bare level name, while the coin count 14 appears
    // twice, as claimable and as total money. The level index 2 is padded to four digits, giving
    // Level_0002.
    const std::vector<Row> expected = {
        {"start Level_0002", std::nullopt}, {"complete Level_0002", 0}, {"Time:Level_0002", 1.0},
        {"Level_0002", 6},                  {"ClaimableMoney:Level_0002", 14}, {"TotalMoney:Level_0002", 14},
    };
    std::vector<Row> got = Reported(before);
    ASSERT_EQ(got.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(got[i].first, expected[i].first);
        // A fatal check, because the comparison below dereferences both optionals once the first
        // has a value.
        ASSERT_EQ(got[i].second.has_value(), expected[i].second.has_value()) << got[i].first;
        if (got[i].second) {
            EXPECT_NEAR(*got[i].second, *expected[i].second, 1e-3) << got[i].first;
        }
    }
    // The whole list is compared, so one more line at this level fails the test. The four
    // CustomEvent lines match in number the four rows after the completion: time, springs and the
    // two money figures.
    EXPECT_EQ(log.Messages(LogLevel::Information),
              (std::vector<std::string>{"Attribution: LevelStarted is not supported by the attribution service",
                                        "==============ProgressionStart : CurrentLevel: 2",
                                        "Attribution: LevelPassed is not supported by the attribution service",
                                        "Attribution: CustomEvent is not supported by the attribution service",
                                        "Attribution: CustomEvent is not supported by the attribution service",
                                        "Attribution: CustomEvent is not supported by the attribution service",
                                        "Attribution: CustomEvent is not supported by the attribution service",
                                        "==============ProgressionComplete : coinCount: 14 -- SpringCount: 6"}));
}

TEST_F(TovikBrontelSdkTest, AFailureReportsTheShareOfTheLevelsWallsBurstAsAWholePercentage) {
    SDKSetup::SetupSDK(world);
    TovikBrontelSdk& reporter = MakeReporter();
    struct Case {
        int walls, burst, progression;
    };
    // The share is cut down to a whole number, not rounded: 2 of 3 is 66.67 and gives 66, 1 of 8
    // is 12.5 and gives 12. A level without walls must yield 0 and not divide by its wall count.
    for (const Case& c : {Case{0, 0, 0}, Case{3, 1, 33}, Case{3, 2, 66}, Case{4, 4, 100}, Case{1, 0, 0}, Case{8, 1, 12}}) {
        SCOPED_TRACE(testing::Message() << c.burst << " of " << c.walls);
        LoadLevel(1, c.walls, c.burst);
        reporter.SetCurrentLevel(1);
        // One reporter serves all cases, so the count left by the previous one (1 after the 33
        // case) must be back at 0 here.
        EXPECT_EQ(reporter.destroyedWallsCount, 0);
        const size_t before = Events().size();
        log.Clear();
        EXPECT_EQ(reporter.GetProgression(), c.progression);
        reporter.ProgressionFailed(5, 3);
        // The figure was asked for directly and then reported, yet the count equals the burst
        // walls once: asking again must not add them a second time.
        EXPECT_EQ(reporter.destroyedWallsCount, c.burst);
        const auto got = Reported(before);
        ASSERT_EQ(got.size(), 6u);
        EXPECT_EQ(got[0].first, "fail Level_0001");
        // The time's value is left unchecked. A failure differs from a completion by the
        // Progression row that follows it.
        EXPECT_EQ(got[1].first, "Time:Level_0001");
        EXPECT_EQ(got[2], std::make_pair(std::string("Progression:Level_0001"), std::optional<double>(c.progression)));
        EXPECT_EQ(got[3], std::make_pair(std::string("Level_0001"), std::optional<double>(3)));
        EXPECT_EQ(got[4], std::make_pair(std::string("ClaimableMoney:Level_0001"), std::optional<double>(5)));
        EXPECT_EQ(got[5], std::make_pair(std::string("TotalMoney:Level_0001"), std::optional<double>(5)));
        EXPECT_TRUE(log.Contains(LogLevel::Information,
                                 "==============ProgressionFailed : coinCount: 5 -- SpringCount: 3  -- Progression:" +
                                     std::to_string(c.progression) + " "));
    }
}

TEST_F(TovikBrontelSdkTest, ReportsBeforeAnyLevelStartSendNothing) {
    // With the SDK set up, the silence below can't be put down to a client that was never started;
    // it comes from the missing level.
    SDKSetup::SetupSDK(world);
    TovikBrontelSdk& reporter = MakeReporter();
    const size_t before = Events().size();
    reporter.ProgressionFailed(1, 2);
    reporter.ProgressionComplete(1, 2);
    EXPECT_TRUE(Reported(before).empty());
    EXPECT_EQ(reporter.CurrentLevel(), nullptr);
}

}  // namespace
