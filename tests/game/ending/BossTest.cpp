// The boss of the game's template on real Bullet: it swaps its animated model for the physical one
// once, follows its attach point on the drag joint, and flies on free when released; a wall of
// the ending bursts under the armed boss and stops the released one, shaking the camera with its
// own shake either way, and reacts to the boss once.
#include "WallBossFixture.h"

#include "engine/physics/Collider.h"
#include "engine/physics/Joint.h"
#include "engine/physics/Rigidbody.h"
#include "game/ending/BossBody.h"
#include "game/environment/WallDestroyer.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

using namespace WallBoss;
using Tovik::Framework::ComponentAssetLinking::Builtins::TransformAssetLink;
using Tovik::Sarvo::Ending::BossBody;
using Tovik::Sarvo::Ending::BossCollider;
using Tovik::Sarvo::Ending::WallBossImpactor;
using Tovik::Sarvo::Environment::WallDestroyer;

class BossTest : public WallBossTest {
protected:
    struct Boss {
        BossBody* body = nullptr;
        SceneObject* animated = nullptr;
        SceneObject* physical = nullptr;
        Rigidbody* rigidbody = nullptr;  // the physical model's
        Transform* attach = nullptr;
        float Z() const { return physical->GetTransform().GetPosition().z; }
    };
    Boss PlaceBoss(float z) {
        SceneObject& root = Place("templates/ending/Boss", Vector3(0, 0, z));
        Boss b;
        b.body = root.GetComponent<BossBody>();
        b.animated = root.FindChild("Animated");
        b.physical = root.FindChild("Physical");
        if (!b.body || !b.animated || !b.physical) throw std::runtime_error("the boss template's parts");
        b.rigidbody = b.physical->GetComponent<Rigidbody>();
        b.attach = b.body->AttachPoint();
        return b;
    }

    // Drags the boss as the ending does: the physical model every frame, the attach point on.
    void Drag(Boss& boss, float speed, int frames) {
        for (int i = 0; i < frames; ++i) {
            boss.body->OnHit();
            Vector3 at = boss.attach->GetPosition();
            at.z += speed * static_cast<float>(kFrame);
            boss.attach->SetPosition(at);
            world.Frame(kFrame);
        }
    }

    struct Wall {
        WallBossImpactor* impactor = nullptr;
        WallDestroyer* destroyer = nullptr;
        Collider* solid = nullptr;
        float z = 0;
    };
    Wall PlaceWall(float z) {
        SceneObject& root = Place("templates/ending/BossWall", Vector3(0, 0, z));
        Wall w;
        w.impactor = root.GetComponent<WallBossImpactor>();
        SceneObject* wall = root.FindChild("Wall");
        if (!w.impactor || !wall) throw std::runtime_error("the boss wall template's parts");
        w.destroyer = wall->GetComponent<WallDestroyer>();
        w.solid = wall->GetComponent<Collider>();
        w.z = z;
        w.impactor->OnAllowDestroyWall.AddListener(SARVO_METHOD(this, BossTest::Allowed));
        w.impactor->OnFailDestroyWall.AddListener(SARVO_METHOD(this, BossTest::Failed));
        return w;
    }
    void Allowed(Collider*, BossBody* body) { reactions.push_back({true, body}); }
    void Failed(Collider*, BossBody* body) { reactions.push_back({false, body}); }

    // The camera that the ending's walls shake, linked as the player's camera is.
    BossTest() : camera(world.CreateSceneObject("Camera")) {
        camera.GetTransform().SetPosition(Vector3(2.4f, 5.4f, -7.2f));
        cameraLink = store.Load<TransformAssetLink>("links/PlayerCamera");
        if (!cameraLink) throw std::runtime_error("links/PlayerCamera");
        cameraLink->Link(&camera.GetTransform());
    }
    ~BossTest() override { cameraLink->Unlink(&camera.GetTransform()); }

    // The duration of a shake stored on the wall (m_DestroyCameraShake or m_HitCameraShake).
    static double ShakeDuration(const WallBossImpactor& impactor, const char* field) {
        WriteContext plain;
        return impactor.GetType().FindField(field)->write(&impactor, plain).at("m_Duration").get<double>();
    }
    // Frames from now until the camera is back at rest (shakes end exactly at their start).
    double TimeUntilCameraRests(const std::function<void()>& frame) {
        const Vector3 rest(2.4f, 5.4f, -7.2f);
        double start = -1, last = -1;
        for (int i = 0; i < 300; ++i) {
            frame();
            const bool moved = camera.GetTransform().GetPosition() != rest;
            if (moved && start < 0) start = Time::Current().time;
            if (moved) last = Time::Current().time;
        }
        return start < 0 ? -1 : last - start;
    }

