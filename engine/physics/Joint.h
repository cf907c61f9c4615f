/*
 * Splits joints into a shared base, which holds the handle and the connected body, and subclasses
 * that know how to build their own kind. The small data structs group the limit, spring and motor
 * settings as scene files store them, and are copied into the physics world's own types when a
 * joint is created or changed. Physics calls reach the joint through its handle, which is null
 * while the joint is waiting or disabled.
 */
#pragma once
// Joint components: HingeJoint and FixedJoint join the Rigidbody on their object to another (or to
// the world). The joint is made at the first physics step at which its bodies exist, and removed
// when the component is disabled.
#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"
#include "engine/math/Vector.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace Engine {

class PhysicsSystem;

// All values start at zero, and they take effect only when the hinge's separate use flag is on,
// which is passed along with them.
struct JointLimitsData {
    float m_Min = 0, m_Max = 0, m_Bounciness = 0, m_BounceMinVelocity = 0, m_ContactDistance = 0;
    static void RegisterFields(FieldList<JointLimitsData>& f) {
        f.Add("m_Min", &JointLimitsData::m_Min)
            .Add("m_Max", &JointLimitsData::m_Max)
            .Add("m_Bounciness", &JointLimitsData::m_Bounciness)
            .Add("m_BounceMinVelocity", &JointLimitsData::m_BounceMinVelocity)
            .Add("m_ContactDistance", &JointLimitsData::m_ContactDistance);
    }
};

struct JointSpringData {
    float m_Spring = 0, m_Damper = 0, m_TargetPosition = 0;
    static void RegisterFields(FieldList<JointSpringData>& f) {
        f.Add("m_Spring", &JointSpringData::m_Spring)
            .Add("m_Damper", &JointSpringData::m_Damper)
            .Add("m_TargetPosition", &JointSpringData::m_TargetPosition);
    }
};

struct JointMotorData {
    float m_TargetVelocity = 0, m_Force = 0;
    static void RegisterFields(FieldList<JointMotorData>& f) {
        f.Add("m_TargetVelocity", &JointMotorData::m_TargetVelocity).Add("m_Force", &JointMotorData::m_Force);
    }
};

class Joint : public Component {
public:
    // Null when no connected body is set.
    Rigidbody* GetConnectedBody() const { return m_ConnectedBody.Get(); }
    void SetConnectedBody(Rigidbody* body);
    JointId Handle() const { return m_Handle; }

protected:
    void OnEnable() override;
    void OnDisable() override;
    // Builds the joint from the component's fields and returns its handle without storing it; the
    // caller has to put it in m_Handle, or the setters and OnDisable will not find the joint.
    virtual JointId Create(PhysicsWorld& world, BodyId body, BodyId connected) = 0;

    Ref<Rigidbody> m_ConnectedBody;
    // Read only when the joint is created, so a change does not reach a joint that already exists.
    bool m_EnableCollision = false;

private:
    friend class PhysicsSystem;
    friend class Rigidbody;
    // Private, so subclasses read it through Handle(); only Joint and its friends may set it.
    JointId m_Handle;
};

class HingeJoint final : public Joint {
public:
    bool GetUseLimits() const { return m_UseLimits; }
    // Returns a copy, so edits have no effect until they are given to SetLimits.
    JointLimitsData GetLimits() const { return m_Limits; }
    // Fit to call every step.
    void SetLimits(bool useLimits, const JointLimitsData& limits);
    bool GetUseSpring() const { return m_UseSpring; }
    JointSpringData GetSpring() const { return m_Spring; }
    void SetSpring(bool useSpring, const JointSpringData& spring);
    void SetMotor(bool useMotor, const JointMotorData& motor);
    // Degrees, the body's turn relative to the connected body (see HingeJointDef).
    float GetAngle() const;
    float GetVelocity() const;

    // The inherited members are named through HingeJoint because C++ lets a derived class form a
    // pointer to a protected base member only through its own type.
    static void RegisterFields(FieldList<HingeJoint>& f) {
        f.Add("m_ConnectedBody", &HingeJoint::m_ConnectedBody)
            .Add("m_Anchor", &HingeJoint::m_Anchor)
            .Add("m_Axis", &HingeJoint::m_Axis)
            .Add("m_UseLimits", &HingeJoint::m_UseLimits)
            .Add("m_Limits", &HingeJoint::m_Limits)
            .Add("m_UseSpring", &HingeJoint::m_UseSpring)
            .Add("m_Spring", &HingeJoint::m_Spring)
            .Add("m_UseMotor", &HingeJoint::m_UseMotor)
            .Add("m_Motor", &HingeJoint::m_Motor)
            .Add("m_EnableCollision", &HingeJoint::m_EnableCollision);
    }

protected:
    JointId Create(PhysicsWorld& world, BodyId body, BodyId connected) override;

private:
    // Anchor and axis have no setters here; they are read when the joint is created.
    Vector3 m_Anchor;
    Vector3 m_Axis = Vector3::Right();
    bool m_UseLimits = false;
    JointLimitsData m_Limits;
    bool m_UseSpring = false;
    JointSpringData m_Spring;
    bool m_UseMotor = false;
    JointMotorData m_Motor;
};

// Adds no settings of its own: the connected body and the collision flag both come from Joint.
class FixedJoint final : public Joint {
public:
    static void RegisterFields(FieldList<FixedJoint>& f) {
        f.Add("m_ConnectedBody", &FixedJoint::m_ConnectedBody).Add("m_EnableCollision", &FixedJoint::m_EnableCollision);
    }

protected:
    JointId Create(PhysicsWorld& world, BodyId body, BodyId connected) override;
};

}  // namespace Engine
