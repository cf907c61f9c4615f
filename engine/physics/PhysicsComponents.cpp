/*
 * Connects scene components to the PhysicsWorld. Components find the system through one global
 * pointer, create their world object in OnEnable and give it up in OnDisable; an empty m_Handle
 * means they have none. Each step builds waiting joints, copies moved transforms in, steps the
 * world, copies poses out and passes the events to component hooks. World objects carry a packed
 * object handle as user data, which leads from an id back to its component. Enable order is free:
 * a collider is attached by whichever of it and its body comes second, and joints wait in a queue.
 */
#include "engine/physics/PhysicsComponents.h"

#include "engine/core/CoreTypes.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"

#include <algorithm>
#include <cmath>

namespace Engine {
namespace {

// Null until a PhysicsSystem is constructed. A component enabled while it is null gets no world
// object, and its later calls fall back to stored values or do nothing.
PhysicsSystem* g_Current = nullptr;

// Mirrored objects have negative scale; the absolute value keeps radii and sizes from turning
// negative in FillShape.
Vector3 AbsScale(const Transform& t) {
    Vector3 s = t.GetLossyScale();
    return Vector3(std::fabs(s.x), std::fabs(s.y), std::fabs(s.z));
}

// The nearest live Rigidbody at or above the object (bodies own the colliders below them).
Rigidbody* OwningBody(const SceneObject& o) {
    // The search stops at the first Rigidbody even if that one is disabled, and then returns null.
    // A collider under a disabled body therefore becomes static and does not join a body further
    // up. AttachColliders follows the same rule.
    for (const SceneObject* p = &o; p; p = p->GetParent())
        if (auto* rb = p->GetComponent<Rigidbody>()) return rb->IsActiveAndEnabled() ? rb : nullptr;
    return nullptr;
}

}  // namespace

// ---- PhysicsSystem ----

PhysicsSystem::PhysicsSystem(World& world, const PhysicsWorldDef& def) : m_World(world), m_Physics(def) {
    m_World.AddSystem(*this, Order);
    // Remembering the earlier system lets a second one take over for a while: with A current,
    // creating B makes B current, and destroying B brings A back.
    m_Previous = g_Current;
    g_Current = this;
}

PhysicsSystem::~PhysicsSystem() {
    m_World.RemoveSystem(*this);
    // A system that is not the current one leaves the pointer alone when it goes.
    if (g_Current == this) g_Current = m_Previous;
}

PhysicsSystem* PhysicsSystem::Current() { return g_Current; }

// Packs the handle's slot into the high 32 bits and its generation into the low 32, so slot 3,
// generation 7 becomes 0x0000000300000007. ColliderOf and OnPhysicsStep unpack it the same way, so
// the layout must change in all three together.
uint64_t PhysicsSystem::Tag(const Object& object) {
    return (uint64_t(object.HandleSlot()) << 32) | object.HandleGeneration();
}

// Gives null when the handle resolves to nothing or to an object that is not a Collider; callers
// must check.
Collider* PhysicsSystem::ColliderOf(uint64_t tag) {
    return dynamic_cast<Collider*>(ObjectTable::Resolve(uint32_t(tag >> 32), uint32_t(tag & 0xffffffffu)));
}

// Erasing a pointer that is not in the list does nothing, so callers need not know whether the
// collider was static. The same holds for the two removals below.
void PhysicsSystem::RemoveStatic(Collider& c) { std::erase(m_Statics, &c); }
void PhysicsSystem::RemoveBody(Rigidbody& b) { std::erase(m_Bodies, &b); }
void PhysicsSystem::RemovePendingJoint(Joint& j) { std::erase(m_PendingJoints, &j); }

void PhysicsSystem::OnPhysicsStep(float dt) {
    // Joints whose bodies exist now.
    for (size_t i = 0; i < m_PendingJoints.size();) {
        Joint& j = *m_PendingJoints[i];
        Rigidbody* body = j.GetComponent<Rigidbody>();
        Rigidbody* connected = j.m_ConnectedBody.Get();
        // The joint's own body must be in the world. An unset connected body is fine and joins to
        // the world through an empty BodyId, but one that is set and has no handle yet keeps the
        // joint waiting for a later step.
        bool ready = body && body->m_Handle && (!j.m_ConnectedBody || (connected && connected->m_Handle));
        if (!ready) {
            ++i;
            continue;
        }
        j.m_Handle = j.Create(m_Physics, body->m_Handle, connected ? connected->m_Handle : BodyId{});
        // The index is not advanced here, because the erase moves the next joint into this place.
        m_PendingJoints.erase(m_PendingJoints.begin() + static_cast<long>(i));
    }
    // Transforms to bodies: kinematic bodies follow; anything code moved is teleported.
    for (Rigidbody* rb : m_Bodies) {
        const Transform& t = rb->GetTransform();
        Vector3 p = t.GetPosition();
        Quaternion r = t.GetRotation();
        // For kinematic bodies the transform is the master, so its pose is sent every step without
        // comparing. For dynamic bodies the simulation is the master, and only a transform that
        // differs from the last written pose counts as moved by code.
        if (rb->m_IsKinematic) {
            m_Physics.MoveKinematic(rb->m_Handle, p, r);
        } else if (p != rb->m_WrittenPosition || r != rb->m_WrittenRotation) {
            m_Physics.SetPose(rb->m_Handle, p, r);
            // Recorded so that the next step does not take this same pose for another move and
            // teleport the body again.
            rb->m_WrittenPosition = p;
            rb->m_WrittenRotation = r;
        }
    }
    for (Collider* c : m_Statics) {
        const Transform& t = c->GetTransform();
        Vector3 p = t.GetPosition();
        Quaternion r = t.GetRotation();
        // Static colliders are sent only when their pose changed, so a scene full of resting ones
        // costs a comparison each and no world update.
        if (p != c->m_LastPosition || r != c->m_LastRotation) {
            m_Physics.SetColliderPose(c->m_Handle, p, r);
            c->m_LastPosition = p;
            c->m_LastRotation = r;
        }
    }

    m_Physics.Step(dt);

    for (BodyId id : m_Physics.MovedBodies()) {
        uint64_t tag = m_Physics.GetUserData(id);
        // Goes through the object table, not a stored pointer, so an id whose component no longer
        // resolves is skipped.
        auto* rb = dynamic_cast<Rigidbody*>(ObjectTable::Resolve(uint32_t(tag >> 32), uint32_t(tag & 0xffffffffu)));
        // Writing back to a kinematic body's transform would overwrite the target that code set
        // there.
        if (!rb || rb->m_IsKinematic) continue;
        Vector3 p = m_Physics.GetPosition(id);
        Quaternion r = m_Physics.GetRotation(id);
        rb->GetTransform().SetPositionAndRotation(p, r);
        // The written pose must match what the transform just received; otherwise the next step
        // would see the simulation's own motion as a move by code and teleport the body.
        rb->m_WrittenPosition = p;
        rb->m_WrittenRotation = r;
    }
    // Delivery may disable colliders (which ends their pairs) or make new ones; walk by index.
    const auto& events = m_Physics.Events();
    for (size_t i = 0; i < events.size(); ++i) Deliver(events[i]);
}

void PhysicsSystem::Deliver(const PhysicsEvent& e) {
    // The tracker is told of each event before the colliders are looked up, so its list of pairs
    // stays right even when nobody can be notified.
    if (!m_Pairs.Note(e.type, e.colliderA, e.colliderB, e.contact)) return;  // already ended when a collider went
    Collider* a = ColliderOf(e.userDataA);
    Collider* b = ColliderOf(e.userDataB);
    if (!a || !b) return;
    // Hooks run by the first delivery may destroy either collider. The Refs are tested before the
    // second delivery, which uses both.
    Ref<Collider> ra(a), rb(b);
    DeliverTo(*a, *b, e.type, &e.contact);
    if (ra && rb) DeliverTo(*rb, *ra, e.type, &e.contact);
}

// Notifies one side of a pair; Deliver and EndPairs call it twice with the colliders swapped. The
// receivers are the enabled components on the collider's object, followed by those on its body's
// object.
void PhysicsSystem::DeliverTo(Collider& self, Collider& other, PhysicsEventType type, const ContactRecord* record) {
    m_Receivers.clear();
    for (Component* c : self.GetSceneObject().GetComponents())
        if (c->IsActiveAndEnabled()) m_Receivers.push_back(c);
    // When the body sits on the collider's own object its components are already in the list; the
    // address comparison keeps them from being notified twice.
    if (Rigidbody* body = self.AttachedRigidbody(); body && &body->GetSceneObject() != &self.GetSceneObject())
        for (Component* c : body->GetSceneObject().GetComponents())
            if (c->IsActiveAndEnabled()) m_Receivers.push_back(c);
    Contact contact;
    bool isContact = type == PhysicsEventType::ContactEnter || type == PhysicsEventType::ContactExit ||
                     type == PhysicsEventType::ContactStay;
    if (isContact && record) {
        // A record is written from one collider's view. If that is not self, it is flipped, so a
        // ball resting on a floor gets a normal pointing up and the floor gets one pointing down.
        // This compares m_Handle, so the handle must still be set when exits are delivered.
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
        // A hook may have destroyed the other collider, and the remaining receivers would be
        // handed a dead reference.
        if (!otherRef) return;
        try {
            switch (type) {
                case PhysicsEventType::TriggerEnter: ComponentHooks::TriggerEnter(*c, other); break;
                case PhysicsEventType::TriggerExit: ComponentHooks::TriggerExit(*c, other); break;
                case PhysicsEventType::ContactEnter: ComponentHooks::ContactEnter(*c, contact); break;
                case PhysicsEventType::ContactExit: ComponentHooks::ContactExit(*c, contact); break;
                default: break;
            }
        } catch (const std::exception& ex) {
            // A standard exception from one component is logged against it, and the remaining
            // receivers still get their call.
            Log::Exception(ex, c);
        }
    }
}

void PhysicsSystem::EndPairs(Collider& c) {
    Pairs::Pair p;
    // The loop relies on TakePairOf removing the pair it returns. Since the pair is gone before
    // any hook runs, a world event for it arriving later is dropped by Note in Deliver.
    while (m_Pairs.TakePairOf(c.m_Handle, p)) {
        // The user data is read from the world's colliders, so EndPairs has to run before the
        // collider is destroyed there.
        Collider* a = ColliderOf(m_Physics.GetUserData(p.a));
        Collider* b = ColliderOf(m_Physics.GetUserData(p.b));
        if (!a || !b) continue;
        PhysicsEventType type = p.trigger ? PhysicsEventType::TriggerExit : PhysicsEventType::ContactExit;
        Ref<Collider> ra(a), rb(b);
        // No new contact data exists for an exit forced this way, so the record kept with the pair
        // is passed on.
        DeliverTo(*a, *b, type, &p.contact);
        if (ra && rb) DeliverTo(*rb, *ra, type, &p.contact);
    }
}

// Returns the number of colliders put in out. Ids that no longer resolve to a Collider are left
// out, so this can be lower than the number the world found.
int PhysicsSystem::OverlapSphere(const Vector3& centre, float radius, uint32_t layerMask, bool includeTriggers,
                                 std::vector<Collider*>& out) {
    out.clear();
    m_Physics.OverlapSphere(centre, radius, layerMask, includeTriggers, m_Scratch);
    for (ColliderId id : m_Scratch)
        if (Collider* c = ColliderOf(m_Physics.GetUserData(id))) out.push_back(c);
    return static_cast<int>(out.size());
}

// When this returns false hitCollider is null. That includes a ray that hit something whose user
// data does not resolve to a Collider; hit may then be filled in, so go by the return value.
bool PhysicsSystem::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, uint32_t layerMask,
                            bool includeTriggers, Collider*& hitCollider, RaycastHit& hit) {
    hitCollider = nullptr;
    if (!m_Physics.Raycast(origin, direction, maxDistance, layerMask, includeTriggers, hit)) return false;
    hitCollider = ColliderOf(hit.userData);
    return hitCollider != nullptr;
}

