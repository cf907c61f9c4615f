#pragma once
// Colliders: the shapes scene files put on scene objects, solid or trigger. A collider belongs to
// the nearest enabled Rigidbody at or above its object; without one it is static. Sizes are in the
// collider's own units: its transform's world scale multiplies them.
#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"
#include "engine/physics/PhysicsWorld.h"

#include <array>

namespace Engine {

class Collider;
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
    uint64_t m_SeenChange = 0;  // static colliders: the transform's change stamp at the last pose given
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

}  // namespace Engine
