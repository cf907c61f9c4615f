#pragma once
// The 2D physics components on PhysicsWorld2D: bodies and colliders in the x-y plane (rotation
// about z), with trigger and contact notifications to the components of both objects. Built like
// the 3D ones (Rigidbody.h, Collider.h): kinematic bodies follow their transforms, dynamic bodies write
// their pose back, and disabling a collider or destroying its object ends its pairs at once.
#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/physics/PairTracker.h"
#include "engine/physics/PhysicsWorld2D.h"

#include <vector>

namespace Engine {

class Rigidbody2D;

struct Contact2D {
    Collider2D* thisCollider = nullptr;
    Collider2D* otherCollider = nullptr;
    Rigidbody2D* otherRigidbody = nullptr;
    Vector2 normal;
    Vector2 relativeVelocity;
    int pointCount = 0;
    std::array<ContactPoint2D, 2> points{};
};

class Collider2D : public Component {
public:
    bool IsTrigger() const { return m_IsTrigger; }
    void SetTrigger(bool isTrigger);
    Vector2 GetOffset() const { return m_Offset; }
    Rigidbody2D* AttachedRigidbody() const { return m_Body.Get(); }
    Collider2DId Handle() const { return m_Handle; }

    static void RegisterFields(FieldList<Collider2D>& f) {
        f.Add("m_IsTrigger", &Collider2D::m_IsTrigger).Add("m_Offset", &Collider2D::m_Offset);
    }

protected:
    void OnEnable() override { Create(); }
    void OnDisable() override { Remove(); }
    virtual void FillShape(Collider2DDef& def, const Vector3& scale) const = 0;

    bool m_IsTrigger = false;
    Vector2 m_Offset;

private:
    friend class Physics2DSystem;
    friend class Rigidbody2D;
    void Create();
    void Remove();
    Collider2DId m_Handle;
    Ref<Rigidbody2D> m_Body;
    Vector2 m_LastPosition;
    float m_LastAngle = 0;
};

class BoxCollider2D final : public Collider2D {
public:
    Vector2 GetSize() const { return m_Size; }
    static void RegisterFields(FieldList<BoxCollider2D>& f) { f.Add("m_Size", &BoxCollider2D::m_Size); }

protected:
    void FillShape(Collider2DDef& def, const Vector3& scale) const override;

private:
    Vector2 m_Size = Vector2(1, 1);
};

class CircleCollider2D final : public Collider2D {
public:
    float GetRadius() const { return m_Radius; }
    static void RegisterFields(FieldList<CircleCollider2D>& f) { f.Add("m_Radius", &CircleCollider2D::m_Radius); }

protected:
    void FillShape(Collider2DDef& def, const Vector3& scale) const override;

private:
    float m_Radius = 0.5f;
};

class Rigidbody2D final : public Component {
public:
    // 0 dynamic, 1 kinematic, 2 static.
    int GetBodyType() const { return m_BodyType; }
    void SetBodyType(int type);
    Vector2 GetPosition() const;
    void SetPosition(const Vector2& position);
    void MovePosition(const Vector2& position);
    Vector2 GetVelocity() const;
    void SetVelocity(const Vector2& velocity);
    void AddForce(const Vector2& force, ForceMode mode = ForceMode::Force);
    float GetMass() const { return m_Mass; }
    Body2DId Handle() const { return m_Handle; }

    static void RegisterFields(FieldList<Rigidbody2D>& f) {
        f.Add("m_BodyType", &Rigidbody2D::m_BodyType)
            .Add("m_Mass", &Rigidbody2D::m_Mass)
            .Add("m_Drag", &Rigidbody2D::m_Drag)
            .Add("m_AngularDrag", &Rigidbody2D::m_AngularDrag)
            .Add("m_GravityScale", &Rigidbody2D::m_GravityScale)
            .Add("m_FixedRotation", &Rigidbody2D::m_FixedRotation);
    }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class Physics2DSystem;
    friend class Collider2D;
    void RebuildColliders();
    int m_BodyType = 0;
    float m_Mass = 1;
    float m_Drag = 0;
    float m_AngularDrag = 0.05f;
    float m_GravityScale = 1;
    bool m_FixedRotation = false;
    Body2DId m_Handle;
    Vector2 m_WrittenPosition;
    float m_WrittenAngle = 0;
};

class Physics2DSystem final : public IWorldSystem {
public:
    static constexpr int Order = 1;

    explicit Physics2DSystem(World& world, const PhysicsWorld2DDef& def = {});
    ~Physics2DSystem() override;
    Physics2DSystem(const Physics2DSystem&) = delete;
    Physics2DSystem& operator=(const Physics2DSystem&) = delete;

    static Physics2DSystem* Current();
    PhysicsWorld2D& GetPhysicsWorld() { return m_Physics; }
    void OnPhysicsStep(float fixedDeltaTime) override;

    // Internal (the components).
    static Collider2D* ColliderOf(uint64_t tag);
    std::vector<Collider2D*>& Statics() { return m_Statics; }
    std::vector<Rigidbody2D*>& Bodies() { return m_Bodies; }
    void EndPairs(Collider2D& c);

private:
    using Pairs = PairTracker<Collider2DId, ContactRecord2D>;
    void Deliver(Collider2D& self, Collider2D& other, PhysicsEventType type, const ContactRecord2D* record);

    World& m_World;
    PhysicsWorld2D m_Physics;
    std::vector<Collider2D*> m_Statics;
    std::vector<Rigidbody2D*> m_Bodies;
    Pairs m_Pairs;
    std::vector<Component*> m_Receivers;
    Physics2DSystem* m_Previous = nullptr;
};

void RegisterPhysics2DTypes();

}  // namespace Engine
