// PhysicsWorld2D on Box2D 2.4. Each collider is one fixture (bodiless colliders hang on one static
// ground body at the origin); fixtures point at their records through their user data. After each
// step the touching contacts of Box2D's contact list are this step's pairs.
#include "engine/physics/PairDiff.h"
#include "engine/physics/PhysicsWorld2D.h"

#include "engine/log/Log.h"
#include "engine/physics/ApplyForceMode.h"
#include "engine/physics/HandlePool.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>

namespace Engine {

namespace {

// Angles and angular speeds cross the public interface in degrees, while Box2D and
// Body2DRecord::targetAngle hold radians. Each value is converted once, on its way in or out.
constexpr float kDegToRad = 0.017453292519943295f;
constexpr float kRadToDeg = 57.29577951308232f;

b2Vec2 ToB2(const glm::vec2& v) { return b2Vec2(v.x, v.y); }
Vector2 FromB2(const b2Vec2& v) { return Vector2(v.x, v.y); }

b2BodyType ToB2(BodyType t) {
    switch (t) {
        case BodyType::Static: return b2_staticBody;
        case BodyType::Kinematic: return b2_kinematicBody;
        case BodyType::Dynamic: return b2_dynamicBody;
    }
    return b2_dynamicBody;
}

}  // namespace

struct Body2DRecord;

// One collider and its fixture. The fixture's user data holds this record's address, so the record
// must not move while the fixture exists. Two fields of def are corrected at creation: layer is
// clamped to a valid matrix row, and body is empty whenever the body pointer is null.
struct Collider2DRecord {
    Collider2DId id;
    Collider2DDef def;
    b2Fixture* fixture = nullptr;
    Body2DRecord* body = nullptr;  // null: on the ground body
};

struct Body2DRecord {
    Body2DId id;
    // Type, mass, drag, gravity scale and user data are kept current here by the setters.
    // Position, angle and velocities stay as given at creation; the live values are in the b2Body.
    Body2DDef def;
    b2Body* body = nullptr;
    // Handles of the colliders whose fixtures sit on this body. CreateCollider and DestroyCollider
    // keep the list in step with the fixtures, and DestroyBody uses it to release their records.
    std::vector<Collider2DId> colliders;
    // Velocity saved just before the solver runs, refreshed each Step for dynamic bodies only;
    // VelocityOf reads it.
    b2Vec2 preStepVelocity{0, 0};
    // A MoveKinematic target waits for the next Step, which uses it once and clears the flag.
    // SetPose and SetBodyType cancel it.
    bool hasTarget = false;
    b2Vec2 targetPosition{0, 0};
    float targetAngle = 0.0f;  // radians
};

// A snapshot of one touching pair, with a the smaller handle. Ids and user data are copied rather
// than pointed to, so that a pair can still be reported after one of its colliders or bodies has
// been destroyed.
struct Pair2D {
    Collider2DId a, b;
    Body2DId bodyA, bodyB;
    uint64_t userDataA = 0, userDataB = 0;
    bool trigger = false;
    int pointCount = 0;
    std::array<ContactPoint2D, 2> points{};
};

// Replaces Box2D's own category and mask filtering with the layer matrix. It keeps a pointer to
// the matrix, not a copy, so changes show at the next test, but contacts that already exist are
// tested again only after a Refilter.
class LayerFilter2D final : public b2ContactFilter {
public:
    explicit LayerFilter2D(const uint32_t* matrix) : m_matrix(matrix) {}
    bool ShouldCollide(b2Fixture* fa, b2Fixture* fb) override {
        const auto* a = reinterpret_cast<const Collider2DRecord*>(fa->GetUserData().pointer);
        const auto* b = reinterpret_cast<const Collider2DRecord*>(fb->GetUserData().pointer);
        if (!a || !b || !a->def.enabled || !b->def.enabled) return false;
        // Only a's row is read, and Box2D decides which fixture comes first, so the matrix must
        // stay symmetric. With layers 3 and 5 the test is bit 5 of row 3, or bit 3 of row 5 when
        // the fixtures come the other way round.
        return (m_matrix[a->def.layer] >> b->def.layer) & 1u;
    }

private:
    const uint32_t* m_matrix;
};

struct PhysicsWorld2D::Impl {
    explicit Impl(const PhysicsWorld2DDef& d) : def(d), world(ToB2(d.gravity)) {
        for (uint32_t& row : matrix) row = kAllLayers;
        world.SetContactFilter(&filter);
        b2BodyDef gd;
        // A default b2BodyDef is a static body at the origin without rotation, so the offset and
        // angle of a bodiless collider are its world pose.
        ground = world.CreateBody(&gd);
    }

