/*
 * Keeps a capsule controller in the physics world in step with its object's transform. Enabling
 * copies the fields into a definition and stores two handles; disabling destroys the controller
 * and clears both. Move takes the transform's position as its start, lets the world resolve the
 * motion, then writes the result back to the transform. Without a physics system or a controller,
 * moves and queries give zero or false.
 */
#include "engine/physics/CharacterController.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/PhysicsSystem.h"

#include <algorithm>

namespace Engine {


// The scale is ignored, so the capsule keeps its stored sizes under a scaled transform, as it does
// in OnEnable.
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
    // A capsule is at least as tall as its two end caps: radius 0.5 with height 0.6 gives 1.0.
    def.height = std::max(m_Height, 2 * m_Radius);
    def.slopeLimit = m_SlopeLimit;
    def.stepOffset = m_StepOffset;
    def.skinWidth = m_SkinWidth;
    def.minMoveDistance = m_MinMoveDistance;
    def.layer = GetSceneObject().GetLayer();
    def.userData = PhysicsSystem::Tag(*this);
    m_Controller = system->GetPhysicsWorld().CreateCharacterController(def);
    // Filling the inherited handle lets Collider's own methods, such as GetBounds, act on the
    // controller's collider.
    m_Handle = system->GetPhysicsWorld().GetCollider(m_Controller);
}

void CharacterController::OnDisable() {
    PhysicsSystem* system = PhysicsSystem::Current();
    if (!system || !m_Controller) return;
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
    if (before != world.GetPosition(m_Controller)) world.SetPosition(m_Controller, before);  // moved by code
    uint32_t flags = world.Move(m_Controller, displacement);
    Vector3 after = world.GetPosition(m_Controller);
    float dt = Time::DeltaTime();
    // Velocity comes from the distance really covered: a move of 0.2 m stopped after 0.05 m in a
    // 0.02 s frame gives 2.5 m/s. The test avoids dividing by a zero time step.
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
    m_Height = height;
    PhysicsSystem* system = PhysicsSystem::Current();
    if (system && m_Controller)
        system->GetPhysicsWorld().SetControllerShape(m_Controller, m_Center, m_Radius, std::max(height, 2 * m_Radius));
}

}  // namespace Engine
