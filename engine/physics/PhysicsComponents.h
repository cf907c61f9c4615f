#pragma once
// The physics components: what scene files put on scene objects, on top of PhysicsWorld.
//
//   Rigidbody            a kinematic or dynamic body at its scene object; colliders on the object
//                        and its children (down to the next Rigidbody) are its shapes
//   SphereCollider, BoxCollider, CapsuleCollider
//                        shapes, solid or trigger; without a Rigidbody above them they are static
//   CharacterController  a capsule moved by Move(displacement), colliding and sliding
//   HingeJoint, FixedJoint
//                        join the Rigidbody on their object to another (or to the world)
//
// Each physics step (PhysicsSystem): kinematic bodies go to their transforms' poses (moving there
// during the step), bodies and static colliders whose transforms code moved are teleported, the
// world steps, dynamic bodies write their poses back, then the trigger and contact notifications
// go to the enabled components of the scene objects of both colliders (and of their bodies'
// objects where those differ). Disabling a collider or destroying its object ends its pairs at
// once: the exits go to both sides while both still exist.
// Sizes are in the collider's own units: its transform's world scale multiplies them.
#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"
#include "engine/physics/PairTracker.h"
#include "engine/physics/PhysicsWorld.h"

#include <unordered_map>
#include <vector>

namespace Engine {

class Rigidbody;
class PhysicsSystem;

// What a contact notification carries, as seen from the receiving side.
struct Contact {
    Collider* thisCollider = nullptr;
    Collider* otherCollider = nullptr;
    Rigidbody* otherRigidbody = nullptr;
    Vector3 normal;            // from the other collider towards this one
    Vector3 relativeVelocity;  // this body's velocity minus the other's, before the contact
    int pointCount = 0;
    std::array<ContactPoint, 4> points{};
};

class Collider : public Component {
public:
    bool IsTrigger() const { return m_IsTrigger; }
    void SetTrigger(bool isTrigger);
    Vector3 GetCenter() const { return m_Center; }
    void SetCenter(const Vector3& center);
    Rigidbody* AttachedRigidbody() const;
    // World-space bounds; false while the collider is not in the physics world.
    bool GetBounds(Vector3& min, Vector3& max) const;
    ColliderId Handle() const { return m_Handle; }

    static void RegisterFields(FieldList<Collider>& f) {
        f.Add("m_IsTrigger", &Collider::m_IsTrigger).Add("m_Center", &Collider::m_Center);
    }

protected:
    void OnEnable() override;
    void OnDisable() override;
    // The shape in the physics world's terms, with the transform's scale folded in.
    virtual void FillShape(ColliderDef& def, const Vector3& scale) const = 0;
    void Reshape();

    bool m_IsTrigger = false;
    Vector3 m_Center;
    ColliderId m_Handle;

private:
    friend class PhysicsSystem;
    friend class Rigidbody;
    Ref<Rigidbody> m_Body;
    Vector3 m_LastPosition;  // static colliders: the pose last given to the world
    Quaternion m_LastRotation;
};

class SphereCollider final : public Collider {
public:
    float GetRadius() const { return m_Radius; }
    void SetRadius(float radius) {
        m_Radius = radius;
        Reshape();
    }
    static void RegisterFields(FieldList<SphereCollider>& f) { f.Add("m_Radius", &SphereCollider::m_Radius); }

protected:
    void FillShape(ColliderDef& def, const Vector3& scale) const override;

private:
    float m_Radius = 0.5f;
};

class BoxCollider final : public Collider {
public:
    Vector3 GetSize() const { return m_Size; }
    void SetSize(const Vector3& size) {
        m_Size = size;
        Reshape();
    }
    static void RegisterFields(FieldList<BoxCollider>& f) { f.Add("m_Size", &BoxCollider::m_Size); }

protected:
    void FillShape(ColliderDef& def, const Vector3& scale) const override;

private:
    Vector3 m_Size = Vector3::One();
};

class CapsuleCollider final : public Collider {
public:
    float GetRadius() const { return m_Radius; }
    float GetHeight() const { return m_Height; }
    void SetRadius(float radius) {
        m_Radius = radius;
        Reshape();
    }
    void SetHeight(float height) {
        m_Height = height;
        Reshape();
    }
    static void RegisterFields(FieldList<CapsuleCollider>& f) {
        f.Add("m_Radius", &CapsuleCollider::m_Radius)
            .Add("m_Height", &CapsuleCollider::m_Height)
            .Add("m_Direction", &CapsuleCollider::m_Direction);
    }

protected:
    void FillShape(ColliderDef& def, const Vector3& scale) const override;

private:
    float m_Radius = 0.5f;
    float m_Height = 2.0f;
    int m_Direction = 1;  // 0 x, 1 y, 2 z
};

class Rigidbody final : public Component {
public:
    bool IsKinematic() const { return m_IsKinematic; }
    void SetKinematic(bool kinematic);
    float GetMass() const { return m_Mass; }
    void SetMass(float mass);
    bool GetUseGravity() const { return m_UseGravity; }
    void SetUseGravity(bool use);
    float GetDrag() const { return m_Drag; }
    void SetDrag(float drag);