    PhysicsWorld2DDef def;
    uint32_t matrix[kLayerCount];
    // matrix and filter are declared before world because world keeps a pointer to filter, and
    // filter one to matrix. Members are destroyed in reverse order, so both outlive the world.
    LayerFilter2D filter{matrix};
    b2World world;
    b2Body* ground = nullptr;
    HandlePool<Body2DRecord, Body2DId> bodies;
    HandlePool<Collider2DRecord, Collider2DId> colliders;
    std::vector<Pair2D> pairs, previousPairs;
    std::vector<PhysicsEvent2D> events;
    std::vector<Body2DId> moved;
    float lastDt = 0.0f;

    // Builds the fixture from c.def on the collider's body, or on the ground. The shapes can live
    // on the stack because Box2D clones them. On a dynamic body this resets the mass to the
    // density sum, so the caller must run UpdateMass afterwards.
    void CreateFixture(Collider2DRecord& c) {
        b2Body* owner = c.body ? c.body->body : ground;
        b2PolygonShape box;
        b2CircleShape circle;
        b2FixtureDef fd;
        if (c.def.shape == Collider2DShape::Box) {
            // SetAsBox takes half extents. The sign of a size is dropped and each half is at least
            // 1 mm, so the polygon never collapses: a size of -2 gives 1, a size of 0 gives 0.001.
            box.SetAsBox(std::max(0.5f * std::fabs(c.def.size.x), 1e-3f), std::max(0.5f * std::fabs(c.def.size.y), 1e-3f),
                         ToB2(c.def.offset), c.def.angle * kDegToRad);
            fd.shape = &box;
        } else {
            circle.m_p = ToB2(c.def.offset);
            circle.m_radius = std::max(c.def.radius, 1e-3f);
            fd.shape = &circle;
        }
        fd.density = 1.0f;  // shares only: UpdateMass scales to the body's mass
        fd.friction = c.def.friction;
        fd.restitution = c.def.bounciness;
        fd.isSensor = c.def.isTrigger;
        fd.userData.pointer = reinterpret_cast<uintptr_t>(&c);
        c.fixture = owner->CreateFixture(&fd);
    }

    // Gives a dynamic body its requested mass while its fixtures decide the centre and the
    // distribution. Box2D recomputes mass from densities whenever a fixture is added or removed or
    // the type changes, so this must follow each of those.
    void UpdateMass(Body2DRecord& b) {
        b.body->ResetMassData();
        if (b.def.type != BodyType::Dynamic) return;
        b2MassData md;
        b.body->GetMassData(&md);
        const float mass = std::max(b.def.mass, 1e-6f);
        if (md.mass > 0.0f) {
            const float scale = mass / md.mass;
            md.mass = mass;
            // Inertia is proportional to mass for a fixed shape, so one factor serves both. A
            // centred 2 by 1 box has mass 2 and inertia 0.833 at density 1; for a body of 10 kg
            // the scale is 5 and the inertia becomes 4.17.
            md.I *= scale;
        } else {
            // Without mass from fixtures there is nothing to scale. The centre goes to the body's
            // origin and a small inertia in proportion to the mass lets the body still respond to
            // torque.
            md.mass = mass;
            md.center = b2Vec2(0, 0);
            md.I = 0.1f * mass;
        }
        b.body->SetMassData(&md);
    }

    // The velocity a contact record reports for one side. By the time events are made the solver
    // has already stopped or bounced a dynamic body, so its saved velocity is used: a ball that
    // hits the floor at 5 m/s reports 5, not the near zero left after the step.
    Vector2 VelocityOf(const Collider2DRecord& c) const {
        if (!c.body) return Vector2();
        if (c.body->def.type == BodyType::Dynamic) return FromB2(c.body->preStepVelocity);
        return FromB2(c.body->body->GetLinearVelocity());
    }

