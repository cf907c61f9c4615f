// PhysicsWorld character controllers: an upright capsule moved by convex sweeps, in three passes
// like most character movers: up (the displacement's rise plus the step offset), sideways
// (collide and slide, up to four bends), down (the displacement's fall plus whatever the step
// lifted). Every sweep reaches skinWidth beyond the move, so a surface within the skin counts as
// touched and the capsule stops skinWidth short of it.
#include "engine/log/Log.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/PhysicsWorldImpl.h"

#include <algorithm>
#include <cmath>

namespace Engine {

namespace {

constexpr int kSlideIterations = 4;
constexpr int kRecoverIterations = 4;

struct SweepHit {
    float travel = 0.0f;  // how far the capsule may go
    bool hit = false;
    float distance = 0.0f;  // to the hit, along the sweep
    btVector3 normal{0, 0, 0};
};

class SweepCallback final : public btCollisionWorld::ClosestConvexResultCallback {
public:
    SweepCallback(const PhysicsWorld::Impl& impl, const btCollisionObject* self, uint32_t pairMask,
                  const btVector3& from, const btVector3& to)
        : ClosestConvexResultCallback(from, to), m_impl(impl), m_self(self), m_pairMask(pairMask),
          m_dir((to - from).normalized()) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (object == m_self) return false;
        const auto* info = static_cast<const ObjectInfo*>(object->getUserPointer());
        return info && m_impl.BlocksController(*info, m_pairMask);
    }

    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
        const btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal
                                               : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        // Surfaces we slide along or move away from do not stop us.
        if (n.dot(m_dir) > btScalar(-1e-3)) return m_closestHitFraction;
        const ColliderRecord* c =
            m_impl.ResolveCollider(r.m_hitCollisionObject, r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1);
        if (c && (LayerBit(c->def.layer) & m_pairMask) == 0) return m_closestHitFraction;
        m_closestHitFraction = r.m_hitFraction;
        m_hitCollisionObject = r.m_hitCollisionObject;
        m_hitNormalWorld = n;
        m_hitPointWorld = r.m_hitPointLocal;  // Bullet gives the point in world space here
        return r.m_hitFraction;
    }

private:
    const PhysicsWorld::Impl& m_impl;
    const btCollisionObject* m_self;
    uint32_t m_pairMask;
    btVector3 m_dir;
};

// The deepest penetration of the capsule into what blocks it.
class PenetrationCallback final : public btCollisionWorld::ContactResultCallback {
public:
    PenetrationCallback(const PhysicsWorld::Impl& impl, const btCollisionObject* self, uint32_t pairMask)
        : m_impl(impl), m_self(self), m_pairMask(pairMask) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (object == m_self) return false;
        const auto* info = static_cast<const ObjectInfo*>(object->getUserPointer());
        return info && m_impl.BlocksController(*info, m_pairMask);
    }

    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                             const btCollisionObjectWrapper*, int, int) override {
        const btScalar d = cp.getDistance();
        if (d >= deepest) return 0;
        deepest = d;
        // Bullet's normal points from object 1 towards object 0: out of the other towards us.
        normal = w0->getCollisionObject() == m_self ? cp.m_normalWorldOnB : -cp.m_normalWorldOnB;
        return 0;
    }

    btScalar deepest = btScalar(-1e-4);  // shallower overlaps are left alone
    btVector3 normal{0, 0, 0};

private:
    const PhysicsWorld::Impl& m_impl;
    const btCollisionObject* m_self;
    uint32_t m_pairMask;
};

}  // namespace

bool PhysicsWorld::Impl::BlocksController(const ObjectInfo& info, uint32_t pairMask) const {
    if (info.trigger) return false;
    if (info.kind == ObjectInfo::Kind::BodyShape && info.body && info.body->def.type == BodyType::Dynamic) return false;
    return (info.layerBits & pairMask) != 0;
}