// ---- Collider ----

Rigidbody* Collider::AttachedRigidbody() const { return m_Body.Get(); }

void Collider::OnEnable() {
    PhysicsSystem* system = PhysicsSystem::Current();
    if (!system) return;
    PhysicsWorld& world = system->GetPhysicsWorld();
    const Transform& t = GetTransform();
    ColliderDef def;
    def.isTrigger = m_IsTrigger;
    def.layer = GetSceneObject().GetLayer();
    def.userData = PhysicsSystem::Tag(*this);
    Rigidbody* body = OwningBody(GetSceneObject());
    // A body that is active but not yet enabled in the world has no handle. The collider then
    // starts as static, and the body's OnEnable takes it over through AttachColliders.
    if (body && body->m_Handle) {
        const Transform& bt = body->GetTransform();
        Quaternion inverse = Quaternion::Inverse(bt.GetRotation());
        def.body = body->m_Handle;
        // The pose in the body's frame is the world offset turned back by the body's rotation.
        // With the body at (10,0,0) turned 180 degrees about y and the collider at (12,0,0), the
        // offset (2,0,0) becomes (-2,0,0). The offset stays in world units, as no scale is divided
        // out.
        def.position = inverse * (t.GetPosition() - bt.GetPosition());
        def.rotation = inverse * t.GetRotation();
        m_Body = body;
    } else {
        // Saving the pose that the world is given keeps the first step from seeing the collider as
        // moved.
        def.position = m_LastPosition = t.GetPosition();
        def.rotation = m_LastRotation = t.GetRotation();
        system->AddStatic(*this);
    }
    FillShape(def, AbsScale(t));
    m_Handle = world.CreateCollider(def);
}

