/*
 * Ties scene components to the physics world. Each step creates the joints that were waiting for
 * their bodies, pushes changed transforms into the world, steps it, writes the poses of moved
 * bodies back and then delivers contact and trigger events to component hooks. Change stamps tell
 * a transform moved by code from one written here, so the two directions do not feed each other.
 * Physics objects carry a tag with an object's slot and generation, through which ids from the
 * world are turned back into components. Pairs that are touching are tracked, so a collider that
 * goes away can still have its exits sent.
 */
#include "engine/physics/PhysicsSystem.h"

#include "engine/core/CoreTypes.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Joint.h"
#include "engine/physics/Rigidbody.h"

#include <algorithm>
#include <exception>

namespace Engine {
namespace {

// Systems nest: a new one becomes current and keeps the one it replaced, which its destructor puts
// back if it is still the current one.
PhysicsSystem* g_Current = nullptr;

}  // namespace


PhysicsSystem::PhysicsSystem(World& world, const PhysicsWorldDef& def) : m_World(world), m_Physics(def) {
    m_World.AddSystem(*this, Order);
    m_Previous = g_Current;
    g_Current = this;
}

PhysicsSystem::~PhysicsSystem() {
    m_World.RemoveSystem(*this);
    if (g_Current == this) g_Current = m_Previous;
}

PhysicsSystem* PhysicsSystem::Current() { return g_Current; }

// Slot in the high 32 bits, generation in the low 32: slot 3 with generation 7 gives
// 0x0000000300000007. ColliderOf and the write-back in OnPhysicsStep split it the same way, so the
// layout must change in all of them together.
uint64_t PhysicsSystem::Tag(const Object& object) {
    return (uint64_t(object.HandleSlot()) << 32) | object.HandleGeneration();
}

// Null when the tag resolves to nothing or to an object that is not a Collider; callers test for
// it.
Collider* PhysicsSystem::ColliderOf(uint64_t tag) {
    return dynamic_cast<Collider*>(ObjectTable::Resolve(uint32_t(tag >> 32), uint32_t(tag & 0xffffffffu)));
}

// These lists hold plain pointers that OnPhysicsStep follows without a check, so a component has
// to be taken out before it is destroyed. Removing one that is not listed does nothing.
void PhysicsSystem::RemoveStatic(Collider& c) { std::erase(m_Statics, &c); }
void PhysicsSystem::RemoveBody(Rigidbody& b) { std::erase(m_Bodies, &b); }
void PhysicsSystem::RemovePendingJoint(Joint& j) { std::erase(m_PendingJoints, &j); }

void PhysicsSystem::OnPhysicsStep(float dt) {
    // Joints whose bodies exist now.
    for (size_t i = 0; i < m_PendingJoints.size();) {
        Joint& j = *m_PendingJoints[i];
        Rigidbody* body = j.GetComponent<Rigidbody>();
        Rigidbody* connected = j.m_ConnectedBody.Get();
        // A joint without a connected body needs only its own body's handle. One with a connected
        // body waits until both have handles, and stays queued for the next step until then.
        bool ready = body && body->m_Handle && (!j.m_ConnectedBody || (connected && connected->m_Handle));
        if (!ready) {
            ++i;
            continue;
        }
        j.m_Handle = j.Create(m_Physics, body->m_Handle, connected ? connected->m_Handle : BodyId{});
        // i is not advanced here, because the next pending joint slides into this slot.
        m_PendingJoints.erase(m_PendingJoints.begin() + static_cast<long>(i));
    }
    // Transforms to bodies: kinematic bodies follow (an unchanged transform gives the target the
    // body rests at, which would not move it); anything code moved (its transform's change stamp
    // moved on since the world had its pose) is teleported.
    for (Rigidbody* rb : m_Bodies) {
        const Transform& t = rb->GetTransform();
        if (rb->m_IsKinematic) {
            const uint64_t change = t.LastChange();
            // The target is sent again even for an unchanged transform while the body has not
            // settled at it; only when both tests are quiet is the call skipped.
            if (change != rb->m_TargetChange || !m_Physics.IsAtKinematicTarget(rb->m_Handle)) {
                m_Physics.MoveKinematic(rb->m_Handle, t.GetPosition(), t.GetRotation());
                rb->m_TargetChange = change;
            }
        } else if (const uint64_t change = t.LastChange(); change != rb->m_SeenChange) {
            // SetPose overrides the simulated pose, so it must run only for moves made by code;
            // storing the stamp stops the same move from being applied again next step.
            m_Physics.SetPose(rb->m_Handle, t.GetPosition(), t.GetRotation());
            rb->m_SeenChange = change;
        }
    }
    for (Collider* c : m_Statics) {
        const Transform& t = c->GetTransform();
        if (const uint64_t change = t.LastChange(); change != c->m_SeenChange) {
            m_Physics.SetColliderPose(c->m_Handle, t.GetPosition(), t.GetRotation());
            c->m_SeenChange = change;
        }
    }

    m_Physics.Step(dt);

    // Moved bodies often share a parent (a chain's segments): its placement is worked out once
    // for as long as it and its parents stay unchanged.
    ParentPlacement placement;
    // Only the last parent is remembered. Ten segments in a row under one parent cost one
    // placement, while bodies alternating between two parents work it out each time.
    const Transform* placed = nullptr;
    uint64_t placedChange = 0;
    for (BodyId id : m_Physics.MovedBodies()) {
        uint64_t tag = m_Physics.GetUserData(id);
        auto* rb = CastTo<Rigidbody>(ObjectTable::Resolve(uint32_t(tag >> 32), uint32_t(tag & 0xffffffffu)));
        // The transform drives a kinematic body, so its pose is not written back.
        if (!rb || rb->m_IsKinematic) continue;
        Transform& t = rb->GetTransform();
        Vector3 position;
        Quaternion rotation;
        m_Physics.GetPose(id, position, rotation);
        const Transform* parent = t.GetParent();
        if (!parent) {
            t.SetPositionAndRotation(position, rotation);
        } else {
            if (const uint64_t change = parent->LastChange(); parent != placed || change != placedChange) {
                placement = ParentPlacement(*parent);
                placed = parent;
                placedChange = change;
            }
            t.SetPosition(position, placement);
            t.SetRotation(rotation, placement);
        }
        // Read after the write, so that the step's own change is not taken for a move by code. If
        // the write takes the stamp from 41 to 42, storing 42 keeps the next step from teleporting
        // the body.
        rb->m_SeenChange = t.LastChange();
    }
    // Delivery may disable colliders (which ends their pairs) or make new ones; walk by index.
    const auto& events = m_Physics.Events();
    for (size_t i = 0; i < events.size(); ++i) Deliver(events[i]);
}

void PhysicsSystem::Deliver(const PhysicsEvent& e) {
    // The pair is noted before the colliders are resolved, so the tracked state stays in step with
    // the world even if a component is gone.
    if (!m_Pairs.Note(e.type, e.colliderA, e.colliderB, e.contact)) return;  // already ended when a collider went
    Collider* a = ColliderOf(e.userDataA);
    Collider* b = ColliderOf(e.userDataB);
    if (!a || !b) return;
    // Hooks run for the first side may destroy either collider, so both are checked again before
    // the second side is told.
    Ref<Collider> ra(a), rb(b);
    DeliverTo(*a, *b, e.type, &e.contact);
    if (ra && rb) DeliverTo(*rb, *ra, e.type, &e.contact);
}

void PhysicsSystem::DeliverTo(Collider& self, Collider& other, PhysicsEventType type, const ContactRecord* record) {
    m_Receivers.clear();
    for (Component* c : self.GetSceneObject().GetComponents())
        if (c->IsActiveAndEnabled()) m_Receivers.push_back(c);
    // Components on the attached body's object hear about hits on its child colliders too. When
    // body and collider share an object this is skipped, or its components would be called twice.
    if (Rigidbody* body = self.AttachedRigidbody(); body && &body->GetSceneObject() != &self.GetSceneObject())
        for (Component* c : body->GetSceneObject().GetComponents())
            if (c->IsActiveAndEnabled()) m_Receivers.push_back(c);
    Contact contact;
    bool isContact = type == PhysicsEventType::ContactEnter || type == PhysicsEventType::ContactExit ||
                     type == PhysicsEventType::ContactStay;
    if (isContact && record) {
        // The record is written from one collider's side; if that is not self it is flipped, so
        // the receiver gets the normal and velocity as seen from its own collider.
        ContactRecord seen = record->collider == self.m_Handle ? *record : record->Flipped();
        contact.thisCollider = &self;
        contact.otherCollider = &other;
        contact.otherRigidbody = other.AttachedRigidbody();
        contact.normal = seen.normal;
        contact.relativeVelocity = seen.relativeVelocity;
        contact.pointCount = seen.pointCount;
        contact.points = seen.points;
    }
    Ref<Collider> otherRef(&other);
    for (size_t i = 0; i < m_Receivers.size(); ++i) {
        Component* c = m_Receivers[i];
        // An earlier receiver may have destroyed the other collider, which the hooks take by
        // reference.
        if (!otherRef) return;
        // Caught per receiver, so one component that throws a standard exception does not keep the
        // rest from being called.
        try {
            switch (type) {
                case PhysicsEventType::TriggerEnter: ComponentHooks::TriggerEnter(*c, other); break;
                case PhysicsEventType::TriggerExit: ComponentHooks::TriggerExit(*c, other); break;
                case PhysicsEventType::ContactEnter: ComponentHooks::ContactEnter(*c, contact); break;
                case PhysicsEventType::ContactExit: ComponentHooks::ContactExit(*c, contact); break;
                // ContactStay ends up here: it has a filled contact but no hook.
                default: break;
            }
        } catch (const std::exception& ex) {
            Log::Exception(ex, c);
        }
    }
}

// Sends the exits for each pair c is still in, to both sides, with the contact last kept for the
// pair. Tags are looked up in m_Physics by collider id, so this belongs before c's physics
// collider is removed.
void PhysicsSystem::EndPairs(Collider& c) {
    Pairs::Pair p;
    // Taking the pair out before delivery is what ends the loop, and a later exit event for it is
    // then refused by Note in Deliver.
    while (m_Pairs.TakePairOf(c.m_Handle, p)) {
        Collider* a = ColliderOf(m_Physics.GetUserData(p.a));
        Collider* b = ColliderOf(m_Physics.GetUserData(p.b));
        if (!a || !b) continue;
        PhysicsEventType type = p.trigger ? PhysicsEventType::TriggerExit : PhysicsEventType::ContactExit;
        Ref<Collider> ra(a), rb(b);
        DeliverTo(*a, *b, type, &p.contact);
        if (ra && rb) DeliverTo(*rb, *ra, type, &p.contact);
    }
}

int PhysicsSystem::OverlapSphere(const Vector3& centre, float radius, uint32_t layerMask, bool includeTriggers,
                                 std::vector<Collider*>& out) {
    out.clear();
    m_Physics.OverlapSphere(centre, radius, layerMask, includeTriggers, m_Scratch);
    for (ColliderId id : m_Scratch)
        if (Collider* c = ColliderOf(m_Physics.GetUserData(id))) out.push_back(c);
    // Can be less than the number of ids found, since ids that resolve to no component are
    // dropped.
    return static_cast<int>(out.size());
}

bool PhysicsSystem::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, uint32_t layerMask,
                            bool includeTriggers, Collider*& hitCollider, RaycastHit& hit) {
    hitCollider = nullptr;
    if (!m_Physics.Raycast(origin, direction, maxDistance, layerMask, includeTriggers, hit)) return false;
    hitCollider = ColliderOf(hit.userData);
    // A hit whose collider no longer resolves counts as a miss, though hit has been filled by
    // then; callers should go by the return value.
    return hitCollider != nullptr;
}

// Bases are registered ahead of the types that name them, such as Collider before its shapes and
// Joint before HingeJoint; keep that order when adding types.
void RegisterPhysicsTypes() {
    RegisterCoreTypes();
    TypeRegistry::Register<JointLimitsData>("Engine.JointLimits");
    TypeRegistry::Register<JointSpringData>("Engine.JointSpring");
    TypeRegistry::Register<JointMotorData>("Engine.JointMotor");
    TypeRegistry::Register<Collider, Component>("Engine.Collider");
    TypeRegistry::Register<SphereCollider, Collider>("Engine.SphereCollider");
    TypeRegistry::Register<BoxCollider, Collider>("Engine.BoxCollider");
    TypeRegistry::Register<CapsuleCollider, Collider>("Engine.CapsuleCollider");
    TypeRegistry::Register<CharacterController, Collider>("Engine.CharacterController");
    TypeRegistry::Register<Rigidbody, Component>("Engine.Rigidbody");
    TypeRegistry::Register<Joint, Component>("Engine.Joint");
    TypeRegistry::Register<HingeJoint, Joint>("Engine.HingeJoint");
    TypeRegistry::Register<FixedJoint, Joint>("Engine.FixedJoint");
}

}  // namespace Engine
