// A wall from the game's own template bursts once, blows its bricks apart after the next physics
// step and removes them one after another in the order of their lifetimes.
#include "game/environment/BrickObject.h"
#include "game/environment/WallDestroyer.h"
#include "game/environment/Zone.h"

#include "engine/app/Application.h"
#include "engine/assets/AssetStore.h"
#include "engine/assets/Instantiate.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/math/Random.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/services/Haptics.h"
#include "framework/events/EventTypes.h"
#include "framework/presentation/AudioSourcePool.h"
#include "framework/presentation/AudioTypes.h"
#include "testing/AllocationCounter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <vector>

namespace {

using namespace Engine;
using Tovik::Sarvo::Environment::WallDestroyer;

constexpr double kFrame = 0.02;  // one physics step a frame

class WallDestroyerTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        RegisterEngineTypes();
        Tovik::Framework::GenericEventSystem::RegisterEventTypes();
        Tovik::Framework::Audio::RegisterAudioTypes();
        Tovik::Sarvo::Environment::RegisterZoneTypes();
        Tovik::Sarvo::Environment::RegisterBrickTypes();
    }

    WallDestroyerTest() : physics(world), store(world, SARVO_SOURCE_DIR "/assets") {
        world.MakeCurrent();
        Haptics::SetBackend(&haptics);
        SceneObject& floor = world.CreateSceneObject("Floor");
        floor.SetLayer(8);
        floor.GetTransform().SetPosition(Vector3(0, -0.5f, 0));
        floor.AddComponent<BoxCollider>().SetSize(Vector3(200, 1, 200));
        world.Frame(kFrame);
    }
    ~WallDestroyerTest() override { Haptics::SetBackend(nullptr); }

    // A wall at x, with the hitter 1.2 in front of it at the height of the bricks' middle.
    struct Wall {
        WallDestroyer* destroyer = nullptr;
        Component* hitter = nullptr;
        std::vector<Ref<Rigidbody>> bricks;
        std::vector<Ref<SceneObject>> objects;
        int Standing() const {
            int n = 0;
            for (const auto& o : objects) n += o ? 1 : 0;
            return n;
        }
    };
    Wall MakeWall(float x, const Json& fields = Json::object()) {
        SceneObject* prototype = store.LoadTemplate("templates/track/Wall");
        if (!prototype) throw std::runtime_error("templates/track/Wall did not load (see the log above)");
        SceneObject& wall = Instantiate(*prototype, Vector3(x, 0, 0), Quaternion::Identity());
        Wall w;
        w.destroyer = wall.GetComponent<WallDestroyer>();
        ReadContext context("test");
        for (auto it = fields.begin(); it != fields.end(); ++it)
            w.destroyer->GetType().FindField(it.key())->read(w.destroyer, it.value(), context);
        std::vector<Rigidbody*> bodies;
        wall.GetComponentsInChildren(bodies);
        for (Rigidbody* b : bodies) {
            w.bricks.emplace_back(b);
            w.objects.emplace_back(&b->GetSceneObject());
        }
        SceneObject& hitter = world.CreateSceneObject("Hitter");
        hitter.GetTransform().SetPosition(Vector3(x, 1.2f, -1.2f));
        w.hitter = &hitter.GetTransform();
        return w;
    }

    double Now() const { return Time::Current().time; }

    World world;
    PhysicsSystem physics;
    AssetStore store;
    RecordingHaptics haptics;
};

