// The shipped ending's arena (boss, boss walls, wall tiles) in a small level: inactive and without
// bodies while the character is more than the activation distance short of it, with the track the
// autopilot reads unchanged, and whole (every brick a body) from the frame the character comes that close;
// a character already close when the level loads finds it active from the load on.
#include "engine/app/Application.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "game/autoplay/TrackReading.h"
#include "game/ending/ArenaActivation.h"
#include "game/player/PlayerController.h"
#include "tests/game/autoplay/TestLevel.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

using Tovik::Sarvo::Autoplay::ReadTrack;
using Tovik::Sarvo::Autoplay::TrackFeatureKind;
using Tovik::Sarvo::Ending::ArenaActivation;
using Tovik::Sarvo::PlayerControlling::PlayerController;

// What the autopilot reads of the track: each feature's kind and start.
std::vector<std::pair<int, float>> Track(const Engine::World& world) {
    std::vector<std::pair<int, float>> track;
    for (const auto& f : ReadTrack(world)) track.emplace_back(static_cast<int>(f.kind), f.start);
    return track;
}

// The arena's rigid bodies that have a body in the physics world, and all of them.
struct Bodies {
    size_t live = 0, all = 0;
};
Bodies ArenaBodies(const Engine::SceneObject& arena) {
    std::vector<Engine::Rigidbody*> bodies;
    arena.GetTransform().GetComponentsInChildren(bodies, true);
    Bodies counted;
    counted.all = bodies.size();
    Engine::Vector3 position;
    Engine::Quaternion rotation;
    for (const Engine::Rigidbody* body : bodies) counted.live += body->GetPhysicsPose(position, rotation);
    return counted;
}

struct Fixture {
    explicit Fixture(float endingZ)
        : level(TestLevels::kFloor + fmt::format(R"(, {{"template": "templates/ending/Ending", "position": [0, 0, {}]}})", endingZ)),
          app(level.Options(-1)) {
        started = app.Start();
        if (!started) return;
        activation = app.GetWorld().FindComponent<ArenaActivation>();
        player = app.GetWorld().FindComponent<PlayerController>();
    }
    void MovePlayerTo(float z) {
        Engine::Transform& t = player->GetTransform();
        Engine::Vector3 at = t.GetPosition();
        at.z = z;
        t.SetPosition(at);
        app.GetWorld().RunFrames(1);
    }
    TestLevels::TestLevel level;
    Engine::Application app;
    bool started = false;
    ArenaActivation* activation = nullptr;
    PlayerController* player = nullptr;
};

TEST(ArenaActivation, ACharacterFarShortOfTheArenaLeavesItWithoutBodiesUntilItComesWithinTheDistance) {
    const float endingZ = 150;
    Fixture f(endingZ);
    ASSERT_TRUE(f.started);
    ASSERT_NE(f.activation, nullptr);
    ASSERT_NE(f.player, nullptr);
    Engine::SceneObject* arena = f.activation->Arena();
    ASSERT_NE(arena, nullptr);
    f.app.GetWorld().RunFrames(3);
    const auto trackBefore = Track(f.app.GetWorld());
    EXPECT_FALSE(arena->IsActiveInHierarchy());
    Bodies before = ArenaBodies(*arena);
    EXPECT_GE(before.all, 100u);  // ten walls of ten bricks, and the boss
    EXPECT_EQ(before.live, 0u);

    const float distance = f.activation->Distance();
    f.MovePlayerTo(endingZ - distance - 1);
    EXPECT_FALSE(arena->IsActiveInHierarchy());
    EXPECT_EQ(ArenaBodies(*arena).live, 0u);

    f.MovePlayerTo(endingZ - distance + 1);
    EXPECT_TRUE(arena->IsActiveInHierarchy());
    f.app.GetWorld().RunFrames(1);
    Bodies after = ArenaBodies(*arena);
    // The physical boss waits inactive for the push; every other body is in the world.
    std::vector<Engine::Rigidbody*> active;
    arena->GetTransform().GetComponentsInChildren(active, false);
    EXPECT_EQ(after.live, active.size());
    EXPECT_GE(after.live, 100u);
    // The autopilot reads the same track before and after: the charge tiles and zones it steers by
    // are outside the arena.
    EXPECT_EQ(trackBefore, Track(f.app.GetWorld()));
    EXPECT_FALSE(trackBefore.empty());
}

TEST(ArenaActivation, ACharacterAlreadyCloseFindsTheArenaActiveFromTheLoad) {
    Fixture f(6);
    ASSERT_TRUE(f.started);
    ASSERT_NE(f.activation, nullptr);
    ASSERT_NE(f.activation->Arena(), nullptr);
    EXPECT_TRUE(f.activation->Arena()->IsActiveInHierarchy());
    f.app.GetWorld().RunFrames(1);
    EXPECT_GE(ArenaBodies(*f.activation->Arena()).live, 100u);
}

}  // namespace
