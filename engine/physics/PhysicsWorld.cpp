// PhysicsWorld: the world, bodies, colliders, forces and the step's events. Joints, character
// controllers and queries are in PhysicsJoints.cpp, PhysicsCharacter.cpp and PhysicsQueries.cpp.
#include "engine/physics/PairDiff.h"
#include "engine/physics/PhysicsWorld.h"

#include "engine/log/Log.h"
#include "engine/physics/ApplyForceMode.h"
#include "engine/physics/PhysicsWorldImpl.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace Engine {

namespace {

constexpr float kMinSize = 1e-4f;  // m: smallest radius / half extent a shape is given
constexpr float kDefaultMargin = 0.04f;  // m: Bullet's convex margin, shrunk for small boxes
// A dynamic body (with its island) sleeps after 2 s slower than these. Bullet's own defaults,
// 0.8 m/s and 1 rad/s, put slowly folding chains to sleep half way; below about 0.2 the jitter
// of resting brick walls keeps them awake for good.
constexpr float kSleepLinear = 0.3f;  // m/s
constexpr float kSleepAngular = 0.3f;  // rad/s

// Gives the volume of the collider's geometry, which RebuildBody uses as the weight of each part
// of a compound. The constant 4.18879 is 4/3 π. The sizes are taken as they stand in the def, so
// they should have been through Sanitize.
float Volume(const ColliderDef& d) {
    switch (d.shape) {
        case ColliderShape::Sphere: return 4.18879020f * d.radius * d.radius * d.radius;
        case ColliderShape::Box: return d.size.x * d.size.y * d.size.z;
        case ColliderShape::Capsule: {
            const float r = d.radius;
            // The height counts both round caps. Radius 0.5 and height 2 leave a cylinder 1 m
            // long, so the volume is 0.785 + 0.524 = 1.309 m³. A height below twice the radius
            // gives a plain sphere.
            const float cylinder = std::max(0.0f, d.height - 2.0f * r);
            return 3.14159265f * r * r * cylinder + 4.18879020f * r * r * r;
        }
    }
    return 0.0f;
}

// Splits a box's half extents into Bullet's inner box and the margin around it, so that the two
// together give the requested size. Half extents of 0.5 on each axis get margin 0.04 and an inner
// 0.46; (1, 0.05, 1) gets margin 0.005 and an inner (0.995, 0.045, 0.995).
void SetBoxHalfExtents(btBoxShape& box, const btVector3& half) {
    // A tenth of the smallest half extent at most, so a thin box keeps most of its size inside the margin.
    const btScalar margin = std::min(kDefaultMargin, 0.1f * half[half.minAxis()]);
    // The base class's setter is called by name because btBoxShape's own setMargin also corrects
    // the inner dimensions for the margin change. Here the next line sets them outright from the
    // half extents.
    box.btConvexInternalShape::setMargin(margin);
    box.setImplicitShapeDimensions(half - btVector3(margin, margin, margin));
}

// Sets a y-aligned capsule to radius and total height. Bullet holds half the cylinder's length in
// y and treats the whole radius as margin: radius 0.5 and height 2 give (0.5, 0.5, 0.5) and margin
// 0.5. The margin goes through the base class, past the capsule's own override.
void SetCapsuleSize(btCapsuleShape& capsule, float radius, float height) {
    capsule.setImplicitShapeDimensions(btVector3(radius, 0.5f * std::max(0.0f, height - 2.0f * radius), radius));
    capsule.btConvexInternalShape::setMargin(radius);
}

// Reshapes in place (same kind only).
void ResizeInPlace(btConvexInternalShape& shape, const ColliderDef& d) {
    // The casts rely on the shape having been made by MakeShape for this same d.shape, which
    // ResizeShape checks first. Keeping the shape object keeps its address, so RebuildBody sees an
    // unchanged structure and can leave the body in the world.
    switch (d.shape) {
        case ColliderShape::Sphere: static_cast<btSphereShape&>(shape).setUnscaledRadius(d.radius); break;
        case ColliderShape::Box: SetBoxHalfExtents(static_cast<btBoxShape&>(shape), ToBt(d.size * 0.5f)); break;
        case ColliderShape::Capsule: SetCapsuleSize(static_cast<btCapsuleShape&>(shape), d.radius, d.height); break;
    }
}

// Orders pairs by their two collider ids alone. The trigger flag is left to SamePair, so a pair
// that changed from contact to trigger sorts to the same place but counts as a different pair.
bool PairLess(const PairEntry& x, const PairEntry& y) {
    if (x.a != y.a) return x.a < y.a;
    return x.b < y.b;
}

bool SamePair(const PairEntry& x, const PairEntry& y) { return x.a == y.a && x.b == y.b && x.trigger == y.trigger; }

// Keeps the (up to) four deepest points.
void AddPoint(ContactRecord& r, const ContactPoint& p) {
    // While there is room each point is simply appended; the depth comparison below starts once
    // the array is full.
    if (r.pointCount < int(r.points.size())) {
        r.points[size_t(r.pointCount++)] = p;
        return;
    }
    // Separation is negative when the surfaces overlap, so the largest value is the shallowest
    // point. With -0.01, -0.02, -0.005 and -0.03 kept, a new -0.015 replaces the -0.005, while a
    // new -0.001 is dropped.
    int shallowest = 0;
    for (int i = 1; i < r.pointCount; ++i)
        if (r.points[size_t(i)].separation > r.points[size_t(shallowest)].separation) shallowest = i;
    if (p.separation < r.points[size_t(shallowest)].separation) r.points[size_t(shallowest)] = p;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Shapes

void PhysicsWorld::Impl::Sanitize(ColliderDef& d) {
    // Brings a def into the range the shape code relies on. It runs before MakeShape and
    // ResizeShape, so that no shape is built with a zero radius or extent.
    d.radius = std::max(d.radius, kMinSize);
    // Negative sizes are mirrored to positive ones and a zero becomes 0.0002 m, twice the smallest
    // half extent.
    d.size = Vector3(std::max(std::fabs(d.size.x), 2 * kMinSize), std::max(std::fabs(d.size.y), 2 * kMinSize),
                     std::max(std::fabs(d.size.z), 2 * kMinSize));
    // The height may stay below twice the radius: the getter then returns it as given, while the
    // shape code treats the cylinder as having zero length.
    d.height = std::max(d.height, 0.0f);
    // The layer indexes the collision matrix and is turned into a bit, so it must be 0..31. A
    // layer of 40 becomes 31 and -1 becomes 0.
    d.layer = std::clamp(d.layer, 0, kLayerCount - 1);
    d.rotation = Quaternion(d.rotation).Normalized();
}

// Makes the Bullet shape for a sanitized def. The position, rotation, centre and capsule direction
// are not part of the shape; LocalFrame supplies them. A shape value outside the enumeration gives
// null.
std::unique_ptr<btConvexInternalShape> PhysicsWorld::Impl::MakeShape(const ColliderDef& d) {
    switch (d.shape) {
        case ColliderShape::Sphere: return std::make_unique<btSphereShape>(d.radius);
        case ColliderShape::Box: {
            auto box = std::make_unique<btBoxShape>(ToBt(d.size * 0.5f));
            // Replaces the margin the constructor chose, so that a new box and one resized in
            // place to the same size are identical.
            SetBoxHalfExtents(*box, ToBt(d.size * 0.5f));
            return box;
        }
        case ColliderShape::Capsule: {
            auto capsule = std::make_unique<btCapsuleShape>(d.radius, std::max(0.0f, d.height - 2.0f * d.radius));
            return capsule;
        }
    }
    return nullptr;
}

// ---------------------------------------------------------------------------------------------
// Pairing rules

bool ObjectInfo::IsMoving() const {
    // A controller has no BodyRecord but moves itself, so it is answered before the body is looked
    // at. A static collider has no body and counts as not moving; an attached trigger follows its
    // body's type.
    if (kind == Kind::Controller) return true;
    return body && body->def.type != BodyType::Static;
}

bool ObjectInfo::IsDynamicSolid() const {
    // True for the body's own shape object. A trigger carried by a dynamic body is a separate
    // object of another kind and does not count.
    return kind == Kind::BodyShape && body && body->def.type == BodyType::Dynamic;
}

// Bullet asks this before it makes a pair. It takes the place of the usual group and mask test,
// which is why objects are added to the world with all bits set.
bool OverlapFilter::needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const {
    auto* o0 = static_cast<btCollisionObject*>(p0->m_clientObject);
    auto* o1 = static_cast<btCollisionObject*>(p1->m_clientObject);
    const auto* a = static_cast<const ObjectInfo*>(o0->getUserPointer());
    const auto* b = static_cast<const ObjectInfo*>(o1->getUserPointer());
    // An object without an ObjectInfo pairs with nothing.
    if (!a || !b) return false;
    if (!m_impl.ShouldPair(*a, *b)) return false;
    // Joined bodies with collision off (Bullet keeps that in the bodies' constraint lists).
    return o0->checkCollideWith(o1) && o1->checkCollideWith(o0);
}

// Decides whether two collision objects may pair. The rules are tried in order and the first that
// applies settles it, so the layer test also holds for triggers.
bool PhysicsWorld::Impl::ShouldPair(const ObjectInfo& a, const ObjectInfo& b) const {
    // A body's attached triggers do not react to its own solids or to each other. The null check
    // matters: two static colliders both have a null body and must not be taken for parts of one
    // body here.
    if (a.body && a.body == b.body) return false;
    // One direction is enough because the matrix is symmetric. For a body with solids on several
    // layers both values are unions, so this lets through some pairs that ReadManifolds later
    // drops collider by collider.
    if ((a.layerBits & b.pairMask) == 0) return false;
    if (!a.IsMoving() && !b.IsMoving()) return false;
    if (a.trigger || b.trigger) return true;
    if (a.IsDynamicSolid() || b.IsDynamicSolid()) return true;
    // What is left here has no trigger and no dynamic solid. A controller therefore pairs with
    // dynamic bodies through the rule above, but not with static or kinematic solids or with
    // another controller.
    if (a.kind == ObjectInfo::Kind::Controller || b.kind == ObjectInfo::Kind::Controller) return false;
    // The remaining case is a kinematic solid against a static or another kinematic one. Neither
    // is pushed by the solver, so such pairs exist just for their events and are optional.
    return def.kinematicContacts;
}

// Joins the matrix rows of each layer present: bits 0 and 3 (value 9) give matrix[0] | matrix[3].
// No layers, as for a body without solids, gives 0, which pairs with nothing.
uint32_t PhysicsWorld::Impl::PairMaskOf(uint32_t layerBits) const {
    uint32_t mask = 0;
    for (int l = 0; l < kLayerCount; ++l)
        if (layerBits & (1u << l)) mask |= matrix[l];
    return mask;
}

// ---------------------------------------------------------------------------------------------
// World

PhysicsWorld::Impl::Impl(const PhysicsWorldDef& d) : def(d) {
    for (uint32_t& row : matrix) row = kAllLayers;
    world.setGravity(ToBt(def.gravity));
    world.getSolverInfo().m_numIterations = std::max(1, def.solverIterations);
    // Only awake objects get new bounds each step; whatever moves a sleeping or static object
    // updates its bounds itself.
    world.setForceUpdateAllAabbs(false);
    // New pairs are looked for once per step, over the moved objects' tree against both trees,
    // instead of on every bounds change: a spine carried with its character changes the bounds of
    // each segment twice a step (the carry, then the step's own update).
    broadphase.m_deferedcollide = true;
    world.getPairCache()->setOverlapFilterCallback(&filter);
    probe.setCollisionShape(&probeSphere);
}

// The bodies and objects belong to their records while the Bullet world holds plain pointers, so
// everything is taken out of the world first. Constraints go before the bodies they refer to. Both
// loops run backwards because removing an entry changes the array.
PhysicsWorld::Impl::~Impl() {
    for (int i = world.getNumConstraints() - 1; i >= 0; --i) world.removeConstraint(world.getConstraint(i));
    btCollisionObjectArray& objects = world.getCollisionObjectArray();
    for (int i = objects.size() - 1; i >= 0; --i) world.removeCollisionObject(objects[i]);
}

PhysicsWorld::PhysicsWorld(const PhysicsWorldDef& def) : m_impl(std::make_unique<Impl>(def)) {}
// Defaulted here, where Impl is a complete type, because std::unique_ptr needs that to delete it.
PhysicsWorld::~PhysicsWorld() = default;

Vector3 PhysicsWorld::GetGravity() const { return m_impl->def.gravity; }

void PhysicsWorld::SetGravity(const Vector3& gravity) {
    m_impl->def.gravity = gravity;
    m_impl->world.setGravity(ToBt(gravity));  // bodies with gravity off keep theirs (zero)
    m_impl->bodies.ForEach([](BodyId, BodyRecord& b) {
        if (b.def.type == BodyType::Dynamic) b.rigid->activate(true);
    });
}

// Writes both rows so the matrix stays symmetric, which lets ShouldPair test a single direction.
// Layers outside 0..31 are ignored.
void PhysicsWorld::SetLayerCollision(int a, int b, bool collide) {
    if (a < 0 || b < 0 || a >= kLayerCount || b >= kLayerCount) return;
    Impl& I = *m_impl;
    const uint32_t rowA = I.matrix[a], rowB = I.matrix[b];
    if (collide) {
        I.matrix[a] |= 1u << b;
        I.matrix[b] |= 1u << a;
    } else {
        I.matrix[a] &= ~(1u << b);
        I.matrix[b] &= ~(1u << a);
    }
    // RefreshAll visits every object and discards its pairs, so it runs just when a bit really
    // changed.
    if (I.matrix[a] != rowA || I.matrix[b] != rowB) I.RefreshAll();
}

bool PhysicsWorld::GetLayerCollision(int a, int b) const {
    if (a < 0 || b < 0 || a >= kLayerCount || b >= kLayerCount) return false;
    return m_impl->LayersPair(a, b);
}

uint32_t PhysicsWorld::GetLayerCollisionMask(int layer) const {
    return (layer >= 0 && layer < kLayerCount) ? m_impl->matrix[layer] : 0u;
}

// Bullet consults the overlap filter when it finds a pair, not again for pairs it already has.
// Refreshing the proxy drops the object's pairs and lets them be found and filtered anew.
void PhysicsWorld::Impl::Refresh(btCollisionObject* object) {
    if (object && object->getBroadphaseHandle()) world.refreshBroadphaseProxy(object);
}

// All masks are brought up to date before the first proxy is refreshed, because the filter reads
// the ObjectInfo of both sides.
void PhysicsWorld::Impl::RefreshAll() {
    bodies.ForEach([&](BodyId, BodyRecord& b) { b.info.pairMask = PairMaskOf(b.info.layerBits); });
    colliders.ForEach([&](ColliderId, ColliderRecord& c) { c.info.pairMask = PairMaskOf(c.info.layerBits); });
    btCollisionObjectArray& objects = world.getCollisionObjectArray();
    for (int i = 0; i < objects.size(); ++i) Refresh(objects[i]);
}

// Runs one step in a fixed order: kinematic targets and trigger poses are applied, stale trigger
// points cleared and the awake state noted, then Bullet steps. After that the pairs are collected
// and compared with the previous ones to make the events, the moved bodies are listed, and idle
// kinematic and fresh static objects are put to sleep.
void PhysicsWorld::Step(float dt) {
    Impl& I = *m_impl;
    // Written as a negation so that NaN is refused as well as zero and negative values. The events
    // and moved bodies of the previous step then stay as they were.
    if (!(dt > 0.0f)) {
        Log::Warning("PhysicsWorld::Step needs a positive time step");
        return;
    }
    // The damping coefficients depend on the step length, so a change of dt recomputes them for
    // each body.
    if (dt != I.dampingDt) {
        I.dampingDt = dt;
        I.bodies.ForEach([&](BodyId, BodyRecord& b) { I.ApplyDamping(b, dt); });
    }
    I.bodies.ForEach([&](BodyId, BodyRecord& b) {
        if (b.def.type == BodyType::Dynamic) {
            // The solver changes velocities during the step. Contact records need the speed at
            // which bodies met, so it is saved here for VelocityOf.
            b.preStepVelocity = b.rigid->getLinearVelocity();
        } else if (b.def.type == BodyType::Kinematic) {
            bool moved = false;
            if (b.hasKinematicTarget) {
                // A target is good for one step. Without a new MoveKinematic call the body stays
                // put in the next one.
                b.hasKinematicTarget = false;
                b.atKinematicTarget = true;
                // The target is a pose of the body's origin; Bullet's transform sits at the centre
                // of mass, so the principal frame is added.
                const btTransform target = b.kinematicTarget * b.principal;
                // The comparison is exact: a target equal to the current pose counts as not moving
                // and lets the body go to sleep.
                moved = !(target == b.rigid->getWorldTransform());
                if (moved) {
                    // Only the current transform: Bullet derives the step's velocity from the last.
                    b.rigid->setWorldTransform(target);
                    I.WakeKinematic(b);
                    // Bodies hanging on a moving kinematic body must not sleep through its motion.
                    for (JointId jid : b.joints) {
                        const JointRecord* j = I.joints.Get(jid);
                        if (!j) continue;
                        for (BodyId other : {j->def.body, j->def.connectedBody})
                            if (BodyRecord* o = I.bodies.Get(other); o && o != &b) o->rigid->activate(true);
                    }
                }
            }
            // Counts steps without motion. WakeKinematic sets it to 0, so a body that moved in
            // this step stays awake; the next step without motion raises it to 1, runs with zero
            // velocity and parks the body at the end.
            if (!moved) ++b.kinematicIdle;
        }
        // Attached triggers are separate objects that Bullet does not carry along, so they are put
        // at the body's pose before the collision pass.
        if (!b.triggers.empty() && b.def.type != BodyType::Static) I.SyncTriggers(b);
    });
    I.PreStepJoints(dt);
    I.ClearTriggerManifolds();

    // Must come right before the step, which may itself put objects to sleep or wake them.
    // CollectPairs needs the state the collision pass started from.
    I.NoteAwakeObjects();
    // Zero as the maximum of substeps makes Bullet take exactly one step of length dt, without its
    // own clock or interpolation.
    I.world.stepSimulation(dt, 0, dt);

    // Compares against previousPairs, which still holds the previous step's list until DiffPairs
    // swaps it.
    I.CollectPairs();
    I.DiffPairs();
    I.moved.clear();
    I.bodies.ForEach([&](BodyId id, BodyRecord& b) {
        // A dynamic body that fell asleep in this step is not listed, since isActive is already
        // false for it.
        if (b.def.type == BodyType::Dynamic && b.rigid->isActive()) I.moved.push_back(id);
        // A kinematic body that was not moved in this step got zero velocity from Bullet in it:
        // park it until it moves again.
        if (b.def.type == BodyType::Kinematic && b.kinematicIdle > 0 && b.rigid->getActivationState() != ISLAND_SLEEPING)
            b.rigid->forceActivationState(ISLAND_SLEEPING);
    });
    // Static colliders added or moved since the last step were left active for this one, so that
    // Bullet would also pair them with sleeping neighbours. The handles are looked up again
    // because a collider may since have been destroyed or attached to a body. An id queued twice
    // does no harm.
    for (ColliderId id : I.freshStaticColliders)
        if (ColliderRecord* c = I.colliders.Get(id); c && c->object && c->info.kind == ObjectInfo::Kind::StaticCollider)
            c->object->forceActivationState(ISLAND_SLEEPING);
    for (BodyId id : I.freshStaticBodies)
        if (BodyRecord* b = I.bodies.Get(id); b && b->def.type == BodyType::Static) b->rigid->forceActivationState(ISLAND_SLEEPING);
    I.freshStaticColliders.clear();
    I.freshStaticBodies.clear();
}

// The reference stays good while the world lives, but the next completed Step replaces its
// contents; the same goes for MovedBodies.
const std::vector<PhysicsEvent>& PhysicsWorld::Events() const { return m_impl->events; }
const std::vector<BodyId>& PhysicsWorld::MovedBodies() const { return m_impl->moved; }

// ---------------------------------------------------------------------------------------------
// Bodies

btTransform PhysicsWorld::Impl::LocalFrame(const ColliderDef& d) {
    // Gives the shape's frame relative to the body's origin, or in the world for a collider
    // without a body. The centre is applied after the rotation, so it turns with the collider:
    // position (0, 1, 0), rotation 90° about z and centre (1, 0, 0) put the shape at (0, 2, 0).
    btTransform t(ToBt(d.rotation), ToBt(d.position));
    t *= btTransform(btQuaternion::getIdentity(), ToBt(d.center));
    if (d.shape == ColliderShape::Capsule && d.direction != Axis::Y) {
        // Bullet's capsule runs along y: turn y onto x (-90° about z) or onto z (+90° about x).
        const btQuaternion turn = d.direction == Axis::X ? btQuaternion(btVector3(0, 0, 1), -SIMD_HALF_PI)
                                                         : btQuaternion(btVector3(1, 0, 0), SIMD_HALF_PI);
        t *= btTransform(turn);
    }
    return t;
}

// Bullet's transform is origin * principal, so multiplying by the inverse gives back the pose
// callers know. Code that changes principal must read this first.
btTransform PhysicsWorld::Impl::OriginPose(const BodyRecord& b) const {
    return b.rigid->getWorldTransform() * b.principal.inverse();
}

// Awake for the next step (Bullet then works out its velocity and its pairs), parked after it
// unless it moves again.
void PhysicsWorld::Impl::WakeKinematic(BodyRecord& b) {
    b.kinematicIdle = 0;
    // The force variant is needed throughout for these states, since plain setActivationState does
    // not leave DISABLE_DEACTIVATION.
    b.rigid->forceActivationState(DISABLE_DEACTIVATION);
}

// Puts the body's origin at a pose at once and takes its triggers along. A pending kinematic
// target is left to the caller.
void PhysicsWorld::Impl::SetOriginPose(BodyRecord& b, const btTransform& origin, bool keepVelocityReference) {
    btRigidBody& r = *b.rigid;
    if (b.def.type == BodyType::Kinematic) WakeKinematic(b);
    if (b.def.type == BodyType::Static && r.isInWorld()) {
        r.forceActivationState(ACTIVE_TAG);  // a moved static body gets one look
        freshStaticBodies.push_back(b.id);
    }
    const btTransform com = origin * b.principal;
    // The pose no longer comes from MoveKinematic, so IsAtKinematicTarget must stop reporting it
    // as reached.
    b.atKinematicTarget = false;
    r.setWorldTransform(com);
    // Bullet works out a kinematic body's velocity from the difference between these two
    // transforms. Setting both makes the jump a teleport with no velocity; keeping the old one
    // makes it count as motion.
    if (!keepVelocityReference) r.setInterpolationWorldTransform(com);
    r.updateInertiaTensor();
    if (r.isInWorld()) world.updateSingleAabb(&r);
    SyncTriggers(b);
}

void PhysicsWorld::Impl::ApplyDamping(BodyRecord& b, float dt) {
    // Bullet damps by (1 - d)^dt per step; choose d so that a step multiplies by 1 / (1 + drag dt).
    auto factor = [dt](float drag) -> btScalar {
        // No drag, or no valid step length yet, means no damping. Step calls this again as soon as
        // its dt differs from the stored one.
        if (!(dt > 0.0f) || drag <= 0.0f) return 0;
        // Solves (1 - d)^dt = 1 / (1 + drag dt) for d. With drag 1 and dt 0.02 this is 1 -
        // 1.02^-50 = 0.628, and one step then multiplies the velocity by 0.372^0.02 = 0.980, which
        // is 1 / 1.02.
        return btScalar(1.0 - std::pow(1.0 + double(dt) * drag, -1.0 / double(dt)));
    };
    b.rigid->setDamping(factor(b.def.linearDrag), factor(b.def.angularDrag));
}

void PhysicsWorld::Impl::SyncTriggers(BodyRecord& b) {
    // Goes through the list RebuildBody filled, so that list must be current when this is called.
    // Triggers out of the world are placed too, but have no bounds to update.
    if (b.triggers.empty()) return;
    const btTransform origin = OriginPose(b);
    for (ColliderRecord* t : b.triggers) {
        if (!t->object) continue;
        t->object->setWorldTransform(origin * LocalFrame(t->def));
        if (t->inWorld) world.updateSingleAabb(t->object.get());
    }
}

// Derives the Bullet body anew from its def and its attached colliders: shape, mass, inertia,
// frame, flags and layers, while its origin stays in place. When the set of shapes and layers is
// unchanged the body stays in the world and keeps its pairs; otherwise, or with force, it is taken
// out and put back in.
void PhysicsWorld::Impl::RebuildBody(BodyRecord& b, bool force) {
    btRigidBody& r = *b.rigid;
    // Both poses must be read with the old principal frame, before it is replaced further down.
    const btTransform origin = OriginPose(b);
    const btTransform originBefore = r.getInterpolationWorldTransform() * b.principal.inverse();
    const uint32_t oldLayerBits = b.info.layerBits;

    b.solids.clear();
    b.triggers.clear();
    uint32_t layerBits = 0;
    for (ColliderId id : b.colliders) {
        ColliderRecord* c = colliders.Get(id);
        // Handles that no longer resolve and disabled colliders are passed over; the disabled ones
        // stay in b.colliders and return with a later rebuild.
        if (!c || !c->def.enabled) continue;
        if (c->def.isTrigger) {
            b.triggers.push_back(c);
        } else {
            // The order of solids is also the order of the compound's children, and
            // ResolveCollider relies on it to turn a child index back into a collider. The first
            // one also supplies the body's material.
            b.solids.push_back(c);
            layerBits |= LayerBit(c->def.layer);
        }
    }

    // Structure: which shape objects Bullet sees. Changing it re-inserts the body.
    bool structural = force || !r.isInWorld() || layerBits != oldLayerBits || b.solids.size() != b.builtShapes.size();
    // Compares addresses. ResizeShape keeps a replaced shape alive until this has run, so the new
    // shape cannot have the old one's address and go unnoticed.
    for (size_t i = 0; !structural && i < b.solids.size(); ++i) structural = b.solids[i]->shape.get() != b.builtShapes[i];
    b.builtShapes.clear();
    for (const ColliderRecord* c : b.solids) b.builtShapes.push_back(c->shape.get());
    // Bullet may still look at the old compound while the body leaves the world.
    std::unique_ptr<btCompoundShape> oldCompound;
    if (structural && r.isInWorld()) world.removeRigidBody(&r);

    const bool dynamic = b.def.type == BodyType::Dynamic;
    // Mass 0 is how Bullet marks a body that forces do not move. The def keeps its own mass for a
    // later change to dynamic.
    const btScalar mass = dynamic ? btScalar(std::max(b.def.mass, 1e-6f)) : btScalar(0);
    btVector3 inertia(0, 0, 0);
    btTransform principal = btTransform::getIdentity();
    btCollisionShape* shape = nullptr;

    // A single solid is used directly, without a compound. The principal frame is then the shape's
    // own frame, so Bullet's transform is the shape's centre and axes.
    if (b.solids.size() == 1) {
        ColliderRecord& c = *b.solids[0];
        shape = c.shape.get();
        principal = LocalFrame(c.def);
        if (dynamic) shape->calculateLocalInertia(mass, inertia);
    } else {
        // Children are added afresh when the structure changed or the compound does not match the
        // solids. If this is found with the body still in the world, it leaves first and is
        // treated as structural from here on.
        if (structural || !b.compound || b.compound->getNumChildShapes() != int(b.solids.size())) {
            if (!structural && r.isInWorld()) world.removeRigidBody(&r);
            structural = true;
            oldCompound = std::move(b.compound);
            b.compound = std::make_unique<btCompoundShape>(true, int(b.solids.size()));
            for (ColliderRecord* c : b.solids) b.compound->addChildShape(LocalFrame(c->def), c->shape.get());
        }
        if (b.solids.empty()) {
            // Bullet reads zero inertia as unlimited resistance to turning, so a dynamic body
            // without solids gets some to be able to rotate: 0.2 on each axis at 2 kg.
            if (dynamic) inertia = btVector3(0.1f, 0.1f, 0.1f) * mass;  // a 0.5 m ball's
        } else {
            std::vector<btScalar>& volumes = scratchVolumes;
            volumes.resize(b.solids.size());
            btScalar total = 0;
            for (size_t i = 0; i < b.solids.size(); ++i) {
                // Volumes stand for masses here, so the parts have equal density. The lower bound
                // keeps the total above zero for the division below.
                volumes[i] = std::max(Volume(b.solids[i]->def), 1e-9f);
                total += volumes[i];
                // After an earlier rebuild the children are still placed relative to the old
                // principal frame. They go back to their frames about the origin first, because
                // the next call reads these transforms.
                b.compound->updateChildTransform(int(i), LocalFrame(b.solids[i]->def), false);
            }
            btVector3 principalInertia;
            b.compound->calculatePrincipalAxisTransform(volumes.data(), principal, principalInertia);
            // Bullet wants the centre of mass at the shape's own origin with its axes along the
            // principal ones, so each child is moved by the inverse of that frame.
            const btTransform toPrincipal = principal.inverse();
            for (size_t i = 0; i < b.solids.size(); ++i)
                b.compound->updateChildTransform(int(i), toPrincipal * LocalFrame(b.solids[i]->def), false);
            // The calls above pass false to put off the bounds, so they are worked out once here.
            b.compound->recalculateLocalAabb();
            // The inertia was computed with volumes as masses, so it is scaled to the real mass.
            // Volumes 1 and 3 with mass 8 give a factor of 2, as if the parts weighed 2 and 6.
            if (dynamic) inertia = principalInertia * (mass / total);
        }
        shape = b.compound.get();
    }
    r.setCollisionShape(shape);
    int flags = r.getCollisionFlags() & ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT);
    if (b.def.type == BodyType::Kinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    r.setCollisionFlags(flags);
    r.setMassProps(mass, inertia);  // mass 0 also sets CF_STATIC_OBJECT, as Bullet's kinematic bodies have
    b.principal = principal;
    // Keeps the origin where it was although the centre of mass may have shifted. With the origin
    // at (5, 0, 0), a sole collider whose centre goes from zero to (0, 1, 0) moves Bullet's
    // position to (5, 1, 0), while GetPosition still gives (5, 0, 0).
    const btTransform com = origin * principal;
    b.atKinematicTarget = false;
    r.setWorldTransform(com);
    // The previous pose gets the same new frame, so the shift of the centre does not look like
    // motion to a kinematic body.
    r.setInterpolationWorldTransform(originBefore * principal);
    r.updateInertiaTensor();

    // Comes after setMassProps because Bullet turns the acceleration into a force with the current
    // mass.
    if (b.def.useGravity && dynamic) {
        r.setFlags(r.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
        r.setGravity(world.getGravity());
    } else {
        // The flag stops Bullet from handing this body the world's gravity when it is added or
        // when the world's gravity changes.
        r.setFlags(r.getFlags() | BT_DISABLE_WORLD_GRAVITY);
        r.setGravity(btVector3(0, 0, 0));
    }
    const uint32_t cons = b.def.constraints;
    // A factor of 0 freezes an axis and 1 leaves it free: FreezePositionX | FreezePositionZ gives
    // (0, 1, 0).
    r.setLinearFactor(btVector3((cons & FreezePositionX) ? 0 : 1, (cons & FreezePositionY) ? 0 : 1,
                                (cons & FreezePositionZ) ? 0 : 1));
    r.setAngularFactor(btVector3((cons & FreezeRotationX) ? 0 : 1, (cons & FreezeRotationY) ? 0 : 1,
                                 (cons & FreezeRotationZ) ? 0 : 1));
    ApplyDamping(b, dampingDt);
    // Bullet has one friction and one restitution per body, so the first enabled solid decides for
    // all of them. Without solids the last values stay.
    if (!b.solids.empty()) {
        r.setFriction(b.solids[0]->def.friction);
        r.setRestitution(b.solids[0]->def.bounciness);
    }

    b.info.kind = ObjectInfo::Kind::BodyShape;
    b.info.body = &b;
    b.info.layerBits = layerBits;
    b.info.pairMask = PairMaskOf(layerBits);

    if (structural) {
        // All group and mask bits are set, so the decision is left to OverlapFilter, which reads
        // the pairMask and layerBits filled in just above.
        world.addRigidBody(&r, -1, -1);
        if (b.def.type == BodyType::Kinematic) {
            WakeKinematic(b);
        } else if (dynamic && !b.def.allowSleep) {
            r.forceActivationState(DISABLE_DEACTIVATION);
        } else if (dynamic) {
            r.forceActivationState(ACTIVE_TAG);
            // Starts the time to sleep over, so a changed body gets its full chance to settle.
            r.setDeactivationTime(0);
        } else {
            r.forceActivationState(ACTIVE_TAG);  // static: asleep after its first step
            freshStaticBodies.push_back(b.id);
        }
        // A changed body type or shape changes how the body's triggers pair too.
        for (ColliderRecord* t : b.triggers)
            if (t->inWorld) Refresh(t->object.get());
    } else {
        world.updateSingleAabb(&r);
        // A sleeping body would not react to its new mass, size or constraints.
        if (dynamic) r.activate(true);
        if (b.def.type == BodyType::Kinematic) WakeKinematic(b);  // its pairs need a new look
    }
    // Runs after principal was replaced, so the joints are updated against the body's new frame.
    for (JointId jid : b.joints)
        if (JointRecord* j = joints.Get(jid)) UpdateJointFrames(*j);
    SyncTriggers(b);
}

BodyId PhysicsWorld::CreateBody(const BodyDef& def) {
    Impl& I = *m_impl;
    const BodyId id = I.bodies.Create();
    BodyRecord& b = *I.bodies.Get(id);
    b.id = id;
    b.def = def;
    b.def.rotation = Quaternion(def.rotation).Normalized();
    b.def.mass = std::max(def.mass, 1e-6f);
    // Bullet's constructor takes a shape and a mass. An empty compound and mass 0 serve for the
    // moment; RebuildBody below sets the real ones from the def.
    b.compound = std::make_unique<btCompoundShape>(true, 0);
    btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, b.compound.get(), btVector3(0, 0, 0));
    info.m_linearSleepingThreshold = kSleepLinear;
    info.m_angularSleepingThreshold = kSleepAngular;
    b.rigid = std::make_unique<btRigidBody>(info);
    b.rigid->setUserPointer(&b.info);
    const btTransform origin = ToBt(b.def.position, b.def.rotation);
    // RebuildBody reads the pose back from the rigid body, so both transforms must be set before
    // it runs.
    b.rigid->setWorldTransform(origin);
    b.rigid->setInterpolationWorldTransform(origin);
    I.RebuildBody(b);
    // Starting velocities apply to dynamic bodies alone; for the other types the def's values are
    // ignored. The angular one is converted from degrees to radians per second.
    if (b.def.type == BodyType::Dynamic) {
        b.rigid->setLinearVelocity(ToBt(def.linearVelocity));
        b.rigid->setAngularVelocity(ToBt(def.angularVelocity * kDegToRad));
    }
    return id;
}

// The body's joints are destroyed with it, but its colliders live on as static colliders at the
// same place in the world. The record goes last, as the steps before still use it.
void PhysicsWorld::DestroyBody(BodyId id) {
    Impl& I = *m_impl;
    BodyRecord* b = I.bodies.Get(id);
    if (!b) return;
    const std::vector<JointId> joints = b->joints;
    for (JointId j : joints) I.DestroyJoint(j);
    // A copy, because DetachCollider erases from the body's own list while this loop runs.
    const std::vector<ColliderId> attached = b->colliders;
    for (ColliderId cid : attached)
        if (ColliderRecord* c = I.colliders.Get(cid)) I.DetachCollider(*c, true);
    if (b->rigid->isInWorld()) I.world.removeRigidBody(b->rigid.get());
    I.bodies.Destroy(id);
}

bool PhysicsWorld::IsValid(BodyId id) const { return m_impl->bodies.Get(id) != nullptr; }

BodyType PhysicsWorld::GetBodyType(BodyId id) const {
    const BodyRecord* b = m_impl->bodies.Get(id);
    return b ? b->def.type : BodyType::Static;
}

void PhysicsWorld::SetBodyType(BodyId id, BodyType type) {
    BodyRecord* b = m_impl->bodies.Get(id);
    if (!b || b->def.type == type) return;
    // A target waiting for the next step would be lost, since Step applies it to kinematic bodies
    // alone. It is applied now, as a teleport.
    if (b->hasKinematicTarget) {
        b->hasKinematicTarget = false;
        m_impl->SetOriginPose(*b, b->kinematicTarget, false);
    }
    b->def.type = type;
    b->atKinematicTarget = false;
    b->rigid->setLinearVelocity(btVector3(0, 0, 0));
    b->rigid->setAngularVelocity(btVector3(0, 0, 0));
    b->rigid->clearForces();
    // Makes the last pose equal to the current one, so a body that turns kinematic derives no
    // velocity from how it moved before.
    b->rigid->setInterpolationWorldTransform(b->rigid->getWorldTransform());
    m_impl->RebuildBody(*b, true);  // Bullet sorts bodies by type when they enter the world
}

// This is the body's origin, not its centre of mass; an unknown body gives the default vector.
Vector3 PhysicsWorld::GetPosition(BodyId id) const {
    const BodyRecord* b = m_impl->bodies.Get(id);
    return b ? FromBt(m_impl->OriginPose(*b).getOrigin()) : Vector3();
}

Quaternion PhysicsWorld::GetRotation(BodyId id) const {
    const BodyRecord* b = m_impl->bodies.Get(id);
    return b ? FromBt(m_impl->OriginPose(*b).getRotation()) : Quaternion();
}

void PhysicsWorld::GetPose(BodyId id, Vector3& position, Quaternion& rotation) const {
    const BodyRecord* b = m_impl->bodies.Get(id);
    if (!b) {
        position = Vector3();
        rotation = Quaternion();
        return;
    }
    const btTransform origin = m_impl->OriginPose(*b);
    position = FromBt(origin.getOrigin());
    rotation = FromBt(origin.getRotation());
}

// The rotation kept is the current one, not that of a waiting MoveKinematic target, and SetPose
// then drops that target.
void PhysicsWorld::SetPosition(BodyId id, const Vector3& position) {
    if (const BodyRecord* b = m_impl->bodies.Get(id)) SetPose(id, position, FromBt(m_impl->OriginPose(*b).getRotation()));
}

void PhysicsWorld::SetRotation(BodyId id, const Quaternion& rotation) {
    if (const BodyRecord* b = m_impl->bodies.Get(id)) SetPose(id, FromBt(m_impl->OriginPose(*b).getOrigin()), rotation);
}

// A teleport: it cancels a waiting kinematic target and gives a kinematic body no velocity. A
// dynamic body keeps the velocity it had and is woken.
void PhysicsWorld::SetPose(BodyId id, const Vector3& position, const Quaternion& rotation) {
    BodyRecord* b = m_impl->bodies.Get(id);
    if (!b) return;
    b->hasKinematicTarget = false;
    m_impl->SetOriginPose(*b, ToBt(position, rotation.Normalized()), false);
    if (b->def.type == BodyType::Dynamic) b->rigid->activate(true);
}

// For a kinematic body this just records the target; the body moves in the next Step, and of
// several calls before it the last counts. Other body types are teleported at once.
void PhysicsWorld::MoveKinematic(BodyId id, const Vector3& position, const Quaternion& rotation) {
    BodyRecord* b = m_impl->bodies.Get(id);
    if (!b) return;
    if (b->def.type != BodyType::Kinematic) {
        SetPose(id, position, rotation);
        return;
    }
    b->hasKinematicTarget = true;
    b->kinematicTarget = ToBt(position, rotation.Normalized());
}

// True from the Step that applied a target until the body is teleported, rebuilt or changed in
// type, or gets a new target.
bool PhysicsWorld::IsAtKinematicTarget(BodyId id) const {
    const BodyRecord* b = m_impl->bodies.Get(id);
    return b && b->def.type == BodyType::Kinematic && b->atKinematicTarget && !b->hasKinematicTarget;
}

Vector3 PhysicsWorld::GetCenterOfMass(BodyId id) const {
    const BodyRecord* b = m_impl->bodies.Get(id);
    return b ? FromBt(b->rigid->getCenterOfMassPosition()) : Vector3();
}

Vector3 PhysicsWorld::GetLinearVelocity(BodyId id) const {
    const BodyRecord* b = m_impl->bodies.Get(id);
    return b && b->def.type != BodyType::Static ? FromBt(b->rigid->getLinearVelocity()) : Vector3();
}

// A kinematic body's velocity comes from its motion and a static one has none, so both ignore
// this.
void PhysicsWorld::SetLinearVelocity(BodyId id, const Vector3& velocity) {
    BodyRecord* b = m_impl->bodies.Get(id);
    if (!b || b->def.type != BodyType::Dynamic) return;
    b->rigid->setLinearVelocity(ToBt(velocity));
    b->rigid->activate(true);
}

Vector3 PhysicsWorld::GetAngularVelocity(BodyId id) const {
    const BodyRecord* b = m_impl->bodies.Get(id);
    return b && b->def.type != BodyType::Static ? FromBt(b->rigid->getAngularVelocity()) * kRadToDeg : Vector3();
}

void PhysicsWorld::SetAngularVelocity(BodyId id, const Vector3& degreesPerSecond) {
    BodyRecord* b = m_impl->bodies.Get(id);
    if (!b || b->def.type != BodyType::Dynamic) return;
    b->rigid->setAngularVelocity(ToBt(degreesPerSecond * kDegToRad));
    b->rigid->activate(true);
}

// Adds the part due to spin, measured from the centre of mass. At velocity (1, 0, 0) and 90°/s
// about z, a point 2 m along x from the centre moves at about (1, 3.14, 0).
Vector3 PhysicsWorld::GetPointVelocity(BodyId id, const Vector3& worldPoint) const {
    const BodyRecord* b = m_impl->bodies.Get(id);
    if (!b || b->def.type == BodyType::Static) return Vector3();
    return FromBt(b->rigid->getVelocityInLocalPoint(ToBt(worldPoint) - b->rigid->getCenterOfMassPosition()));
}

float PhysicsWorld::GetMass(BodyId id) const {
    const BodyRecord* b = m_impl->bodies.Get(id);
    return b ? b->def.mass : 0.0f;
}

void PhysicsWorld::SetMass(BodyId id, float mass) {
    BodyRecord* b = m_impl->bodies.Get(id);
    if (!b) return;
    // Zero would make Bullet treat the body as immovable. For other body types the value is stored
    // and takes effect when they become dynamic.
    b->def.mass = std::max(mass, 1e-6f);
    m_impl->RebuildBody(*b);
}

float PhysicsWorld::GetLinearDrag(BodyId id) const {
    const BodyRecord* b = m_impl->bodies.Get(id);
    return b ? b->def.linearDrag : 0.0f;
}

void PhysicsWorld::SetLinearDrag(BodyId id, float drag) {
    BodyRecord* b = m_impl->bodies.Get(id);
    if (!b) return;
    // Negative drag would add speed, so it is raised to 0. Drag affects nothing but the damping,
    // so no rebuild is needed and a sleeping body is not woken.
    b->def.linearDrag = std::max(drag, 0.0f);
    m_impl->ApplyDamping(*b, m_impl->dampingDt);
}

float PhysicsWorld::GetAngularDrag(BodyId id) const {
    const BodyRecord* b = m_impl->bodies.Get(id);
    return b ? b->def.angularDrag : 0.0f;
}

void PhysicsWorld::SetAngularDrag(BodyId id, float drag) {
    BodyRecord* b = m_impl->bodies.Get(id);
    if (!b) return;
    b->def.angularDrag = std::max(drag, 0.0f);
    m_impl->ApplyDamping(*b, m_impl->dampingDt);
}

bool PhysicsWorld::GetUseGravity(BodyId id) const {
    const BodyRecord* b = m_impl->bodies.Get(id);
    return b && b->def.useGravity;
}

void PhysicsWorld::SetUseGravity(BodyId id, bool useGravity) {
    BodyRecord* b = m_impl->bodies.Get(id);
    // Setting the same value again returns early, because the rebuild would wake a sleeping body.
    if (!b || b->def.useGravity == useGravity) return;
    b->def.useGravity = useGravity;
    m_impl->RebuildBody(*b);
}

uint32_t PhysicsWorld::GetConstraints(BodyId id) const {
    const BodyRecord* b = m_impl->bodies.Get(id);
    return b ? b->def.constraints : 0u;
}

void PhysicsWorld::SetConstraints(BodyId id, uint32_t constraints) {
    BodyRecord* b = m_impl->bodies.Get(id);
    if (!b) return;
    b->def.constraints = constraints;
    m_impl->RebuildBody(*b);
}

// Kinematic and static bodies are also parked in Bullet's sleeping state, but that is internal, so
// they report false here.
bool PhysicsWorld::IsSleeping(BodyId id) const {
    const BodyRecord* b = m_impl->bodies.Get(id);
    return b && b->def.type == BodyType::Dynamic && b->rigid->getActivationState() == ISLAND_SLEEPING;
}

void PhysicsWorld::WakeUp(BodyId id) {
    BodyRecord* b = m_impl->bodies.Get(id);
    if (b && b->def.type == BodyType::Dynamic) b->rigid->activate(true);
}

// Refused for bodies that do not allow sleep. The velocities are cleared first, so the body is at
// rest when something wakes it.
void PhysicsWorld::Sleep(BodyId id) {
    BodyRecord* b = m_impl->bodies.Get(id);
    if (!b || b->def.type != BodyType::Dynamic || !b->def.allowSleep) return;
    b->rigid->setLinearVelocity(btVector3(0, 0, 0));
    b->rigid->setAngularVelocity(btVector3(0, 0, 0));
    b->rigid->setActivationState(ISLAND_SLEEPING);
}

uint64_t PhysicsWorld::GetUserData(BodyId id) const {
    const BodyRecord* b = m_impl->bodies.Get(id);
    return b ? b->def.userData : 0;
}

void PhysicsWorld::SetUserData(BodyId id, uint64_t userData) {
    if (BodyRecord* b = m_impl->bodies.Get(id)) b->def.userData = userData;
}

// ---------------------------------------------------------------------------------------------
// Forces

void PhysicsWorld::AddForce(BodyId id, const Vector3& force, ForceMode mode) {
    BodyRecord* b = m_impl->bodies.Get(id);
    if (!b || b->def.type != BodyType::Dynamic) return;
    btRigidBody& r = *b->rigid;
    // The last function weights the vector by mass for the modes that are independent of mass. A
    // velocity change of 3 m/s on a 2 kg body becomes an impulse of 6 N·s, which Bullet divides by
    // the mass again.
    ApplyForceMode(
        mode, ToBt(force), [&r](const btVector3& f) { r.applyCentralForce(f); },
        [&r](const btVector3& f) { r.applyCentralImpulse(f); }, [b](const btVector3& f) { return f * b->def.mass; });
    r.activate(true);
}

void PhysicsWorld::AddTorque(BodyId id, const Vector3& torque, ForceMode mode) {
    BodyRecord* b = m_impl->bodies.Get(id);
    if (!b || b->def.type != BodyType::Dynamic) return;
    btRigidBody& r = *b->rigid;
    const btVector3 t = ToBt(torque);
    // World inertia times an angular rate: I = R diag(I_local) Rᵀ.
    auto inertiaTimes = [&r](const btVector3& w) {
        const btMatrix3x3& R = r.getWorldTransform().getBasis();
        const btVector3 inv = r.getInvInertiaDiagLocal();
        // The inertia is diagonal in the body's principal axes, so the vector is turned into them,
        // scaled there and turned back.
        btVector3 local = R.transpose() * w;
        // An inverse inertia of 0 stands for an axis that cannot be turned. It gives 0 instead of
        // a division by zero.
        local = btVector3(inv.x() != 0 ? local.x() / inv.x() : 0, inv.y() != 0 ? local.y() / inv.y() : 0,
                          inv.z() != 0 ? local.z() / inv.z() : 0);
        return R * local;
    };
    // Force and impulse go to Bullet as torques. An angular acceleration is converted from degrees
    // and multiplied by the inertia, and a velocity change is added to the angular velocity
    // directly. That path bypasses Bullet's torque functions, so the angular factor is applied by
    // hand to keep frozen axes still.
    ApplyForceMode(
        mode, t, [&r](const btVector3& v) { r.applyTorque(v); }, [&r](const btVector3& v) { r.applyTorqueImpulse(v); },
        [&inertiaTimes](const btVector3& v) { return inertiaTimes(v * kDegToRad); },
        [&r](const btVector3& v) { r.setAngularVelocity(r.getAngularVelocity() + v * kDegToRad * r.getAngularFactor()); });
    r.activate(true);
}

void PhysicsWorld::AddForceAtPosition(BodyId id, const Vector3& force, const Vector3& position, ForceMode mode) {
    BodyRecord* b = m_impl->bodies.Get(id);
    if (!b || b->def.type != BodyType::Dynamic) return;
    btRigidBody& r = *b->rigid;
    // Bullet takes the point relative to the centre of mass. A force whose line misses it also
    // makes the body spin.
    const btVector3 rel = ToBt(position) - r.getCenterOfMassPosition();
    ApplyForceMode(
        mode, ToBt(force), [&r, &rel](const btVector3& f) { r.applyForce(f, rel); },
        [&r, &rel](const btVector3& f) { r.applyImpulse(f, rel); }, [b](const btVector3& f) { return f * b->def.mass; });
    r.activate(true);
}

void PhysicsWorld::AddExplosionForce(BodyId id, float force, const Vector3& centre, float radius,
                                     float upwardsModifier, ForceMode mode) {
    BodyRecord* b = m_impl->bodies.Get(id);
    if (!b || b->def.type != BodyType::Dynamic) return;
    const btVector3 com = b->rigid->getCenterOfMassPosition();
    const btScalar distance = (com - ToBt(centre)).length();
    // A radius of 0 or less means unlimited reach and full strength at any distance.
    if (radius > 0.0f && distance > radius) return;
    // The strength falls off linearly to 0 at the radius: force 100, radius 10 and distance 4 give
    // 60.
    const float strength = radius > 0.0f ? force * (1.0f - float(distance) / radius) : force;
    // Lowering the centre tilts the push upwards, while the falloff above still uses the true
    // centre. For a body 3 m to the side at the same height, a modifier of 4 gives the direction
    // (0.6, 0.8, 0).
    btVector3 dir = com - (ToBt(centre) - btVector3(0, upwardsModifier, 0));
    const btScalar len = dir.length();
    // A body right at the lowered centre has no direction of its own and is pushed straight up.
    dir = len > btScalar(1e-6) ? dir / len : btVector3(0, 1, 0);
    AddForce(id, FromBt(dir * strength), mode);
}

// ---------------------------------------------------------------------------------------------
// Colliders

void PhysicsWorld::Impl::RemoveColliderObject(ColliderRecord& c) {
    // Safe to repeat, since an object outside the world is left alone. The object itself is kept
    // for reuse.
    if (c.inWorld) {
        world.removeCollisionObject(c.object.get());
        // info.trigger must still be as it was when the object was added, or the count goes wrong.
        // AddColliderObject therefore removes the object before it fills in the info again.
        if (c.info.trigger) --triggersInWorld;
    }
    c.inWorld = false;
}

// Puts c's own collision object (if it should have one) in the state its def says, then rebuilds
// its body, which also picks up c as a solid or a trigger.
void PhysicsWorld::Impl::AddColliderObject(ColliderRecord& c) {
    BodyRecord* body = bodies.Get(c.def.body);
    RemoveColliderObject(c);
    // Static colliders, triggers and controller capsules have a collision object of their own. A
    // solid on a body has none, because it is part of the body's shape.
    const bool own = !body || c.def.isTrigger || c.controller;
    if (own) {
        if (!c.object) {
            c.object = std::make_unique<btCollisionObject>();
            c.object->setUserPointer(&c.info);
        }
        c.object->setCollisionShape(c.shape.get());
        c.info.kind = c.controller ? ObjectInfo::Kind::Controller
                                   : (body ? ObjectInfo::Kind::AttachedTrigger : ObjectInfo::Kind::StaticCollider);
        c.info.body = c.controller ? nullptr : body;
        c.info.collider = &c;
        c.info.trigger = c.def.isTrigger && !c.controller;
        c.info.layerBits = LayerBit(c.def.layer);
        c.info.pairMask = PairMaskOf(c.info.layerBits);
        // Attached triggers and controllers are moved by code, so they are flagged kinematic; what
        // stands alone in the world is static.
        int flags = (body || c.controller) ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
        // Bullet still finds the contact points of such an object, but the solver does not push
        // anything because of them.
        if (c.info.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
        c.object->setCollisionFlags(flags);
        c.object->setFriction(c.def.friction);
        c.object->setRestitution(c.def.bounciness);
        // The pose must be right before the object is added, as Bullet takes its first bounds from
        // it.
        UpdateColliderObject(c);
        // A disabled collider keeps a placed object but stays out of the world.
        if (c.def.enabled) {
            world.addCollisionObject(c.object.get(), -1, -1);
            c.inWorld = true;
            if (c.info.trigger) ++triggersInWorld;
            if (body || c.controller) {
                c.object->forceActivationState(DISABLE_DEACTIVATION);
            } else {
                // Static: after its first step asleep, so Bullet pairs it only with awake bodies.
                c.object->forceActivationState(ACTIVE_TAG);
                freshStaticColliders.push_back(c.id);
            }
        }
    } else {
        // The object has already left the world above, so it can be deleted. RebuildBody below
        // then takes the shape into the body.
        c.object.reset();
        c.info = ObjectInfo{};
    }
    if (body) RebuildBody(*body);
}

// Places c's own collision object from its def (and its body's pose).
void PhysicsWorld::Impl::UpdateColliderObject(ColliderRecord& c) {
    if (!c.object) return;
    // The body comes from the info, not the def. For a controller it is null, so the def's
    // position is read as a world position.
    if (const BodyRecord* body = c.info.body)
        c.object->setWorldTransform(OriginPose(*body) * LocalFrame(c.def));
    else
        c.object->setWorldTransform(LocalFrame(c.def));
    if (c.inWorld) world.updateSingleAabb(c.object.get());
}

// After a change of pose or size that keeps the structure.
void PhysicsWorld::Impl::RefreshColliderPlacement(ColliderRecord& c) {
    BodyRecord* body = bodies.Get(c.def.body);
    if (c.object) UpdateColliderObject(c);
    if (c.inWorld && c.info.kind == ObjectInfo::Kind::StaticCollider) {
        c.object->forceActivationState(ACTIVE_TAG);  // a moved static collider gets one look
        freshStaticColliders.push_back(c.id);
    }
    // A solid's placement shapes the body's mass centre and inertia, so the body is rebuilt.
    // Triggers, disabled colliders and controllers play no part in those.
    if (body && !c.def.isTrigger && c.def.enabled && !c.controller) RebuildBody(*body);
}

void PhysicsWorld::Impl::ResizeShape(ColliderRecord& c, const ColliderDef& next) {
    // Must be worked out before the def is overwritten on the next line.
    const bool sameKind = next.shape == c.def.shape;
    c.def = next;
    if (sameKind) {
        ResizeInPlace(*c.shape, c.def);
        RefreshColliderPlacement(c);
        return;
    }
    // A new kind of shape: a new Bullet shape, so out of the world and back in (the body's
    // rebuild sees a new shape object and re-inserts it). The old shape lives until then.
    RemoveColliderObject(c);
    const std::unique_ptr<btConvexInternalShape> old = std::move(c.shape);
    c.shape = Impl::MakeShape(c.def);
    AddColliderObject(c);
}

// Turns an attached collider into a static one. Without a body this does nothing. The body is
// rebuilt without the collider before AddColliderObject gives it an object of its own.
void PhysicsWorld::Impl::DetachCollider(ColliderRecord& c, bool keepWorldPose) {
    BodyRecord* body = bodies.Get(c.def.body);
    if (!body) return;
    if (keepWorldPose) {
        // Without a body the def's position and rotation are read in world space, so they are
        // converted: a body at (10, 0, 0) without rotation and a collider at (0, 1, 0) give (10,
        // 1, 0). The centre is left out because LocalFrame still adds it.
        const btTransform placed = OriginPose(*body) * btTransform(ToBt(c.def.rotation), ToBt(c.def.position));
        c.def.position = FromBt(placed.getOrigin());
        c.def.rotation = FromBt(placed.getRotation());
    }
    body->colliders.erase(std::remove(body->colliders.begin(), body->colliders.end(), c.id), body->colliders.end());
    c.def.body = BodyId{};
    RemoveColliderObject(c);
    RebuildBody(*body);
    AddColliderObject(c);
}

// The id goes into the body's list before AddColliderObject runs, because the rebuild in there
// finds the collider through that list.
ColliderId PhysicsWorld::CreateCollider(const ColliderDef& def) {
    Impl& I = *m_impl;
    const ColliderId id = I.colliders.Create();
    ColliderRecord& c = *I.colliders.Get(id);
    c.id = id;
    c.def = def;
    Impl::Sanitize(c.def);
    c.shape = Impl::MakeShape(c.def);
    if (BodyRecord* body = I.bodies.Get(def.body)) {
        body->colliders.push_back(id);
    } else {
        if (!def.body.IsNull()) Log::Warning("PhysicsWorld::CreateCollider: the body is gone; the collider is static");
        // Clears a handle that did not resolve, so the collider's position counts as a world
        // position.
        c.def.body = BodyId{};
    }
    I.AddColliderObject(c);
    return id;
}

void PhysicsWorld::DestroyCollider(ColliderId id) {
    Impl& I = *m_impl;
    ColliderRecord* c = I.colliders.Get(id);
    if (!c) return;
    if (c->controller) {
        Log::Warning("PhysicsWorld::DestroyCollider: a controller's capsule goes with its controller");
        return;
    }
    I.RemoveColliderObject(*c);
    if (BodyRecord* body = I.bodies.Get(c->def.body)) {
        body->colliders.erase(std::remove(body->colliders.begin(), body->colliders.end(), id), body->colliders.end());
        // The body's lists and its Bullet shape point into this record. The rebuild lets go of
        // them before the record is destroyed below.
        I.RebuildBody(*body);
    }
    I.colliders.Destroy(id);
}

bool PhysicsWorld::IsValid(ColliderId id) const { return m_impl->colliders.Get(id) != nullptr; }

BodyId PhysicsWorld::GetBody(ColliderId id) const {
    const ColliderRecord* c = m_impl->colliders.Get(id);
    return c ? c->def.body : BodyId{};
}

// Moves the collider to another body, or makes it static when bodyId does not resolve. The
// position and rotation are read in the new body's frame, or in the world without one. Passing the
// current body puts the collider at the end of its list, which can change which solid supplies the
// material.
void PhysicsWorld::SetBody(ColliderId id, BodyId bodyId, const Vector3& position, const Quaternion& rotation) {
    Impl& I = *m_impl;
    ColliderRecord* c = I.colliders.Get(id);
    if (!c || c->controller) return;
    BodyRecord* next = I.bodies.Get(bodyId);
    BodyRecord* previous = I.bodies.Get(c->def.body);
    I.RemoveColliderObject(*c);
    if (previous) {
        previous->colliders.erase(std::remove(previous->colliders.begin(), previous->colliders.end(), id),
                                  previous->colliders.end());
        c->def.body = BodyId{};
        I.RebuildBody(*previous);
    }
    c->def.body = next ? next->id : BodyId{};
    c->def.position = position;
    c->def.rotation = rotation.Normalized();
    if (next) next->colliders.push_back(id);
    I.AddColliderObject(*c);
}

void PhysicsWorld::SetColliderPose(ColliderId id, const Vector3& position, const Quaternion& rotation) {
    ColliderRecord* c = m_impl->colliders.Get(id);
    if (!c || c->controller) return;
    c->def.position = position;
    c->def.rotation = rotation.Normalized();
    m_impl->RefreshColliderPlacement(*c);
}

// As stored: relative to the body when there is one, otherwise in the world.
Vector3 PhysicsWorld::GetColliderPosition(ColliderId id) const {
    const ColliderRecord* c = m_impl->colliders.Get(id);
    return c ? c->def.position : Vector3();
}

Quaternion PhysicsWorld::GetColliderRotation(ColliderId id) const {
    const ColliderRecord* c = m_impl->colliders.Get(id);
    return c ? c->def.rotation : Quaternion();
}

ColliderShape PhysicsWorld::GetShape(ColliderId id) const {
    const ColliderRecord* c = m_impl->colliders.Get(id);
    return c ? c->def.shape : ColliderShape::Box;
}

// Edits a copy of the def, so that ResizeShape can compare the old and the new kind. The box size
// and capsule height are kept and return if the shape is read later. A controller's capsule is
// left alone; SetBox and SetCapsule work the same way.
void PhysicsWorld::SetSphere(ColliderId id, const Vector3& center, float radius) {
    ColliderRecord* c = m_impl->colliders.Get(id);
    if (!c || c->controller) return;
    ColliderDef next = c->def;
    next.shape = ColliderShape::Sphere;
    next.center = center;
    next.radius = radius;
    Impl::Sanitize(next);
    m_impl->ResizeShape(*c, next);
}

void PhysicsWorld::SetBox(ColliderId id, const Vector3& center, const Vector3& size) {
    ColliderRecord* c = m_impl->colliders.Get(id);
    if (!c || c->controller) return;
    ColliderDef next = c->def;
    next.shape = ColliderShape::Box;
    next.center = center;
    next.size = size;
    Impl::Sanitize(next);
    m_impl->ResizeShape(*c, next);
}

void PhysicsWorld::SetCapsule(ColliderId id, const Vector3& center, float radius, float height, Axis direction) {
    ColliderRecord* c = m_impl->colliders.Get(id);
    if (!c || c->controller) return;
    ColliderDef next = c->def;
    next.shape = ColliderShape::Capsule;
    next.center = center;
    next.radius = radius;
    next.height = height;
    next.direction = direction;
    Impl::Sanitize(next);
    m_impl->ResizeShape(*c, next);
}

Vector3 PhysicsWorld::GetCenter(ColliderId id) const {
    const ColliderRecord* c = m_impl->colliders.Get(id);
    return c ? c->def.center : Vector3();
}

float PhysicsWorld::GetRadius(ColliderId id) const {
    const ColliderRecord* c = m_impl->colliders.Get(id);
    return c ? c->def.radius : 0.0f;
}

Vector3 PhysicsWorld::GetSize(ColliderId id) const {
    const ColliderRecord* c = m_impl->colliders.Get(id);
    return c ? c->def.size : Vector3();
}

float PhysicsWorld::GetHeight(ColliderId id) const {
    const ColliderRecord* c = m_impl->colliders.Get(id);
    return c ? c->def.height : 0.0f;
}

Axis PhysicsWorld::GetDirection(ColliderId id) const {
    const ColliderRecord* c = m_impl->colliders.Get(id);
    return c ? c->def.direction : Axis::Y;
}

bool PhysicsWorld::IsTrigger(ColliderId id) const {
    const ColliderRecord* c = m_impl->colliders.Get(id);
    return c && c->def.isTrigger;
}

void PhysicsWorld::SetTrigger(ColliderId id, bool isTrigger) {
    ColliderRecord* c = m_impl->colliders.Get(id);
    if (!c || c->controller || c->def.isTrigger == isTrigger) return;
    c->def.isTrigger = isTrigger;
    // For a collider on a body this changes where it lives: a new trigger leaves the body's shape
    // and gets its own object, and a new solid goes the other way.
    m_impl->AddColliderObject(*c);
}

bool PhysicsWorld::IsEnabled(ColliderId id) const {
    const ColliderRecord* c = m_impl->colliders.Get(id);
    return c && c->def.enabled;
}

void PhysicsWorld::SetEnabled(ColliderId id, bool enabled) {
    ColliderRecord* c = m_impl->colliders.Get(id);
    if (!c || c->def.enabled == enabled) return;
    c->def.enabled = enabled;
    // The controller keeps its own copy of this setting, so both are changed together.
    if (c->controller) c->controller->def.enabled = enabled;
    m_impl->AddColliderObject(*c);
}

int PhysicsWorld::GetLayer(ColliderId id) const {
    const ColliderRecord* c = m_impl->colliders.Get(id);
    return c ? c->def.layer : 0;
}

void PhysicsWorld::SetLayer(ColliderId id, int layer) {
    ColliderRecord* c = m_impl->colliders.Get(id);
    layer = std::clamp(layer, 0, kLayerCount - 1);
    if (!c || c->def.layer == layer) return;
    c->def.layer = layer;
    if (c->controller) c->controller->def.layer = layer;
    // Taking the object out and in again makes Bullet find and filter its pairs with the new
    // layer.
    m_impl->AddColliderObject(*c);
}

void PhysicsWorld::SetMaterial(ColliderId id, float friction, float bounciness) {
    ColliderRecord* c = m_impl->colliders.Get(id);
    if (!c) return;
    c->def.friction = friction;
    c->def.bounciness = bounciness;
    if (c->object) {
        c->object->setFriction(friction);
        c->object->setRestitution(bounciness);
    } else if (BodyRecord* body = m_impl->bodies.Get(c->def.body); body && !body->solids.empty()) {
        // The collider may not be the first solid, so the values are read from that one. Changing
        // any other solid's material then leaves the body's as it is.
        body->rigid->setFriction(body->solids[0]->def.friction);
        body->rigid->setRestitution(body->solids[0]->def.bounciness);
    }
}

uint64_t PhysicsWorld::GetUserData(ColliderId id) const {
    const ColliderRecord* c = m_impl->colliders.Get(id);
    return c ? c->def.userData : 0;
}

void PhysicsWorld::SetUserData(ColliderId id, uint64_t userData) {
    if (ColliderRecord* c = m_impl->colliders.Get(id)) {
        c->def.userData = userData;
        m_impl->pairsStale = true;  // its pairs carry it
    }
}

// Returns false and leaves min and max untouched for an unknown or disabled collider.
bool PhysicsWorld::GetBounds(ColliderId id, Vector3& min, Vector3& max) const {
    const Impl& I = *m_impl;
    const ColliderRecord* c = I.colliders.Get(id);
    if (!c || !c->def.enabled) return false;
    btTransform world;
    // A solid on a body has no object of its own, so the pose is worked out from the body. This
    // also keeps an attached trigger's bounds current between steps, when its object may lag
    // behind.
    if (const BodyRecord* body = I.bodies.Get(c->def.body); body && !c->controller)
        world = I.OriginPose(*body) * Impl::LocalFrame(c->def);
    else
        world = c->object ? c->object->getWorldTransform() : Impl::LocalFrame(c->def);
    btVector3 lo, hi;
    c->shape->getAabb(world, lo, hi);
    min = FromBt(lo);
    max = FromBt(hi);
    return true;
}

// ---------------------------------------------------------------------------------------------
// Pairs and events

ColliderRecord* PhysicsWorld::Impl::ResolveCollider(const btCollisionObject* object, int childIndex) const {
    // Finds which collider a contact point belongs to. Objects of their own name it directly; a
    // body's shape needs the child index.
    const auto* info = static_cast<const ObjectInfo*>(object->getUserPointer());
    if (!info) return nullptr;
    if (info->kind != ObjectInfo::Kind::BodyShape) return info->collider;
    const BodyRecord* body = info->body;
    // A lone solid is used without a compound, so the child index means nothing here.
    if (body->solids.size() == 1) return body->solids[0];
    if (childIndex >= 0 && childIndex < int(body->solids.size())) return body->solids[size_t(childIndex)];
    return nullptr;
}

Vector3 PhysicsWorld::Impl::VelocityOf(const ColliderRecord& c) const {
    // A controller has no velocity in Bullet, so it comes from its last motion: 0.1 m in a step of
    // 0.02 s is 5 m/s.
    if (c.controller) return dampingDt > 0.0f ? c.controller->lastMotion / dampingDt : Vector3();
    const BodyRecord* body = bodies.Get(c.def.body);
    if (!body) return Vector3();
    switch (body->def.type) {
        // The velocity before the step, since the solver has already changed the current one
        // through the very contact being reported.
        case BodyType::Dynamic: return FromBt(body->preStepVelocity);
        case BodyType::Kinematic: return FromBt(body->rigid->getLinearVelocity());
        case BodyType::Static: break;
    }
    return Vector3();
}

// Bullet keeps contact points from step to step and only drops one when the two surfaces part
// along its normal; a body passing through a trigger keeps its entry point (ever deeper) until the
// bounds part. Triggers need only this step's overlap, so their points are cleared before each
// narrowphase, except for pairs Bullet will not look at (both asleep or static): those keep theirs.
void PhysicsWorld::Impl::ClearTriggerManifolds() {
    if (triggersInWorld == 0) return;  // no manifold has a trigger on one side
    const int manifolds = dispatcher.getNumManifolds();
    for (int m = 0; m < manifolds; ++m) {
        btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(m);
        const btCollisionObject* o0 = manifold->getBody0();
        const btCollisionObject* o1 = manifold->getBody1();
        // Ordinary contacts between solids keep their points, which Bullet's solver needs from
        // step to step.
        if (o0->hasContactResponse() && o1->hasContactResponse()) continue;
        if (o0->isActive() || o1->isActive()) manifold->clearManifold();
    }
}

bool PairDispatcher::Released(const btPersistentManifold* manifold) const {
    // Compares addresses without reading through them, so it may be asked about a manifold that is
    // already gone.
    return std::find(m_released.begin(), m_released.end(), manifold) != m_released.end();
}

// Bullet runs a pair's collision only when one of its objects is active; the others' manifolds stay
// as they were. What each object was when the pass ran decides which pairs are carried over.
void PhysicsWorld::Impl::NoteAwakeObjects() {
    const btCollisionObjectArray& objects = world.getCollisionObjectArray();
    for (int i = 0; i < objects.size(); ++i)
        if (auto* info = static_cast<ObjectInfo*>(objects[i]->getUserPointer())) info->awake = objects[i]->isActive();
}

// A pair of last step is the same now when its manifold is still there and Bullet left it alone.
bool PhysicsWorld::Impl::Carries(const PairEntry& e) const {
    // The order matters: a released manifold must not be dereferenced, so this check comes before
    // its bodies are read below.
    if (!e.manifold || dispatcher.Released(e.manifold)) return false;
    const auto* i0 = static_cast<const ObjectInfo*>(e.manifold->getBody0()->getUserPointer());
    const auto* i1 = static_cast<const ObjectInfo*>(e.manifold->getBody1()->getUserPointer());
    return i0 && i1 && !i0->awake && !i1->awake;
}

// The pairs the manifolds show (those the collision pass ran on, when awakeOnly), in manifold order.
void PhysicsWorld::Impl::ReadManifolds(bool awakeOnly, std::vector<PairEntry>& out) const {
    const int manifolds = dispatcher.getNumManifolds();
    for (int m = 0; m < manifolds; ++m) {
        const btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(m);
        const int count = manifold->getNumContacts();
        if (count == 0) continue;
        const btCollisionObject* o0 = manifold->getBody0();
        const btCollisionObject* o1 = manifold->getBody1();
        const auto* i0 = static_cast<const ObjectInfo*>(o0->getUserPointer());
        const auto* i1 = static_cast<const ObjectInfo*>(o1->getUserPointer());
        // With awakeOnly this skips just the pairs that Carries may keep, so reading and carrying
        // over do not cover the same manifold twice.
        if (!i0 || !i1 || (awakeOnly && !i0->awake && !i1->awake)) continue;
        const bool trigger = i0->trigger || i1->trigger;
        // With one collider a side, the first point that counts settles the pair.
        const bool single = !(i0->kind == ObjectInfo::Kind::BodyShape && i0->body->solids.size() > 1) &&
                            !(i1->kind == ObjectInfo::Kind::BodyShape && i1->body->solids.size() > 1);
        int entry = -1;  // this manifold's last entry
        for (int p = 0; p < count; ++p) {
            const btManifoldPoint& pt = manifold->getContactPoint(p);
            const btScalar d = pt.getDistance();
            // A trigger needs real overlap, while solids already count as touching within the
            // contact offset. With an offset of 0.01, a gap of 0.005 is a contact but not a
            // trigger overlap.
            if (trigger ? d >= 0 : d > def.contactOffset) continue;
            const ColliderRecord* c0 = ResolveCollider(o0, pt.m_index0);
            const ColliderRecord* c1 = ResolveCollider(o1, pt.m_index1);
            // The broadphase tested the union of a body's layers. Here the two colliders' own
            // layers are checked, which drops the parts of a compound that should ignore each
            // other.
            if (!c0 || !c1 || c0 == c1 || !LayersPair(c0->def.layer, c1->def.layer)) continue;
            // The smaller id becomes a, whichever side Bullet put it on. The same two colliders
            // thus give the same entry each step, as sorting and comparing need.
            const bool swap = c1->id < c0->id;
            const ColliderRecord& a = swap ? *c1 : *c0;
            const ColliderRecord& b = swap ? *c0 : *c1;
            // Neighbouring points of one pair share an entry. The entry is kept as an index
            // because out may move its storage as it grows.
            if (entry < 0 || out[size_t(entry)].a != a.id || out[size_t(entry)].b != b.id) {
                entry = int(out.size());
                PairEntry& e = out.emplace_back();
                e.a = a.id;
                e.b = b.id;
                e.bodyA = a.controller ? BodyId{} : a.def.body;
                e.bodyB = b.controller ? BodyId{} : b.def.body;
                // Copied into the entry, so that an exit event can still carry it after the
                // collider is destroyed.
                e.userDataA = a.def.userData;
                e.userDataB = b.def.userData;
                e.trigger = trigger;
                e.manifold = manifold;
            }
            if (single) break;
        }
    }
}

// This step's pairs, sorted by (a, b), one entry each. Pairs whose manifold Bullet left alone are
// carried over in their order; only the others are read again, sorted and merged in. Everything is
// read when something they are made of changed (or too many manifolds went to keep track).
void PhysicsWorld::Impl::CollectPairs() {
    carriedOver = !pairsStale && !dispatcher.Overflowed();
    pairsStale = false;
    pairsUnchanged = false;
    droppedPairs.clear();
    freshPairs.clear();
    // A pair with an awake side is dropped here and, if it still touches, read again as fresh.
    // Being in both lists, it neither begins nor ends.
    if (carriedOver)
        for (const PairEntry& e : previousPairs)
            if (!Carries(e)) droppedPairs.push_back(e);
    // Comes after the loop above, which still needs the released list to recognise manifolds that
    // are gone.
    dispatcher.ClearReleased();
    std::vector<PairEntry>& read = carriedOver ? freshPairs : pairs;
    read.clear();
    ReadManifolds(carriedOver, read);
    if (!std::is_sorted(read.begin(), read.end(), PairLess)) std::sort(read.begin(), read.end(), PairLess);
    // One entry per pair (a compound manifold, or several manifolds, may name it more than once).
    read.erase(std::unique(read.begin(), read.end(), SamePair), read.end());
    if (!carriedOver) return;
    // Nothing dropped and nothing read: last step's list is this step's (stays need a list of their own).
    pairsUnchanged = droppedPairs.empty() && freshPairs.empty() && !def.reportContactStay;
    // The pairs list is left as it is; DiffPairs sees the flag and does not swap it in.
    if (pairsUnchanged) return;
    carriedPairs.clear();
    size_t dropped = 0;  // the dropped are last step's pairs in their order
    for (const PairEntry& e : previousPairs) {
        // Both lists are in the same order, so one walk is enough: previous P1, P2, P3 with P2
        // dropped leaves P1, P3.
        if (dropped < droppedPairs.size() && SamePair(e, droppedPairs[dropped])) {
            ++dropped;
            continue;
        }
        carriedPairs.push_back(e);
    }
    pairs.clear();
    // Both inputs are sorted by PairLess, so merging gives a sorted list without sorting the
    // carried pairs again.
    std::merge(carriedPairs.begin(), carriedPairs.end(), freshPairs.begin(), freshPairs.end(), std::back_inserter(pairs),
               PairLess);
    pairs.erase(std::unique(pairs.begin(), pairs.end(), SamePair), pairs.end());
}

// The record of pair e seen from e.a; its points from e's manifold when asked (and still there).
void PhysicsWorld::Impl::FillContact(const PairEntry& e, bool withPoints, ContactRecord& r) const {
    r.collider = e.a;
    r.otherCollider = e.b;
    r.body = e.bodyA;
    r.otherBody = e.bodyB;
    // Taken from the entry and not from the collider, which may no longer exist when its exit is
    // reported.
    r.userData = e.userDataA;
    r.otherUserData = e.userDataB;
    r.pointCount = 0;
    if (withPoints && e.manifold) {
        const btCollisionObject* o0 = e.manifold->getBody0();
        const btCollisionObject* o1 = e.manifold->getBody1();
        for (int p = 0; p < e.manifold->getNumContacts(); ++p) {
            const btManifoldPoint& pt = e.manifold->getContactPoint(p);
            // The same limit as in ReadManifolds, so points that did not make the pair do not
            // appear in its record.
            if (pt.getDistance() > def.contactOffset) continue;
            const ColliderRecord* c0 = ResolveCollider(o0, pt.m_index0);
            const ColliderRecord* c1 = ResolveCollider(o1, pt.m_index1);
            if (!c0 || !c1) continue;
            // Bullet's normal points from body1 towards body0; ours from b towards a.
            btVector3 n;
            // A compound's manifold can hold points of several collider pairs. Those of other
            // pairs are skipped, and the normal is turned when Bullet has the two sides the other
            // way round.
            if (c0->id == e.a && c1->id == e.b)
                n = pt.m_normalWorldOnB;
            else if (c0->id == e.b && c1->id == e.a)
                n = -pt.m_normalWorldOnB;
            else
                continue;
            // The position is halfway between the two surfaces' points.
            AddPoint(r, ContactPoint{FromBt((pt.m_positionWorldOnA + pt.m_positionWorldOnB) * 0.5f), FromBt(n),
                                     float(pt.getDistance())});
        }
    }
    // The record's normal is that of the deepest point; without points it is the default vector.
    int deepest = 0;
    for (int p = 1; p < r.pointCount; ++p)
        if (r.points[size_t(p)].separation < r.points[size_t(deepest)].separation) deepest = p;
    r.normal = r.pointCount > 0 ? r.points[size_t(deepest)].normal : Vector3();
    const ColliderRecord* ca = colliders.Get(e.a);
    const ColliderRecord* cb = colliders.Get(e.b);
    // The velocity of a as seen from b. A collider that is gone counts as standing still.
    r.relativeVelocity = (ca ? VelocityOf(*ca) : Vector3()) - (cb ? VelocityOf(*cb) : Vector3());
}

// Turns the difference between the previous and the current pairs into this step's events, then
// makes the current list the previous one. CollectPairs must have run first, because it decides
// which lists are compared.
void PhysicsWorld::Impl::DiffPairs() {
    events.clear();
    auto makeEvent = [this](const PairEntry& e, PhysicsEventType type) {
        PhysicsEvent& ev = events.emplace_back();
        ev.type = type;
        ev.colliderA = e.a;
        ev.colliderB = e.b;
        ev.userDataA = e.userDataA;
        ev.userDataB = e.userDataB;
        // Trigger events carry no contact data. An exit gets its ids and relative velocity but no
        // points, since the surfaces have parted and the manifold may be gone.
        if (!e.trigger) FillContact(e, type != PhysicsEventType::ContactExit, ev.contact);
    };
    // Carried pairs neither begin nor end: the dropped and the read ones give the same events as
    // the whole lists would, in the same order. Stays need the whole lists.
    if (carriedOver && !def.reportContactStay)
        Engine::DiffPairs(droppedPairs, freshPairs, false, PairLess, makeEvent);
    else
        Engine::DiffPairs(previousPairs, pairs, def.reportContactStay, PairLess, makeEvent);
    // Swapping keeps the storage of both vectors for the next step. When nothing changed, pairs
    // was not filled, and swapping it in would lose the true list.
    if (!pairsUnchanged) std::swap(pairs, previousPairs);
}

ContactRecord ContactRecord::Flipped() const { return FlippedRecord(*this); }

}  // namespace Engine
