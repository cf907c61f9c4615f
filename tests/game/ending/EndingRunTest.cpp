// The bonus run of the shipped ending template, in a small level of its own played headless through
// the app with the autopilot: charged tiles count only while the character is bent back, the run
// through the wall tiles is as long as the charge and the springs make it, the character stops
// there and the boss flies on, and 2 seconds later the last tile's score is paid out and stored at
// once. The run-distance rule and the payout are also driven directly on the level's manager.
#include "engine/app/Application.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Joint.h"
#include "engine/render/Screen.h"
#include "engine/storage/StoredSettings.h"
#include "framework/resources/IntResource.h"
#include "game/autoplay/Autopilot.h"
#include "game/autoplay/RunReport.h"
#include "game/ending/BossBody.h"
#include "game/ending/EndingManager.h"
#include "game/ending/WallTile.h"
#include "game/flow/GameTypes.h"
#include "game/player/PlayerController.h"
#include "game/player/PlayerMovement.h"
#include "game/publisher/TovikBrontelSdk.h"
#include "testing/ParamName.h"
#include "tests/game/autoplay/TestLevel.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

namespace {

using Tovik::Framework::PrimaryResourceSystem::IntResource;
using Tovik::Sarvo::Autoplay::Autopilot;
using Tovik::Sarvo::Autoplay::RunReport;
using Tovik::Sarvo::Ending::BossBody;
using Tovik::Sarvo::Ending::EndingManager;
using Tovik::Sarvo::Ending::WallTile;
using Tovik::Sarvo::PlayerControlling::PlayerController;

const std::string kEnding = R"(, {"template": "templates/ending/Ending", "position": [0, 0, 6]})";

// Writes a stored field by name, as scene data does; a reference goes to the one object given.
class FieldWriter final : public Engine::ReadContext {
public:
    FieldWriter() : ReadContext("test") {}
    void Set(Engine::Object& target, std::string_view field, const Engine::Json& value, Engine::Object* referenced = nullptr) {
        m_Referenced = referenced;
        const Engine::FieldInfo* info = target.GetType().FindField(field);
        ASSERT_NE(info, nullptr) << field;
        info->read(&target, value, *this);
    }
    Engine::Object* ResolveReference(const Engine::Json&) override { return m_Referenced; }

private:
    Engine::Object* m_Referenced = nullptr;
};

// The depth of one wall tile of the shipped template, as the manager measures it.
float TileLength(Engine::World& world) {
    const WallTile* tile = world.FindComponent<WallTile>();
    const Engine::BoxCollider* zone = tile ? tile->Zone() : nullptr;
    return zone ? zone->GetSize().z * zone->GetTransform().GetLossyScale().z : 0.0f;
}

struct EndingPlay {
    int charged = 0;
    float target = 0, tileLength = 0;
    float startZ = 0;                   // where the push began (the first wall tile)
    std::optional<float> endZ;          // where the character was when the level ended
    float lastZ = 0;                    // where it stood at the end of the run
    long endFrame = -1, payoutFrame = -1;
    int endings = 0, levelEndFires = 0;
    int coinsBefore = 0, reward = 0;
    int storedAtPayout = -1;            // the coin entry another connection read at the payout
    bool armedAfterEnd = true;
    int dragJointsBefore = 0, dragJointsAfter = -1;  // the boss's joints while pushed, and after the end
    float tile = 0;
    int springs = 0;
    std::string result;
};

// The fixed joints that hold the boss to its drag point.
int DragJoints(const BossBody& boss) {
    std::vector<Engine::FixedJoint*> joints;
    boss.GetComponentsInChildren(joints);
    return static_cast<int>(joints.size());
}

struct EndWatch {
    EndingPlay* run;
    Engine::Application* app;
    BossBody* boss;
    void Ended(PlayerController* player) {
        ++run->endings;
        run->endFrame = app->FramesRun();
        run->endZ = player->GetTransform().GetPosition().z;
        run->armedAfterEnd = boss->m_CanDestroyWall;
    }
    void LevelEnd() { ++run->levelEndFires; }
};

EndingPlay Play(bool charge, long frames = 60 * 30) {
    TestLevels::TestLevel level(TestLevels::kFloor + kEnding);
    Engine::Application app(level.Options(frames));
    EndingPlay run;
    if (!app.Start()) {
        ADD_FAILURE() << "the test level did not start";
        return run;
    }
    Engine::World& world = app.GetWorld();
    EndingManager* manager = world.FindComponent<EndingManager>();
    BossBody* boss = world.FindComponent<BossBody>();
    if (!manager || !boss) {
        ADD_FAILURE() << "no ending manager or boss in the level";
        return run;
    }
    run.tileLength = TileLength(world);
    EndWatch watch{&run, &app, boss};
    manager->OnEndLevel.AddListener(SARVO_METHOD(&watch, EndWatch::Ended));
    auto* levelEnd = app.Assets().Load<Tovik::Framework::AssetEvents::AssetEvent<>>("events/LevelEnd");
    if (levelEnd) levelEnd->AddEventListener(SARVO_METHOD(&watch, EndWatch::LevelEnd));
    auto* coins = app.Assets().Load<IntResource>("resources/Coins");
    run.coinsBefore = coins ? coins->GetValue() : -1;

    Autopilot::Settings settings;
    settings.chargeTiles = charge;
    Autopilot pilot(world, Autopilot::Mode::Play, settings);
    RunReport report(world);
    app.BeforeFrame = [&] {
        pilot.Update(app.PointerInput(), Engine::Vector2(Engine::Screen::Width(), Engine::Screen::Height()));
    };
    app.AfterFrame = [&] {
        report.Update();
        const PlayerController* player = world.FindComponent<PlayerController>();
        if (player) run.lastZ = player->GetTransform().GetPosition().z;
        if (manager->IsEnteredWall() && run.startZ == 0) run.startZ = run.lastZ;
        if (manager->IsEnteredWall() && run.endFrame < 0) run.dragJointsBefore = DragJoints(*boss);
        if (run.endFrame >= 0 && run.endFrame < app.FramesRun()) run.dragJointsAfter = DragJoints(*boss);
        if (manager->IsRewardGiven() && run.payoutFrame < 0) {
            run.payoutFrame = app.FramesRun();
            // Another connection to the same file: what a second process would read now.
            Engine::StoredSettings other(level.Data() + "/" + Engine::SettingsFileName);
            run.storedAtPayout = coins ? other.GetInt(coins->StorageId(), -1) : -1;
        }
        if (report.IsOver() && app.FramesRun() > run.payoutFrame + 30) app.RequestStop();
    };
    app.Run();
    run.charged = manager->ChargedTiles();
    run.target = manager->TargetDistance();
    run.reward = manager->Reward();
    run.tile = report.Tile();
    run.springs = report.Springs();
    run.result = report.ResultLine(app.FramesRun());
    return run;
}

TEST(EndingRun, ChargedOverTheTilesTheRunPushesFurtherStopsAndPaysTheLastTileTwoSecondsLater) {
    const EndingPlay full = Play(true);
    const EndingPlay flat = Play(false);
    SCOPED_TRACE(full.result + "\n" + flat.result);
    ASSERT_GT(full.tileLength, 0);
    // Every tile passed bent back counts, and none passed straight.
    EXPECT_EQ(full.charged, 8);
    EXPECT_EQ(flat.charged, 0);
    EXPECT_GT(full.target, flat.target);
    EXPECT_GT(full.tile, flat.tile);
    EXPECT_GT(full.reward, flat.reward);
    for (const EndingPlay* run : {&full, &flat}) {
        // The level ends once, when the run distance from the first wall tile is covered (within
        // a frame's run), and the character stands where it stopped.
        ASSERT_TRUE(run->endZ.has_value());
        EXPECT_EQ(run->endings, 1);
        EXPECT_EQ(run->levelEndFires, 1);
        EXPECT_GE(*run->endZ - run->startZ, run->target);
        EXPECT_LT(*run->endZ - run->startZ, run->target + 0.25f);
        EXPECT_NEAR(run->lastZ, *run->endZ, 0.05f);
        // The boss is disarmed and let go: held by its drag joint through the push, not after.
        EXPECT_FALSE(run->armedAfterEnd);
        EXPECT_GT(run->dragJointsBefore, 0);
        EXPECT_EQ(run->dragJointsAfter, 0);
        // Paid 2 seconds (120 frames) after the end, the last tile's score times 10 rounded up, and
        // stored at once.
        EXPECT_NEAR(static_cast<double>(run->payoutFrame - run->endFrame), 120.0, 1.0);
        EXPECT_EQ(run->reward, static_cast<int>(std::ceil(run->tile * 10.0f)));
        EXPECT_GT(run->tile, 0);
        EXPECT_EQ(run->storedAtPayout, run->coinsBefore + run->reward);
    }
}

// The manager of the ending level, driven directly: the level's player, springs set to a count.
class EndingManagerRules : public ::testing::Test {
protected:
    EndingManagerRules() : level(TestLevels::kFloor + kEnding), app(level.Options(2)) {
        started = app.Start();
        if (!started) return;
        app.Run();
        Engine::World& world = app.GetWorld();
        manager = world.FindComponent<EndingManager>();
        player = world.FindComponent<PlayerController>();
        tileLength = TileLength(world);
        coins = app.Assets().Load<IntResource>("resources/Coins");
        // Spring bounds of the table's own, on an object of the test.
        Engine::SceneObject& bounds = world.CreateSceneObject("Spring Bounds");
        springBounds = &bounds.AddComponent<Tovik::Sarvo::PlayerControlling::JointsRearrangement>();
    }

