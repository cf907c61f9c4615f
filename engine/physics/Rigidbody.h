#pragma once
// A kinematic or dynamic body at its scene object; the colliders on the object and its children
// (down to the next Rigidbody) are its shapes. Kinematic bodies follow their transforms; dynamic
// bodies write their poses back to them after each step.
#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"
#include "engine/physics/PhysicsWorld.h"

namespace Engine {

class Collider;
class PhysicsSystem;
class SceneObject;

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
    // Both at once: one pose write (and one broadphase update) instead of two.
    void SetPositionAndRotation(const Vector3& position, const Quaternion& rotation);
    // GetPosition and GetRotation in one read of the physics pose; false, changing neither, when
    // the body is in no physics world (its pose is then its transform's).
    bool GetPhysicsPose(Vector3& position, Quaternion& rotation) const;
    // Teleports the body alone to where the caller has already put its transform (a body carried
    // by a move of its parent).
    void TeleportToTransform(const Vector3& position, const Quaternion& rotation);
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
    uint64_t m_SeenChange = 0;  // the transform's change stamp when the world last had its pose
    uint64_t m_TargetChange = 0;  // kinematic: the transform's change stamp at its last target
};

}  // namespace Engine