uint32_t PhysicsWorld::Impl::MoveController(ControllerRecord& k, const Vector3& displacement) {
    ColliderRecord& c = *colliders.Get(k.collider);
    if (!k.def.enabled || !c.object) {
        k.lastMotion = Vector3();
        return CollisionNone;
    }
    if (glm::length(glm::vec3(displacement)) < k.def.minMoveDistance) {
        k.lastMotion = Vector3();
        return k.flags;
    }
    btCollisionObject& self = *c.object;
    const btConvexShape& shape = *c.shape;
    const uint32_t pairMask = PairMaskOf(LayerBit(k.def.layer));
    const float skin = std::max(k.def.skinWidth, 1e-3f);
    const float cosLimit = std::cos(std::clamp(k.def.slopeLimit, 0.0f, 90.0f) * kDegToRad);
    const btVector3 start = ToBt(k.def.position + k.def.center);
    btVector3 pos = start;

    auto sweep = [&](const btVector3& dir, float distance) {
        SweepHit h;
        h.travel = distance;
        const btVector3 to = pos + dir * (distance + skin);
        SweepCallback cb(*this, &self, pairMask, pos, to);
        world.convexSweepTest(&shape, btTransform(btQuaternion::getIdentity(), pos),
                              btTransform(btQuaternion::getIdentity(), to), cb);
        if (!cb.hasHit()) return h;
        h.hit = true;
        h.distance = float(cb.m_closestHitFraction) * (distance + skin);
        h.normal = cb.m_hitNormalWorld.normalized();
        // Stop skinWidth from the surface along its normal, not along the motion.
        const float facing = std::max(0.2f, float(-dir.dot(h.normal)));
        h.travel = std::clamp(h.distance - skin / facing, 0.0f, distance);
        return h;
    };

    // 0. Out of anything that moved into the capsule since the last move.
    for (int i = 0; i < kRecoverIterations; ++i) {
        self.setWorldTransform(btTransform(btQuaternion::getIdentity(), pos));
        PenetrationCallback cb(*this, &self, pairMask);
        world.contactTest(&self, cb);
        if (cb.normal.isZero()) break;
        pos += cb.normal * (-cb.deepest + btScalar(1e-4));
    }

    const btVector3 d = ToBt(displacement);
    const float rise = std::max(float(d.y()), 0.0f);
    const float fall = std::max(float(-d.y()), 0.0f);
    const btVector3 side(d.x(), 0, d.z());
    const bool moveSideways = side.length2() > btScalar(1e-12);

    // One try of the three passes from `from`; returns the flags and where it ends.
    auto attempt = [&](btVector3 at, float stepUp, btVector3& end, bool& climbedSteep) {
        pos = at;
        uint32_t flags = CollisionNone;
        // 1. Up.
        float lifted = 0.0f;
        if (rise + stepUp > 0.0f) {
            const SweepHit h = sweep(btVector3(0, 1, 0), rise + stepUp);
            lifted = h.travel;
            if (h.hit && rise > 0.0f && h.distance <= rise + skin) flags |= CollisionAbove;
            pos.setY(pos.y() + lifted);
        }
        const float stepLifted = std::max(0.0f, lifted - rise);

        // 2. Sideways: collide and slide.
        if (moveSideways) {
            const btVector3 wanted = side.normalized();
            btVector3 remaining = side;
            for (int i = 0; i < kSlideIterations; ++i) {
                const float len = float(remaining.length());
                if (len < 1e-6f) break;
                const btVector3 dir = remaining / len;
                const SweepHit h = sweep(dir, len);
                pos += dir * h.travel;
                if (!h.hit) break;
                const btVector3 rest = dir * (len - h.travel);
                const btVector3& n = h.normal;
                if (n.y() >= cosLimit) {
                    remaining = rest - n * rest.dot(n);  // walkable: follow the slope
                } else {
                    flags |= n.y() <= btScalar(-0.5) ? CollisionAbove : CollisionSides;
                    btVector3 wall(n.x(), 0, n.z());  // too steep: a wall, slide along it level
                    if (wall.length2() > btScalar(1e-8)) {
                        wall.normalize();
                        remaining = rest - wall * rest.dot(wall);
                    } else {
                        remaining = rest - n * rest.dot(n);
                    }
                    remaining.setY(0);
                }
                if (remaining.dot(wanted) <= 0) break;  // never turn back
            }
        }

        // 3. Down.
        climbedSteep = false;
        const float drop = fall + stepLifted;
        if (drop > 0.0f) {
            const SweepHit h = sweep(btVector3(0, -1, 0), drop);
            pos.setY(pos.y() - h.travel);
            if (h.hit) {
                flags |= CollisionBelow;
                // Standing higher than the move asked, on ground too steep to walk: the step
                // offset carried us up a slope, which it must not.
                climbedSteep = h.normal.y() < cosLimit && pos.y() > at.y() + d.y() + btScalar(1e-4);
            }
        }
        end = pos;
        return flags;
    };

    const btVector3 from = pos;
    const float stepUp = (moveSideways && (k.flags & CollisionBelow)) ? std::max(k.def.stepOffset, 0.0f) : 0.0f;
    btVector3 end;
    bool climbedSteep = false;
    uint32_t flags = attempt(from, stepUp, end, climbedSteep);
    if (climbedSteep && stepUp > 0.0f) flags = attempt(from, 0.0f, end, climbedSteep);
    pos = end;

    k.def.position = FromBt(pos) - k.def.center;
    c.def.position = FromBt(pos);
    self.setWorldTransform(btTransform(btQuaternion::getIdentity(), pos));
    world.updateSingleAabb(&self);
    k.lastMotion = FromBt(pos - start);
    k.flags = flags;
    return flags;
}

