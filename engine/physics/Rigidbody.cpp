/*
 * Keeps one body in the physics world for as long as the component is enabled and passes property,
 * pose, velocity and force calls on to it through m_Handle. Mass, drag, gravity and the kinematic
 * flag are stored in members first, so a value set without a body still counts when OnEnable
 * builds one. Pose writes go to the transform as well, and m_SeenChange records the transform's
 * stamp so that its own writes don't look like new moves. OnEnable takes over the colliders below
 * the object, and OnDisable hands them back before the body is destroyed.
 */
#include "engine/physics/Rigidbody.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Joint.h"
#include "engine/physics/PhysicsSystem.h"

#include <vector>

namespace Engine {


void Rigidbody::OnEnable() {
    PhysicsSystem* system = PhysicsSystem::Current();
    if (!system) return;
    const Transform& t = GetTransform();
    BodyDef def;
    def.type = m_IsKinematic ? BodyType::Kinematic : BodyType::Dynamic;
    def.position = t.GetPosition();
    def.rotation = t.GetRotation();
    // Taken together with the pose copied into def, so this stamp stands for exactly the pose the
    // body starts with.
    m_SeenChange = t.LastChange();
    def.mass = m_Mass;
    def.linearDrag = m_Drag;
    def.angularDrag = m_AngularDrag;
    def.useGravity = m_UseGravity;
    def.constraints = static_cast<uint32_t>(m_Constraints);
    def.userData = PhysicsSystem::Tag(*this);
    m_Handle = system->GetPhysicsWorld().CreateBody(def);
    system->AddBody(*this);
    // Needs the new m_Handle, so it can only come after CreateBody.
    AttachColliders(GetSceneObject());
}

// Walks the object and its descendants depth first. It uses the system without a null check, so it
// may be called only where a current system is known to exist, as in OnEnable.
void Rigidbody::AttachColliders(SceneObject& object) {
    PhysicsSystem* system = PhysicsSystem::Current();
    const Transform& bt = GetTransform();
    Quaternion inverse = Quaternion::Inverse(bt.GetRotation());
    for (Component* c : object.GetComponents()) {
        auto* collider = dynamic_cast<Collider*>(c);
        // A collider without a handle has no shape in the world to move over, and a
        // CharacterController is never made part of the body.
        if (!collider || !collider->m_Handle || dynamic_cast<CharacterController*>(c)) continue;
        const Transform& t = collider->GetTransform();
        // The shape's pose is given in the body's frame, in world units. With the body at (10, 0,
        // 0) facing world +x and a collider at (10, 0, 2), the offset (0, 0, 2) becomes (-2, 0,
        // 0), two units to the body's left.
        system->GetPhysicsWorld().SetBody(collider->m_Handle, m_Handle, inverse * (t.GetPosition() - bt.GetPosition()),
                                          inverse * t.GetRotation());
        system->RemoveStatic(*collider);
        collider->m_Body = this;
    }
    for (const auto& child : object.Children())
        if (!child->GetComponent<Rigidbody>()) AttachColliders(*child);
}

// Colliders and joints are released while m_Handle is still valid; the handle is cleared last,
// after which the other methods take their no-body path.
void Rigidbody::OnDisable() {
    PhysicsSystem* system = PhysicsSystem::Current();
    if (!system || !m_Handle) return;
    // Colliders that stay enabled stay as static colliders where they are (the world keeps them).
    std::vector<Collider*> colliders;
    GetSceneObject().GetComponentsInChildren(colliders, true);
    // The search also returns colliders that belong to a Rigidbody further down, so only those
    // whose m_Body is this one are released.
    for (Collider* c : colliders)
        if (c->m_Body.Get() == this && c->m_Handle) {
            c->m_Body.Reset();
            c->m_SeenChange = c->GetTransform().LastChange();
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

// Declares `system` and `world` in the calling function, or returns `ret` early when there is no
// system or body. Void methods pass nothing, which leaves a plain return. It expands to several
// statements, so it can't be the body of an unbraced if.
#define SARVO_WORLD_OR(ret)                           \
    PhysicsSystem* system = PhysicsSystem::Current(); \
    if (!system || !m_Handle) return ret;             \
    PhysicsWorld& world = system->GetPhysicsWorld();

void Rigidbody::SetKinematic(bool kinematic) {
    m_IsKinematic = kinematic;
    SARVO_WORLD_OR()
    world.SetKinematic(m_Handle, kinematic);
    // A body made dynamic starts from the transform's pose unless the world has it already.
    const Transform& t = GetTransform();
    // The comparison is exact, so the slightest difference resets the stamp to 0, its initial
    // value, and the transform's pose counts as not yet handed over.
    const bool same = world.GetPosition(m_Handle) == t.GetPosition() && world.GetRotation(m_Handle) == t.GetRotation();
    m_SeenChange = same ? t.LastChange() : 0;
}
void Rigidbody::SetMass(float mass) {
    m_Mass = mass;
    SARVO_WORLD_OR()
    world.SetMass(m_Handle, mass);
}
void Rigidbody::SetUseGravity(bool use) {
    m_UseGravity = use;
    SARVO_WORLD_OR()
    world.SetUseGravity(m_Handle, use);
}
// Covers linear drag only; m_AngularDrag is handed over in OnEnable.
void Rigidbody::SetDrag(float drag) {
    m_Drag = drag;
    SARVO_WORLD_OR()
    world.SetLinearDrag(m_Handle, drag);
}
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
    // Read after the transform was written; an earlier stamp would make this very write look like
    // a later move.
    m_SeenChange = GetTransform().LastChange();
}
void Rigidbody::SetRotation(const Quaternion& rotation) {
    GetTransform().SetRotation(rotation);
    SARVO_WORLD_OR()
    world.SetRotation(m_Handle, rotation);
    m_SeenChange = GetTransform().LastChange();
}
void Rigidbody::SetPositionAndRotation(const Vector3& position, const Quaternion& rotation) {
    GetTransform().SetPositionAndRotation(position, rotation);
    SARVO_WORLD_OR()
    world.SetPose(m_Handle, position, rotation);
    m_SeenChange = GetTransform().LastChange();
}
bool Rigidbody::GetPhysicsPose(Vector3& position, Quaternion& rotation) const {
    SARVO_WORLD_OR(false)
    world.GetPose(m_Handle, position, rotation);
    return true;
}
// Nothing here compares the arguments with the transform, so the caller must move the transform
// first: the stamp taken below marks its present pose as known to the world.
void Rigidbody::TeleportToTransform(const Vector3& position, const Quaternion& rotation) {
    SARVO_WORLD_OR()
    world.SetPose(m_Handle, position, rotation);
    m_SeenChange = GetTransform().LastChange();
}
// For a kinematic body only the transform moves and m_SeenChange stays behind, so GetPosition
// still returns the old pose until the world is given the new one. A dynamic body is teleported at
// once.
void Rigidbody::MovePosition(const Vector3& position) {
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
// Velocity isn't stored in the component, so a value set while there is no body is lost. Forces
// and torques are dropped in the same way.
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
// Without a body the answer is false, as for one that is awake.
bool Rigidbody::IsSleeping() const {
    SARVO_WORLD_OR(false)
    return world.IsSleeping(m_Handle);
}
void Rigidbody::WakeUp() {
    SARVO_WORLD_OR()
    world.WakeUp(m_Handle);
}

}  // namespace Engine