    struct Reaction {
        bool allowed;
        BossBody* body;
        bool operator==(const Reaction&) const = default;
    };
    std::vector<Reaction> reactions;
    SceneObject& camera;
    TransformAssetLink* cameraLink = nullptr;
};

TEST_F(BossTest, TheBossSwapsToItsPhysicalModelOnceAndFollowsItsAttachPoint) {
    Boss boss = PlaceBoss(10);
    world.Frame(kFrame);
    EXPECT_TRUE(boss.animated->IsActiveInHierarchy());
    EXPECT_FALSE(boss.physical->IsActiveInHierarchy());
    EXPECT_FALSE(boss.body->m_CanDestroyWall);
    ASSERT_NE(boss.attach, nullptr);
    ASSERT_NE(boss.rigidbody, nullptr);

    boss.body->OnHit();
    boss.body->OnHit();
    EXPECT_TRUE(boss.physical->IsActiveInHierarchy());
    EXPECT_FALSE(boss.animated->IsActiveInHierarchy());
    // Every collider of the physical model leads back to the boss.
    std::vector<Collider*> colliders;
    boss.physical->GetComponentsInChildren(colliders);
    ASSERT_GE(colliders.size(), 3u);
    for (Collider* c : colliders) {
        const auto* mark = c->GetSceneObject().GetComponent<BossCollider>();
        ASSERT_NE(mark, nullptr) << c->GetSceneObject().GetName();
        EXPECT_EQ(mark->Body(), boss.body);
    }

    world.Frame(kFrame);
    const float offset = boss.Z() - boss.attach->GetPosition().z;
    const float height = boss.physical->GetTransform().GetPosition().y;
    const float from = boss.Z();
    Drag(boss, 5, 100);  // 10 m in 2 s
    EXPECT_NEAR(boss.Z() - from, 10.0f, 0.2f);
    // Held at its place on the attach point, within a step of the drag.
    EXPECT_NEAR(boss.Z() - boss.attach->GetPosition().z, offset, 2 * 5 * kFrame);
    EXPECT_NEAR(boss.physical->GetTransform().GetPosition().y, height, 0.1f);  // held up, not dragged along the floor
    EXPECT_FALSE(boss.animated->IsActiveInHierarchy());
}

TEST_F(BossTest, ReleasedTheBossTakesTheDetachForceOnceAndFliesOnFree) {
    Boss boss = PlaceBoss(0);
    world.Frame(kFrame);
    Drag(boss, 3, 20);
    const Vector3 force(0, 1000, 4000);
    SetFields(*boss.body, {{"m_DetachForce", {force.x, force.y, force.z}}});
    const Vector3 before = boss.rigidbody->GetVelocity();
    const Ref<FixedJoint> joint(boss.physical->GetComponent<FixedJoint>());
    ASSERT_TRUE(joint);
    boss.body->DetatchFromDragPoint();
    EXPECT_FALSE(joint->IsEnabled());  // no longer held in the steps left in this frame
    world.Frame(kFrame);
    // A continuous force for the one step: a change of speed of F dt / m.
    const float dv = force.z * static_cast<float>(kFrame) / boss.rigidbody->GetMass();
    EXPECT_NEAR(boss.rigidbody->GetVelocity().z - before.z, dv, 0.05f * dv);
    EXPECT_GT(boss.rigidbody->GetVelocity().y, 0.5f * force.y * static_cast<float>(kFrame) / boss.rigidbody->GetMass());
    world.Frame(kFrame);
    EXPECT_FALSE(joint);  // gone at the end of the frame
    const float speed = boss.rigidbody->GetVelocity().z;
    world.Frame(kFrame);
    EXPECT_LE(boss.rigidbody->GetVelocity().z, speed + 1e-3f);  // not pushed again

    // The attach point stays; the boss flies on ahead of it and lands.
    const float attachZ = boss.attach->GetPosition().z;
    world.RunFrames(100, kFrame);
    EXPECT_FLOAT_EQ(boss.attach->GetPosition().z, attachZ);
    EXPECT_GT(boss.Z() - attachZ, 2.0f);
}

TEST_F(BossTest, TheTemplatesReleasedBossFliesForwardAndComesDown) {
    Boss boss = PlaceBoss(0);
    world.Frame(kFrame);
    Drag(boss, 4, 25);
    const float releasedAt = boss.Z();
    boss.body->DetatchFromDragPoint();
    float highest = boss.physical->GetTransform().GetPosition().y;
    const float start = highest;
    for (int i = 0; i < 150; ++i) {
        world.Frame(kFrame);
        highest = std::max(highest, boss.physical->GetTransform().GetPosition().y);
    }
    EXPECT_GT(boss.Z() - releasedAt, 2.0f);
    EXPECT_GT(highest, start + 0.1f);  // a flight
    // And down on the floor, however it landed (upright or tumbled over).
    EXPECT_LT(boss.physical->GetTransform().GetPosition().y, 0.7f);
    EXPECT_NEAR(boss.rigidbody->GetVelocity().y, 0, 0.1f);
}

