#pragma once
// The world's physics system. Each physics step: pending joints whose bodies exist are made,
// kinematic bodies go to their transforms' poses (moving there during the step), bodies and static
// colliders whose transforms code moved are teleported, the world steps, dynamic bodies write their
// poses back, then the trigger and contact notifications go to the enabled components of the scene
// objects of both colliders (and of their bodies' objects where those differ). Disabling a collider
// or destroying its object ends its pairs at once: the exits go to both sides while both still exist.
#include "engine/core/World.h"
#include "engine/math/Vector.h"
#include "engine/physics/PairTracker.h"
#include "engine/physics/PhysicsWorld.h"

#include <cstdint>
#include <vector>

namespace Engine {

class Collider;
class Component;
class Joint;
class Object;
class Rigidbody;

// The world's physics: steps the PhysicsWorld in the world's fixed steps and delivers the
// notifications. While it lives it is the one the physics components use.
class PhysicsSystem final : public IWorldSystem {
public:
    static constexpr int Order = 0;

    explicit PhysicsSystem(World& world, const PhysicsWorldDef& def = {});
    ~PhysicsSystem() override;
    PhysicsSystem(const PhysicsSystem&) = delete;
    PhysicsSystem& operator=(const PhysicsSystem&) = delete;

    static PhysicsSystem* Current();
    PhysicsWorld& GetPhysicsWorld() { return m_Physics; }

    void OnPhysicsStep(float fixedDeltaTime) override;

    // Layer collision matrix.
    void SetLayerCollision(int a, int b, bool collide) { m_Physics.SetLayerCollision(a, b, collide); }
    // Colliders overlapping a sphere whose layers are in the mask (into out, cleared first).
    int OverlapSphere(const Vector3& centre, float radius, uint32_t layerMask, bool includeTriggers,
                      std::vector<Collider*>& out);
    bool Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, uint32_t layerMask,
                 bool includeTriggers, Collider*& hitCollider, RaycastHit& hit);

    // Internal (the components).
    static uint64_t Tag(const Object& object);
    static Collider* ColliderOf(uint64_t tag);
    void AddStatic(Collider& c) { m_Statics.push_back(&c); }
    void RemoveStatic(Collider& c);
    void AddBody(Rigidbody& b) { m_Bodies.push_back(&b); }
    void RemoveBody(Rigidbody& b);
    void AddPendingJoint(Joint& j) { m_PendingJoints.push_back(&j); }
    void RemovePendingJoint(Joint& j);
    // Ends every pair of the collider now, delivering the exits to both sides.
    void EndPairs(Collider& c);

private:
    using Pairs = PairTracker<ColliderId, ContactRecord>;
    void Deliver(const PhysicsEvent& e);
    void DeliverTo(Collider& self, Collider& other, PhysicsEventType type, const ContactRecord* record);

    World& m_World;
    PhysicsWorld m_Physics;
    std::vector<Collider*> m_Statics;
    std::vector<Rigidbody*> m_Bodies;
    std::vector<Joint*> m_PendingJoints;
    Pairs m_Pairs;  // current pairs, to end them when a collider goes
    std::vector<ColliderId> m_Scratch;
    std::vector<Component*> m_Receivers;
    PhysicsSystem* m_Previous = nullptr;
};

void RegisterPhysicsTypes();

}  // namespace Engine