void Collider::OnDisable() {
    PhysicsSystem* system = PhysicsSystem::Current();
    if (!system || !m_Handle) return;
    // The exits go first, while the handle, its user data and m_Body are all still valid;
    // DeliverTo needs them to find both sides and the body's components.
    system->EndPairs(*this);
    system->GetPhysicsWorld().DestroyCollider(m_Handle);
    system->RemoveStatic(*this);
    m_Handle = {};
    m_Body.Reset();
}

void Collider::SetTrigger(bool isTrigger) {
    // The value is stored first, so without a world collider it still takes effect at the next
    // OnEnable.
    m_IsTrigger = isTrigger;
    if (PhysicsSystem* s = PhysicsSystem::Current(); s && m_Handle) s->GetPhysicsWorld().SetTrigger(m_Handle, isTrigger);
}

void Collider::SetCenter(const Vector3& center) {
    m_Center = center;
    Reshape();
}

// Sends changed sizes to an existing world collider without recreating it, so its handle stays the
// same. Without a handle there is nothing to do, as OnEnable reads the fields afresh.
void Collider::Reshape() {
    PhysicsSystem* s = PhysicsSystem::Current();
    if (!s || !m_Handle) return;
    ColliderDef def;
    // Only the shape part of the definition is filled and used here; the pose, layer and trigger
    // flag in it are left at their defaults and not sent.
    FillShape(def, AbsScale(GetTransform()));
    PhysicsWorld& w = s->GetPhysicsWorld();
    switch (def.shape) {
        case ColliderShape::Sphere: w.SetSphere(m_Handle, def.center, def.radius); break;
        case ColliderShape::Box: w.SetBox(m_Handle, def.center, def.size); break;
        case ColliderShape::Capsule: w.SetCapsule(m_Handle, def.center, def.radius, def.height, def.direction); break;
    }
}

