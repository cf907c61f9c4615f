// PhysicsWorld joints. Both kinds are one btGeneric6DofSpring2Constraint: all three linear axes
// locked; a fixed joint locks all three angular axes too; a hinge turns about the constraint
// frame's x axis (Bullet's first Euler axis, free of gimbal trouble over -180..180) with the
// other two locked. That constraint has limits with bounce, a spring and a motor per axis; the
// world's JointSolver solves its rows (exactly, for joints forming chains and trees).
//
// Bullet's body A is the jointed body, body B the connected body (or Bullet's fixed world body).
// Bullet's Euler angle of B relative to A about x then reads as the hinge angle HingeJointDef
// defines (the jointed body's turn relative to the connected one, math-library sign), so limits,
// spring targets and motor speeds pass through unchanged.
#include "engine/log/Log.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/PhysicsWorldImpl.h"

#include <algorithm>
#include <cmath>

namespace Engine {

namespace {

constexpr int kHingeAxis = 3;  // Bullet's index of the first angular axis

btTransform AxisFrame(const btVector3& anchor, btVector3 axis) {
    if (axis.length2() < btScalar(1e-12)) axis = btVector3(1, 0, 0);
    axis.normalize();
    btVector3 y, z;
    btPlaneSpace1(axis, y, z);  // z = axis × y: a right-handed basis with x along the axis
    btMatrix3x3 basis(axis.x(), y.x(), z.x(), axis.y(), y.y(), z.y(), axis.z(), y.z(), z.z());
    return btTransform(basis, anchor);
}

}  // namespace

JointId PhysicsWorld::Impl::MakeJoint(bool hinge, const HingeJointDef& d) {
    BodyRecord* body = bodies.Get(d.body);
    if (!body) {
        Log::Warning("PhysicsWorld: a joint needs a live body");
        return {};
    }
    BodyRecord* connected = bodies.Get(d.connectedBody);
    if (!connected && !d.connectedBody.IsNull()) Log::Warning("PhysicsWorld: the connected body is gone; jointing to the world");
    if (connected == body) {
        Log::Warning("PhysicsWorld: a joint cannot connect a body to itself");
        return {};
    }
    const JointId id = joints.Create();
    JointRecord& j = *joints.Get(id);
    j.id = id;
    j.hinge = hinge;
    j.def = d;
    j.def.connectedBody = connected ? connected->id : BodyId{};
    j.frameBody = hinge ? AxisFrame(ToBt(d.anchor), ToBt(d.axis)) : btTransform::getIdentity();
    const btTransform worldFrame = OriginPose(*body) * j.frameBody;
    j.frameConnected = connected ? OriginPose(*connected).inverse() * worldFrame : worldFrame;
    body->joints.push_back(id);
    if (connected) connected->joints.push_back(id);
    BuildConstraint(j);
    return id;
}

void PhysicsWorld::Impl::BuildConstraint(JointRecord& j) {
    BodyRecord& body = *bodies.Get(j.def.body);
    BodyRecord* connected = bodies.Get(j.def.connectedBody);
    btRigidBody& b = connected ? *connected->rigid : btTypedConstraint::getFixedBody();
    const btTransform frameA = body.principal.inverse() * j.frameBody;
    const btTransform frameB = connected ? connected->principal.inverse() * j.frameConnected : j.frameConnected;
    j.constraint = std::make_unique<btGeneric6DofSpring2Constraint>(*body.rigid, b, frameA, frameB, RO_XYZ);
    j.constraint->setLinearLowerLimit(btVector3(0, 0, 0));
    j.constraint->setLinearUpperLimit(btVector3(0, 0, 0));
    j.constraint->setOverrideNumSolverIterations(std::max(def.jointSolverIterations, def.solverIterations));
    const btScalar erp = std::clamp(def.jointErp, 0.01f, 1.0f);
    for (int axis = 0; axis < 6; ++axis) j.constraint->setParam(BT_CONSTRAINT_STOP_ERP, erp, axis);
    ApplyHingeSettings(j);
    const bool noCollision = connected && !j.def.enableCollision;
    world.addConstraint(j.constraint.get(), noCollision);
    solver.ForgetStructure();
    if (noCollision) Refresh(body.rigid.get());  // drop a pair the two may already have
}

void PhysicsWorld::Impl::DropConstraint(JointRecord& j) {
    if (!j.constraint) return;
    world.removeConstraint(j.constraint.get());
    j.constraint.reset();
    solver.ForgetStructure();
    BodyRecord* body = bodies.Get(j.def.body);
    BodyRecord* connected = bodies.Get(j.def.connectedBody);
    if (body) body->rigid->activate(true);
    if (connected) connected->rigid->activate(true);
    if (body && connected && !j.def.enableCollision) Refresh(body->rigid.get());  // they may pair again
}

void PhysicsWorld::Impl::UpdateJointFrames(JointRecord& j) {
    if (!j.constraint) return;
    const BodyRecord* body = bodies.Get(j.def.body);
    const BodyRecord* connected = bodies.Get(j.def.connectedBody);
    if (!body) return;
    const btTransform frameB = connected ? connected->principal.inverse() * j.frameConnected : j.frameConnected;
    j.constraint->setFrames(body->principal.inverse() * j.frameBody, frameB);
}

void PhysicsWorld::Impl::ApplyHingeSettings(JointRecord& j) {
    btGeneric6DofSpring2Constraint& c = *j.constraint;
    solver.ForgetStructure();  // limits decide the rows
    c.setLimit(kHingeAxis + 1, 0, 0);
    c.setLimit(kHingeAxis + 2, 0, 0);
    if (!j.hinge) {
        c.setLimit(kHingeAxis, 0, 0);
        return;
    }
    const HingeJointDef& d = j.def;
    if (d.useLimits) {
        float lo = std::clamp(d.limits.min, -180.0f, 180.0f) * kDegToRad;
        float hi = std::clamp(d.limits.max, -180.0f, 180.0f) * kDegToRad;
        if (lo > hi) std::swap(lo, hi);
        c.setLimit(kHingeAxis, lo, hi);
        c.setBounce(kHingeAxis, std::clamp(d.limits.bounciness, 0.0f, 1.0f));
    } else {
        c.setLimit(kHingeAxis, 1, -1);  // lower above upper: free
        c.setBounce(kHingeAxis, 0);
    }
    // The spring drives the motor row each step (PreStepJoints), made soft; the motor wins when both
    // are on, its row hard. Bullet slows a motor within (speed / (ERP / dt)) of a limit it drives at;
    // for the spring that would weaken it near the limits, so its ERP is huge and the band nothing.
    c.enableSpring(kHingeAxis, false);
    c.enableMotor(kHingeAxis, d.useMotor || d.useSpring);
    c.setParam(BT_CONSTRAINT_CFM, 0, kHingeAxis);
    c.setParam(BT_CONSTRAINT_ERP, d.useMotor ? world.getSolverInfo().m_erp : btScalar(1e9), kHingeAxis);
    if (d.useMotor) {
        c.setTargetVelocity(kHingeAxis, d.motor.targetVelocity * kDegToRad);
        c.setMaxMotorForce(kHingeAxis, std::max(d.motor.force, 0.0f));
    } else if (d.useSpring) {
        c.setTargetVelocity(kHingeAxis, 0);
        c.setMaxMotorForce(kHingeAxis, 0);
    }
    if (BodyRecord* body = bodies.Get(d.body)) body->rigid->activate(true);
    if (BodyRecord* connected = bodies.Get(d.connectedBody)) connected->rigid->activate(true);
}

float PhysicsWorld::Impl::HingeVelocity(const JointRecord& j) const {
    const BodyRecord* body = bodies.Get(j.def.body);
    if (!body || !j.constraint) return 0.0f;
    const BodyRecord* connected = bodies.Get(j.def.connectedBody);
    const btVector3 axis = body->rigid->getWorldTransform().getBasis() *
                           (body->principal.inverse() * j.frameBody).getBasis().getColumn(0);
    btVector3 w = body->rigid->getAngularVelocity();
    if (connected) w -= connected->rigid->getAngularVelocity();
    return float(w.dot(axis)) * kRadToDeg;
}

// Before each step: springs, and bounce only from hits faster than the bounce minimum velocity.
//
// A spring is integrated implicitly (backward Euler) against everything its joint carries: with the
// angle error e and the hinge speed u the step ends with, its impulse over the step is
// Λ = dt (k (e - dt u) - c u), that is the row u + γ Λ = τ with γ = 1 / (dt² k + dt c) and
// τ = dt k e γ. That is the motor row made soft: target speed τ, unbounded, and Bullet's cfm = γ / A
// (Bullet measures softness against the row's own A = axisᵀ (I_A⁻¹ + I_B⁻¹) axis). Any stiffness is
// stable, and a chain's whole inertia answers each spring, not just its two bodies'. (Bullet's own
// spring is explicit and caps its stiffness at a few N·m/rad for light bodies.)
void PhysicsWorld::Impl::PreStepJoints(float dt) {
    joints.ForEach([&](JointId, JointRecord& j) {
        if (!j.hinge || !j.constraint) return;
        const HingeJointDef& d = j.def;
        const JointLimits& l = d.limits;
        btGeneric6DofSpring2Constraint& c = *j.constraint;
        if (d.useLimits && l.bounciness > 0.0f && l.bounceMinVelocity > 0.0f) {
            const bool fast = std::fabs(HingeVelocity(j)) >= l.bounceMinVelocity;
            c.setBounce(kHingeAxis, fast ? std::clamp(l.bounciness, 0.0f, 1.0f) : 0.0f);
        }
        if (!d.useSpring || d.useMotor) return;
        const btScalar k = std::max(d.spring.spring, 0.0f), damper = std::max(d.spring.damper, 0.0f);
        if ((d.useLimits && l.min == l.max) || (k <= 0 && damper <= 0)) {
            // Locked (the limit alone holds the angle), or a spring of nothing.
            c.setMaxMotorForce(kHingeAxis, 0);
            c.setParam(BT_CONSTRAINT_CFM, 0, kHingeAxis);
            return;
        }
        c.calculateTransforms();
        const btVector3 axis = c.getAxis(0);
        const btScalar a = axis.dot(c.getRigidBodyA().getInvInertiaTensorWorld() * axis) +
                           axis.dot(c.getRigidBodyB().getInvInertiaTensorWorld() * axis);
        if (!(a > 0)) {  // neither body turns about the axis
            c.setMaxMotorForce(kHingeAxis, 0);
            c.setParam(BT_CONSTRAINT_CFM, 0, kHingeAxis);
            return;
        }
        // A spring never pushes past the limits (at a limit it would only press on it): its target
        // is clamped into them.
        float target = d.spring.targetPosition;
        if (d.useLimits) target = std::clamp(target, std::min(l.min, l.max), std::max(l.min, l.max));
        const btScalar error = std::remainder(target * kDegToRad - c.getAngle(0), btScalar(SIMD_2_PI));
        const btScalar gamma = 1 / (dt * dt * k + dt * damper);
        c.setTargetVelocity(kHingeAxis, dt * k * error * gamma);
        c.setMaxMotorForce(kHingeAxis, SIMD_INFINITY);
        c.setParam(BT_CONSTRAINT_CFM, gamma / a, kHingeAxis);
    });
}

void PhysicsWorld::Impl::DestroyJoint(JointId id) {
    JointRecord* j = joints.Get(id);
    if (!j) return;
    DropConstraint(*j);
    for (BodyId bid : {j->def.body, j->def.connectedBody})
        if (BodyRecord* b = bodies.Get(bid)) b->joints.erase(std::remove(b->joints.begin(), b->joints.end(), id), b->joints.end());
    joints.Destroy(id);
}

JointId PhysicsWorld::CreateHingeJoint(const HingeJointDef& def) { return m_impl->MakeJoint(true, def); }

JointId PhysicsWorld::CreateFixedJoint(const FixedJointDef& def) {
    HingeJointDef d;
    d.body = def.body;
    d.connectedBody = def.connectedBody;
    d.enableCollision = def.enableCollision;
    d.userData = def.userData;
    return m_impl->MakeJoint(false, d);
}

void PhysicsWorld::RemoveJoint(JointId joint) { m_impl->DestroyJoint(joint); }

bool PhysicsWorld::IsValid(JointId joint) const { return m_impl->joints.Get(joint) != nullptr; }

BodyId PhysicsWorld::GetJointBody(JointId joint) const {
    const JointRecord* j = m_impl->joints.Get(joint);
    return j ? j->def.body : BodyId{};
}

BodyId PhysicsWorld::GetConnectedBody(JointId joint) const {
    const JointRecord* j = m_impl->joints.Get(joint);
    return j ? j->def.connectedBody : BodyId{};
}

void PhysicsWorld::SetConnectedBody(JointId joint, BodyId connectedBody) {
    Impl& I = *m_impl;
    JointRecord* j = I.joints.Get(joint);
    if (!j) return;
    BodyRecord* body = I.bodies.Get(j->def.body);
    BodyRecord* next = I.bodies.Get(connectedBody);
    if (!body || next == body) return;
    I.DropConstraint(*j);
    if (BodyRecord* previous = I.bodies.Get(j->def.connectedBody))
        previous->joints.erase(std::remove(previous->joints.begin(), previous->joints.end(), joint), previous->joints.end());
    j->def.connectedBody = next ? next->id : BodyId{};
    const btTransform worldFrame = I.OriginPose(*body) * j->frameBody;
    j->frameConnected = next ? I.OriginPose(*next).inverse() * worldFrame : worldFrame;
    if (next) next->joints.push_back(joint);
    I.BuildConstraint(*j);
}

void PhysicsWorld::SetHingeLimits(JointId joint, bool useLimits, const JointLimits& limits) {
    JointRecord* j = m_impl->joints.Get(joint);
    if (!j || !j->hinge) return;
    j->def.useLimits = useLimits;
    j->def.limits = limits;
    m_impl->ApplyHingeSettings(*j);
}

void PhysicsWorld::SetHingeSpring(JointId joint, bool useSpring, const JointSpring& spring) {
    JointRecord* j = m_impl->joints.Get(joint);
    if (!j || !j->hinge) return;
    j->def.useSpring = useSpring;
    j->def.spring = spring;
    m_impl->ApplyHingeSettings(*j);
}

void PhysicsWorld::SetHingeMotor(JointId joint, bool useMotor, const JointMotor& motor) {
    JointRecord* j = m_impl->joints.Get(joint);
    if (!j || !j->hinge) return;
    j->def.useMotor = useMotor;
    j->def.motor = motor;
    m_impl->ApplyHingeSettings(*j);
}

bool PhysicsWorld::GetHingeUseLimits(JointId joint) const {
    const JointRecord* j = m_impl->joints.Get(joint);
    return j && j->hinge && j->def.useLimits;
}

JointLimits PhysicsWorld::GetHingeLimits(JointId joint) const {
    const JointRecord* j = m_impl->joints.Get(joint);
    return j ? j->def.limits : JointLimits{};
}

bool PhysicsWorld::GetHingeUseSpring(JointId joint) const {
    const JointRecord* j = m_impl->joints.Get(joint);
    return j && j->hinge && j->def.useSpring;
}

JointSpring PhysicsWorld::GetHingeSpring(JointId joint) const {
    const JointRecord* j = m_impl->joints.Get(joint);
    return j ? j->def.spring : JointSpring{};
}

bool PhysicsWorld::GetHingeUseMotor(JointId joint) const {
    const JointRecord* j = m_impl->joints.Get(joint);
    return j && j->hinge && j->def.useMotor;
}

JointMotor PhysicsWorld::GetHingeMotor(JointId joint) const {
    const JointRecord* j = m_impl->joints.Get(joint);
    return j ? j->def.motor : JointMotor{};
}

float PhysicsWorld::GetHingeAngle(JointId joint) const {
    JointRecord* j = m_impl->joints.Get(joint);
    if (!j || !j->constraint || !j->hinge) return 0.0f;
    j->constraint->calculateTransforms();
    return float(j->constraint->getAngle(0)) * kRadToDeg;
}

float PhysicsWorld::GetHingeVelocity(JointId joint) const {
    const JointRecord* j = m_impl->joints.Get(joint);
    return j && j->hinge ? m_impl->HingeVelocity(*j) : 0.0f;
}

uint64_t PhysicsWorld::GetUserData(JointId joint) const {
    const JointRecord* j = m_impl->joints.Get(joint);
    return j ? j->def.userData : 0;
}

PhysicsWorld::JointSolveCounts PhysicsWorld::GetJointSolveCounts() const {
    const JointSolver& s = m_impl->solver;
    return {s.BuiltCount(), s.KeptCount(), s.WholeFactorCount(), s.PartialFactorCount()};
}

void PhysicsWorld::SetWholeJointFactors(bool whole) { m_impl->solver.SetWholeFactor(whole); }

}  // namespace Engine