TEST_F(BossTest, TheArmedBossBurstsTheWallWithTheDestroyShakeAndTheWallReactsOnce) {
    Boss boss = PlaceBoss(0);
    Wall wall = PlaceWall(6);
    world.Frame(kFrame);
    boss.body->m_CanDestroyWall = true;
    boss.body->OnHit();
    const double shook = TimeUntilCameraRests([&] { Drag(boss, 6, 1); });
    EXPECT_EQ(reactions, (std::vector<Reaction>{{true, boss.body}}));
    EXPECT_TRUE(wall.impactor->IsDestroyed());
    EXPECT_TRUE(wall.destroyer->IsDestroyed());
    EXPECT_FALSE(wall.solid->IsEnabled());
    EXPECT_GT(boss.Z(), wall.z + 3);  // pushed on through the gap
    EXPECT_NEAR(shook, ShakeDuration(*wall.impactor, "m_DestroyCameraShake"), 3 * kFrame);
}

TEST_F(BossTest, TheReleasedBossBouncesOffTheWallWithTheHitShakeAndLeavesItStanding) {
    Boss boss = PlaceBoss(0);
    Wall wall = PlaceWall(6);
    world.Frame(kFrame);
    boss.body->m_CanDestroyWall = true;
    Drag(boss, 4, 25);  // 1 m, armed; then disarmed and let go, as at the end of the run
    boss.body->m_CanDestroyWall = false;
    boss.body->DetatchFromDragPoint();
    float furthest = boss.Z();
    const double shook = TimeUntilCameraRests([&] {
        world.Frame(kFrame);
        furthest = std::max(furthest, boss.Z());
    });
    EXPECT_EQ(reactions, (std::vector<Reaction>{{false, boss.body}}));
    EXPECT_TRUE(wall.impactor->IsDestroyed());
    EXPECT_FALSE(wall.destroyer->IsDestroyed());
    EXPECT_TRUE(wall.solid->IsEnabled());
    EXPECT_LT(furthest, wall.z);        // it stopped at the wall
    EXPECT_LT(boss.Z(), furthest);      // and was thrown back off it
    EXPECT_NEAR(shook, ShakeDuration(*wall.impactor, "m_HitCameraShake"), 3 * kFrame);
}

TEST_F(BossTest, OnlyABossColliderUsesUpTheWallsOneReaction) {
    struct Case {
        const char* name;
        bool armed;
        bool expectAllowed;
    };
    for (const Case& c : {Case{"armed", true, true}, Case{"released", false, false}}) {
        SCOPED_TRACE(c.name);
        reactions.clear();
        Boss boss = PlaceBoss(0);
        Wall wall = PlaceWall(20);
        boss.body->OnHit();
        world.Frame(kFrame);
        boss.body->m_CanDestroyWall = c.armed;
        Collider* zone = wall.impactor->GetSceneObject().FindChild("Wall")->FindChild("Zone")->GetComponent<Collider>();
        // A brick of the wall and a stray body: ignored, and the wall still waits for the boss.
        std::vector<Collider*> bricks;
        wall.destroyer->GetComponentsInChildren(bricks);
        SceneObject& stray = world.CreateSceneObject("Stray");
        Collider& strayCollider = stray.AddComponent<SphereCollider>();
        wall.impactor->TryToDestroyWall(zone, bricks.back());
        wall.impactor->TryToDestroyWall(zone, &strayCollider);
        wall.impactor->TryToDestroyWall(zone, nullptr);
        EXPECT_TRUE(reactions.empty());
        EXPECT_FALSE(wall.impactor->IsDestroyed());

        std::vector<Collider*> parts;
        boss.physical->GetComponentsInChildren(parts);
        wall.impactor->TryToDestroyWall(zone, parts.front());
        wall.impactor->TryToDestroyWall(zone, parts.back());
        boss.body->m_CanDestroyWall = !c.armed;
        wall.impactor->TryToDestroyWall(zone, parts.front());
        EXPECT_EQ(reactions, (std::vector<Reaction>{{c.expectAllowed, boss.body}}));
        world.Frame(kFrame);
        EXPECT_EQ(wall.destroyer->IsDestroyed(), c.expectAllowed);  // the wiring bursts only an allowed wall
        Object::Destroy(&boss.body->GetSceneObject());
        Object::Destroy(&wall.impactor->GetSceneObject());
        world.Frame(kFrame);
    }
}

}  // namespace
