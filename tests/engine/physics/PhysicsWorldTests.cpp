// PhysicsWorld: bodies, colliders, events, forces, queries, handles and determinism.
#include "PhysicsTestUtil.h"
#include "testing/ParamName.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <tuple>
#include <vector>

using namespace Engine;
using namespace PhysicsTest;

namespace {

// A 0.5 box dropped from y = 3 onto a slab whose top is at -0.5 + 0.5 = 0 must settle with its
// centre at 0.25, half its size. 250 steps of 0.02 s leave time for the fall, the settling and
// falling asleep.
TEST(PhysicsWorld, BodyFallsAndComesToRestOnABox) {
    PhysicsWorld w;
    const ColliderId floor = StaticBox(w, Vector3(0, -0.5f, 0), Vector3(4, 1, 4));
    const BodyWithCollider box = Box(w, Vector3(0, 3, 0), Vector3(0.5f, 0.5f, 0.5f));
    EventLog log;
    StepFor(w, 250, &log);  // 5 s

    EXPECT_NEAR(w.GetPosition(box.body).y, 0.25f, 0.01f);
    EXPECT_NEAR(w.GetPosition(box.body).x, 0.0f, 1e-3f);
    EXPECT_LT(glm::length(glm::vec3(w.GetLinearVelocity(box.body))), 0.01f);
    EXPECT_TRUE(Quaternion::ApproxEqual(w.GetRotation(box.body), Quaternion(), 0.5f));
    EXPECT_TRUE(w.IsSleeping(box.body));
    // One enter and no exit: settling must not break the touch and make it anew, and falling
    // asleep must not count as leaving.
    EXPECT_EQ(log.CountPair(PhysicsEventType::ContactEnter, floor, box.collider), 1);
    EXPECT_EQ(log.Count(PhysicsEventType::ContactExit), 0);
    EXPECT_EQ(log.Count(PhysicsEventType::TriggerEnter), 0);
}

// Follows a falling ball to its first contact and checks that record from both sides. The record
// gives the velocity from before the solver acted, so the test samples the ball's velocity ahead
// of each step to have something to compare with.
TEST(PhysicsWorld, ContactRecordHasPointsNormalAndRelativeVelocity) {
    PhysicsWorld w;
    const ColliderId floor = StaticBox(w, Vector3(0, -0.5f, 0), Vector3(4, 1, 4), false, 0, 77);
    const BodyWithCollider ball = Sphere(w, Vector3(0, 2, 0), 0.5f);
    w.SetUserData(ball.collider, 42);
    for (int i = 0; i < 200; ++i) {
        // Read before Step, because by the time the event can be seen the step has already changed
        // the ball's velocity.
        const Vector3 before = w.GetLinearVelocity(ball.body);
        w.Step(kDt);
        for (const PhysicsEvent& e : w.Events()) {
            if (e.type != PhysicsEventType::ContactEnter) continue;
            // From() turns the record so that the named collider comes first. The normal and the
            // relative velocity change sign with the point of view, as the floor's view below
            // shows.
            const ContactRecord fromBall = e.contact.From(ball.collider);
            EXPECT_EQ(fromBall.collider, ball.collider);
            EXPECT_EQ(fromBall.otherCollider, floor);
            EXPECT_EQ(fromBall.body, ball.body);
            // The floor is a collider without a body, so that side of the record has a null body
            // handle while its collider and user data are still filled in.
            EXPECT_TRUE(fromBall.otherBody.IsNull());
            EXPECT_EQ(fromBall.userData, 42u);
            EXPECT_EQ(fromBall.otherUserData, 77u);
            ASSERT_GE(fromBall.pointCount, 1);
            EXPECT_NEAR(fromBall.normal.y, 1.0f, 1e-3f);  // from the floor towards the ball
            EXPECT_NEAR(fromBall.points[0].point.y, 0.0f, 0.05f);
            EXPECT_NEAR(fromBall.relativeVelocity.y, before.y, 1e-4f);  // ball minus floor, before the step
            // The speed on impact after a fall of 1.5 units (centre from 2 to 0.5). A velocity
            // read after the contact was solved would be near zero and fail here.
            EXPECT_LT(fromBall.relativeVelocity.y, -5.0f);
            const ContactRecord fromFloor = e.contact.From(floor);
            EXPECT_EQ(fromFloor.collider, floor);
            EXPECT_NEAR(fromFloor.normal.y, -1.0f, 1e-3f);
            EXPECT_NEAR(fromFloor.relativeVelocity.y, -before.y, 1e-4f);
            // The first contact is enough. Running out of the 200 steps without one reaches the
            // FAIL below, so the checks in the loop can't be skipped unnoticed.
            return;
        }
    }
    FAIL() << "no contact";
}

// 150 steps; the last step with a trigger enter, and with an exit.
struct TriggerSteps {
    // -1 stands for no such event, since step numbers start at 0.
    int enter = -1, exit = -1;
};
// Events() holds the events of the latest step alone, so they have to be read after each Step and
// before the next one. The log gathers them for counting, while the returned steps tell when they
// came.
TriggerSteps StepThroughTriggers(PhysicsWorld& w, EventLog& log) {
    TriggerSteps steps;
    for (int i = 0; i < 150; ++i) {
        w.Step(kDt);
        for (const PhysicsEvent& e : w.Events()) {
            if (e.type == PhysicsEventType::TriggerEnter) steps.enter = i;
            if (e.type == PhysicsEventType::TriggerExit) steps.exit = i;
        }
        log.Take(w);
    }
    return steps;
}

// A ball flies straight through a static trigger without gravity, so its pose at each step can be
// worked out by hand and the steps of both events checked exactly.
TEST(PhysicsWorld, BodyCrossingATriggerGivesOneEnterAndOneExit) {
    PhysicsWorldDef def;
    def.gravity = Vector3(0, 0, 0);
    PhysicsWorld w(def);
    const ColliderId zone = StaticBox(w, Vector3(0, 0, 5), Vector3(2, 2, 1), true, 0, 5);
    const BodyWithCollider ball = Sphere(w, Vector3(0, 0, 0), 0.25f);
    w.SetLinearVelocity(ball.body, Vector3(0, 0, 4));
    EventLog log;
    const TriggerSteps steps = StepThroughTriggers(w, log);
    const int enterStep = steps.enter, exitStep = steps.exit;
    EXPECT_EQ(log.CountPair(PhysicsEventType::TriggerEnter, zone, ball.collider), 1);
    EXPECT_EQ(log.CountPair(PhysicsEventType::TriggerExit, zone, ball.collider), 1);
    EXPECT_EQ(log.all.size(), 2u);
    EXPECT_LT(enterStep, exitStep);
    // The trigger does not stop the ball.
    EXPECT_NEAR(w.GetLinearVelocity(ball.body).z, 4.0f, 1e-4f);
    // Step i tests the pose the ball had when it began (centre z = 0.08 i): it enters with
    // z + r > 4.5 (step 54) and leaves with z - r > 5.5 (step 72).
    EXPECT_EQ(enterStep, 54);
    // Step 71 still overlaps, as 5.68 - 0.25 = 5.43, and step 72 does not, as 5.76 - 0.25 = 5.51.
    // On the way in, step 53 reaches 4.24 + 0.25 = 4.49 and step 54 reaches 4.57.
    EXPECT_EQ(exitStep, 72);
    const PhysicsEvent& enter = log.all[0];
    // A pair is stored with the smaller handle as colliderA, whichever of the two is the trigger.
    // The user data must therefore be picked by looking at which side the zone is on.
    EXPECT_EQ(enter.colliderA, std::min(zone, ball.collider));
    EXPECT_EQ(enter.colliderA == zone ? enter.userDataA : enter.userDataB, 5u);
}

// The zone of the test above after the world's triggers came and went: turned solid and back,
// disabled and enabled again, or beside another trigger on a body that was made and destroyed.
enum class TriggerHistory { TurnedSolidAndBack, DisabledAndEnabled, AnotherCameAndWent };
struct TriggerCase {
    const char* name;
    TriggerHistory history;
};

class TriggerAfterChanges : public ::testing::TestWithParam<TriggerCase> {};

// Each history ends with the same single zone in the ball's way, so the events must match the
// plain crossing in number and in time. A world that lost track of its triggers along the way
// would miss them or give them late.
TEST_P(TriggerAfterChanges, StillGivesOneEnterAndOneExitOnTime) {
    PhysicsWorldDef def;
    def.gravity = Vector3(0, 0, 0);
    PhysicsWorld w(def);
    const ColliderId zone = StaticBox(w, Vector3(0, 0, 5), Vector3(2, 2, 1), true);
    // Lets the world take in the zone as a trigger before the history changes it.
    StepFor(w, 1);
    switch (GetParam().history) {
        case TriggerHistory::TurnedSolidAndBack:
            w.SetTrigger(zone, false);
            // The step between the two calls matters: without it the zone would be a trigger again
            // before any step had met it as a solid.
            StepFor(w, 1);
            w.SetTrigger(zone, true);
            break;
        case TriggerHistory::DisabledAndEnabled:
            w.SetEnabled(zone, false);
            StepFor(w, 1);
            w.SetEnabled(zone, true);
            break;
        case TriggerHistory::AnotherCameAndWent: {
            // Five units up, clear of the zone (top at y = 1) and of the ball's path, so it adds
            // no events of its own.
            const BodyWithCollider other = Sphere(w, Vector3(0, 5, 0), 0.25f, BodyType::Kinematic, true);
            StepFor(w, 1);
            // Destroying the body leaves its collider behind as a static one, so the second
            // trigger stays in the world without a body.
            w.DestroyBody(other.body);
            break;
        }
    }
    // Made after the history, so that the ball starts at z = 0 on step 0 of the loop below and the
    // step numbers can be compared with the test above.
    const BodyWithCollider ball = Sphere(w, Vector3(0, 0, 0), 0.25f);
    w.SetLinearVelocity(ball.body, Vector3(0, 0, 4));
    EventLog log;
    const TriggerSteps steps = StepThroughTriggers(w, log);
    EXPECT_EQ(log.CountPair(PhysicsEventType::TriggerEnter, zone, ball.collider), 1);
    EXPECT_EQ(log.CountPair(PhysicsEventType::TriggerExit, zone, ball.collider), 1);
    EXPECT_EQ(log.all.size(), 2u);
    EXPECT_EQ(steps.enter, 54);  // the steps of the test above
    EXPECT_EQ(steps.exit, 72);
}

INSTANTIATE_TEST_SUITE_P(PhysicsWorld, TriggerAfterChanges,
                         ::testing::Values(TriggerCase{"TurnedSolidAndBack", TriggerHistory::TurnedSolidAndBack},
                                           TriggerCase{"DisabledAndEnabled", TriggerHistory::DisabledAndEnabled},
                                           TriggerCase{"AnotherCameAndWent", TriggerHistory::AnotherCameAndWent}),
                         ::Testing::ByName());

// The zones cover z = 4 to 6 and z = 5 to 7, so for a while each mover is inside both. An enter or
// exit of one zone must not hide or end the pair with the other.
TEST(PhysicsWorld, TwoOverlappingTriggersEachReport) {
    PhysicsWorld w;
    const ColliderId first = StaticBox(w, Vector3(0, 0, 5), Vector3(2, 2, 2), true);
    const ColliderId second = StaticBox(w, Vector3(0, 0, 6), Vector3(2, 2, 2), true);
    // A kinematic solid and a kinematic trigger, both carried through the two zones.
    const BodyWithCollider solid = Sphere(w, Vector3(0, 0, 0), 0.25f, BodyType::Kinematic);
    // Radius 0.25 and centres 0.5 apart: the two movers just touch without overlapping, so they
    // should give no pair of their own.
    const BodyWithCollider sensor = Sphere(w, Vector3(0, 0.5f, 0), 0.25f, BodyType::Kinematic, true);
    EventLog log;
    for (int i = 1; i <= 120; ++i) {
        // Goes from z = 0.1 to 12, well past the far end of the second zone at 7, so the exits
        // fall inside the loop.
        const float z = 0.1f * float(i);
        w.MoveKinematic(solid.body, Vector3(0, 0, z), Quaternion());
        w.MoveKinematic(sensor.body, Vector3(0, 0.5f, z), Quaternion());
        w.Step(kDt);
        log.Take(w);
    }
    for (ColliderId zone : {first, second}) {
        for (ColliderId mover : {solid.collider, sensor.collider}) {
            EXPECT_EQ(log.CountPair(PhysicsEventType::TriggerEnter, zone, mover), 1);
            EXPECT_EQ(log.CountPair(PhysicsEventType::TriggerExit, zone, mover), 1);
        }
    }
    // Static zones never pair with each other.
    EXPECT_EQ(log.CountPair(PhysicsEventType::TriggerEnter, first, second), 0);
    // 2 zones × 2 movers × (enter + exit) = 8. The total also rules out events between the two
    // movers.
    EXPECT_EQ(log.all.size(), 8u);
}

// One move takes the sphere out of a and into b and c at once, so a single step has to deliver
// three events. The colliders are made in the order a, b, c, k, which gives them rising handles to
// sort by.
TEST(PhysicsWorld, ExitsComeFirstThenEntersEachSortedByHandle) {
    PhysicsWorld w;
    const ColliderId a = StaticBox(w, Vector3(0, 0, 0), Vector3(1, 1, 1), true);
    const ColliderId b = StaticBox(w, Vector3(0, 0, 3), Vector3(1, 1, 1), true);
    const ColliderId c = StaticBox(w, Vector3(0, 0, 3.2f), Vector3(1, 1, 1), true);
    const BodyWithCollider k = Sphere(w, Vector3(0, 0, 0), 0.2f, BodyType::Kinematic);
    StepFor(w, 1);
    ASSERT_EQ(w.Events().size(), 1u);
    // At z = 3.1 with radius 0.2 the sphere is inside b (2.5 to 3.5) and c (2.7 to 3.7) and has
    // left a (up to 0.5). A kinematic move is applied before the step looks for overlaps, so the
    // next step already reports it.
    w.MoveKinematic(k.body, Vector3(0, 0, 3.1f), Quaternion());
    StepFor(w, 1);
    const auto& e = w.Events();
    ASSERT_EQ(e.size(), 3u);
    EXPECT_EQ(e[0].type, PhysicsEventType::TriggerExit);
    EXPECT_EQ(e[0].colliderA, a);
    EXPECT_EQ(e[1].type, PhysicsEventType::TriggerEnter);
    EXPECT_EQ(e[1].colliderA, b);
    EXPECT_EQ(e[2].type, PhysicsEventType::TriggerEnter);
    EXPECT_EQ(e[2].colliderA, c);
    EXPECT_EQ(e[2].colliderB, k.collider);
}

// A pair can end without anything moving. Each such change is reported by the next step, once, so
// code that counts enters against exits stays balanced.
TEST(PhysicsWorld, DisablingOrDestroyingAColliderDeliversItsExits) {
    PhysicsWorld w;
    const ColliderId zone = StaticBox(w, Vector3(0, 0, 0), Vector3(2, 2, 2), true);
    const BodyWithCollider inside = Sphere(w, Vector3(0, 0, 0), 0.3f, BodyType::Kinematic);
    w.SetUserData(inside.collider, 99);
    StepFor(w, 1);
    ASSERT_EQ(w.Events().size(), 1u);
    EXPECT_EQ(w.Events()[0].type, PhysicsEventType::TriggerEnter);

    w.SetEnabled(zone, false);
    StepFor(w, 1);
    ASSERT_EQ(w.Events().size(), 1u);
    EXPECT_EQ(w.Events()[0].type, PhysicsEventType::TriggerExit);
    // A second step shows that the exit isn't repeated while the zone stays disabled.
    StepFor(w, 1);
    EXPECT_TRUE(w.Events().empty());

    // The pair was forgotten when the zone was disabled, so an overlap that is still there counts
    // as a new enter.
    w.SetEnabled(zone, true);
    StepFor(w, 1);
    ASSERT_EQ(w.Events().size(), 1u);
    EXPECT_EQ(w.Events()[0].type, PhysicsEventType::TriggerEnter);

    w.DestroyBody(inside.body);  // the collider stays, static now: static-static pairs end
    StepFor(w, 1);
    ASSERT_EQ(w.Events().size(), 1u);
    EXPECT_EQ(w.Events()[0].type, PhysicsEventType::TriggerExit);

    // The old sphere is still in the same place as a static solid. A kinematic solid doesn't
    // report contacts with static ones by default, so the single event below is the one with the
    // zone.
    const BodyWithCollider again = Sphere(w, Vector3(0, 0, 0), 0.3f, BodyType::Kinematic);
    w.SetUserData(again.collider, 123);
    StepFor(w, 1);
    ASSERT_EQ(w.Events().size(), 1u);
    w.DestroyCollider(again.collider);
    StepFor(w, 1);
    ASSERT_EQ(w.Events().size(), 1u);
    const PhysicsEvent& exit = w.Events()[0];
    EXPECT_EQ(exit.type, PhysicsEventType::TriggerExit);
    EXPECT_FALSE(w.IsValid(again.collider));
    // The handle no longer names a collider, so the user data can't be asked of the world any
    // more. The event itself has to carry the value set before the collider was destroyed.
    EXPECT_EQ(exit.colliderA == again.collider ? exit.userDataA : exit.userDataB, 123u);
}

// The body has a trigger as its only collider and no gravity, so nothing should change its speed,
// neither the floor below nor the zone it passes.
TEST(PhysicsWorld, TriggerOnADynamicBodyMovesWithItAndAddsNoPush) {
    PhysicsWorld w;
    Floor(w);
    const ColliderId zone = StaticBox(w, Vector3(0, 0.5f, 3), Vector3(1, 1, 1), true);
    BodyDef bd;
    bd.position = Vector3(0, 0.5f, 0);
    bd.useGravity = false;
    const BodyId body = w.CreateBody(bd);
    ColliderDef sensor;
    sensor.body = body;
    sensor.shape = ColliderShape::Sphere;
    sensor.radius = 0.2f;
    sensor.isTrigger = true;
    const ColliderId sensorId = w.CreateCollider(sensor);
    w.SetLinearVelocity(body, Vector3(0, 0, 2));
    EventLog log;
    // 100 steps at speed 2 cover 4 units. The sensor is clear of the zone once its centre passes
    // 3.5 + 0.2 = 3.7, so the exit falls within the run.
    StepFor(w, 100, &log);
    EXPECT_EQ(log.CountPair(PhysicsEventType::TriggerEnter, zone, sensorId), 1);
    EXPECT_EQ(log.CountPair(PhysicsEventType::TriggerExit, zone, sensorId), 1);
    EXPECT_NEAR(w.GetLinearVelocity(body).z, 2.0f, 1e-4f);
}

// Runs the same fall twice, first with the layer pair switched off and then on, to show that a
// change of the matrix takes effect in a world that is already running.
TEST(PhysicsWorld, LayerMatrixDecidesWhatCollides) {
    PhysicsWorld w;
    Floor(w, 0.0f, 3);
    const BodyWithCollider falling = Sphere(w, Vector3(0, 1, 0), 0.25f, BodyType::Dynamic, false, 4);
    w.SetLayerCollision(3, 4, false);
    // Set as (3, 4) and read as (4, 3): the matrix is symmetric, so one call covers both orders.
    EXPECT_FALSE(w.GetLayerCollision(4, 3));
    // Layers collide unless told otherwise, so clearing one pair leaves the other 31 bits of the
    // mask set.
    EXPECT_EQ(w.GetLayerCollisionMask(4), ~LayerBit(3));
    EventLog log;
    StepFor(w, 50, &log);
    EXPECT_LT(w.GetPosition(falling.body).y, -1.0f);  // fell through
    EXPECT_TRUE(log.all.empty());

    w.SetPosition(falling.body, Vector3(0, 1, 0));
    // Setting the position keeps the velocity, so the speed gained in the first fall has to be
    // cleared for the second to start from rest.
    w.SetLinearVelocity(falling.body, Vector3());
    w.SetLayerCollision(3, 4, true);
    StepFor(w, 100, &log);
    EXPECT_NEAR(w.GetPosition(falling.body).y, 0.25f, 0.02f);
    // The log was empty after the first fall, so this one contact belongs to the second.
    EXPECT_EQ(log.Count(PhysicsEventType::ContactEnter), 1);
}

// The pusher's face starts at z = 0.5 and the ball's near side at 0.75, so at 0.05 a step the
// pusher closes the gap in about five steps and pushes for the rest of the loop.
TEST(PhysicsWorld, KinematicBodyMovesWhereToldAndPushesWithItsVelocity) {
    PhysicsWorldDef def;
    def.gravity = Vector3(0, 0, 0);
    PhysicsWorld w(def);
    const BodyWithCollider pusher = Box(w, Vector3(0, 0, 0), Vector3(1, 1, 1), BodyType::Kinematic);
    const BodyWithCollider ball = Sphere(w, Vector3(0, 0, 1.0f), 0.25f);
    EventLog log;
    for (int i = 1; i <= 10; ++i) {
        w.MoveKinematic(pusher.body, Vector3(0, 0, 0.05f * float(i)), Quaternion());
        EXPECT_NEAR(w.GetPosition(pusher.body).z, 0.05f * float(i - 1), 1e-6f);  // not before the step
        w.Step(kDt);
        log.Take(w);
        EXPECT_NEAR(w.GetPosition(pusher.body).z, 0.05f * float(i), 1e-6f);
        // The velocity comes from the move asked for: 0.05 units in 0.02 s is 2.5. This is the
        // speed that contacts see, and so what sets the ball moving.
        EXPECT_NEAR(w.GetLinearVelocity(pusher.body).z, 2.5f, 1e-3f);
    }
    // A move lasts for one step. Without a new call the body stays where it is and its velocity
    // falls back to zero, so contacts stop pushing.
    w.Step(kDt);
    EXPECT_NEAR(w.GetLinearVelocity(pusher.body).z, 0.0f, 1e-6f);  // no move asked: at rest
    EXPECT_GT(w.GetLinearVelocity(ball.body).z, 2.0f);  // pushed ahead at about the pusher's speed
    ASSERT_EQ(log.Count(PhysicsEventType::ContactEnter), 1);
    for (const PhysicsEvent& e : log.all) {
        if (e.type == PhysicsEventType::ContactEnter) {
            EXPECT_NEAR(e.contact.From(pusher.collider).relativeVelocity.z, 2.5f, 1e-3f);
        }
    }
}

TEST(PhysicsWorld, KinematicBodiesDoNotCollideWithStaticOnesUnlessAsked) {
    for (bool report : {false, true}) {
        PhysicsWorldDef def;
        def.kinematicContacts = report;
        PhysicsWorld w(def);
        Floor(w);
        // Centre 0.4 and half size 0.5 put the bottom at -0.1, so the box is sunk into the floor
        // from the start. With reporting on this gives one enter over five steps, and in neither
        // case is the box pushed out.
        const BodyWithCollider k = Box(w, Vector3(0, 0.4f, 0), Vector3(1, 1, 1), BodyType::Kinematic);
        EventLog log;
        StepFor(w, 5, &log);
        EXPECT_EQ(log.Count(PhysicsEventType::ContactEnter, k.collider), report ? 1 : 0);
        EXPECT_NEAR(w.GetPosition(k.body).y, 0.4f, 1e-6f);
    }
}

// With mass 2 the modes can be told apart: Impulse and Force are divided by the mass,
// VelocityChange and Acceleration are not. Impulse and VelocityChange act during the call, the
// other two during the next step.
TEST(PhysicsWorld, ForceModes) {
    PhysicsWorldDef def;
    def.gravity = Vector3(0, 0, 0);
    PhysicsWorld w(def);
    const BodyWithCollider a = Sphere(w, Vector3(0, 0, 0), 0.5f);
    w.SetMass(a.body, 2.0f);
    w.AddForce(a.body, Vector3(4, 0, 0), ForceMode::Impulse);
    // 4 / 2 = 2. The VelocityChange of 1 below is added in full, giving 3.
    EXPECT_NEAR(w.GetLinearVelocity(a.body).x, 2.0f, 1e-5f);  // at once
    w.AddForce(a.body, Vector3(1, 0, 0), ForceMode::VelocityChange);
    EXPECT_NEAR(w.GetLinearVelocity(a.body).x, 3.0f, 1e-5f);
    w.AddForce(a.body, Vector3(0, 10, 0), ForceMode::Force);
    EXPECT_NEAR(w.GetLinearVelocity(a.body).y, 0.0f, 1e-6f);  // over the step
    w.Step(kDt);
    // 10 / 2 × 0.02 = 0.1, where an Acceleration of 10 gives 0.2 on the same body.
    EXPECT_NEAR(w.GetLinearVelocity(a.body).y, 10.0f / 2.0f * kDt, 1e-5f);
    w.AddForce(a.body, Vector3(0, 0, 10), ForceMode::Acceleration);
    w.Step(kDt);
    EXPECT_NEAR(w.GetLinearVelocity(a.body).z, 10.0f * kDt, 1e-5f);
    // y is still 0.1 after a second step; a force that was kept would have doubled it.
    EXPECT_NEAR(w.GetLinearVelocity(a.body).y, 10.0f / 2.0f * kDt, 1e-5f);  // forces last one step

    // Off-centre: a push and a turn.
    const BodyWithCollider b = Box(w, Vector3(5, 0, 0), Vector3(1, 1, 1));
    // The push is 0.5 to the side of the centre, so it also turns the box about the y axis. For a
    // unit cube of mass 1 the inertia is 1/6, which makes the spin 0.5 × 6 = 3 radians per second.
    w.AddForceAtPosition(b.body, Vector3(0, 0, 1), Vector3(5.5f, 0, 0), ForceMode::Impulse);
    EXPECT_NEAR(w.GetLinearVelocity(b.body).z, 1.0f, 1e-5f);
    EXPECT_GT(std::fabs(w.GetAngularVelocity(b.body).y), 1.0f);
    // Kinematic bodies ignore forces.
    const BodyWithCollider k = Sphere(w, Vector3(0, 5, 0), 0.5f, BodyType::Kinematic);
    w.AddForce(k.body, Vector3(10, 0, 0), ForceMode::VelocityChange);
    EXPECT_EQ(w.GetLinearVelocity(k.body).x, 0.0f);
}

// Each step divides the speed by 1 + 2 × 0.02 = 1.04, so ten steps leave 10 / 1.04^10, about
// 6.756. An exact exponential decay would give 6.703, which the tolerance of 0.001 tells apart.
TEST(PhysicsWorld, LinearDragSlowsByOneOverOnePlusDragDt) {
    PhysicsWorldDef def;
    def.gravity = Vector3(0, 0, 0);
    PhysicsWorld w(def);
    const BodyWithCollider a = Sphere(w, Vector3(0, 0, 0), 0.5f);
    w.SetLinearDrag(a.body, 2.0f);
    w.SetLinearVelocity(a.body, Vector3(10, 0, 0));
    StepFor(w, 10);
    EXPECT_NEAR(w.GetLinearVelocity(a.body).x, 10.0f * std::pow(1.0f / (1.0f + 2.0f * kDt), 10.0f), 1e-3f);
}

TEST(PhysicsWorld, ExplosionPushesBodiesInsideTheRadiusAndNoneOutside) {
    PhysicsWorldDef def;
    def.gravity = Vector3(0, 0, 0);
    PhysicsWorld w(def);
    const Vector3 centre(0, 0, 0);
    const BodyWithCollider near = Sphere(w, Vector3(1, 0, 0), 0.2f);
    const BodyWithCollider mid = Sphere(w, Vector3(0, 0, 3), 0.2f);
    // At distance 6 it is beyond the radius of 5, where the linear formula would turn negative and
    // pull. It must stay exactly at rest.
    const BodyWithCollider far = Sphere(w, Vector3(0, 0, 6), 0.2f);
    for (const BodyWithCollider& b : {near, mid, far})
        w.AddExplosionForce(b.body, 5.0f, centre, 5.0f, 0.0f, ForceMode::Impulse);
    // Strength falls linearly: 5 × (1 − d / 5) for mass 1, along centre → body.
    EXPECT_NEAR(w.GetLinearVelocity(near.body).x, 4.0f, 1e-4f);
    // The distance is measured to the body's centre: 5 × (1 - 1 / 5) = 4. Measured to the sphere's
    // surface at 0.8 it would be 4.2.
    EXPECT_NEAR(w.GetLinearVelocity(near.body).y, 0.0f, 1e-5f);
    EXPECT_NEAR(w.GetLinearVelocity(mid.body).z, 2.0f, 1e-4f);
    EXPECT_EQ(glm::length(glm::vec3(w.GetLinearVelocity(far.body))), 0.0f);

    // The upward modifier lowers the centre for the direction only.
    const BodyWithCollider lifted = Sphere(w, Vector3(10, 0, 1), 0.2f);
    // The strength uses the real distance of 1, giving 4, while the direction is taken from the
    // lowered centre (10, -1, 0). Up and forward therefore share it equally, 4 / √2 or about 2.83
    // each.
    w.AddExplosionForce(lifted.body, 5.0f, Vector3(10, 0, 0), 5.0f, 1.0f, ForceMode::Impulse);
    const Vector3 v = w.GetLinearVelocity(lifted.body);
    EXPECT_NEAR(glm::length(glm::vec3(v)), 4.0f, 1e-4f);
    EXPECT_NEAR(v.y, v.z, 1e-4f);  // direction (0, 1, 1) / √2
    EXPECT_GT(v.y, 0.0f);
}

// Four colliders reach into the query sphere and differ in layer or trigger flag, so each call can
// leave out a known one. No step is run: queries see colliders as soon as they are made.
TEST(PhysicsWorld, OverlapSphereHonoursTheLayerMaskAndTheTriggerOption) {
    PhysicsWorld w;
    const ColliderId ground = StaticBox(w, Vector3(0, -0.5f, 0), Vector3(10, 1, 10), false, 1);
    const ColliderId wall = StaticBox(w, Vector3(0.5f, 0.5f, 0), Vector3(0.2f, 1, 1), false, 2);
    const ColliderId zone = StaticBox(w, Vector3(0, 0, 0), Vector3(1, 1, 1), true, 1);
    const BodyWithCollider body = Sphere(w, Vector3(-0.3f, 0.1f, 0), 0.2f, BodyType::Kinematic, false, 1);
    StaticBox(w, Vector3(5, 0, 5), Vector3(1, 1, 1), false, 1);  // far away

    std::vector<ColliderId> hits;
    EXPECT_EQ(w.OverlapSphere(Vector3(0, 0, 0), 0.6f, LayerBit(1), false, hits), 2);
    // The hits come back sorted by handle, which here is the order of creation, so the whole
    // vector can be compared.
    EXPECT_EQ(hits, (std::vector<ColliderId>{ground, body.collider}));
    // The same vector is passed again and ends up with three hits, not five: a query replaces what
    // was in it.
    EXPECT_EQ(w.OverlapSphere(Vector3(0, 0, 0), 0.6f, LayerBit(1), true, hits), 3);
    EXPECT_EQ(hits, (std::vector<ColliderId>{ground, zone, body.collider}));
    EXPECT_EQ(w.OverlapSphere(Vector3(0, 0, 0), 0.6f, LayerBit(1) | LayerBit(2), true, hits), 4);
    EXPECT_EQ(w.OverlapSphere(Vector3(0, 0, 0), 0.6f, LayerBit(2), true, hits), 1);
    EXPECT_EQ(hits[0], wall);
    // The sphere reaches down to y = 2.4, above the wall's top at 1, so even with all layers and
    // triggers allowed nothing is found.
    EXPECT_EQ(w.OverlapSphere(Vector3(0, 3, 0), 0.6f, kAllLayers, true, hits), 0);
    w.SetEnabled(ground, false);
    // Disabling works on queries at once, without a step, and leaves the kinematic sphere as the
    // one solid on layer 1.
    EXPECT_EQ(w.OverlapSphere(Vector3(0, 0, 0), 0.6f, LayerBit(1), false, hits), 1);
}

// A trigger, a wall on layer 5 and a wall on layer 0 stand in line along +z. Each ray leaves out a
// different one and must go through to the next.
TEST(PhysicsWorld, RaycastFindsTheNearestMatchingCollider) {
    PhysicsWorld w;
    const ColliderId nearWall = StaticBox(w, Vector3(0, 0, 3), Vector3(2, 2, 0.2f), false, 5);
    const ColliderId farWall = StaticBox(w, Vector3(0, 0, 6), Vector3(2, 2, 0.2f), false, 0);
    const ColliderId zone = StaticBox(w, Vector3(0, 0, 1), Vector3(2, 2, 0.2f), true, 0);
    RaycastHit hit;
    // The direction has length 2, yet the hit is at 3 - 0.1 = 2.9: the distance is in world units
    // and not in multiples of the direction.
    ASSERT_TRUE(w.Raycast(Vector3(0, 0, 0), Vector3(0, 0, 2), 100, kAllLayers, false, hit));
    EXPECT_EQ(hit.collider, nearWall);
    EXPECT_NEAR(hit.distance, 2.9f, 1e-3f);
    EXPECT_NEAR(hit.point.z, 2.9f, 1e-3f);
    EXPECT_NEAR(hit.normal.z, -1.0f, 1e-4f);
    ASSERT_TRUE(w.Raycast(Vector3(0, 0, 0), Vector3(0, 0, 1), 100, kAllLayers, true, hit));
    EXPECT_EQ(hit.collider, zone);
    ASSERT_TRUE(w.Raycast(Vector3(0, 0, 0), Vector3(0, 0, 1), 100, ~LayerBit(5), false, hit));
    EXPECT_EQ(hit.collider, farWall);
    // The wall's face at 2.9 is past the limit of 2.5, and the trigger in front of it is not asked
    // for, so there is no hit.
    EXPECT_FALSE(w.Raycast(Vector3(0, 0, 0), Vector3(0, 0, 1), 2.5f, kAllLayers, false, hit));
}

// One body carries two boxes at different heights. Events and queries have to name the box
// concerned, not just the body they share.
TEST(PhysicsWorld, CompoundBodyNamesTheColliderThatTouches) {
    PhysicsWorld w;
    const ColliderId floor = Floor(w);
    BodyDef bd;
    bd.position = Vector3(0, 1, 0);
    const BodyId body = w.CreateBody(bd);
    ColliderDef left;
    left.body = body;
    left.shape = ColliderShape::Box;
    left.size = Vector3(0.5f, 0.5f, 0.5f);
    left.position = Vector3(-1, 0, 0);
    const ColliderId leftId = w.CreateCollider(left);
    // Copying the definition keeps body, shape and size the same, so the two boxes weigh the same
    // and the centre of mass lies halfway between them.
    ColliderDef right = left;
    right.position = Vector3(1, 0.5f, 0);  // higher: lands later, if at all before tipping
    right.layer = 6;
    const ColliderId rightId = w.CreateCollider(right);
    // The centre of mass is between the two equal boxes.
    EXPECT_NEAR(w.GetCenterOfMass(body).x, 0.0f, 1e-5f);
    // The boxes are centred at y = 1 and 1.5, so the centre of mass is at 1.25. GetPosition still
    // gives the body's own origin at 1, which doesn't move when colliders are added.
    EXPECT_NEAR(w.GetCenterOfMass(body).y, 1.25f, 1e-5f);
    EXPECT_NEAR(w.GetPosition(body).y, 1.0f, 1e-5f);

    EventLog log;
    StepFor(w, 150, &log);
    // At least one, since a body that tips from one box onto the other may rock and touch again.
    EXPECT_GE(log.CountPair(PhysicsEventType::ContactEnter, floor, leftId), 1);
    EXPECT_GE(log.CountPair(PhysicsEventType::ContactEnter, floor, rightId), 1);

    std::vector<ColliderId> hits;
    // The body has tipped by now, so the box's local offset has to be turned by the body's
    // rotation before its position is added.
    const Vector3 leftCentre = w.GetPosition(body) + w.GetRotation(body) * Vector3(-1, 0, 0);
    w.OverlapSphere(leftCentre, 0.1f, kAllLayers, false, hits);
    EXPECT_EQ(hits, std::vector<ColliderId>{leftId});
    w.OverlapSphere(w.GetPosition(body) + w.GetRotation(body) * Vector3(1, 0.5f, 0), 0.1f, LayerBit(6), false, hits);
    EXPECT_EQ(hits, std::vector<ColliderId>{rightId});
}

// The capsule sits 0.5 up the body's own y axis, and the body is turned by 90 degrees about z. The
// centre of mass must follow the turned offset to 2 - 0.5 = 1.5 while position and rotation stay
// as given.
TEST(PhysicsWorld, ColliderCentreShiftsTheCentreOfMass) {
    PhysicsWorld w;
    BodyDef bd;
    bd.position = Vector3(2, 0, 0);
    bd.rotation = Quaternion::AngleAxis(90, Vector3(0, 0, 1));
    const BodyId body = w.CreateBody(bd);
    ColliderDef c;
    c.body = body;
    c.shape = ColliderShape::Capsule;
    c.radius = 0.2f;
    c.height = 1.0f;
    c.center = Vector3(0, 0.5f, 0);
    w.CreateCollider(c);
    // Body up (+y) is turned onto -x.
    EXPECT_NEAR(w.GetCenterOfMass(body).x, 1.5f, 1e-5f);
    EXPECT_NEAR(w.GetPosition(body).x, 2.0f, 1e-5f);
    EXPECT_TRUE(Quaternion::ApproxEqual(w.GetRotation(body), bd.rotation, 1e-3f));
    Vector3 lo, hi;
    // A second, identical capsule is made to get a handle to ask with. It lies along x around 1.5
    // and reaches from 1 to 2, so the height of 1 includes the round ends.
    ASSERT_TRUE(w.GetBounds(w.CreateCollider(c), lo, hi));
    EXPECT_NEAR(lo.x, 1.0f, 1e-4f);
    EXPECT_NEAR(hi.x, 2.0f, 1e-4f);
}

TEST(PhysicsWorld, StaleHandlesFailCleanly) {
    PhysicsWorld w;
    const BodyWithCollider a = Sphere(w, Vector3(0, 0, 0), 0.5f);
    // Destroyed on its own, because destroying the body alone would leave the collider valid.
    w.DestroyCollider(a.collider);
    w.DestroyBody(a.body);
    EXPECT_FALSE(w.IsValid(a.body));
    EXPECT_FALSE(w.IsValid(a.collider));
    // Setters on a stale handle do nothing and getters give back zero values, so callers may hold
    // on to a handle after its object is gone.
    w.SetPosition(a.body, Vector3(1, 2, 3));
    w.AddForce(a.body, Vector3(1, 0, 0));
    w.SetEnabled(a.collider, false);
    EXPECT_EQ(w.GetPosition(a.body), Vector3());
    EXPECT_EQ(w.GetUserData(a.collider), 0u);
    // The slot is reused with a new generation: the old handle still names nothing.
    const BodyWithCollider b = Sphere(w, Vector3(0, 0, 0), 0.5f);
    // The index is the same, so the generation is all that tells the new body from the old.
    // Without it the old handle would quietly steer the new body.
    EXPECT_EQ(b.body.index, a.body.index);
    EXPECT_NE(b.body, a.body);
    EXPECT_FALSE(w.IsValid(a.body));
    EXPECT_TRUE(w.IsValid(b.body));
    EXPECT_FALSE(w.IsValid(BodyId{}));
    // An index beyond the slots in use must be turned down before anything is looked up with it.
    EXPECT_FALSE(w.IsValid(BodyId{999, 1}));
}

TEST(PhysicsWorld, DestroyingABodyLeavesItsCollidersStaticWhereTheyWere) {
    PhysicsWorld w;
    Floor(w);
    const BodyWithCollider a = Box(w, Vector3(0, 3, 0), Vector3(1, 1, 1));
    // 0.4 s of falling, so the box is still in the air and its place differs from where it was
    // made. The collider must stay at the current pose, not return to the first one.
    StepFor(w, 20);
    const float y = w.GetPosition(a.body).y;
    w.DestroyBody(a.body);
    EXPECT_TRUE(w.IsValid(a.collider));
    EXPECT_TRUE(w.GetBody(a.collider).IsNull());
    EXPECT_NEAR(w.GetColliderPosition(a.collider).y, y, 1e-5f);
}

TEST(PhysicsWorld, MovedBodiesListsAwakeDynamicBodies) {
    PhysicsWorld w;
    Floor(w);
    const BodyWithCollider a = Box(w, Vector3(0, 0.5f, 0), Vector3(1, 1, 1));
    Box(w, Vector3(3, 0.5f, 0), Vector3(1, 1, 1), BodyType::Kinematic);
    StepFor(w, 1);
    // The kinematic box is awake too but isn't listed, nor is the floor: the list is for bodies
    // moved by the simulation, which a caller would have to read back.
    EXPECT_EQ(w.MovedBodies(), std::vector<BodyId>{a.body});
    StepFor(w, 200);
    EXPECT_TRUE(w.MovedBodies().empty());  // asleep
    // The impulse also wakes the body, otherwise it would stay out of the list and not move.
    w.AddForce(a.body, Vector3(0, 1, 0), ForceMode::Impulse);
    StepFor(w, 1);
    EXPECT_EQ(w.MovedBodies(), std::vector<BodyId>{a.body});
}

// The capsule changes shape and pose each step but never leaves the zone. If reshaping dropped its
// pairs, the log would fill with exits and enters in place of the single enter.
TEST(PhysicsWorld, ReshapingEveryStepKeepsItsPairs) {
    PhysicsWorld w;
    const ColliderId zone = StaticBox(w, Vector3(0, 0, 0), Vector3(4, 4, 4), true);
    BodyDef bd;
    bd.type = BodyType::Kinematic;
    const BodyId body = w.CreateBody(bd);
    ColliderDef c;
    c.body = body;
    c.shape = ColliderShape::Capsule;
    c.radius = 0.1f;
    const ColliderId capsule = w.CreateCollider(c);
    EventLog log;
    for (int i = 0; i < 50; ++i) {
        w.SetCapsule(capsule, Vector3(), 0.1f, 0.5f + 0.02f * float(i));
        w.MoveKinematic(body, Vector3(0, 0, 0.01f * float(i)), Quaternion::AngleAxis(float(i), Vector3(1, 0, 0)));
        w.Step(kDt);
        log.Take(w);
    }
    EXPECT_EQ(log.all.size(), 1u);
    EXPECT_EQ(log.CountPair(PhysicsEventType::TriggerEnter, zone, capsule), 1);
    EXPECT_FLOAT_EQ(w.GetHeight(capsule), 0.5f + 0.02f * 49.0f);
    Vector3 lo, hi;
    ASSERT_TRUE(w.GetBounds(capsule, lo, hi));
    // At the last step the height is 1.48 and the tilt 49 degrees, so the extent in y is 1.28 ×
    // cos 49° + 0.2, about 1.04. The bounds must follow both the new height and the new rotation.
    EXPECT_GT(hi.y - lo.y, 1.0f);
}

// Same inputs, same results: two worlds built and driven alike end bit for bit alike.
struct Snapshot {
    std::vector<float> values;
    std::vector<uint64_t> events;
    // Compares the bytes of the floats, so even 0 and -0 count as different. The sizes have to be
    // checked first, because memcmp reads the same length from both arrays.
    bool operator==(const Snapshot& o) const {
        return values.size() == o.values.size() &&
               std::memcmp(values.data(), o.values.data(), values.size() * sizeof(float)) == 0 && events == o.events;
    }
};

// Mixes stacked boxes and spheres, a trigger, a kinematic box driven through the scene and an
// explosion, so that many parts of the world have a chance to differ. It builds its own world and
// shares nothing between runs.
Snapshot RunScene() {
    PhysicsWorld w;
    Floor(w);
    StaticBox(w, Vector3(0, 1, 4), Vector3(6, 2, 1), true);
    std::vector<BodyId> bodies;
    for (int i = 0; i < 24; ++i) {
        // Four columns, six levels and three depths: i = 5 gives x = 0.6 - 1 = -0.4, y = 2 + 0.7 =
        // 2.7 and z = 0.6. Odd numbers are boxes and even ones spheres.
        const Vector3 p(float(i % 4) * 0.6f - 1.0f, 2.0f + float(i / 4) * 0.7f, float(i % 3) * 0.3f);
        bodies.push_back(i % 2 ? Box(w, p, Vector3(0.5f, 0.5f, 0.5f)).body : Sphere(w, p, 0.3f).body);
    }
    const BodyWithCollider k = Box(w, Vector3(0, 0.5f, -3), Vector3(1, 1, 1), BodyType::Kinematic);
    Snapshot s;
    for (int step = 0; step < 200; ++step) {
        w.MoveKinematic(k.body, Vector3(0, 0.5f, -3.0f + 0.04f * float(step)), Quaternion());
        if (step == 100) w.AddExplosionForce(bodies[3], 8.0f, Vector3(0, 0, 0), 6.0f, 0.5f, ForceMode::Impulse);
        w.Step(kDt);
        // Each event is folded into one number with the type in the top byte. The numbers are kept
        // in the order of delivery, so a changed order counts as a difference too.
        for (const PhysicsEvent& e : w.Events())
            s.events.push_back((uint64_t(e.type) << 56) ^ (e.colliderA.Packed() << 20) ^ e.colliderB.Packed());
    }
    for (BodyId b : bodies) {
        const Vector3 p = w.GetPosition(b);
        const Quaternion q = w.GetRotation(b);
        s.values.insert(s.values.end(), {p.x, p.y, p.z, q.x, q.y, q.z, q.w});
    }
    return s;
}

TEST(PhysicsWorld, SameInputsGiveBitIdenticalResults) {
    const Snapshot first = RunScene();
    const Snapshot second = RunScene();
    // Without this, two runs that gave no events at all would also compare equal.
    EXPECT_FALSE(first.events.empty());
    EXPECT_TRUE(first == second);
}

}  // namespace

