// Walls met by the shipped character, in small levels of their own played headless through the
// app: a wall gives way to a character in the air or in fever, and counts towards fever mode; met
// on the ground it stands, the character bounces off and loses springs as at a bar.
#include "engine/app/Application.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Screen.h"
#include "game/autoplay/Autopilot.h"
#include "game/autoplay/RunReport.h"
#include "game/environment/WallDestroyer.h"
#include "game/flow/GameTypes.h"
#include "game/player/PlayerController.h"
#include "testing/ParamName.h"
#include "TestLevel.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Tovik::Sarvo::Autoplay::Autopilot;
using Tovik::Sarvo::Autoplay::RunReport;
using Tovik::Sarvo::Environment::WallDestroyer;
using Tovik::Sarvo::Environment::WallPlayerImpactor;
using Tovik::Sarvo::PlayerControlling::PlayerController;

// What a wall's impactor decided, and the player as it was then.
struct WallWatch {
    int allowed = 0, failed = 0;
    bool jumping = false, fever = false;
    int feverCountBefore = -1, feverCountAt = -1;  // successes counted the frame before and at the burst
    int lastFeverCount = 0;

    void Allowed(Engine::Collider*, PlayerController* player) {
        ++allowed;
        jumping = player->Movement()->IsJumping();
        fever = player->GetFeverMode()->isFeverMode;
        feverCountBefore = lastFeverCount;
        feverCountAt = player->GetFeverMode()->ActionCount();
    }
    void Failed(Engine::Collider*, PlayerController*) { ++failed; }
};

struct Outcome {
    WallWatch watch;
    int springsAtStart = 0, springs = 0, hits = 0, walls = 0;
    bool wallStands = false;  // its collider on and every brick kinematic, where it was
    int hitEffects = 0;       // copies of the bounce-off effect, turned to face the character
    float lastZ = 0;
};

// Plays levels/Test for `frames` frames with the autopilot in `mode`; `fever` switches fever mode
// on once the run is under way.
Outcome Play(const std::string& instances, Autopilot::Mode mode, bool fever, long frames) {
    TestLevels::TestLevel level(TestLevels::kFloor + instances);
    Engine::Application app(level.Options(frames));
    Outcome run;
    if (!app.Start()) {
        ADD_FAILURE() << "the test level did not start";
        return run;
    }
    Engine::World& world = app.GetWorld();
    // The level's wall, if it has one.
    auto* impactor = world.FindComponent<WallPlayerImpactor>();
    auto* destroyer = world.FindComponent<WallDestroyer>();
    if (impactor) {
        impactor->OnAllowDestroyWall.AddListener(SARVO_METHOD(&run.watch, WallWatch::Allowed));
        impactor->OnFailDestroyWall.AddListener(SARVO_METHOD(&run.watch, WallWatch::Failed));
    }
    std::vector<Engine::Rigidbody*> bricks;
    if (destroyer) destroyer->GetComponentsInChildren(bricks);
    std::vector<Engine::Vector3> placed;
    for (const Engine::Rigidbody* b : bricks) placed.push_back(b->GetTransform().GetPosition());

    RunReport report(world);
    Autopilot pilot(world, mode);
    bool feverStarted = false;
    app.BeforeFrame = [&] {
        pilot.Update(app.PointerInput(), Engine::Vector2(Engine::Screen::Width(), Engine::Screen::Height()));
    };
    app.AfterFrame = [&] {
        report.Update();
        PlayerController* player = world.FindComponent<PlayerController>();
        if (!player) return;
        if (run.springsAtStart == 0) run.springsAtStart = player->SpringCount();
        run.lastZ = player->GetTransform().GetPosition().z;
        if (fever && !feverStarted && run.lastZ > 1) {
            player->GetFeverMode()->StartFeverMode();
            feverStarted = true;
        }
        run.watch.lastFeverCount = player->GetFeverMode()->ActionCount();
    };
    app.Run();

    run.springs = report.Springs();
    run.hits = report.Hits();
    run.walls = report.Walls();
    run.wallStands = destroyer && destroyer->GetComponent<Engine::Collider>()->IsEnabled();
    for (size_t i = 0; i < bricks.size(); ++i)
        run.wallStands = run.wallStands && bricks[i]->IsKinematic() &&
                         (bricks[i]->GetTransform().GetPosition() - placed[i]).Magnitude() < 1e-4f;
    world.ForEachSceneObject([&](Engine::SceneObject& o) {
        // Turned half a turn about its vertical axis: it faces back down the track.
        if (o.GetName() == "WallHit" && o.GetTransform().Forward().z < -0.999f) ++run.hitEffects;
    });
    return run;
}