ControllerId PhysicsWorld::CreateCharacterController(const CharacterControllerDef& def) {
    Impl& I = *m_impl;
    const ControllerId id = I.controllers.Create();
    ControllerRecord& k = *I.controllers.Get(id);
    k.id = id;
    k.def = def;
    k.def.radius = std::max(def.radius, 1e-3f);
    k.def.height = std::max(def.height, 2.0f * k.def.radius);
    k.def.layer = std::clamp(def.layer, 0, kLayerCount - 1);

    ColliderDef cd;
    cd.shape = ColliderShape::Capsule;
    cd.radius = k.def.radius;
    cd.height = k.def.height;
    cd.position = k.def.position + k.def.center;
    cd.layer = k.def.layer;
    cd.enabled = k.def.enabled;
    cd.userData = k.def.userData;
    const ColliderId cid = I.colliders.Create();
    ColliderRecord& c = *I.colliders.Get(cid);
    c.id = cid;
    c.def = cd;
    Impl::Sanitize(c.def);
    c.shape = Impl::MakeShape(c.def);
    c.controller = &k;
    k.collider = cid;
    I.AddColliderObject(c);
    return id;
}

void PhysicsWorld::DestroyCharacterController(ControllerId id) {
    Impl& I = *m_impl;
    ControllerRecord* k = I.controllers.Get(id);
    if (!k) return;
    if (ColliderRecord* c = I.colliders.Get(k->collider)) {
        I.RemoveColliderObject(*c);
        I.colliders.Destroy(k->collider);
    }
    I.controllers.Destroy(id);
}

bool PhysicsWorld::IsValid(ControllerId id) const { return m_impl->controllers.Get(id) != nullptr; }

uint32_t PhysicsWorld::Move(ControllerId id, const Vector3& displacement) {
    ControllerRecord* k = m_impl->controllers.Get(id);
    return k ? m_impl->MoveController(*k, displacement) : CollisionNone;
}

bool PhysicsWorld::IsGrounded(ControllerId id) const {
    const ControllerRecord* k = m_impl->controllers.Get(id);
    return k && (k->flags & CollisionBelow);
}

uint32_t PhysicsWorld::GetCollisionFlags(ControllerId id) const {
    const ControllerRecord* k = m_impl->controllers.Get(id);
    return k ? k->flags : CollisionNone;
}

Vector3 PhysicsWorld::GetPosition(ControllerId id) const {
    const ControllerRecord* k = m_impl->controllers.Get(id);
    return k ? k->def.position : Vector3();
}

void PhysicsWorld::SetPosition(ControllerId id, const Vector3& position) {
    Impl& I = *m_impl;
    ControllerRecord* k = I.controllers.Get(id);
    if (!k) return;
    k->def.position = position;
    k->lastMotion = Vector3();
    ColliderRecord& c = *I.colliders.Get(k->collider);
    c.def.position = position + k->def.center;
    I.UpdateColliderObject(c);
}

Vector3 PhysicsWorld::GetLastMotion(ControllerId id) const {
    const ControllerRecord* k = m_impl->controllers.Get(id);
    return k ? k->lastMotion : Vector3();
}

ColliderId PhysicsWorld::GetCollider(ControllerId id) const {
    const ControllerRecord* k = m_impl->controllers.Get(id);
    return k ? k->collider : ColliderId{};
}

void PhysicsWorld::SetControllerShape(ControllerId id, const Vector3& center, float radius, float height) {
    Impl& I = *m_impl;
    ControllerRecord* k = I.controllers.Get(id);
    if (!k) return;
    k->def.center = center;
    k->def.radius = std::max(radius, 1e-3f);
    k->def.height = std::max(height, 2.0f * k->def.radius);
    ColliderRecord& c = *I.colliders.Get(k->collider);
    ColliderDef next = c.def;
    next.position = k->def.position + center;
    next.radius = k->def.radius;
    next.height = k->def.height;
    Impl::Sanitize(next);
    I.ResizeShape(c, next);
}

void PhysicsWorld::SetSlopeLimit(ControllerId id, float degrees) {
    if (ControllerRecord* k = m_impl->controllers.Get(id)) k->def.slopeLimit = degrees;
}

void PhysicsWorld::SetStepOffset(ControllerId id, float metres) {
    if (ControllerRecord* k = m_impl->controllers.Get(id)) k->def.stepOffset = metres;
}

void PhysicsWorld::SetSkinWidth(ControllerId id, float metres) {
    if (ControllerRecord* k = m_impl->controllers.Get(id)) k->def.skinWidth = metres;
}

void PhysicsWorld::SetControllerEnabled(ControllerId id, bool enabled) {
    Impl& I = *m_impl;
    ControllerRecord* k = I.controllers.Get(id);
    if (!k || k->def.enabled == enabled) return;
    k->def.enabled = enabled;
    ColliderRecord& c = *I.colliders.Get(k->collider);
    c.def.enabled = enabled;
    I.AddColliderObject(c);
}

const CharacterControllerDef& PhysicsWorld::GetControllerSettings(ControllerId id) const {
    static const CharacterControllerDef none{};
    const ControllerRecord* k = m_impl->controllers.Get(id);
    return k ? k->def : none;
}

}  // namespace Engine
