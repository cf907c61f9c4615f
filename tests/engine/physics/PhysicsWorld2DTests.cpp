// PhysicsWorld2D: contacts with records, triggers, layers, forces, queries, determinism.
#include "engine/physics/PhysicsWorld2D.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

using namespace Engine;

namespace {

constexpr float kStep2D = 0.02f;

// A collider without a body, so it stays put. It is 1 thick and shifted down by 0.5, which puts
// its top face at y = 0, and it reaches from x = -10 to 10.
Collider2DId Ground(PhysicsWorld2D& w, int layer = 0) {
    Collider2DDef d;
    d.shape = Collider2DShape::Box;
    d.size = Vector2(20, 1);
    d.offset = Vector2(0, -0.5f);
    d.layer = layer;
    return w.CreateCollider(d);
}

struct Ball {
    Body2DId body;
    Collider2DId collider;
};

Ball MakeBall(PhysicsWorld2D& w, const Vector2& p, float r, bool trigger = false, int layer = 0) {
    Body2DDef b;
    b.position = p;
    const Body2DId body = w.CreateBody(b);
    Collider2DDef c;
    c.body = body;
    c.shape = Collider2DShape::Circle;
    c.radius = r;
    c.isTrigger = trigger;
    c.layer = layer;
    return {body, w.CreateCollider(c)};
}

// Each comparison adds 1 when the type matches and 0 when it doesn't.
int Count(const std::vector<PhysicsEvent2D>& events, PhysicsEventType type) {
    int n = 0;
    for (const PhysicsEvent2D& e : events) n += e.type == type;
    return n;
}

TEST(PhysicsWorld2D, ContactEnterAndExitWithRecords) {
    PhysicsWorld2D w;
    const Collider2DId ground = Ground(w);
    w.SetUserData(ground, 8);
    const Ball ball = MakeBall(w, Vector2(0, 2), 0.5f);
    std::vector<PhysicsEvent2D> all;
    bool sawEnter = false;
    for (int i = 0; i < 150; ++i) {
        // Read before the step, because the contact response changes the ball's velocity during
        // it; the record must report the speed of approach, not what is left afterwards.
        const Vector2 before = w.GetLinearVelocity(ball.body);
        w.Step(kStep2D);
        for (const PhysicsEvent2D& e : w.Events()) {
            all.push_back(e);
            if (e.type != PhysicsEventType::ContactEnter) continue;
            sawEnter = true;
            // From turns the record to the given collider's point of view: the other fields name
            // the opposite side and the normal points towards the one asking. So it is +1 in y for
            // the ball and -1 for the ground. The ground has no body, so otherBody is null.
            const ContactRecord2D r = e.contact.From(ball.collider);
            EXPECT_EQ(r.otherCollider, ground);
            EXPECT_EQ(r.otherUserData, 8u);
            EXPECT_EQ(r.body, ball.body);
            EXPECT_TRUE(r.otherBody.IsNull());
            // An ASSERT, since points[0] is read just below.
            ASSERT_GE(r.pointCount, 1);
            EXPECT_NEAR(r.normal.y, 1.0f, 1e-4f);
            EXPECT_NEAR(r.points[0].point.y, 0.0f, 0.05f);
            EXPECT_NEAR(r.relativeVelocity.y, before.y, 1e-5f);
            EXPECT_NEAR(e.contact.From(ground).normal.y, -1.0f, 1e-4f);
        }
    }
    ASSERT_TRUE(sawEnter);
    EXPECT_EQ(Count(all, PhysicsEventType::ContactEnter), 1);
    EXPECT_EQ(Count(all, PhysicsEventType::ContactExit), 0);
    EXPECT_NEAR(w.GetPosition(ball.body).y, 0.5f, 0.02f);

    // Lift it off: one exit.
    w.SetPose(ball.body, Vector2(0, 3), 0);
    w.SetLinearVelocity(ball.body, Vector2(0, 0));
    // At y = 3 the ball is 2.5 above its resting height and has no speed, so one step can't bring
    // it back into contact. The single event also shows that Events holds the latest step only,
    // not the whole history.
    w.Step(kStep2D);
    ASSERT_EQ(w.Events().size(), 1u);
    EXPECT_EQ(w.Events()[0].type, PhysicsEventType::ContactExit);
    EXPECT_EQ(w.Events()[0].contact.From(ground).otherCollider, ball.collider);
}

// The zone spans x from 4.5 to 5.5. At 5 m/s the ball of radius 0.25 touches it at x = 4.25, after
// 0.85 s, and leaves it at 5.75, after 1.15 s, well inside the 2 s run. Its speed is unchanged at
// the end, so the zone never pushed it.
TEST(PhysicsWorld2D, TriggersReportAndDoNotBlock) {
    PhysicsWorld2DDef def;
    def.gravity = Vector2(0, 0);
    PhysicsWorld2D w(def);
    Collider2DDef zone;
    zone.offset = Vector2(5, 0);
    zone.size = Vector2(1, 2);
    zone.isTrigger = true;
    const Collider2DId z = w.CreateCollider(zone);
    const Ball ball = MakeBall(w, Vector2(0, 0), 0.25f);
    w.SetLinearVelocity(ball.body, Vector2(5, 0));
    std::vector<PhysicsEvent2D> all;
    for (int i = 0; i < 100; ++i) {
        w.Step(kStep2D);
        all.insert(all.end(), w.Events().begin(), w.Events().end());
    }
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0].type, PhysicsEventType::TriggerEnter);
    EXPECT_EQ(all[1].type, PhysicsEventType::TriggerExit);
    // The pair is listed with the smaller id first, whichever of the two is the trigger.
    EXPECT_EQ(all[0].colliderA, std::min(z, ball.collider));
    EXPECT_NEAR(w.GetLinearVelocity(ball.body).x, 5.0f, 1e-4f);
}