    void CollectPairs();
    void DiffPairs();
};

namespace {

// Orders pairs by the smaller handle, then the larger. The sort and the diff must use this same
// order, since it decides which pairs of two steps count as the same one.
bool PairLess(const Pair2D& x, const Pair2D& y) {
    if (x.a != y.a) return x.a < y.a;
    return x.b < y.b;
}

}  // namespace

// Rebuilds pairs from Box2D's contact list. Contacts of sleeping bodies stay in that list with
// their touching state, so a body at rest keeps its pairs.
void PhysicsWorld2D::Impl::CollectPairs() {
    pairs.clear();
    for (b2Contact* contact = world.GetContactList(); contact; contact = contact->GetNext()) {
        // Box2D makes a contact as soon as two bounding boxes overlap; only those whose shapes
        // really touch count.
        if (!contact->IsTouching()) continue;
        const auto* ca = reinterpret_cast<const Collider2DRecord*>(contact->GetFixtureA()->GetUserData().pointer);
        const auto* cb = reinterpret_cast<const Collider2DRecord*>(contact->GetFixtureB()->GetUserData().pointer);
        if (!ca || !cb) continue;
        // Which fixture is A is up to Box2D. Putting the smaller handle first gives a pair the
        // same key in every step, without which the diff could see an exit and an enter for one
        // lasting contact.
        const bool swap = cb->id < ca->id;
        const Collider2DRecord& a = swap ? *cb : *ca;
        const Collider2DRecord& b = swap ? *ca : *cb;
        Pair2D& p = pairs.emplace_back();
        p.a = a.id;
        p.b = b.id;
        p.bodyA = a.body ? a.body->id : Body2DId{};
        p.bodyB = b.body ? b.body->id : Body2DId{};
        p.userDataA = a.def.userData;
        p.userDataB = b.def.userData;
        p.trigger = contact->GetFixtureA()->IsSensor() || contact->GetFixtureB()->IsSensor();
        // Box2D computes no manifold for sensor contacts, so a trigger pair has no points or
        // normal to read.
        if (p.trigger) continue;
        b2WorldManifold wm;
        contact->GetWorldManifold(&wm);
        // Box2D's normal points from fixture A to fixture B; ours from b towards a.
        const b2Vec2 n = swap ? wm.normal : -wm.normal;
        p.pointCount = std::min(contact->GetManifold()->pointCount, 2);
        for (int i = 0; i < p.pointCount; ++i)
            p.points[size_t(i)] = ContactPoint2D{FromB2(wm.points[i]), FromB2(n), wm.separations[i]};
    }
    // The contact list's order depends on when contacts were made; sorting makes the event order
    // depend on handles alone.
    std::sort(pairs.begin(), pairs.end(), PairLess);
}

// Turns the difference between the last step's pairs and this step's into events. It must run once
// after each CollectPairs, because it also hands this step's pairs on as the next step's previous
// ones.
void PhysicsWorld2D::Impl::DiffPairs() {
    events.clear();
    auto makeEvent = [this](const Pair2D& e, PhysicsEventType type) {
        PhysicsEvent2D& ev = events.emplace_back();
        ev.type = type;
        ev.colliderA = e.a;
        ev.colliderB = e.b;
        ev.userDataA = e.userDataA;
        ev.userDataB = e.userDataB;
        if (e.trigger) return;
        ContactRecord2D& r = ev.contact;
        r.collider = e.a;
        r.otherCollider = e.b;
        r.body = e.bodyA;
        r.otherBody = e.bodyB;
        r.userData = e.userDataA;
        r.otherUserData = e.userDataB;
        r.pointCount = e.pointCount;
        r.points = e.points;
        r.normal = e.pointCount > 0 ? e.points[0].normal : Vector2();
        // Either collider may have been destroyed since the pair was recorded. Its lookup then
        // gives null and that side counts as standing still, while the ids and user data come from
        // the pair's copies.
        const Collider2DRecord* ca = colliders.Get(e.a);
        const Collider2DRecord* cb = colliders.Get(e.b);
        r.relativeVelocity = (ca ? VelocityOf(*ca) : Vector2()) - (cb ? VelocityOf(*cb) : Vector2());
    };
    Engine::DiffPairs(previousPairs, pairs, def.reportContactStay, PairLess, makeEvent);
    // The old list's storage returns to pairs, where CollectPairs clears and refills it, so a
    // steady scene needs no new allocation.
    std::swap(pairs, previousPairs);
}

ContactRecord2D ContactRecord2D::Flipped() const { return FlippedRecord(*this); }

// ---------------------------------------------------------------------------------------------

PhysicsWorld2D::PhysicsWorld2D(const PhysicsWorld2DDef& def) : m_impl(std::make_unique<Impl>(def)) {}
// Defined here because deleting the Impl needs its complete type.
PhysicsWorld2D::~PhysicsWorld2D() = default;

// Runs in a fixed order: save velocities and aim kinematic bodies, solve, stop those bodies,
// collect pairs, make events, list awake dynamic bodies.
void PhysicsWorld2D::Step(float dt) {
    Impl& I = *m_impl;
    // Written as a negation so that NaN is refused too. A refused step leaves the events and moved
    // bodies of the last one in place.
    if (!(dt > 0.0f)) {
        Log::Warning("PhysicsWorld2D::Step needs a positive time step");
        return;
    }
    I.lastDt = dt;
    I.bodies.ForEach([&](Body2DId, Body2DRecord& b) {
        if (b.def.type == BodyType::Dynamic) b.preStepVelocity = b.body->GetLinearVelocity();
        if (b.hasTarget) {
            // The velocity that covers the gap in one step: 0.1 m at dt 0.02 gives 5 m/s. Moving
            // by velocity instead of teleporting lets the solver push bodies in the way.
            const b2Vec2 v = (1.0f / dt) * (b.targetPosition - b.body->GetPosition());
            float turn = b.targetAngle - b.body->GetAngle();
            // Takes the shorter way round, within half a turn. From 350 to 10 degrees the
            // difference of -340 becomes +20, so the body turns on to 370 rather than back through
            // almost a full circle.
            turn = std::remainder(turn, 2.0f * b2_pi);
            b.body->SetLinearVelocity(v);
            b.body->SetAngularVelocity(turn / dt);
        }
    });
    I.world.Step(dt, std::max(1, I.def.velocityIterations), std::max(1, I.def.positionIterations));
    I.bodies.ForEach([&](Body2DId, Body2DRecord& b) {
        if (!b.hasTarget) return;
        // The target is used up. Without zeroing the velocities a kinematic body would coast on at
        // the same speed in the following steps.
        b.hasTarget = false;
        b.body->SetLinearVelocity(b2Vec2(0, 0));
        b.body->SetAngularVelocity(0);
    });
    I.CollectPairs();
    I.DiffPairs();
    I.moved.clear();
    I.bodies.ForEach([&](Body2DId id, Body2DRecord& b) {
        if (b.def.type == BodyType::Dynamic && b.body->IsAwake()) I.moved.push_back(id);
    });
}

Vector2 PhysicsWorld2D::GetGravity() const { return FromB2(m_impl->world.GetGravity()); }
void PhysicsWorld2D::SetGravity(const Vector2& gravity) { m_impl->world.SetGravity(ToB2(gravity)); }

void PhysicsWorld2D::SetLayerCollision(int a, int b, bool collide) {
    if (a < 0 || b < 0 || a >= kLayerCount || b >= kLayerCount) return;
    Impl& I = *m_impl;
    if (collide) {
        // Both rows are written to keep the matrix symmetric. For layers 3 and 5 this sets bit 5
        // of row 3 and bit 3 of row 5; for a layer with itself both lines touch the same bit.
        I.matrix[a] |= 1u << b;
        I.matrix[b] |= 1u << a;
    } else {
        I.matrix[a] &= ~(1u << b);
        I.matrix[b] &= ~(1u << a);
    }
    // Refilter marks existing contacts to be tested again during the next world step, so pairs
    // this change forbids end there and their exits come with that Step's events.
    I.colliders.ForEach([](Collider2DId, Collider2DRecord& c) { c.fixture->Refilter(); });
}

bool PhysicsWorld2D::GetLayerCollision(int a, int b) const {
    if (a < 0 || b < 0 || a >= kLayerCount || b >= kLayerCount) return false;
    return (m_impl->matrix[a] >> b) & 1u;
}

const std::vector<PhysicsEvent2D>& PhysicsWorld2D::Events() const { return m_impl->events; }
const std::vector<Body2DId>& PhysicsWorld2D::MovedBodies() const { return m_impl->moved; }

// --- Bodies ---

Body2DId PhysicsWorld2D::CreateBody(const Body2DDef& def) {
    Impl& I = *m_impl;
    const Body2DId id = I.bodies.Create();
    Body2DRecord& b = *I.bodies.Get(id);
    b.id = id;
    b.def = def;
    b2BodyDef bd;
    bd.type = ToB2(def.type);
    bd.position = ToB2(def.position);
    bd.angle = def.angle * kDegToRad;
    bd.linearVelocity = ToB2(def.linearVelocity);
    bd.angularVelocity = def.angularVelocity * kDegToRad;
    // Box2D asserts that damping is not negative.
    bd.linearDamping = std::max(def.linearDrag, 0.0f);
    bd.angularDamping = std::max(def.angularDrag, 0.0f);
    bd.gravityScale = def.gravityScale;
    bd.fixedRotation = def.fixedRotation;
    bd.allowSleep = def.allowSleep;
    bd.bullet = def.continuous;
    b.body = I.world.CreateBody(&bd);
    // Needed even before there are colliders, so that a bare dynamic body already has its
    // requested mass.
    I.UpdateMass(b);
    return id;
}

void PhysicsWorld2D::DestroyBody(Body2DId id) {
    Impl& I = *m_impl;
    Body2DRecord* b = I.bodies.Get(id);
    if (!b) return;
    // Colliders die with their body here. The records are released straight from the pool, since
    // DestroyCollider would erase from the list this loop walks. Pairs they were in are reported
    // as ended from their copies after the next Step.
    for (Collider2DId cid : b->colliders) I.colliders.Destroy(cid);
    I.world.DestroyBody(b->body);  // its fixtures and contacts too
    I.bodies.Destroy(id);
}

bool PhysicsWorld2D::IsValid(Body2DId id) const { return m_impl->bodies.Get(id) != nullptr; }

BodyType PhysicsWorld2D::GetBodyType(Body2DId id) const {
    const Body2DRecord* b = m_impl->bodies.Get(id);
    return b ? b->def.type : BodyType::Static;
}

void PhysicsWorld2D::SetBodyType(Body2DId id, BodyType type) {
    Body2DRecord* b = m_impl->bodies.Get(id);
    if (!b || b->def.type == type) return;
    b->def.type = type;
    b->hasTarget = false;
    // SetType recomputes the mass from densities, hence UpdateMass at the end. The velocities are
    // cleared so that the body starts its new type at rest.
    b->body->SetType(ToB2(type));
    b->body->SetLinearVelocity(b2Vec2(0, 0));
    b->body->SetAngularVelocity(0);
    m_impl->UpdateMass(*b);
}

Vector2 PhysicsWorld2D::GetPosition(Body2DId id) const {
    const Body2DRecord* b = m_impl->bodies.Get(id);
    return b ? FromB2(b->body->GetPosition()) : Vector2();
}

// The angle is not wrapped: a body that has turned past a full circle reports more than 360
// degrees.
float PhysicsWorld2D::GetAngle(Body2DId id) const {
    const Body2DRecord* b = m_impl->bodies.Get(id);
    return b ? b->body->GetAngle() * kRadToDeg : 0.0f;
}

void PhysicsWorld2D::SetPose(Body2DId id, const Vector2& position, float angle) {
    Body2DRecord* b = m_impl->bodies.Get(id);
    if (!b) return;
    // A pending target would otherwise pull the body away from its new pose in the next Step.
    // Velocities are left alone, so a moving body carries on from here.
    b->hasTarget = false;
    b->body->SetTransform(ToB2(position), angle * kDegToRad);
    b->body->SetAwake(true);
}

void PhysicsWorld2D::MoveKinematic(Body2DId id, const Vector2& position, float angle) {
    Body2DRecord* b = m_impl->bodies.Get(id);
    if (!b) return;
    if (b->def.type != BodyType::Kinematic) {
        SetPose(id, position, angle);
        return;
    }
    // Only stored, because the velocity depends on the dt that Step receives. A second call before
    // that Step replaces the first.
    b->hasTarget = true;
    b->targetPosition = ToB2(position);
    b->targetAngle = angle * kDegToRad;
}

Vector2 PhysicsWorld2D::GetLinearVelocity(Body2DId id) const {
    const Body2DRecord* b = m_impl->bodies.Get(id);
    return b ? FromB2(b->body->GetLinearVelocity()) : Vector2();
}

// On a kinematic body the velocity lasts until it is changed, but with a MoveKinematic target
// pending the next Step overwrites it and leaves it at zero.
void PhysicsWorld2D::SetLinearVelocity(Body2DId id, const Vector2& velocity) {
    Body2DRecord* b = m_impl->bodies.Get(id);
    if (b && b->def.type != BodyType::Static) b->body->SetLinearVelocity(ToB2(velocity));
}

float PhysicsWorld2D::GetAngularVelocity(Body2DId id) const {
    const Body2DRecord* b = m_impl->bodies.Get(id);
    return b ? b->body->GetAngularVelocity() * kRadToDeg : 0.0f;
}

void PhysicsWorld2D::SetAngularVelocity(Body2DId id, float degreesPerSecond) {
    Body2DRecord* b = m_impl->bodies.Get(id);
    if (b && b->def.type != BodyType::Static) b->body->SetAngularVelocity(degreesPerSecond * kDegToRad);
}

// Returns the requested mass from the definition, also for static and kinematic bodies, whose mass
// in Box2D is zero.
float PhysicsWorld2D::GetMass(Body2DId id) const {
    const Body2DRecord* b = m_impl->bodies.Get(id);
    return b ? b->def.mass : 0.0f;
}

void PhysicsWorld2D::SetMass(Body2DId id, float mass) {
    Body2DRecord* b = m_impl->bodies.Get(id);
    if (!b) return;
    b->def.mass = std::max(mass, 1e-6f);
    m_impl->UpdateMass(*b);
}

void PhysicsWorld2D::SetLinearDrag(Body2DId id, float drag) {
    if (Body2DRecord* b = m_impl->bodies.Get(id)) {
        // Box2D scales velocity by 1 / (1 + dt * damping) each step, so a negative value would
        // speed the body up.
        b->def.linearDrag = std::max(drag, 0.0f);
        b->body->SetLinearDamping(b->def.linearDrag);
    }
}

void PhysicsWorld2D::SetAngularDrag(Body2DId id, float drag) {
    if (Body2DRecord* b = m_impl->bodies.Get(id)) {
        b->def.angularDrag = std::max(drag, 0.0f);
        b->body->SetAngularDamping(b->def.angularDrag);
    }
}

void PhysicsWorld2D::SetGravityScale(Body2DId id, float scale) {
    if (Body2DRecord* b = m_impl->bodies.Get(id)) {
        b->def.gravityScale = scale;
        b->body->SetGravityScale(scale);
    }
}

bool PhysicsWorld2D::IsSleeping(Body2DId id) const {
    const Body2DRecord* b = m_impl->bodies.Get(id);
    // Box2D lets kinematic bodies sleep as well; only dynamic ones are reported as sleeping.
    return b && b->def.type == BodyType::Dynamic && !b->body->IsAwake();
}

void PhysicsWorld2D::WakeUp(Body2DId id) {
    if (Body2DRecord* b = m_impl->bodies.Get(id)) b->body->SetAwake(true);
}

uint64_t PhysicsWorld2D::GetUserData(Body2DId id) const {
    const Body2DRecord* b = m_impl->bodies.Get(id);
    return b ? b->def.userData : 0;
}

void PhysicsWorld2D::SetUserData(Body2DId id, uint64_t userData) {
    if (Body2DRecord* b = m_impl->bodies.Get(id)) b->def.userData = userData;
}

void PhysicsWorld2D::AddForce(Body2DId id, const Vector2& force, ForceMode mode) {
    Body2DRecord* b = m_impl->bodies.Get(id);
    if (!b || b->def.type != BodyType::Dynamic) return;
    const b2Vec2 f = ToB2(force);
    // The mass turns an acceleration into a force, or a velocity change into an impulse: at 2 kg
    // an acceleration of (0, 3) needs a force of (0, 6). The flag passed to the apply calls wakes
    // the body.
    const float m = b->body->GetMass();
    b2Body& body = *b->body;
    ApplyForceMode(
        mode, f, [&body](const b2Vec2& v) { body.ApplyForceToCenter(v, true); },
        [&body](const b2Vec2& v) { body.ApplyLinearImpulseToCenter(v, true); }, [m](const b2Vec2& v) { return m * v; });
}

void PhysicsWorld2D::AddForceAtPosition(Body2DId id, const Vector2& force, const Vector2& position, ForceMode mode) {
    Body2DRecord* b = m_impl->bodies.Get(id);
    if (!b || b->def.type != BodyType::Dynamic) return;
    const b2Vec2 f = ToB2(force);
    // A world point. Box2D adds the turn that the push gives about the centre of mass.
    const b2Vec2 p = ToB2(position);
    const float m = b->body->GetMass();
    b2Body& body = *b->body;
    ApplyForceMode(
        mode, f, [&body, &p](const b2Vec2& v) { body.ApplyForce(v, p, true); },
        [&body, &p](const b2Vec2& v) { body.ApplyLinearImpulse(v, p, true); }, [m](const b2Vec2& v) { return m * v; });
}

void PhysicsWorld2D::AddTorque(Body2DId id, float torque, ForceMode mode) {
    Body2DRecord* b = m_impl->bodies.Get(id);
    if (!b || b->def.type != BodyType::Dynamic) return;
    b2Body& body = *b->body;
    ApplyForceMode(
        mode, torque, [&body](float t) { body.ApplyTorque(t, true); }, [&body](float t) { body.ApplyAngularImpulse(t, true); },
        [&body](float t) { return body.GetInertia() * t * kDegToRad; },
        [&body, b](float t) {
            // Sets the spin directly, so it has to respect fixedRotation itself. The separate wake
            // is needed because SetAngularVelocity wakes a body only for a nonzero speed.
            if (!b->def.fixedRotation) body.SetAngularVelocity(body.GetAngularVelocity() + t * kDegToRad);
            body.SetAwake(true);
        });
}

// --- Colliders ---

Collider2DId PhysicsWorld2D::CreateCollider(const Collider2DDef& def) {
    Impl& I = *m_impl;
    const Collider2DId id = I.colliders.Create();
    Collider2DRecord& c = *I.colliders.Get(id);
    c.id = id;
    c.def = def;
    // The layer indexes the matrix and is a shift count in the filter, so it must be within range
    // before the fixture exists.
    c.def.layer = std::clamp(def.layer, 0, kLayerCount - 1);
    c.body = I.bodies.Get(def.body);
    if (!c.body && !def.body.IsNull()) Log::Warning("PhysicsWorld2D::CreateCollider: the body is gone; the collider is static");
    // A stale body handle is replaced by an empty one, so GetBody and ray hits agree with where
    // the fixture really is.
    c.def.body = c.body ? c.body->id : Body2DId{};
    I.CreateFixture(c);
    if (c.body) {
        c.body->colliders.push_back(id);
        I.UpdateMass(*c.body);
    }
    return id;
}

void PhysicsWorld2D::DestroyCollider(Collider2DId id) {
    Impl& I = *m_impl;
    Collider2DRecord* c = I.colliders.Get(id);
    if (!c) return;
    b2Body* owner = c->body ? c->body->body : I.ground;
    // The fixture goes first because it points at the record. Its contacts go with it, and the
    // next Step reports their exits from the previous pairs.
    owner->DestroyFixture(c->fixture);
    if (Body2DRecord* b = c->body) {
        b->colliders.erase(std::remove(b->colliders.begin(), b->colliders.end(), id), b->colliders.end());
        I.UpdateMass(*b);
    }
    I.colliders.Destroy(id);
}

bool PhysicsWorld2D::IsValid(Collider2DId id) const { return m_impl->colliders.Get(id) != nullptr; }

Body2DId PhysicsWorld2D::GetBody(Collider2DId id) const {
    const Collider2DRecord* c = m_impl->colliders.Get(id);
    return c ? c->def.body : Body2DId{};
}

bool PhysicsWorld2D::IsTrigger(Collider2DId id) const {
    const Collider2DRecord* c = m_impl->colliders.Get(id);
    return c && c->def.isTrigger;
}

void PhysicsWorld2D::SetTrigger(Collider2DId id, bool isTrigger) {
    Collider2DRecord* c = m_impl->colliders.Get(id);
    if (!c || c->def.isTrigger == isTrigger) return;
    c->def.isTrigger = isTrigger;
    c->fixture->SetSensor(isTrigger);
}

bool PhysicsWorld2D::IsEnabled(Collider2DId id) const {
    const Collider2DRecord* c = m_impl->colliders.Get(id);
    return c && c->def.enabled;
}

void PhysicsWorld2D::SetEnabled(Collider2DId id, bool enabled) {
    Collider2DRecord* c = m_impl->colliders.Get(id);
    if (!c || c->def.enabled == enabled) return;
    c->def.enabled = enabled;
    // A disabled collider keeps its fixture, so turning it back on needs no rebuild and leaves the
    // body's mass unchanged.
    c->fixture->Refilter();  // the contact filter now refuses (or allows) its pairs
    // A sleeping body is not simulated, so it is woken to react to the contacts it gains or loses.
    if (c->body) c->body->body->SetAwake(true);
}

int PhysicsWorld2D::GetLayer(Collider2DId id) const {
    const Collider2DRecord* c = m_impl->colliders.Get(id);
    return c ? c->def.layer : 0;
}

void PhysicsWorld2D::SetLayer(Collider2DId id, int layer) {
    Collider2DRecord* c = m_impl->colliders.Get(id);
    if (!c) return;
    c->def.layer = std::clamp(layer, 0, kLayerCount - 1);
    c->fixture->Refilter();
}

uint64_t PhysicsWorld2D::GetUserData(Collider2DId id) const {
    const Collider2DRecord* c = m_impl->colliders.Get(id);
    return c ? c->def.userData : 0;
}

void PhysicsWorld2D::SetUserData(Collider2DId id, uint64_t userData) {
    if (Collider2DRecord* c = m_impl->colliders.Get(id)) c->def.userData = userData;
}

// --- Queries ---

namespace {

// Queries bypass the contact filter, and disabled colliders still have fixtures in the world, so
// the enabled test has to be made here.
bool Matches(const Collider2DRecord& c, uint32_t layerMask, bool includeTriggers) {
    if (!c.def.enabled || (c.def.isTrigger && !includeTriggers)) return false;
    return (LayerBit(c.def.layer) & layerMask) != 0;
}

}  // namespace

int PhysicsWorld2D::OverlapCircle(const Vector2& centre, float radius, uint32_t layerMask, bool includeTriggers,
                                  std::vector<Collider2DId>& out) const {
    out.clear();
    if (!(radius > 0.0f)) return 0;
    struct Query final : b2QueryCallback {
        b2CircleShape circle;
        b2Transform xf;
        uint32_t mask = 0;
        bool triggers = false;
        std::vector<Collider2DId>* out = nullptr;
        bool ReportFixture(b2Fixture* f) override {
            const auto* c = reinterpret_cast<const Collider2DRecord*>(f->GetUserData().pointer);
            // The box query works on enlarged bounding boxes and returns near misses, for instance
            // at the corners around the circle, so each candidate gets an exact shape test.
            if (c && Matches(*c, mask, triggers) && b2TestOverlap(&circle, 0, f->GetShape(), 0, xf, f->GetBody()->GetTransform()))
                out->push_back(c->id);
            return true;
        }
    } q;
    q.circle.m_radius = radius;
    q.xf.Set(ToB2(centre), 0.0f);
    q.mask = layerMask;
    q.triggers = includeTriggers;
    q.out = &out;
    b2AABB box;
    box.lowerBound = ToB2(centre) - b2Vec2(radius, radius);
    box.upperBound = ToB2(centre) + b2Vec2(radius, radius);
    m_impl->world.QueryAABB(&q, box);
    // The query visits fixtures in tree order; sorting by handle makes the result independent of
    // it.
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return int(out.size());
}

bool PhysicsWorld2D::Raycast(const Vector2& origin, const Vector2& direction, float maxDistance, uint32_t layerMask,
                             bool includeTriggers, RaycastHit2D& hit) const {
    const float len = glm::length(glm::vec2(direction));
    // A direction this short cannot be normalised. On each false return hit is left untouched.
    if (len < 1e-6f || !(maxDistance > 0.0f)) return false;
    // Limits the ray's end to finite coordinates, so an infinite maxDistance can be passed.
    const float reach = std::min(maxDistance, 1e5f);
    struct Ray final : b2RayCastCallback {
        uint32_t mask = 0;
        bool triggers = false;
        const Collider2DRecord* best = nullptr;
        b2Vec2 point{0, 0}, normal{0, 0};
        float fraction = 1.0f;
        float ReportFixture(b2Fixture* f, const b2Vec2& p, const b2Vec2& n, float fr) override {
            const auto* c = reinterpret_cast<const Collider2DRecord*>(f->GetUserData().pointer);
            // Returning -1 makes Box2D go on as if this fixture were not there; returning 0 would
            // end the cast.
            if (!c || !Matches(*c, mask, triggers)) return -1.0f;  // ignore this fixture
            best = c;
            point = p;
            normal = n;
            fraction = fr;
            // Returning the fraction shortens the ray to this hit. Fixtures come in no particular
            // order, but each later report can only be as near or nearer, so the last one kept is
            // the nearest.
            return fr;
        }
    } r;
    r.mask = layerMask;
    r.triggers = includeTriggers;
    const b2Vec2 from = ToB2(origin);
    // Dividing by len makes the ray exactly reach metres long whatever the direction's length.
    // With direction (0, 2) and reach 10 it ends 10 m up, and a fraction of 0.25 is a distance of
    // 2.5 m.
    const b2Vec2 to = from + (reach / len) * ToB2(direction);
    m_impl->world.RayCast(&r, from, to);
    if (!r.best) return false;
    hit.collider = r.best->id;
    hit.body = r.best->def.body;
    hit.userData = r.best->def.userData;
    hit.point = FromB2(r.point);
    hit.normal = FromB2(r.normal);
    hit.distance = r.fraction * reach;
    return true;
}

}  // namespace Engine
