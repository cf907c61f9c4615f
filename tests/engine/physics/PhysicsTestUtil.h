/*
 * Puts simple static colliders and single-collider bodies into a PhysicsWorld, advances it by a
 * fixed step and gathers the events for counting. Where there is a body it is made before its
 * collider, because the collider definition names it; without one the collider stands still in the
 * world. The builders hand back only ids, so the world must outlive their use. Stepping with an
 * EventLog reads the world's events after each step, so counts cover the whole run.
 */
#pragma once
// Helpers for the physics tests: small scene builders and event counting.
#include "engine/physics/PhysicsWorld.h"

#include <vector>

namespace PhysicsTest {

using namespace Engine;

// 50 steps make one second; the step counts and expected positions in the tests depend on it.
constexpr float kDt = 0.02f;

// A static floor box whose top face is at y = top.
inline ColliderId Floor(PhysicsWorld& w, float top = 0.0f, int layer = 0, float size = 40.0f) {
    ColliderDef d;
    d.shape = ColliderShape::Box;
    d.size = Vector3(size, 1.0f, size);
    // The box is 1 thick, so its centre lies half a unit below the requested top.
    d.position = Vector3(0.0f, top - 0.5f, 0.0f);
    d.layer = layer;
    return w.CreateCollider(d);
}

inline ColliderId StaticBox(PhysicsWorld& w, const Vector3& position, const Vector3& size, bool trigger = false,
                            int layer = 0, uint64_t userData = 0) {
    ColliderDef d;
    d.shape = ColliderShape::Box;
    d.position = position;
    d.size = size;
    d.isTrigger = trigger;
    d.layer = layer;
    d.userData = userData;
    return w.CreateCollider(d);
}

struct BodyWithCollider {
    BodyId body;
    ColliderId collider;
};

inline BodyWithCollider Sphere(PhysicsWorld& w, const Vector3& position, float radius, BodyType type = BodyType::Dynamic,
                               bool trigger = false, int layer = 0) {
    BodyDef b;
    b.type = type;
    b.position = position;
    const BodyId body = w.CreateBody(b);
    ColliderDef c;
    c.body = body;
    c.shape = ColliderShape::Sphere;
    c.radius = radius;
    c.isTrigger = trigger;
    c.layer = layer;
    return {body, w.CreateCollider(c)};
}

inline BodyWithCollider Box(PhysicsWorld& w, const Vector3& position, const Vector3& size, BodyType type = BodyType::Dynamic,
                            float mass = 1.0f) {
    BodyDef b;
    b.type = type;
    b.position = position;
    b.mass = mass;
    const BodyId body = w.CreateBody(b);
    ColliderDef c;
    c.body = body;
    c.shape = ColliderShape::Box;
    c.size = size;
    return {body, w.CreateCollider(c)};
}

// Every event of every step, in order.
struct EventLog {
    std::vector<PhysicsEvent> all;
    // Call it once after each step: a second call would count the same events twice.
    void Take(const PhysicsWorld& w) { all.insert(all.end(), w.Events().begin(), w.Events().end()); }

    // A null id, the default, counts all events of the type; otherwise the collider may be on
    // either side.
    int Count(PhysicsEventType type, ColliderId involving = {}) const {
        int n = 0;
        for (const PhysicsEvent& e : all)
            if (e.type == type && (involving.IsNull() || e.colliderA == involving || e.colliderB == involving)) ++n;
        return n;
    }
    // Matches the pair in either order, so callers needn't know which collider an event lists
    // first.
    int CountPair(PhysicsEventType type, ColliderId a, ColliderId b) const {
        int n = 0;
        for (const PhysicsEvent& e : all)
            if (e.type == type && ((e.colliderA == a && e.colliderB == b) || (e.colliderA == b && e.colliderB == a))) ++n;
        return n;
    }
};

inline void StepFor(PhysicsWorld& w, int steps, EventLog* log = nullptr) {
    for (int i = 0; i < steps; ++i) {
        w.Step(kDt);
        if (log) log->Take(w);
    }
}

}  // namespace PhysicsTest