TEST(PhysicsWorld2D, DisablingAColliderEndsItsContacts) {
    PhysicsWorld2D w;
    const Collider2DId ground = Ground(w);
    // Starts exactly at its resting height, touching the ground, so the very first step reports
    // the contact.
    const Ball ball = MakeBall(w, Vector2(0, 0.5f), 0.5f);
    w.Step(kStep2D);
    ASSERT_EQ(Count(w.Events(), PhysicsEventType::ContactEnter), 1);
    // The exit is delivered by the next step's events, as with a contact that ends by motion.
    w.SetEnabled(ground, false);
    w.Step(kStep2D);
    ASSERT_EQ(w.Events().size(), 1u);
    EXPECT_EQ(w.Events()[0].type, PhysicsEventType::ContactExit);
    for (int i = 0; i < 20; ++i) w.Step(kStep2D);
    EXPECT_LT(w.GetPosition(ball.body).y, 0.0f);  // falls through
}

TEST(PhysicsWorld2D, LayerMatrixAndQueries) {
    PhysicsWorld2D w;
    const Collider2DId ground = Ground(w, 2);
    const Ball ball = MakeBall(w, Vector2(0, 2), 0.5f, false, 3);
    // Switches off collisions between the two layers but not queries, which choose colliders by
    // their own layer mask: the ground the ball falls through is still found through bit 2, and
    // not through bit 5.
    w.SetLayerCollision(2, 3, false);
    for (int i = 0; i < 60; ++i) w.Step(kStep2D);
    EXPECT_LT(w.GetPosition(ball.body).y, 0.0f);

    std::vector<Collider2DId> hits;
    EXPECT_EQ(w.OverlapCircle(Vector2(0, 0), 0.2f, LayerBit(2), false, hits), 1);
    EXPECT_EQ(hits[0], ground);
    EXPECT_EQ(w.OverlapCircle(Vector2(0, 0), 0.2f, LayerBit(5), false, hits), 0);
    RaycastHit2D hit;
    // From y = 5 straight down to the ground's top at 0 makes a distance of 5, and the normal
    // faces up against the ray.
    ASSERT_TRUE(w.Raycast(Vector2(3, 5), Vector2(0, -1), 10, LayerBit(2), false, hit));
    EXPECT_EQ(hit.collider, ground);
    EXPECT_NEAR(hit.distance, 5.0f, 1e-4f);
    EXPECT_NEAR(hit.normal.y, 1.0f, 1e-4f);
}