bool Collider::GetBounds(Vector3& min, Vector3& max) const {
    PhysicsSystem* s = PhysicsSystem::Current();
    return s && m_Handle && s->GetPhysicsWorld().GetBounds(m_Handle, min, max);
}

void SphereCollider::FillShape(ColliderDef& def, const Vector3& scale) const {
    def.shape = ColliderShape::Sphere;
    def.center = Vector3::Scale(m_Center, scale);
    // A sphere cannot be stretched, so the largest axis scale wins: radius 0.5 under scale (1,3,2)
    // becomes 1.5.
    def.radius = m_Radius * std::max({scale.x, scale.y, scale.z});
}

void BoxCollider::FillShape(ColliderDef& def, const Vector3& scale) const {
    def.shape = ColliderShape::Box;
    def.center = Vector3::Scale(m_Center, scale);
    def.size = Vector3::Scale(m_Size, scale);
}

void CapsuleCollider::FillShape(ColliderDef& def, const Vector3& scale) const {
    def.shape = ColliderShape::Capsule;
    def.center = Vector3::Scale(m_Center, scale);
    // An out-of-range direction from the stored field is pulled to the nearest axis, so 5 is
    // treated as 2 (z).
    int axis = std::clamp(m_Direction, 0, 2);
    def.direction = static_cast<Axis>(axis);
    float along = axis == 0 ? scale.x : axis == 1 ? scale.y : scale.z;
    float across = axis == 0 ? std::max(scale.y, scale.z) : axis == 1 ? std::max(scale.x, scale.z) : std::max(scale.x, scale.y);
    def.radius = m_Radius * across;
    // Height includes both end caps, so it cannot be less than twice the radius. With radius 0.5,
    // height 2, axis y and scale (3,1,1), the radius becomes 1.5 and the height max(2, 3) = 3,
    // which is a plain sphere.
    def.height = std::max(m_Height * along, 2 * def.radius);
}