TEST_F(WallDestroyerTest, BurstsOnceAndBlowsTheBricksAwayFromTheHitterAfterTheNextStep) {
    Wall twice = MakeWall(0), once = MakeWall(50);
    ASSERT_GE(twice.bricks.size(), 20u);
    Collider* solid = twice.destroyer->GetComponent<Collider>();
    ASSERT_TRUE(solid && solid->IsEnabled());
    for (const auto& b : twice.bricks) EXPECT_TRUE(b->IsKinematic());

    twice.destroyer->DestroyWall(nullptr, twice.hitter);
    twice.destroyer->DestroyWall(nullptr, twice.hitter);
    const std::vector<RecordingHaptics::Call> burst{{RecordingHaptics::Kind::Vibrate, 300, {}, -1}};
    EXPECT_EQ(haptics.calls, burst);
    once.destroyer->DestroyWall(nullptr, once.hitter);
    haptics.calls.clear();
    EXPECT_TRUE(twice.destroyer->IsDestroyed());
    EXPECT_FALSE(solid->IsEnabled());
    for (const auto& b : twice.bricks) {
        EXPECT_FALSE(b->IsKinematic());
        EXPECT_EQ(b->GetVelocity(), Vector3());  // the impulse waits for the step
    }
    world.Frame(kFrame);
    world.Frame(kFrame);
    twice.destroyer->DestroyWall(nullptr, twice.hitter);  // still once
    world.Frame(kFrame);
    EXPECT_TRUE(haptics.calls.empty());
    for (size_t i = 0; i < twice.bricks.size(); ++i) {
        SCOPED_TRACE(twice.bricks[i]->GetSceneObject().GetName());
        const Vector3 v = twice.bricks[i]->GetVelocity();
        EXPECT_GT(v.z, 0.5f);  // away from the hitter in front
        // One impulse, as the wall asked once: a second would double the speed.
        EXPECT_NEAR(v.x, once.bricks[i]->GetVelocity().x, 0.01f);
        EXPECT_NEAR(v.y, once.bricks[i]->GetVelocity().y, 0.01f);
        EXPECT_NEAR(v.z, once.bricks[i]->GetVelocity().z, 0.01f);
    }
}

TEST_F(WallDestroyerTest, WithoutAutomaticRemovalTheBricksStayUntilAskedAndASecondAskChangesNothing) {
    Wall wall = MakeWall(0, {{"m_DestroyBricks", false}, {"m_BrickLifeTimeNoise", 0}});
    wall.destroyer->DestroyWall(nullptr, wall.hitter);
    world.RunFrames(300, kFrame);  // 6 s
    EXPECT_FALSE(wall.destroyer->AreBricksDestroyed());
    EXPECT_EQ(wall.Standing(), static_cast<int>(wall.objects.size()));

    wall.destroyer->DestroyBricks();
    const double start = Now();
    EXPECT_TRUE(wall.destroyer->AreBricksDestroyed());
    world.RunFrames(50, kFrame);
    wall.destroyer->DestroyBricks();  // would start the 3 s again
    while (wall.Standing() > 0 && Now() - start < 10) world.Frame(kFrame);
    EXPECT_NEAR(Now() - start, 3.0, kFrame * 1.5);
}

TEST_F(WallDestroyerTest, WithoutNoiseEveryBrickGoesInTheSameFrameThreeSecondsAfterTheRemovalStarts) {
    Wall wall = MakeWall(0, {{"m_BrickLifeTimeNoise", 0}});
    wall.destroyer->DestroyWall(nullptr, wall.hitter);
    double start = -1;
    int framesWithSome = 0;  // frames that ended with some, not all, bricks gone
    for (int i = 0; i < 400 && wall.Standing() > 0; ++i) {
        const bool removing = wall.destroyer->AreBricksDestroyed();
        world.Frame(kFrame);
        // The removal starts in the frame whose physics step lets the explosion go on.
        if (!removing && wall.destroyer->AreBricksDestroyed()) start = Now();
        const int standing = wall.Standing();
        if (standing > 0 && standing < static_cast<int>(wall.objects.size())) ++framesWithSome;
    }
    ASSERT_GE(start, 0);
    EXPECT_EQ(wall.Standing(), 0);
    EXPECT_EQ(framesWithSome, 0);
    EXPECT_GE(Now() - start, 3.0 - 1e-9);
    EXPECT_LT(Now() - start, 3.0 + kFrame);
}

