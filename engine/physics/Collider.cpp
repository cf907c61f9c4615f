/*
 * Puts collider components into the physics world and keeps their shapes current. OnEnable picks
 * an owning body, or registers the collider as static, then asks the subclass's FillShape for its
 * scaled dimensions and creates the world's collider. Later shape changes go through Reshape,
 * which runs the same FillShape and updates the existing collider in place. A null handle means
 * the collider is not in the world, and the setters then change only the fields, which the next
 * OnEnable reads.
 */
#include "engine/physics/Collider.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"

#include <algorithm>
#include <cmath>

namespace Engine {
namespace {

// Mirrored objects have negative scale components; absolute values keep radii and box sizes from
// turning negative.
Vector3 AbsScale(const Transform& t) {
    Vector3 s = t.GetLossyScale();
    return Vector3(std::fabs(s.x), std::fabs(s.y), std::fabs(s.z));
}

// The nearest live Rigidbody at or above the object (bodies own the colliders below them).
Rigidbody* OwningBody(const SceneObject& o) {
    // The walk ends at the first Rigidbody met: if that one is disabled the result is null, even
    // when an enabled one sits higher up.
    for (const SceneObject* p = &o; p; p = p->GetParent())
        if (auto* rb = p->GetComponent<Rigidbody>()) return rb->IsActiveAndEnabled() ? rb : nullptr;
    return nullptr;
}

}  // namespace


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
    // An enabled body may not have a handle in the world yet; the collider is then created as
    // static.
    if (body && body->m_Handle) {
        const Transform& bt = body->GetTransform();
        Quaternion inverse = Quaternion::Inverse(bt.GetRotation());
        def.body = body->m_Handle;
        // The pose is stored in the body's frame, unscaled by it. With the body at (10, 0, 0)
        // turned 180° about y, a collider at (10, 0, 2) gets the local position (0, 0, -2).
        def.position = inverse * (t.GetPosition() - bt.GetPosition());
        def.rotation = inverse * t.GetRotation();
        m_Body = body;
    } else {
        def.position = t.GetPosition();
        def.rotation = t.GetRotation();
        m_SeenChange = t.LastChange();
        system->AddStatic(*this);
    }
    FillShape(def, AbsScale(t));
    m_Handle = world.CreateCollider(def);
}

void Collider::OnDisable() {
    PhysicsSystem* system = PhysicsSystem::Current();
    if (!system || !m_Handle) return;
    // Pairs are ended before the collider is destroyed, while its handle still names something.
    system->EndPairs(*this);
    system->GetPhysicsWorld().DestroyCollider(m_Handle);
    system->RemoveStatic(*this);
    m_Handle = {};
    m_Body.Reset();
}

void Collider::SetTrigger(bool isTrigger) {
    m_IsTrigger = isTrigger;
    if (PhysicsSystem* s = PhysicsSystem::Current(); s && m_Handle) s->GetPhysicsWorld().SetTrigger(m_Handle, isTrigger);
}

void Collider::SetCenter(const Vector3& center) {
    m_Center = center;
    Reshape();
}

void Collider::Reshape() {
    PhysicsSystem* s = PhysicsSystem::Current();
    if (!s || !m_Handle) return;
    ColliderDef def;
    // Only the shape part of this definition is filled and used; the collider's pose and owner
    // stay as they are.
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
    // A sphere cannot stretch, so the largest scale wins: radius 0.5 under scale (1, 2, 3) becomes
    // 1.5.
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
    // Values outside the three axes are pulled to the nearest one, so 5 is treated as z.
    int axis = std::clamp(m_Direction, 0, 2);
    def.direction = static_cast<Axis>(axis);
    float along = axis == 0 ? scale.x : axis == 1 ? scale.y : scale.z;
    float across = axis == 0 ? std::max(scale.y, scale.z) : axis == 1 ? std::max(scale.x, scale.z) : std::max(scale.x, scale.y);
    def.radius = m_Radius * across;
    // Length scales along the axis and radius by the larger of the other two. Upright with radius
    // 0.5, height 2 and scale (2, 0.5, 1), the radius is 1 and the height 1, raised to 2 to hold
    // both caps.
    def.height = std::max(m_Height * along, 2 * def.radius);
}

}  // namespace Engine