// ---- Rigidbody ----

void Rigidbody::OnEnable() {
    PhysicsSystem* system = PhysicsSystem::Current();
    if (!system) return;
    const Transform& t = GetTransform();
    BodyDef def;
    def.type = m_IsKinematic ? BodyType::Kinematic : BodyType::Dynamic;
    // Starting with the written pose equal to the transform's keeps the first step from treating
    // the body as teleported.
    def.position = m_WrittenPosition = t.GetPosition();
    def.rotation = m_WrittenRotation = t.GetRotation();
    def.mass = m_Mass;
    def.linearDrag = m_Drag;
    def.angularDrag = m_AngularDrag;
    def.useGravity = m_UseGravity;
    def.constraints = static_cast<uint32_t>(m_Constraints);
    def.userData = PhysicsSystem::Tag(*this);
    m_Handle = system->GetPhysicsWorld().CreateBody(def);
    system->AddBody(*this);
    // Must follow CreateBody, since the colliders are attached to the new m_Handle.
    AttachColliders(GetSceneObject());
}

// Takes over the enabled colliders on this object and, by recursion, on its children. The local
// pose is worked out as in Collider::OnEnable.
void Rigidbody::AttachColliders(SceneObject& object) {
    PhysicsSystem* system = PhysicsSystem::Current();
    const Transform& bt = GetTransform();
    Quaternion inverse = Quaternion::Inverse(bt.GetRotation());
    for (Component* c : object.GetComponents()) {
        auto* collider = dynamic_cast<Collider*>(c);
        // Colliders without a handle are not in the world yet and find this body in their own
        // OnEnable. A CharacterController is also a Collider, but its capsule belongs to the
        // controller and moves through Move, so it is not made part of a body.
        if (!collider || !collider->m_Handle || dynamic_cast<CharacterController*>(c)) continue;
        const Transform& t = collider->GetTransform();
        system->GetPhysicsWorld().SetBody(collider->m_Handle, m_Handle, inverse * (t.GetPosition() - bt.GetPosition()),
                                          inverse * t.GetRotation());
        // Left in the static list, the collider would also have its world pose sent by
        // OnPhysicsStep.
        system->RemoveStatic(*collider);
        collider->m_Body = this;
    }
    for (const auto& child : object.Children())
        if (!child->GetComponent<Rigidbody>()) AttachColliders(*child);
}

void Rigidbody::OnDisable() {
    PhysicsSystem* system = PhysicsSystem::Current();
    if (!system || !m_Handle) return;
    // Colliders that stay enabled stay as static colliders where they are (the world keeps them).
    std::vector<Collider*> colliders;
    // The search goes through the whole subtree, so the m_Body test below picks out the colliders
    // that really belong to this body and not to a nested one.
    GetSceneObject().GetComponentsInChildren(colliders, true);
    for (Collider* c : colliders)
        if (c->m_Body.Get() == this && c->m_Handle) {
            c->m_Body.Reset();
            // The current pose is the baseline for spotting later moves; the saved one may date
            // from before the collider joined the body.
            c->m_LastPosition = c->GetTransform().GetPosition();
            c->m_LastRotation = c->GetTransform().GetRotation();
            system->AddStatic(*c);
        }
    std::vector<Joint*> joints;
    GetSceneObject().GetComponents(joints);
    for (Joint* j : joints)
        if (j->m_Handle) {
            j->m_Handle = {};  // the world removes it with the body; made again when bodies return
            system->AddPendingJoint(*j);
        }
    system->GetPhysicsWorld().DestroyBody(m_Handle);
    system->RemoveBody(*this);
    m_Handle = {};
}

// Declares system and world for the rest of the function, or returns ret when there is no system
// or no body. An empty argument gives a plain return for void functions. As it declares locals,
// use it once per scope, after any field that must be stored regardless.
#define SARVO_WORLD_OR(ret)                           \
    PhysicsSystem* system = PhysicsSystem::Current(); \
    if (!system || !m_Handle) return ret;             \
    PhysicsWorld& world = system->GetPhysicsWorld();

