// PhysicsWorld queries: sphere overlap (Bullet's contactTest with a probe sphere) and raycast.
// Both filter twice: per collision object in the broadphase (cheap, by its layers), then per
// collider once the hit names one (a compound body's child has its own layer).
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/PhysicsWorldImpl.h"

#include <algorithm>

namespace Engine {

namespace {

// Passes an object if any bit in its layerBits meets the mask, so this test can let through too
// much but the collider test decides. With layerBits 0b0110 and mask 0b0100 the object passes, yet
// a hit on its child with bit 0b0010 is dropped later by ColliderMatches.
bool ObjectMayMatch(const ObjectInfo& info, uint32_t layerMask, bool includeTriggers) {
    if (info.trigger && !includeTriggers) return false;
    return (info.layerBits & layerMask) != 0;
}

// A controller's collider skips the trigger test, so it is found even when its def says trigger
// and includeTriggers is false.
bool ColliderMatches(const ColliderRecord& c, uint32_t layerMask, bool includeTriggers) {
    if (!c.def.enabled) return false;
    if (c.def.isTrigger && !c.controller && !includeTriggers) return false;
    return (LayerBit(c.def.layer) & layerMask) != 0;
}

class OverlapCallback final : public btCollisionWorld::ContactResultCallback {
public:
    OverlapCallback(const PhysicsWorld::Impl& impl, const btCollisionObject* probe, uint32_t layerMask,
                    bool includeTriggers, std::vector<ColliderId>& out)
        : m_impl(impl), m_probe(probe), m_layerMask(layerMask), m_includeTriggers(includeTriggers), m_out(out) {}

    // Replaces Bullet's own group and mask test rather than adding to it. Objects without an
    // ObjectInfo in their user pointer are left out.
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        const auto* info = static_cast<const ObjectInfo*>(object->getUserPointer());
        return info && ObjectMayMatch(*info, m_layerMask, m_includeTriggers);
    }

    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                             const btCollisionObjectWrapper* w1, int, int index1) override {
        // Bullet also reports points that are near but still apart; a positive distance is a gap.
        // A point at 0.01 is skipped, one at 0 or -0.01 counts.
        if (cp.getDistance() > 0) return 0;
        // Bullet may pass the probe as either side, so the other object and the child index that
        // goes with it are picked together.
        const bool firstIsProbe = w0->getCollisionObject() == m_probe;
        const btCollisionObject* object = firstIsProbe ? w1->getCollisionObject() : w0->getCollisionObject();
        const ColliderRecord* c = m_impl.ResolveCollider(object, firstIsProbe ? index1 : index0);
        // Runs once per contact point, so one collider can be pushed several times; OverlapSphere
        // removes the repeats.
        if (c && ColliderMatches(*c, m_layerMask, m_includeTriggers)) m_out.push_back(c->id);
        return 0;
    }

private:
    const PhysicsWorld::Impl& m_impl;
    const btCollisionObject* m_probe;
    uint32_t m_layerMask;
    bool m_includeTriggers;
    std::vector<ColliderId>& m_out;
};

class RayCallback final : public btCollisionWorld::RayResultCallback {
public:
    RayCallback(const PhysicsWorld::Impl& impl, uint32_t layerMask, bool includeTriggers)
        : m_impl(impl), m_layerMask(layerMask), m_includeTriggers(includeTriggers) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        const auto* info = static_cast<const ObjectInfo*>(object->getUserPointer());
        return info && ObjectMayMatch(*info, m_layerMask, m_includeTriggers);
    }

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        const ColliderRecord* c =
            m_impl.ResolveCollider(r.m_collisionObject, r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1);
        // Returning the fraction unchanged lets the ray go on past a filtered collider to whatever
        // lies behind it. An accepted hit shortens the ray instead, so the last one stored is the
        // nearest.
        if (!c || !ColliderMatches(*c, m_layerMask, m_includeTriggers)) return m_closestHitFraction;
        m_closestHitFraction = r.m_hitFraction;
        m_collisionObject = r.m_collisionObject;
        collider = c;
        normal = normalInWorldSpace ? r.m_hitNormalLocal : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        return r.m_hitFraction;
    }

    const ColliderRecord* collider = nullptr;
    btVector3 normal{0, 0, 0};

private:
    const PhysicsWorld::Impl& m_impl;
    uint32_t m_layerMask;
    bool m_includeTriggers;
};

}  // namespace

int PhysicsWorld::OverlapSphere(const Vector3& centre, float radius, uint32_t layerMask, bool includeTriggers,
                                std::vector<ColliderId>& out) const {
    Impl& I = *m_impl;
    out.clear();
    // Written as a negation so that a NaN radius is refused along with zero and negative ones.
    if (!(radius > 0.0f)) return 0;
    // The probe and its sphere belong to the world and are rewritten by each call, so two overlap
    // queries on one world must not run at once.
    I.probeSphere.setUnscaledRadius(radius);
    I.probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(centre)));
    OverlapCallback cb(I, &I.probe, layerMask, includeTriggers, out);
    I.world.contactTest(&I.probe, cb);
    // unique only drops equal neighbours, hence the sort: 5, 2, 5 becomes 2, 5, 5 and then 2, 5.
    // The result is also in id order.
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return int(out.size());
}

bool PhysicsWorld::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, uint32_t layerMask,
                           bool includeTriggers, RaycastHit& hit) const {
    Impl& I = *m_impl;
    const btVector3 dir = ToBt(direction);
    if (dir.length2() < btScalar(1e-12) || !(maxDistance > 0.0f)) return false;
    // The cap keeps the end point finite when maxDistance is infinite.
    const float reach = std::min(maxDistance, 1e5f);
    const btVector3 from = ToBt(origin);
    const btVector3 to = from + dir.normalized() * reach;
    RayCallback cb(I, layerMask, includeTriggers);
    I.world.rayTest(from, to, cb);
    if (!cb.collider) return false;
    const ColliderRecord& c = *cb.collider;
    hit.collider = c.id;
    hit.body = c.controller ? BodyId{} : c.def.body;
    hit.userData = c.def.userData;
    // The fraction runs along from..to, whose length is reach: a fraction of 0.2 with a reach of
    // 50 is a distance of 10, whatever the length of direction was.
    hit.distance = float(cb.m_closestHitFraction) * reach;
    hit.point = FromBt(from.lerp(to, cb.m_closestHitFraction));
    hit.normal = FromBt(cb.normal.normalized());
    return true;
}

}  // namespace Engine
