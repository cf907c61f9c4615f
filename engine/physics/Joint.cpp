/*
 * Manages the life of joints in the physics world. Enabling only queues the component, since its
 * bodies may not exist in the world yet; Create later turns the fields into a definition, given
 * the two body handles. Setters store their values first and then pass them to a live joint, so
 * the settings also survive the joint being removed and made again.
 */
#include "engine/physics/Joint.h"

#include "engine/physics/PhysicsSystem.h"

namespace Engine {


void Joint::OnEnable() {
    if (PhysicsSystem* system = PhysicsSystem::Current()) system->AddPendingJoint(*this);
}

void Joint::OnDisable() {
    PhysicsSystem* system = PhysicsSystem::Current();
    if (!system) return;
    // The component may still be queued or may already have a joint, so both cases are undone.
    system->RemovePendingJoint(*this);
    if (m_Handle) system->GetPhysicsWorld().RemoveJoint(m_Handle);
    m_Handle = {};
}

// Before a joint exists this only records the body. A null body is allowed and is passed on as an
// empty BodyId.
void Joint::SetConnectedBody(Rigidbody* body) {
    m_ConnectedBody = body;
    PhysicsSystem* system = PhysicsSystem::Current();
    if (!system || !m_Handle) return;
    // A live joint cannot be pointed at a body that has no handle, so it is removed and the
    // component goes back in the queue.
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
    // These braces fill the world's structures by position, so the order here and in the setters
    // must match their member order.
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

// The whole set is replaced at once; to change one limit, start from GetLimits and pass the edited
// copy back.
void HingeJoint::SetLimits(bool useLimits, const JointLimitsData& limits) {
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

float HingeJoint::GetAngle() const {
    PhysicsSystem* system = PhysicsSystem::Current();
    // Zero also stands for a joint that does not exist yet, so callers cannot tell it from a real
    // angle of zero.
    return system && Handle() ? system->GetPhysicsWorld().GetHingeAngle(Handle()) : 0.0f;
}

float HingeJoint::GetVelocity() const {
    PhysicsSystem* system = PhysicsSystem::Current();
    return system && Handle() ? system->GetPhysicsWorld().GetHingeVelocity(Handle()) : 0.0f;
}

// A fixed joint takes no anchor or axis from the component.
JointId FixedJoint::Create(PhysicsWorld& world, BodyId body, BodyId connected) {
    FixedJointDef def;
    def.body = body;
    def.connectedBody = connected;
    def.enableCollision = m_EnableCollision;
    def.userData = PhysicsSystem::Tag(*this);
    return world.CreateFixedJoint(def);
}

}  // namespace Engine