void Rigidbody::SetKinematic(bool kinematic) {
    m_IsKinematic = kinematic;
    SARVO_WORLD_OR()
    world.SetKinematic(m_Handle, kinematic);
    // While kinematic, the written pose was not kept up to date. Taking the body's pose now means
    // a switch to dynamic does not compare against an old one; if the transform is still ahead of
    // the body, the next step teleports the body to it.
    m_WrittenPosition = world.GetPosition(m_Handle);
    m_WrittenRotation = world.GetRotation(m_Handle);
}
void Rigidbody::SetMass(float mass) {
    // Stored before the early return, so a value set while disabled is used by OnEnable. The
    // gravity and drag setters work the same way.
    m_Mass = mass;
    SARVO_WORLD_OR()
    world.SetMass(m_Handle, mass);
}
void Rigidbody::SetUseGravity(bool use) {
    m_UseGravity = use;
    SARVO_WORLD_OR()
    world.SetUseGravity(m_Handle, use);
}
void Rigidbody::SetDrag(float drag) {
    m_Drag = drag;
    SARVO_WORLD_OR()
    world.SetLinearDrag(m_Handle, drag);
}
// Reads the simulated body, which can differ from the transform: after MovePosition on a kinematic
// body the two disagree until the next step.
Vector3 Rigidbody::GetPosition() const {
    SARVO_WORLD_OR(GetTransform().GetPosition())
    return world.GetPosition(m_Handle);
}
Quaternion Rigidbody::GetRotation() const {
    SARVO_WORLD_OR(GetTransform().GetRotation())
    return world.GetRotation(m_Handle);
}
void Rigidbody::SetPosition(const Vector3& position) {
    GetTransform().SetPosition(position);
    SARVO_WORLD_OR()
    world.SetPosition(m_Handle, position);
    // Marks the move as already sent. Only the position is marked, so a rotation that code changed
    // on the transform is still picked up by the next step.
    m_WrittenPosition = position;
}
void Rigidbody::SetRotation(const Quaternion& rotation) {
    GetTransform().SetRotation(rotation);
    SARVO_WORLD_OR()
    world.SetRotation(m_Handle, rotation);
    m_WrittenRotation = rotation;
}
void Rigidbody::MovePosition(const Vector3& position) {
    // Changing only the transform leaves the body where it is; the next OnPhysicsStep hands the
    // pose to MoveKinematic. A dynamic body is teleported at once instead.
    if (m_IsKinematic) GetTransform().SetPosition(position);
    else SetPosition(position);
}
void Rigidbody::MoveRotation(const Quaternion& rotation) {
    if (m_IsKinematic) GetTransform().SetRotation(rotation);
    else SetRotation(rotation);
}
Vector3 Rigidbody::GetVelocity() const {
    SARVO_WORLD_OR(Vector3())
    return world.GetLinearVelocity(m_Handle);
}
// Velocities are not stored in the component: without a body the value is dropped, and the getter
// returns zero.
void Rigidbody::SetVelocity(const Vector3& v) {
    SARVO_WORLD_OR()
    world.SetLinearVelocity(m_Handle, v);
}
Vector3 Rigidbody::GetAngularVelocity() const {
    SARVO_WORLD_OR(Vector3())
    return world.GetAngularVelocity(m_Handle);
}
void Rigidbody::SetAngularVelocity(const Vector3& v) {
    SARVO_WORLD_OR()
    world.SetAngularVelocity(m_Handle, v);
}
// Forces, torques and explosions are likewise lost, not queued, when there is no body.
void Rigidbody::AddForce(const Vector3& force, ForceMode mode) {
    SARVO_WORLD_OR()
    world.AddForce(m_Handle, force, mode);
}
void Rigidbody::AddTorque(const Vector3& torque, ForceMode mode) {
    SARVO_WORLD_OR()
    world.AddTorque(m_Handle, torque, mode);
}
void Rigidbody::AddForceAtPosition(const Vector3& force, const Vector3& position, ForceMode mode) {
    SARVO_WORLD_OR()
    world.AddForceAtPosition(m_Handle, force, position, mode);
}
void Rigidbody::AddExplosionForce(float force, const Vector3& centre, float radius, float upwardsModifier, ForceMode mode) {
    SARVO_WORLD_OR()
    world.AddExplosionForce(m_Handle, force, centre, radius, upwardsModifier, mode);
}
bool Rigidbody::IsSleeping() const {
    SARVO_WORLD_OR(false)
    return world.IsSleeping(m_Handle);
}
void Rigidbody::WakeUp() {
    SARVO_WORLD_OR()
    world.WakeUp(m_Handle);
}