// A collider's area must not alter the mass set on the body. An impulse of 4 on 2 kg gives 2 m/s
// at once, before any step, while a force acts only during the step: 10 / 2 * 0.02 = 0.1 m/s.
TEST(PhysicsWorld2D, MassIsTheBodysAndForcesUseIt) {
    PhysicsWorld2DDef def;
    def.gravity = Vector2(0, 0);
    PhysicsWorld2D w(def);
    Body2DDef b;
    b.mass = 2.0f;
    const Body2DId body = w.CreateBody(b);
    Collider2DDef c;
    c.body = body;
    c.size = Vector2(3, 3);  // area 9: the mass stays 2
    w.CreateCollider(c);
    EXPECT_EQ(w.GetMass(body), 2.0f);
    w.AddForce(body, Vector2(4, 0), ForceMode::Impulse);
    EXPECT_NEAR(w.GetLinearVelocity(body).x, 2.0f, 1e-5f);
    w.AddForce(body, Vector2(0, 10), ForceMode::Force);
    w.Step(kStep2D);
    EXPECT_NEAR(w.GetLinearVelocity(body).y, 10.0f / 2.0f * kStep2D, 1e-5f);
}

TEST(PhysicsWorld2D, KinematicBodyReachesItsTarget) {
    PhysicsWorld2D w;
    Body2DDef b;
    b.type = BodyType::Kinematic;
    const Body2DId body = w.CreateBody(b);
    w.MoveKinematic(body, Vector2(0.5f, 1), 30);  // Box2D moves at most 2 m and 90° a step
    w.Step(kStep2D);
    EXPECT_NEAR(w.GetPosition(body).x, 0.5f, 1e-4f);
    EXPECT_NEAR(w.GetPosition(body).y, 1.0f, 1e-4f);
    EXPECT_NEAR(w.GetAngle(body), 30.0f, 1e-3f);
    // No new target is given for this step, so the body must stay. Had it kept the speed of the
    // first move, 0.5 m a step, it would now be at x = 1.
    w.Step(kStep2D);
    EXPECT_NEAR(w.GetPosition(body).x, 0.5f, 1e-4f);
}

// Drops 20 balls in four rows of five and returns x, y and angle for each. Ball 7, for example,
// starts at x = 2 * 0.7 - 1.5 = -0.1 and y = 1 + 1 = 2. The world is built anew on each call, so
// nothing carries over between runs.
std::vector<float> RunScene2D() {
    PhysicsWorld2D w;
    Ground(w);
    std::vector<Body2DId> bodies;
    for (int i = 0; i < 20; ++i) bodies.push_back(MakeBall(w, Vector2(float(i % 5) * 0.7f - 1.5f, 1.0f + float(i / 5)), 0.3f).body);
    for (int i = 0; i < 200; ++i) w.Step(kStep2D);
    std::vector<float> out;
    for (Body2DId b : bodies) {
        out.push_back(w.GetPosition(b).x);
        out.push_back(w.GetPosition(b).y);
        out.push_back(w.GetAngle(b));
    }
    return out;
}

TEST(PhysicsWorld2D, SameInputsGiveBitIdenticalResults) {
    const std::vector<float> a = RunScene2D(), b = RunScene2D();
    ASSERT_EQ(a.size(), b.size());
    // Compares the bytes rather than the values, so even a difference in the last bit, or between
    // 0 and -0, fails. The sizes are asserted equal first, which keeps the comparison inside both
    // arrays.
    EXPECT_EQ(std::memcmp(a.data(), b.data(), a.size() * sizeof(float)), 0);
}

}  // namespace