const std::string kWallAt12 = R"(, {"template": "templates/track/Wall", "position": [0, 0, 12]})";

struct WallCase {
    const char* name;
    std::string instances;
    Autopilot::Mode mode;
    bool fever;
    bool bursts;
};

class WallMet : public ::testing::TestWithParam<WallCase> {};

TEST_P(WallMet, BurstsOnlyForACharacterInTheAirOrInFever) {
    const WallCase& c = GetParam();
    const Outcome run = Play(c.instances, c.mode, c.fever, 240);
    ASSERT_GT(run.lastZ, 15) << "the character did not get past the wall";
    EXPECT_EQ(run.watch.allowed, c.bursts ? 1 : 0);
    EXPECT_EQ(run.watch.failed, c.bursts ? 0 : 1);
    EXPECT_EQ(run.walls, c.bursts ? 1 : 0);
    EXPECT_EQ(run.wallStands, !c.bursts);
    if (c.bursts) {
        EXPECT_EQ(run.watch.jumping, !c.fever);
        EXPECT_EQ(run.watch.fever, c.fever);
        EXPECT_EQ(run.watch.feverCountAt, run.watch.feverCountBefore + 1);  // a success, like a clean pass
        EXPECT_EQ(run.springs, run.springsAtStart);
        EXPECT_EQ(run.hits, 0);
        EXPECT_EQ(run.hitEffects, 0);
    } else {
        EXPECT_LT(run.springs, run.springsAtStart);
        EXPECT_EQ(run.hits, 1);
        EXPECT_EQ(run.hitEffects, 1);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, WallMet,
    ::testing::Values(WallCase{"OnTheGround", kWallAt12, Autopilot::Mode::StartOnly, false, false},
                      // The autopilot takes the long jump a wall after a jump zone asks for.
                      WallCase{"InAJump",
                               R"(, {"template": "templates/track/JumpZone", "position": [0, 0, 4], "scale": [1, 1, 6]})"
                               R"(, {"template": "templates/track/Wall", "position": [0, 0, 14]})",
                               Autopilot::Mode::Play, false, true},
                      // A wall at the jump zone's end: released near that end, the character would
                      // meet the wall's zone still on the ground, so the autopilot lets go earlier.
                      WallCase{"InAJumpTakenEarlyForIt",
                               R"(, {"template": "templates/track/JumpZone", "position": [0, 0, 4], "scale": [1, 1, 8]})"
                               R"(, {"template": "templates/track/Wall", "position": [0, 0, 12]})",
                               Autopilot::Mode::Play, false, true},
                      WallCase{"InFeverOnTheGround", kWallAt12, Autopilot::Mode::StartOnly, true, true}),
    ::Testing::ByName());

TEST(WallMetOnTheGround, CostsTheSpringsABarTakes) {
    const Outcome wall = Play(kWallAt12, Autopilot::Mode::StartOnly, false, 240);
    const Outcome bar =
        Play(R"(, {"template": "templates/track/LimboBar", "position": [0, 0, 12]})", Autopilot::Mode::StartOnly, false, 240);
    EXPECT_EQ(bar.hits, 1);
    EXPECT_LT(bar.springs, bar.springsAtStart);
    EXPECT_EQ(wall.springsAtStart - wall.springs, bar.springsAtStart - bar.springs);
}

}  // namespace