// ---- CharacterController ----

void CharacterController::FillShape(ColliderDef& def, const Vector3&) const {
    def.shape = ColliderShape::Capsule;
    def.center = m_Center;
    def.radius = m_Radius;
    def.height = m_Height;
}

void CharacterController::OnEnable() {
    PhysicsSystem* system = PhysicsSystem::Current();
    if (!system) return;
    CharacterControllerDef def;
    def.position = GetTransform().GetPosition();
    def.center = m_Center;
    def.radius = m_Radius;
    // Keeps room for both end caps: radius 0.5 with height 0.6 gives a height of 1.
    def.height = std::max(m_Height, 2 * m_Radius);
    def.slopeLimit = m_SlopeLimit;
    def.stepOffset = m_StepOffset;
    def.skinWidth = m_SkinWidth;
    def.minMoveDistance = m_MinMoveDistance;
    def.layer = GetSceneObject().GetLayer();
    def.userData = PhysicsSystem::Tag(*this);
    m_Controller = system->GetPhysicsWorld().CreateCharacterController(def);
    // The base class handle points at the controller's own collider, so pairs, notifications and
    // GetBounds work as for other colliders. It is not added to the static list; Move keeps the
    // pose in step.
    m_Handle = system->GetPhysicsWorld().GetCollider(m_Controller);
}

void CharacterController::OnDisable() {
    PhysicsSystem* system = PhysicsSystem::Current();
    if (!system || !m_Controller) return;
    // Pairs end while m_Handle and the world's collider still exist, as in Collider::OnDisable.
    // Destroying the controller takes the place of destroying the collider.
    system->EndPairs(*this);
    system->GetPhysicsWorld().DestroyCharacterController(m_Controller);
    m_Controller = {};
    m_Handle = {};
}

uint32_t CharacterController::Move(const Vector3& displacement) {
    PhysicsSystem* system = PhysicsSystem::Current();
    if (!system || !m_Controller) return 0;
    PhysicsWorld& world = system->GetPhysicsWorld();
    Transform& t = GetTransform();
    Vector3 before = t.GetPosition();
    // The transform wins over the controller's own position, so a teleport by code takes effect
    // before the displacement is applied.
    if (before != world.GetPosition(m_Controller)) world.SetPosition(m_Controller, before);  // moved by code
    uint32_t flags = world.Move(m_Controller, displacement);
    Vector3 after = world.GetPosition(m_Controller);
    float dt = Time::DeltaTime();
    // This is the speed really achieved, not the one asked for: a move of 0.1 stopped by a wall
    // after 0.04 in a 0.02 s frame gives 2 m/s. A teleport is not counted, since before is the
    // transform's new position. A zero time step gives zero velocity.
    m_Velocity = dt > 0 ? (after - before) / dt : Vector3();
    t.SetPosition(after);
    return flags;
}

bool CharacterController::IsGrounded() const {
    PhysicsSystem* system = PhysicsSystem::Current();
    return system && m_Controller && system->GetPhysicsWorld().IsGrounded(m_Controller);
}

uint32_t CharacterController::GetCollisionFlags() const {
    PhysicsSystem* system = PhysicsSystem::Current();
    return system && m_Controller ? system->GetPhysicsWorld().GetCollisionFlags(m_Controller) : 0;
}

void CharacterController::SetHeight(float height) {
    // The height is kept as given, and only the value sent to the world is raised to twice the
    // radius.
    m_Height = height;
    PhysicsSystem* system = PhysicsSystem::Current();
    if (system && m_Controller)
        system->GetPhysicsWorld().SetControllerShape(m_Controller, m_Center, m_Radius, std::max(height, 2 * m_Radius));
}

// ---- joints ----

void Joint::OnEnable() {
    // The joint is not created here because its own or the connected body may be enabled later;
    // OnPhysicsStep makes it once they have handles.
    if (PhysicsSystem* system = PhysicsSystem::Current()) system->AddPendingJoint(*this);
}

void Joint::OnDisable() {
    PhysicsSystem* system = PhysicsSystem::Current();
    if (!system) return;
    // The joint is either still waiting or already made, and both cases are cleared. A Rigidbody
    // disabled earlier will have put it back in the queue.
    system->RemovePendingJoint(*this);
    if (m_Handle) system->GetPhysicsWorld().RemoveJoint(m_Handle);
    m_Handle = {};
}