TEST_F(WallDestroyerTest, BricksGoInTheOrderOfTheirDrawnLifetimes) {
    Wall wall = MakeWall(0);
    // The lifetimes are drawn in brick order when the removal starts: 3 s plus up to 1 s of noise.
    Random::InitState(20261225);
    std::vector<double> lifetimes;
    for (size_t i = 0; i < wall.bricks.size(); ++i) lifetimes.push_back(3.0 + Random::Range(0.0f, 1.0f));
    Random::InitState(20261225);

    wall.destroyer->DestroyWall(nullptr, wall.hitter);
    double start = -1;
    std::vector<double> gone(wall.objects.size(), -1);
    for (int i = 0; i < 400 && wall.Standing() > 0; ++i) {
        const bool removing = wall.destroyer->AreBricksDestroyed();
        world.Frame(kFrame);
        if (!removing && wall.destroyer->AreBricksDestroyed()) start = Now();
        for (size_t b = 0; b < wall.objects.size(); ++b)
            if (!wall.objects[b] && gone[b] < 0) gone[b] = Now() - start;
    }
    ASSERT_GE(start, 0);
    for (size_t b = 0; b < gone.size(); ++b) {
        SCOPED_TRACE("brick " + std::to_string(b) + " lifetime " + std::to_string(lifetimes[b]));
        // In the first frame at which its lifetime has passed.
        EXPECT_GE(gone[b], lifetimes[b] - 1e-6);
        EXPECT_LT(gone[b], lifetimes[b] + kFrame);
    }
    // The draws spread the removal over most of the noise's second.
    auto [first, last] = std::minmax_element(gone.begin(), gone.end());
    EXPECT_GT(*last - *first, 0.5);
}

TEST_F(WallDestroyerTest, FlyingBricksAllocateNothing) {
#if defined(SARVO_UNDER_ASAN)
    GTEST_SKIP() << "under AddressSanitizer every routine frame (a sound's timed return) goes to the heap";
#endif
    Random::InitState(7);
    // The first wall takes the physics world's lists to the size a burst needs; the sound pool gets
    // a source for every brick up front, since how many impact sounds overlap depends on the clips
    // drawn, and a pool that grows is meant to allocate.
    Wall first = MakeWall(0);
    {
        using Tovik::Framework::Audio::AudioSourcePool;
        std::vector<Engine::AudioSource*> sources;
        for (size_t i = 0; i < 2 * first.bricks.size(); ++i) sources.push_back(AudioSourcePool::Instance()->GetSource());
        for (Engine::AudioSource* source : sources) AudioSourcePool::Instance()->PoolSource(source);
    }
    first.destroyer->DestroyWall(nullptr, first.hitter);
    while (first.Standing() > 0 && Now() < 10) world.Frame(kFrame);
    Wall wall = MakeWall(0);
    world.Frame(kFrame);
    wall.destroyer->DestroyWall(nullptr, wall.hitter);
    world.Frame(kFrame);  // the explosion and the drawing of the lifetimes
    world.Frame(kFrame);
    ASSERT_TRUE(wall.destroyer->AreBricksDestroyed());
    // The frames in which a brick goes are left out: taking an object out of the world allocates.
    std::vector<int> allocating;  // frames (from the removal's start) that allocated
    int flying = 0;
    for (int frame = 1; frame <= 260 && wall.Standing() > 0; ++frame) {
        const int standing = wall.Standing();
        Bench::AllocationScope scope;
        world.Frame(kFrame);
        if (wall.Standing() != standing) continue;
        ++flying;
        if (scope.Count() != 0) allocating.push_back(frame);
    }
    EXPECT_EQ(wall.Standing(), 0);
    EXPECT_GT(flying, 120);
    EXPECT_EQ(allocating, std::vector<int>{});
}

}  // namespace
