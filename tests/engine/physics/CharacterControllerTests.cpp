// PhysicsWorld character controllers: running on a floor, walls, steps, slopes, triggers.
#include "PhysicsTestUtil.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace Engine;
using namespace PhysicsTest;

namespace {

// A centre at height 1 with a height of 2 puts the bottom of the capsule at the controller's
// position, so GetPosition().y in these tests is the height of its feet. The radius of 0.5 enters
// the expected wall distance.
ControllerId Character(PhysicsWorld& w, const Vector3& position, uint64_t userData = 0) {
    CharacterControllerDef d;
    d.position = position;
    d.center = Vector3(0, 1, 0);
    d.radius = 0.5f;
    d.height = 2.0f;
    d.userData = userData;
    return w.CreateCharacterController(d);
}

// The game's mover: vertical speed −2 while grounded, plus gravity, plus a forward speed.
struct Runner {
    PhysicsWorld& w;
    ControllerId c;
    Vector3 velocity{0, 0, 0};
    uint32_t Step(const Vector3& horizontal) {
        // Without this reset gravity would keep adding speed while the character stands. The
        // remaining -2 still presses it down at each move, so the floor keeps being hit; an upward
        // speed is left alone.
        if (w.IsGrounded(c) && velocity.y < 0) velocity.y = -2.0f;
        velocity.y += -9.81f * kDt;
        // Only x and z of the argument count, as the vertical part comes from velocity.y. Move
        // takes a displacement, hence the factor kDt.
        const uint32_t flags = w.Move(c, Vector3(horizontal.x, velocity.y, horizontal.z) * kDt);
        w.Step(kDt);
        return flags;
    }
};

TEST(CharacterController, RunsAlongAFloorAndStaysGrounded) {
    PhysicsWorld w;
    Floor(w, 0.0f, 0, 200.0f);
    const ControllerId c = Character(w, Vector3(0, 0.5f, 0));
    Runner run{w, c};
    // Falling the 0.5 m takes about 16 steps of 0.02 s, so 20 steps let it settle before the run
    // is measured.
    for (int i = 0; i < 20; ++i) run.Step(Vector3());
    ASSERT_TRUE(w.IsGrounded(c));
    for (int i = 0; i < 100; ++i) {
        const uint32_t flags = run.Step(Vector3(0, 0, 6));
        EXPECT_EQ(flags, uint32_t(CollisionBelow)) << "step " << i;
        EXPECT_GE(w.GetPosition(c).y, 0.0f);
        EXPECT_LE(w.GetPosition(c).y, 0.09f);
    }
    EXPECT_NEAR(w.GetPosition(c).z, 12.0f, 0.01f);
    EXPECT_NEAR(w.GetPosition(c).x, 0.0f, 1e-4f);
}

TEST(CharacterController, StopsAtAWallAndSlidesAlongIt) {
    PhysicsWorld w;
    Floor(w, 0.0f, 0, 200.0f);
    StaticBox(w, Vector3(0, 2, 6), Vector3(20, 4, 2));  // front face at z = 5
    const ControllerId c = Character(w, Vector3(0, 0.05f, 0));
    Runner run{w, c};
    uint32_t flags = 0;
    for (int i = 0; i < 100; ++i) flags = run.Step(Vector3(0, 0, 6));
    EXPECT_EQ(flags, uint32_t(CollisionBelow | CollisionSides));
    EXPECT_NEAR(w.GetPosition(c).z, 5.0f - 0.5f - 0.08f, 0.02f);  // skin width short of the wall
    EXPECT_TRUE(w.IsGrounded(c));

    const float z = w.GetPosition(c).z;
    // Each step asks for 0.06 m along x and 0.06 m into the wall; over 50 steps the first adds up
    // to 3 m while the second is blocked.
    for (int i = 0; i < 50; ++i) flags = run.Step(Vector3(3, 0, 3));
    EXPECT_EQ(flags, uint32_t(CollisionBelow | CollisionSides));
    EXPECT_NEAR(w.GetPosition(c).x, 3.0f, 0.05f);  // the sideways part goes on
    EXPECT_NEAR(w.GetPosition(c).z, z, 0.01f);

    for (int i = 0; i < 10; ++i) flags = run.Step(Vector3(0, 0, -3));  // away from the wall
    EXPECT_EQ(flags, uint32_t(CollisionBelow));
    EXPECT_NEAR(w.GetPosition(c).z, z - 0.6f, 0.01f);
}

TEST(CharacterController, ClimbsStepsUpToTheStepOffset) {
    PhysicsWorld w;
    Floor(w, 0.0f, 0, 200.0f);
    StaticBox(w, Vector3(-5, 0.1f, 10), Vector3(4, 0.2f, 10));  // a 0.2 m step at z = 5 (x < -3)
    StaticBox(w, Vector3(5, 0.25f, 10), Vector3(4, 0.5f, 10));  // a 0.5 m step at z = 5 (x > 3)
    const ControllerId low = Character(w, Vector3(-5, 0.05f, 0));
    const ControllerId high = Character(w, Vector3(5, 0.05f, 0));
    Runner a{w, low}, b{w, high};
    for (int i = 0; i < 150; ++i) {
        // Each Runner also steps the shared world, so it advances twice per round. The distance
        // still follows from the moves alone: 150 * 4 * 0.02 = 12 m, which leaves the low climber
        // on its step, as that ends at z = 15.
        a.Step(Vector3(0, 0, 4));
        b.Step(Vector3(0, 0, 4));
    }
    EXPECT_GT(w.GetPosition(low).z, 10.0f);
    EXPECT_NEAR(w.GetPosition(low).y, 0.2f, 0.09f);
    EXPECT_TRUE(w.IsGrounded(low));
    EXPECT_LT(w.GetPosition(high).z, 5.0f);
    EXPECT_TRUE(w.GetCollisionFlags(high) & CollisionSides);
}

TEST(CharacterController, WalksUpGentleSlopesAndNotSteepOnes) {
    PhysicsWorld w;
    Floor(w, 0.0f, 0, 200.0f);
    auto ramp = [&](float x, float degrees) {
        ColliderDef d;
        d.shape = ColliderShape::Box;
        d.size = Vector3(3, 0.2f, 20);
        d.rotation = Quaternion::AngleAxis(-degrees, Vector3(1, 0, 0));  // rises towards +z
        const float s = std::sin(degrees * 0.0174533f), k = std::cos(degrees * 0.0174533f);
        // Puts the lower edge of the box's top face at y = 0, z = 3. In (y, z), going from the
        // centre 10 back along the slope (s, k) and 0.1 out along the normal (k, -s) cancels the
        // other terms. The ramp thus starts flush with the floor, with no lip to step over.
        d.position = Vector3(x, 10.0f * s - 0.1f * k, 3.0f + 10.0f * k + 0.1f * s);
        w.CreateCollider(d);
    };
    ramp(-5, 25);
    ramp(5, 60);
    const ControllerId gentle = Character(w, Vector3(-5, 0.05f, 0));
    const ControllerId steep = Character(w, Vector3(5, 0.05f, 0));
    Runner a{w, gentle}, b{w, steep};
    for (int i = 0; i < 150; ++i) {
        a.Step(Vector3(0, 0, 4));
        b.Step(Vector3(0, 0, 4));
    }
    EXPECT_GT(w.GetPosition(gentle).y, 2.0f);
    EXPECT_TRUE(w.IsGrounded(gentle));
    // On the 60 degree ramp the surface at z = 4 is already tan(60) = 1.73 high, so these bounds
    // allow touching its foot but not climbing it.
    EXPECT_LT(w.GetPosition(steep).y, 0.6f);
    EXPECT_LT(w.GetPosition(steep).z, 4.0f);
}

TEST(CharacterController, HitsTheCeilingAndFalls) {
    PhysicsWorld w;
    Floor(w, 0.0f, 0, 200.0f);
    StaticBox(w, Vector3(0, 3.5f, 0), Vector3(4, 1, 4));  // ceiling underside at y = 3
    const ControllerId c = Character(w, Vector3(0, 0.05f, 0));
    EXPECT_EQ(w.Move(c, Vector3(0, 2.0f, 0)), uint32_t(CollisionAbove));
    EXPECT_NEAR(w.GetPosition(c).y, 3.0f - 2.0f - 0.08f, 0.02f);
    EXPECT_FALSE(w.IsGrounded(c));
    // No world step lies between the two moves: Move alone updates position and flags. From about
    // 0.92 it asks for -3 and is stopped a skin width above the floor.
    EXPECT_EQ(w.Move(c, Vector3(0, -3.0f, 0)), uint32_t(CollisionBelow));
    EXPECT_NEAR(w.GetPosition(c).y, 0.08f, 0.02f);
}

TEST(CharacterController, TakesPartInTriggerReportsWithoutBeingBlocked) {
    PhysicsWorld w;
    Floor(w, 0.0f, 0, 200.0f);
    const ColliderId zone = StaticBox(w, Vector3(0, 1, 5), Vector3(4, 2, 1), true);
    const ControllerId c = Character(w, Vector3(0, 0.05f, 0), 31);
    const ColliderId capsule = w.GetCollider(c);
    EXPECT_EQ(w.GetUserData(capsule), 31u);
    Runner run{w, c};
    EventLog log;
    for (int i = 0; i < 120; ++i) {
        run.Step(Vector3(0, 0, 6));
        // Events are taken after each step because the world's list does not keep those of earlier
        // steps.
        log.Take(w);
    }
    EXPECT_GT(w.GetPosition(c).z, 12.0f);
    EXPECT_EQ(log.CountPair(PhysicsEventType::TriggerEnter, zone, capsule), 1);
    EXPECT_EQ(log.CountPair(PhysicsEventType::TriggerExit, zone, capsule), 1);
    EXPECT_EQ(log.Count(PhysicsEventType::ContactEnter), 0);  // the floor is static: no contact reports
}

TEST(CharacterController, LayerMatrixLetsItPassThrough) {
    PhysicsWorld w;
    Floor(w, 0.0f, 0, 200.0f);
    StaticBox(w, Vector3(0, 2, 6), Vector3(20, 4, 2), false, 9);
    CharacterControllerDef d;
    d.position = Vector3(0, 0.05f, 0);
    d.center = Vector3(0, 1, 0);
    d.layer = 10;
    const ControllerId c = w.CreateCharacterController(d);
    w.SetLayerCollision(9, 10, false);
    Runner run{w, c};
    for (int i = 0; i < 100; ++i) run.Step(Vector3(0, 0, 6));
    // 100 steps of 0.12 m make 12 m, well past the wall's back face at z = 7.
    EXPECT_GT(w.GetPosition(c).z, 11.0f);
}

TEST(CharacterController, DisabledControllerDoesNotMoveOrReport) {
    PhysicsWorld w;
    const ColliderId zone = StaticBox(w, Vector3(0, 0, 0), Vector3(4, 4, 4), true);
    const ControllerId c = Character(w, Vector3(0, 0, 0));
    StepFor(w, 1);
    ASSERT_EQ(w.Events().size(), 1u);
    w.SetControllerEnabled(c, false);
    EXPECT_EQ(w.Move(c, Vector3(1, 0, 0)), uint32_t(CollisionNone));
    EXPECT_EQ(w.GetPosition(c), Vector3(0, 0, 0));
    StepFor(w, 1);
    // The exit comes with the next step, and the enter event of the step before is no longer in
    // the list.
    ASSERT_EQ(w.Events().size(), 1u);
    EXPECT_EQ(w.Events()[0].type, PhysicsEventType::TriggerExit);
    // The order of the two colliders in an event is not assumed, so this picks whichever is not
    // the zone.
    EXPECT_EQ(w.Events()[0].colliderA == zone ? w.Events()[0].colliderB : w.Events()[0].colliderA, w.GetCollider(c));
    w.DestroyCharacterController(c);
    EXPECT_FALSE(w.IsValid(c));
    EXPECT_EQ(w.Move(c, Vector3(1, 0, 0)), uint32_t(CollisionNone));
}

}  // namespace
