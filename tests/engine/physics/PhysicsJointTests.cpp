// PhysicsWorld joints: hinge sign, limits, spring, motor, fixed joints, removal, and the folding
// chain the spine is made of.
#include "PhysicsTestUtil.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace Engine;
using namespace PhysicsTest;

namespace {

// Zero gravity leaves joint forces and the velocities a test sets as what moves a body, so the
// expected angles below need no allowance for weight.
PhysicsWorldDef NoGravity() {
    PhysicsWorldDef d;
    d.gravity = Vector3(0, 0, 0);
    return d;
}

// No connected body is set, so the hinge measures the body against the world. The body is
// kinematic and is turned by hand, and the test never steps: the angle must come from the current
// poses, not from a value stored by the last step.
TEST(PhysicsJoints, HingeAngleFollowsTheMathLibrarySign) {
    PhysicsWorld w(NoGravity());
    const BodyWithCollider body = Box(w, Vector3(0, 0, 0), Vector3(0.2f, 1, 0.2f), BodyType::Kinematic);
    HingeJointDef d;
    d.body = body.body;
    d.axis = Vector3(1, 0, 0);
    const JointId j = w.CreateHingeJoint(d);
    EXPECT_NEAR(w.GetHingeAngle(j), 0.0f, 1e-4f);
    w.SetRotation(body.body, Quaternion::AngleAxis(30, Vector3(1, 0, 0)));
    EXPECT_NEAR(w.GetHingeAngle(j), 30.0f, 1e-3f);
    // Turning up (0, 1, 0) by -50 about x gives z = sin(-50°), about -0.77, which is the sign the
    // last check looks for.
    w.SetRotation(body.body, Quaternion::AngleAxis(-50, Vector3(1, 0, 0)));
    EXPECT_NEAR(w.GetHingeAngle(j), -50.0f, 1e-3f);
    // Negative about right tips up towards back.
    EXPECT_LT((w.GetRotation(body.body) * Vector3(0, 1, 0)).z, 0.0f);
}

// The three phases share one joint, and each starts where the one before left the arm: the motor
// brings it to 45, the spring to -30, then the limit pushes it back to -10. Reordering them
// changes the distance each has to cover in its steps.
TEST(PhysicsJoints, MotorSpringAndLimitsDriveTheAngle) {
    PhysicsWorld w(NoGravity());
    const BodyWithCollider anchor = Box(w, Vector3(0, -2, 0), Vector3(1, 1, 1), BodyType::Kinematic);
    const BodyWithCollider arm = Box(w, Vector3(0, 0, 0), Vector3(0.2f, 1, 0.2f));
    HingeJointDef d;
    d.body = arm.body;
    d.connectedBody = anchor.body;
    // The anchor is in the arm's own space: the lower end of the 1 m arm, which is (0, -0.5, 0) in
    // the world. The pivot check further down relies on that point.
    d.anchor = Vector3(0, -0.5f, 0);
    d.axis = Vector3(1, 0, 0);
    d.useMotor = true;
    d.motor = JointMotor{90.0f, 100.0f};
    const JointId j = w.CreateHingeJoint(d);
    // 25 steps of 0.02 s are 0.5 s, and at 90°/s that makes 45°.
    StepFor(w, 25);
    EXPECT_NEAR(w.GetHingeAngle(j), 45.0f, 1.0f);
    EXPECT_NEAR(w.GetHingeVelocity(j), 90.0f, 1.0f);
    // The anchor stays put.
    const Vector3 pivot = w.GetPosition(arm.body) + w.GetRotation(arm.body) * Vector3(0, -0.5f, 0);
    EXPECT_NEAR(glm::length(glm::vec3(pivot - Vector3(0, -0.5f, 0))), 0.0f, 1e-3f);

    // The motor has to go off first, or it would keep driving towards 90°/s against the spring.
    // Without gravity the spring comes to rest exactly at its target.
    w.SetHingeMotor(j, false, {});
    w.SetHingeSpring(j, true, JointSpring{20.0f, 2.0f, -30.0f});
    StepFor(w, 200);
    EXPECT_NEAR(w.GetHingeAngle(j), -30.0f, 0.5f);
    EXPECT_TRUE(w.GetHingeUseSpring(j));
    EXPECT_EQ(w.GetHingeSpring(j).targetPosition, -30.0f);

    JointLimits limits;
    limits.min = -10.0f;
    limits.max = 5.0f;
    // The arm stands at -30, outside the new range of -10 to 5, so the limit must do more than
    // block: it has to bring the arm back by 20° while the spring still pulls the other way.
    w.SetHingeLimits(j, true, limits);
    StepFor(w, 100);
    EXPECT_NEAR(w.GetHingeAngle(j), -10.0f, 0.5f);  // the spring pulls to -30, the limit holds
    EXPECT_EQ(w.GetHingeLimits(j).min, -10.0f);
}

// For a 1 m rod of 0.05 kg turning about its end the inertia is about 0.017, so this spring's
// natural frequency is near 2450 rad/s, or 49 radians a step. An explicit spring force diverges
// beyond 2, so the test passes only if the solver treats the spring implicitly.
TEST(PhysicsJoints, StiffSpringsStayStable) {
    PhysicsWorld w;
    const BodyWithCollider anchor = Box(w, Vector3(0, -0.5f, 0), Vector3(1, 1, 1), BodyType::Kinematic);
    const BodyWithCollider arm = Box(w, Vector3(0, 0.5f, 0), Vector3(0.1f, 1, 0.1f), BodyType::Dynamic, 0.05f);
    HingeJointDef d;
    d.body = arm.body;
    d.connectedBody = anchor.body;
    d.anchor = Vector3(0, -0.5f, 0);
    d.useSpring = true;
    d.spring = JointSpring{1e5f, 10.0f, 40.0f};
    const JointId j = w.CreateHingeJoint(d);
    for (int i = 0; i < 100; ++i) {
        w.Step(kDt);
        // Checked after each step and with ASSERT, so a blow-up stops the test at the step where
        // it begins instead of showing only in the final angle.
        ASSERT_LT(std::fabs(w.GetHingeVelocity(j)), 5000.0f);
    }
    // Gravity can turn the arm with at most about 0.25 N·m, which this spring balances with a tiny
    // deflection, so the target itself is expected.
    EXPECT_NEAR(w.GetHingeAngle(j), 40.0f, 0.5f);
}

// Both passes make the same hit at about 100°/s. A threshold of 0 lets it bounce, while 1e4 is far
// above any speed reached here, so the limit just stops the arm.
TEST(PhysicsJoints, LimitBouncesOnlyFromFastHits) {
    for (float minVelocity : {0.0f, 1e4f}) {
        PhysicsWorld w(NoGravity());
        const BodyWithCollider anchor = Box(w, Vector3(0, -1, 0), Vector3(1, 1, 1), BodyType::Kinematic);
        const BodyWithCollider arm = Box(w, Vector3(0, 0, 0), Vector3(0.2f, 1, 0.2f));
        HingeJointDef d;
        d.body = arm.body;
        d.connectedBody = anchor.body;
        d.anchor = Vector3(0, -0.5f, 0);
        d.useLimits = true;
        d.limits = JointLimits{-20.0f, 20.0f, 1.0f, minVelocity, 0.0f};
        const JointId j = w.CreateHingeJoint(d);
        // About the pivot this is about 100°/s: the limit is reached after about 10 steps.
        w.SetAngularVelocity(arm.body, Vector3(400, 0, 0));
        // The 400 drops to about 100 because the arm is given spin but no linear velocity, and the
        // pivot then forces it to turn about its end, where a rod has four times the inertia it
        // has about its centre. Of the 20 steps some 10 go to reaching the limit; the other 10
        // bring a bouncing arm back to around 0, well before the opposite limit at -20 could turn
        // it again.
        StepFor(w, 20);
        if (minVelocity == 0.0f)
            EXPECT_LT(w.GetHingeVelocity(j), -30.0f);  // bounced back
        else
            EXPECT_GT(w.GetHingeVelocity(j), -5.0f);  // stopped at the limit
    }
}

// The two vectors run in parallel from the bottom up: joints[i] hinges segments[i] to the segment
// below it, or to the root when i is 0.
struct Chain {
    BodyId root;
    std::vector<BodyId> segments;
    std::vector<JointId> joints;
};

// Segments 0.5 m tall standing on a kinematic root; spine layer 8 does not collide with itself.
Chain BuildChain(PhysicsWorld& w, int count, const JointSpring& spring) {
    // A folding chain swings its segments through each other and through the root, so collisions
    // within the layer would keep it from reaching its limits.
    w.SetLayerCollision(8, 8, false);
    Chain c;
    BodyDef rd;
    rd.type = BodyType::Kinematic;
    c.root = w.CreateBody(rd);
    ColliderDef rc;
    rc.body = c.root;
    rc.size = Vector3(0.4f, 0.2f, 0.4f);
    rc.layer = 8;
    w.CreateCollider(rc);
    BodyId previous = c.root;
    for (int i = 0; i < count; ++i) {
        BodyDef sd;
        // A segment's origin is at its foot, with the collider raised by half its height, so the
        // hinge needs no anchor of its own. The first foot is at 0.1, the top of the 0.2 tall
        // root; segment i stands at 0.1 + 0.5 * i.
        sd.position = Vector3(0, 0.1f + 0.5f * float(i), 0);
        const BodyId s = w.CreateBody(sd);
        ColliderDef sc;
        sc.body = s;
        sc.size = Vector3(0.2f, 0.5f, 0.2f);
        sc.center = Vector3(0, 0.25f, 0);
        sc.layer = 8;
        w.CreateCollider(sc);
        HingeJointDef hd;
        hd.body = s;
        hd.connectedBody = previous;
        hd.axis = Vector3(1, 0, 0);
        // Only switches the limits on; the tests set the range with SetLimits before their first
        // step.
        hd.useLimits = true;
        hd.useSpring = true;
        hd.spring = spring;
        c.joints.push_back(w.CreateHingeJoint(hd));
        c.segments.push_back(s);
        previous = s;
    }
    return c;
}

// Each call replaces the whole limit setting, so the fields other than min and max go back to
// their defaults. Equal values, such as 0 and 0, lock the joints at that angle.
void SetLimits(PhysicsWorld& w, const Chain& c, float min, float max) {
    JointLimits l;
    l.min = min;
    l.max = max;
    for (JointId j : c.joints) w.SetHingeLimits(j, true, l);
}

// The springs aim at -60 throughout; only the limits change, so they alone decide whether the
// chain stands or folds.
TEST(PhysicsJoints, FiveSegmentChainFoldsToItsLimitAndStraightensAgain) {
    PhysicsWorld w;
    const Chain chain = BuildChain(w, 5, JointSpring{2000.0f, 50.0f, -60.0f});
    SetLimits(w, chain, 0.0f, 0.0f);
    StepFor(w, 20);
    for (JointId j : chain.joints) EXPECT_NEAR(w.GetHingeAngle(j), 0.0f, 0.5f);

    SetLimits(w, chain, -60.0f, 0.0f);
    // With each joint at -60 the segments lean -60, -120, -180, -240 and -300 in turn. The foot of
    // the top one is then at z = 0.5 * (-0.87 - 0.87 + 0 + 0.87), about -0.43.
    StepFor(w, 200);
    for (JointId j : chain.joints) EXPECT_NEAR(w.GetHingeAngle(j), -60.0f, 2.0f);
    // Folded backwards: the top segment hangs behind the root.
    EXPECT_LT(w.GetPosition(chain.segments.back()).z, 0.0f);

    SetLimits(w, chain, 0.0f, 0.0f);
    StepFor(w, 200);
    for (JointId j : chain.joints) EXPECT_NEAR(w.GetHingeAngle(j), 0.0f, 2.0f);
    // The foot of the fifth segment when straight: 0.1 + 4 * 0.5 = 2.1.
    EXPECT_NEAR(w.GetPosition(chain.segments.back()).y, 2.1f, 0.05f);
}

TEST(PhysicsJoints, ChainFollowsAMovingKinematicRoot) {
    PhysicsWorld w;
    const Chain chain = BuildChain(w, 5, JointSpring{2000.0f, 50.0f, 0.0f});
    SetLimits(w, chain, -10.0f, 0.0f);
    for (int i = 1; i <= 200; ++i) {
        // The root advances 0.12 m a step, 6 m/s, and needs a new target before each step.
        // Computing it from i rather than adding up keeps rounding from building up.
        w.MoveKinematic(chain.root, Vector3(0, 0, 6.0f * kDt * float(i)), Quaternion());
        w.Step(kDt);
    }
    const Vector3 top = w.GetPosition(chain.segments.back());
    // After 200 steps the root is at z = 24. With all joints at -10 the top would trail it by
    // about 0.83 and stand at 1.88, so the 0.6 also requires that the chain doesn't stay leaning
    // fully back.
    EXPECT_NEAR(top.z, 24.0f, 0.6f);
    EXPECT_GT(top.y, 1.8f);
    for (JointId j : chain.joints) {
        EXPECT_GE(w.GetHingeAngle(j), -12.0f);
        EXPECT_LE(w.GetHingeAngle(j), 1.0f);
    }
}

// The joint keeps the relative pose the bodies have when it is created, here 1 m apart, so moving
// the holder 50 * 0.02 = 1 m along z must carry the held box just as far without letting it sag.
TEST(PhysicsJoints, FixedJointHoldsAndRemovingItReleases) {
    PhysicsWorld w;
    const BodyWithCollider holder = Box(w, Vector3(0, 5, 0), Vector3(0.2f, 0.2f, 0.2f), BodyType::Kinematic);
    const BodyWithCollider held = Box(w, Vector3(0, 4, 0), Vector3(0.5f, 0.5f, 0.5f));
    FixedJointDef d;
    d.body = held.body;
    d.connectedBody = holder.body;
    const JointId j = w.CreateFixedJoint(d);
    for (int i = 1; i <= 50; ++i) {
        w.MoveKinematic(holder.body, Vector3(0, 5, 0.02f * float(i)), Quaternion());
        w.Step(kDt);
    }
    EXPECT_NEAR(w.GetPosition(held.body).y, 4.0f, 0.02f);
    EXPECT_NEAR(w.GetPosition(held.body).z, 1.0f, 0.02f);
    w.RemoveJoint(j);
    EXPECT_FALSE(w.IsValid(j));
    StepFor(w, 25);
    // Half a second of free fall is about 1.2 m, from 4 to roughly 2.8.
    EXPECT_LT(w.GetPosition(held.body).y, 3.0f);
    w.RemoveJoint(j);  // stale: nothing happens
}

// The body destroyed is the connected one, not the joint's own, so removal must work from either
// side. The old id then reads as angle 0, and the steps at the end run the world with the
// surviving body.
TEST(PhysicsJoints, DestroyingABodyRemovesItsJoints) {
    PhysicsWorld w;
    const BodyWithCollider a = Box(w, Vector3(0, 1, 0), Vector3(0.5f, 0.5f, 0.5f));
    const BodyWithCollider b = Box(w, Vector3(0, 2, 0), Vector3(0.5f, 0.5f, 0.5f));
    HingeJointDef d;
    d.body = b.body;
    d.connectedBody = a.body;
    const JointId j = w.CreateHingeJoint(d);
    w.DestroyBody(a.body);
    EXPECT_FALSE(w.IsValid(j));
    EXPECT_EQ(w.GetHingeAngle(j), 0.0f);
    StepFor(w, 5);
}

// The centres are 0.9 apart and the boxes 1 tall, so they overlap by 0.1 from the start. The enter
// event comes once when the contact begins, hence 1 and not 3 over three steps.
TEST(PhysicsJoints, JoinedBodiesDoNotCollideUnlessAsked) {
    for (bool collide : {false, true}) {
        PhysicsWorld w(NoGravity());
        const BodyWithCollider a = Box(w, Vector3(0, 0, 0), Vector3(1, 1, 1), BodyType::Kinematic);
        const BodyWithCollider b = Box(w, Vector3(0, 0.9f, 0), Vector3(1, 1, 1));  // overlapping
        HingeJointDef d;
        d.body = b.body;
        d.connectedBody = a.body;
        d.enableCollision = collide;
        w.CreateHingeJoint(d);
        EventLog log;
        StepFor(w, 3, &log);
        EXPECT_EQ(log.Count(PhysicsEventType::ContactEnter), collide ? 1 : 0);
    }
}

TEST(PhysicsJoints, ReconnectingResetsTheZeroAngle) {
    PhysicsWorld w(NoGravity());
    const BodyWithCollider a = Box(w, Vector3(0, 0, 0), Vector3(1, 1, 1), BodyType::Kinematic);
    const BodyWithCollider c = Box(w, Vector3(3, 0, 0), Vector3(1, 1, 1), BodyType::Kinematic);
    w.SetRotation(c.body, Quaternion::AngleAxis(20, Vector3(1, 0, 0)));
    const BodyWithCollider b = Box(w, Vector3(0, 1, 0), Vector3(0.5f, 0.5f, 0.5f), BodyType::Kinematic);
    HingeJointDef d;
    d.body = b.body;
    d.connectedBody = a.body;
    const JointId j = w.CreateHingeJoint(d);
    w.SetRotation(b.body, Quaternion::AngleAxis(10, Vector3(1, 0, 0)));
    EXPECT_NEAR(w.GetHingeAngle(j), 10.0f, 1e-3f);
    // Reconnecting takes the present relative pose as the new zero. The body is at 10 and the new
    // partner at 20, a difference of -10 that now reads as 0; turned to 25, the difference is 5,
    // and 5 - (-10) = 15.
    w.SetConnectedBody(j, c.body);
    EXPECT_EQ(w.GetConnectedBody(j), c.body);
    EXPECT_NEAR(w.GetHingeAngle(j), 0.0f, 1e-3f);
    w.SetRotation(b.body, Quaternion::AngleAxis(25, Vector3(1, 0, 0)));
    EXPECT_NEAR(w.GetHingeAngle(j), 15.0f, 1e-3f);
}

}  // namespace