    Vector3 GetPosition() const;
    Quaternion GetRotation() const;
    // Teleports the body and its transform.
    void SetPosition(const Vector3& position);
    void SetRotation(const Quaternion& rotation);
    // Kinematic bodies: move there during the next step (pushing what is in the way).
    void MovePosition(const Vector3& position);
    void MoveRotation(const Quaternion& rotation);
    Vector3 GetVelocity() const;
    void SetVelocity(const Vector3& velocity);
    Vector3 GetAngularVelocity() const;
    void SetAngularVelocity(const Vector3& degreesPerSecond);
    void AddForce(const Vector3& force, ForceMode mode = ForceMode::Force);
    void AddTorque(const Vector3& torque, ForceMode mode = ForceMode::Force);
    void AddForceAtPosition(const Vector3& force, const Vector3& position, ForceMode mode = ForceMode::Force);
    void AddExplosionForce(float force, const Vector3& centre, float radius, float upwardsModifier = 0,
                           ForceMode mode = ForceMode::Force);
    bool IsSleeping() const;
    void WakeUp();
    BodyId Handle() const { return m_Handle; }

    static void RegisterFields(FieldList<Rigidbody>& f) {
        f.Add("m_Mass", &Rigidbody::m_Mass)
            .Add("m_Drag", &Rigidbody::m_Drag)
            .Add("m_AngularDrag", &Rigidbody::m_AngularDrag)
            .Add("m_UseGravity", &Rigidbody::m_UseGravity)
            .Add("m_IsKinematic", &Rigidbody::m_IsKinematic)
            .Add("m_Constraints", &Rigidbody::m_Constraints);
    }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsSystem;
    friend class Collider;
    void AttachColliders(SceneObject& object);

    float m_Mass = 1;
    float m_Drag = 0;
    float m_AngularDrag = 0.05f;
    bool m_UseGravity = true;
    bool m_IsKinematic = false;
    int m_Constraints = 0;  // BodyConstraints bits
    BodyId m_Handle;
    Vector3 m_WrittenPosition;  // the pose last written to the transform (to see code moving it)
    Quaternion m_WrittenRotation;
};

class CharacterController final : public Collider {
public:
    // Moves by a displacement (m, world), colliding and sliding; returns CollisionFlags bits.
    uint32_t Move(const Vector3& displacement);
    bool IsGrounded() const;
    uint32_t GetCollisionFlags() const;
    Vector3 GetVelocity() const { return m_Velocity; }
    float GetRadius() const { return m_Radius; }
    float GetHeight() const { return m_Height; }
    void SetHeight(float height);
    ControllerId ControllerHandle() const { return m_Controller; }

    static void RegisterFields(FieldList<CharacterController>& f) {
        f.Add("m_Radius", &CharacterController::m_Radius)
            .Add("m_Height", &CharacterController::m_Height)
            .Add("m_SlopeLimit", &CharacterController::m_SlopeLimit)
            .Add("m_StepOffset", &CharacterController::m_StepOffset)
            .Add("m_SkinWidth", &CharacterController::m_SkinWidth)
            .Add("m_MinMoveDistance", &CharacterController::m_MinMoveDistance);
    }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void FillShape(ColliderDef& def, const Vector3& scale) const override;

private:
    float m_Radius = 0.5f;
    float m_Height = 2.0f;
    float m_SlopeLimit = 45;
    float m_StepOffset = 0.3f;
    float m_SkinWidth = 0.08f;
    float m_MinMoveDistance = 0.001f;
    ControllerId m_Controller;
    Vector3 m_Velocity;
};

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

// The joint is made at the first physics step at which its bodies exist, and removed when the
// component is disabled.
class Joint : public Component {
public:
    Rigidbody* GetConnectedBody() const { return m_ConnectedBody.Get(); }
    void SetConnectedBody(Rigidbody* body);
    JointId Handle() const { return m_Handle; }

protected:
    void OnEnable() override;
    void OnDisable() override;
    virtual JointId Create(PhysicsWorld& world, BodyId body, BodyId connected) = 0;

    Ref<Rigidbody> m_ConnectedBody;
    bool m_EnableCollision = false;

private:
    friend class PhysicsSystem;
    friend class Rigidbody;
    JointId m_Handle;
};

class HingeJoint final : public Joint {
public:
    bool GetUseLimits() const { return m_UseLimits; }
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
    Vector3 m_Anchor;
    Vector3 m_Axis = Vector3::Right();
    bool m_UseLimits = false;
    JointLimitsData m_Limits;
    bool m_UseSpring = false;
    JointSpringData m_Spring;
    bool m_UseMotor = false;
    JointMotorData m_Motor;
};

class FixedJoint final : public Joint {
public:
    static void RegisterFields(FieldList<FixedJoint>& f) {
        f.Add("m_ConnectedBody", &FixedJoint::m_ConnectedBody).Add("m_EnableCollision", &FixedJoint::m_EnableCollision);
    }

protected:
    JointId Create(PhysicsWorld& world, BodyId body, BodyId connected) override;
};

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