void Joint::SetConnectedBody(Rigidbody* body) {
    m_ConnectedBody = body;
    PhysicsSystem* system = PhysicsSystem::Current();
    // A joint not made yet needs nothing more, as OnPhysicsStep reads m_ConnectedBody when it
    // creates it.
    if (!system || !m_Handle) return;
    // The new body has no world object to connect to, so the joint is taken out and queued until
    // that body is enabled. A null body instead connects the joint to the world.
    if (body && !body->Handle()) {
        system->GetPhysicsWorld().RemoveJoint(m_Handle);
        m_Handle = {};
        system->AddPendingJoint(*this);
        return;
    }
    system->GetPhysicsWorld().SetConnectedBody(m_Handle, body ? body->Handle() : BodyId{});
}

JointId HingeJoint::Create(PhysicsWorld& world, BodyId body, BodyId connected) {
    HingeJointDef def;
    def.body = body;
    def.connectedBody = connected;
    def.anchor = m_Anchor;
    def.axis = m_Axis;
    def.useLimits = m_UseLimits;
    // These lists are filled by position, so their order must match the world's limit, spring and
    // motor structures. The setters below repeat the same orders.
    def.limits = {m_Limits.m_Min, m_Limits.m_Max, m_Limits.m_Bounciness, m_Limits.m_BounceMinVelocity,
                  m_Limits.m_ContactDistance};
    def.useSpring = m_UseSpring;
    def.spring = {m_Spring.m_Spring, m_Spring.m_Damper, m_Spring.m_TargetPosition};
    def.useMotor = m_UseMotor;
    def.motor = {m_Motor.m_TargetVelocity, m_Motor.m_Force};
    def.enableCollision = m_EnableCollision;
    def.userData = PhysicsSystem::Tag(*this);
    return world.CreateHingeJoint(def);
}

void HingeJoint::SetLimits(bool useLimits, const JointLimitsData& limits) {
    // Stored as well as sent, because the joint may be created again from these fields after a
    // body or the joint was disabled.
    m_UseLimits = useLimits;
    m_Limits = limits;
    PhysicsSystem* system = PhysicsSystem::Current();
    if (system && Handle())
        system->GetPhysicsWorld().SetHingeLimits(
            Handle(), useLimits, {limits.m_Min, limits.m_Max, limits.m_Bounciness, limits.m_BounceMinVelocity, limits.m_ContactDistance});
}

void HingeJoint::SetSpring(bool useSpring, const JointSpringData& spring) {
    m_UseSpring = useSpring;
    m_Spring = spring;
    PhysicsSystem* system = PhysicsSystem::Current();
    if (system && Handle())
        system->GetPhysicsWorld().SetHingeSpring(Handle(), useSpring, {spring.m_Spring, spring.m_Damper, spring.m_TargetPosition});
}

void HingeJoint::SetMotor(bool useMotor, const JointMotorData& motor) {
    m_UseMotor = useMotor;
    m_Motor = motor;
    PhysicsSystem* system = PhysicsSystem::Current();
    if (system && Handle()) system->GetPhysicsWorld().SetHingeMotor(Handle(), useMotor, {motor.m_TargetVelocity, motor.m_Force});
}

// Returns 0 while the joint does not exist, which looks the same as a real angle of 0; check
// Handle() where the difference matters.
float HingeJoint::GetAngle() const {
    PhysicsSystem* system = PhysicsSystem::Current();
    return system && Handle() ? system->GetPhysicsWorld().GetHingeAngle(Handle()) : 0.0f;
}

float HingeJoint::GetVelocity() const {
    PhysicsSystem* system = PhysicsSystem::Current();
    return system && Handle() ? system->GetPhysicsWorld().GetHingeVelocity(Handle()) : 0.0f;
}

JointId FixedJoint::Create(PhysicsWorld& world, BodyId body, BodyId connected) {
    FixedJointDef def;
    def.body = body;
    def.connectedBody = connected;
    def.enableCollision = m_EnableCollision;
    def.userData = PhysicsSystem::Tag(*this);
    return world.CreateFixedJoint(def);
}

void RegisterPhysicsTypes() {
    // Collider and Joint are registered ahead of the types that name them as their base, and the
    // limit, spring and motor data ahead of HingeJoint, which has fields of those types.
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