// Pairs of bodies asleep are carried over from step to step instead of read again. A world that
// reads every pair each step (a collider's user data set to what it was forces that) must see the
// same events in the same order: a wall falls asleep in a trigger, a static slab under one end
// slides away, the trigger goes while its brick sleeps, a ball hits the other end.
TEST(PhysicsWorld, CarriedPairsGiveTheEventsOfAFullRead) {
    // Plays the scene in a fresh world and returns what was reported. The flag changes how the
    // world finds its pairs but must not change the result.
    auto run = [](bool readAll) {
        PhysicsWorld w;
        const ColliderId floor = Floor(w, 0.0f);
        const ColliderId slab = StaticBox(w, Vector3(-2.0f, 0.05f, 0), Vector3(1, 0.1f, 1));
        const ColliderId trigger = StaticBox(w, Vector3(1.0f, 0.35f, 0), Vector3(0.6f, 0.6f, 0.6f), true);
        // The first brick stands on the slab, at 0.1 + 0.25 = 0.35, and the others on the floor at
        // 0.25. The last one, at x = 1, is the brick inside the trigger.
        for (int i = 0; i < 6; ++i) Box(w, Vector3(-2.0f + 0.6f * float(i), i == 0 ? 0.35f : 0.25f, 0), Vector3(0.5f, 0.5f, 0.5f));
        // The step number is part of each entry, so an event that comes a step late fails the
        // comparison even if the order is the same.
        std::vector<std::tuple<int, int, uint64_t, uint64_t>> seen;
        for (int step = 0; step < 400; ++step) {
            // After 4 s the bricks have had time to fall asleep. Moving the slab 30 units away has
            // to end its carried pairs and take the support from under the brick on it.
            if (step == 200) w.SetColliderPose(slab, Vector3(-2.0f, 0.05f, 30.0f), Quaternion());
            if (step == 230) w.DestroyCollider(trigger);
            if (step == 260) {
                // The ball has about 3.5 units to go to the last brick's side at 1.25, so at speed
                // 6 it arrives some 30 steps later, long before the run ends.
                const BodyWithCollider ball = Sphere(w, Vector3(5.0f, 0.3f, 0), 0.25f);
                w.SetLinearVelocity(ball.body, Vector3(-6, 0, 0));
            }
            // Set before each Step, so that no step of this run can carry its pairs over.
            if (readAll) w.SetUserData(floor, 0);
            w.Step(kDt);
            for (const PhysicsEvent& e : w.Events())
                seen.emplace_back(step, int(e.type), e.colliderA.Packed(), e.colliderB.Packed());
        }
        return seen;
    };
    const auto carried = run(false);
    EXPECT_EQ(carried, run(true));
    // Makes sure that the scene really produced events, as two nearly empty lists would match
    // without proving anything.
    EXPECT_GT(carried.size(), 10u);
}