    void SetSprings(int count) {
        auto* spine = player->Spine();
        while (spine->GetSpringsCount() < count) spine->AddSpring();
        while (spine->GetSpringsCount() > count && spine->RemoveSpring()) app.GetWorld().RunFrames(1);
        app.GetWorld().RunFrames(1);  // removed segments go at the end of the frame
    }

    TestLevels::TestLevel level;
    Engine::Application app;
    bool started = false;
    EndingManager* manager = nullptr;
    PlayerController* player = nullptr;
    IntResource* coins = nullptr;
    Tovik::Sarvo::PlayerControlling::JointsRearrangement* springBounds = nullptr;
    float tileLength = 0;
    FieldWriter fields;
};

struct DistanceCase {
    const char* name;
    int charged, springs, minSprings, maxSprings;
    float chargeCoefficient, springCoefficient;
    float tiles;  // the run length expected, in wall tiles
};

class RunDistance : public EndingManagerRules, public ::testing::WithParamInterface<DistanceCase> {};

TEST_P(RunDistance, IsTheWeightedChargeAndSpringFractionBetweenTheLeastAndMostTiles) {
    const DistanceCase& c = GetParam();
    ASSERT_TRUE(started && manager && player && tileLength > 0);
    fields.Set(*springBounds, "m_MinSprings", c.minSprings);
    fields.Set(*springBounds, "m_MaxSprings", c.maxSprings);
    fields.Set(*manager, "m_SpringsTemplate", Engine::Json{{"ref", "bounds"}}, springBounds);
    fields.Set(*manager, "m_ChargeTileCoefficient", c.chargeCoefficient);
    fields.Set(*manager, "m_SpringCountCoefficient", c.springCoefficient);
    fields.Set(*manager, "m_ChargeTilesCount", 8);
    fields.Set(*manager, "m_MinRunTiles", 1);
    fields.Set(*manager, "m_RunTilesCount", 10);
    SetSprings(c.springs);
    ASSERT_EQ(player->SpringCount(), c.springs);
    manager->StartCharging(nullptr, player);
    for (int i = 0; i < c.charged; ++i) manager->AddChargeTile();
    manager->CalculateRunDistance();
    EXPECT_NEAR(manager->TargetDistance(), c.tiles * tileLength, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(
    EndingManager, RunDistance,
    ::testing::Values(DistanceCase{"HalfChargeHalfSprings", 4, 7, 2, 12, 1, 1, 5.5f},
                      DistanceCase{"MoreThanFullChargeIsFull", 12, 12, 2, 12, 1, 1, 10},
                      DistanceCase{"NoChargeFewestSprings", 0, 2, 2, 12, 1, 1, 1},
                      DistanceCase{"FullChargeFewestSprings", 8, 2, 2, 12, 1, 1, 5.5f},
                      DistanceCase{"NoChargeMostSprings", 0, 12, 2, 12, 1, 1, 5.5f},
                      DistanceCase{"SpringsOnlyWeighted", 8, 7, 2, 12, 0, 1, 5.5f},
                      DistanceCase{"BothCoefficientsZero", 8, 12, 2, 12, 0, 0, 1},
                      DistanceCase{"EqualSpringBoundsGiveNoSpringShare", 8, 7, 7, 7, 1, 1, 5.5f}),
    ::Testing::ByName());

TEST_F(EndingManagerRules, EndsWhenTheRunIsCoveredAndReportsTheCoinsFromBeforeThePayout) {
    ASSERT_TRUE(started && manager && player && coins && tileLength > 0);
    Engine::LogCapture log;
    Engine::SceneObject& publisher = app.GetWorld().CreateSceneObject("Publisher");
    publisher.AddComponent<Tovik::Sarvo::TovikBrontelSdk>();
    ASSERT_NE(Tovik::Sarvo::TovikBrontelSdk::instance(), nullptr);
    coins->SetValue(7);
    // A run of one tile, whatever the charge.
    fields.Set(*manager, "m_MinRunTiles", 1);
    fields.Set(*manager, "m_RunTilesCount", 1);
    player->StartGame();
    app.GetWorld().RunFrames(3);
    manager->StartCharging(nullptr, player);
    manager->CalculateRunDistance();
    ASSERT_NEAR(manager->TargetDistance(), tileLength, 1e-4f);
    manager->AddWallScore(2);
    const float startZ = player->GetTransform().GetPosition().z;
    int frames = 0;
    for (; frames < 300 && !manager->IsGameEnded(); ++frames) app.GetWorld().RunFrames(1);
    ASSERT_TRUE(manager->IsGameEnded());
    const float covered = player->GetTransform().GetPosition().z - startZ;
    EXPECT_GE(covered, tileLength);
    EXPECT_LT(covered, tileLength + 0.25f);
    // The report has the total before the reward, and the reward comes later.
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Information,
                             fmt::format(fmt::runtime(Tovik::Sarvo::ProgressionCompleteMessage), 7, player->SpringCount())));
    EXPECT_FALSE(manager->IsRewardGiven());
    EXPECT_EQ(coins->GetValue(), 7);
    // Standing, it stays where it stopped.
    app.GetWorld().RunFrames(30);
    EXPECT_NEAR(player->GetTransform().GetPosition().z - startZ, covered, 0.05f);
}

struct PayoutCase {
    const char* name;
    std::vector<float> scores;  // the wall tiles reached, in order
    float scoreToCoin;
    int paid;
};

class Payout : public EndingManagerRules, public ::testing::WithParamInterface<PayoutCase> {};

TEST_P(Payout, IsTheLastTilesScoreTimesTheRateRoundedUpAndSavedAtOnce) {
    const PayoutCase& c = GetParam();
    ASSERT_TRUE(started && manager && player && coins);
    fields.Set(*manager, "m_ScoreToCoin", c.scoreToCoin);
    player->StartGame();
    app.GetWorld().RunFrames(5);
    manager->StartCharging(nullptr, player);
    const float firstZ = player->GetTransform().GetPosition().z;
    for (float score : c.scores) {
        manager->AddWallScore(score);
        app.GetWorld().RunFrames(5);  // the character runs on between tiles
    }
    // The push is measured from the first tile; the score is the last one's.
    EXPECT_TRUE(manager->IsEnteredWall());
    EXPECT_FLOAT_EQ(manager->EnteredWallStartZ(), firstZ);
    EXPECT_GT(player->GetTransform().GetPosition().z, firstZ + 0.1f);
    EXPECT_FLOAT_EQ(manager->WallsScore(), c.scores.back());
    const int before = coins->GetValue();
    manager->GiveScore();
    EXPECT_EQ(manager->Reward(), c.paid);
    EXPECT_EQ(coins->GetValue(), before + c.paid);
    Engine::StoredSettings other(level.Data() + "/" + Engine::SettingsFileName);
    EXPECT_EQ(other.GetInt(coins->StorageId(), -1), before + c.paid);
}

INSTANTIATE_TEST_SUITE_P(EndingManager, Payout,
                         ::testing::Values(PayoutCase{"OneAndAHalfAtTen", {1.5f}, 10, 15},
                                           PayoutCase{"RoundedUpNotToTheNearest", {1.25f}, 3, 4},
                                           PayoutCase{"OnlyTheLastOfSeveralTiles", {1, 1.2f, 2.5f}, 10, 25}),
                         ::Testing::ByName());

}  // namespace
