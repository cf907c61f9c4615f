/*
 * Works out world placement from local placement by walking up the parents on each call, with no
 * matrix cached. World setters convert into the parent's space and store only local values,
 * through Assign, which stamps a real change. LastChange turns those stamps into one number for
 * the whole chain of parents. Hierarchy calls are passed on to the scene object, which holds the
 * parent links.
 */
#include "engine/core/Transform.h"

#include "engine/core/SceneObject.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

namespace Engine {
namespace {

// Shared by all transforms, so stamps from different transforms can be compared and a later change
// has the larger one.
uint64_t g_ChangeClock = 0;

// Scales the rotation's columns, so a point is scaled first, then rotated, then moved: with p.x 5,
// s.x 2 and no rotation, local x 1 lands at 7.
glm::mat4 TRS(const Vector3& p, const Quaternion& r, const Vector3& s) {
    glm::mat4 m = glm::mat4_cast(static_cast<const glm::quat&>(r));
    m[0] *= s.x;
    m[1] *= s.y;
    m[2] *= s.z;
    m[3] = glm::vec4(p.x, p.y, p.z, 1.0f);
    return m;
}

}  // namespace

// toLocal is built from toWorld, so toWorld must stay declared before it in the struct.
ParentPlacement::ParentPlacement(const Transform& parent)
    : toWorld(parent.LocalToWorldMatrix()), toLocal(glm::inverse(toWorld)), rotation(parent.GetRotation()) {}

Transform* Transform::GetParent() const {
    SceneObject* parent = GetSceneObject().GetParent();
    return parent ? &parent->GetTransform() : nullptr;
}

glm::mat4 Transform::LocalToWorldMatrix() const {
    glm::mat4 local = TRS(m_LocalPosition, m_LocalRotation, m_LocalScale);
    if (Transform* parent = GetParent()) return parent->LocalToWorldMatrix() * local;
    return local;
}

glm::mat4 Transform::WorldToLocalMatrix() const { return glm::inverse(LocalToWorldMatrix()); }

Vector3 Transform::GetPosition() const {
    if (Transform* parent = GetParent()) return parent->TransformPoint(m_LocalPosition);
    return m_LocalPosition;
}

void Transform::SetPosition(const Vector3& worldPosition) {
    // Under an unrotated parent at x 10 with scale 2, world x 14 is stored as local x 2.
    Assign(m_LocalPosition, GetParent() ? GetParent()->InverseTransformPoint(worldPosition) : worldPosition);
}

Quaternion Transform::GetRotation() const {
    if (Transform* parent = GetParent()) return (parent->GetRotation() * m_LocalRotation).Normalized();
    return m_LocalRotation;
}

void Transform::SetRotation(const Quaternion& worldRotation) {
    if (Transform* parent = GetParent()) Assign(m_LocalRotation, (Quaternion::Inverse(parent->GetRotation()) * worldRotation).Normalized());
    else Assign(m_LocalRotation, worldRotation.Normalized());
}

void Transform::SetPositionAndRotation(const Vector3& p, const Quaternion& r) {
    SetPosition(p);
    SetRotation(r);
}

Vector3 Transform::GetLossyScale() const {
    // The world matrix's axes, measured along this transform's own rotated axes.
    glm::mat4 m = LocalToWorldMatrix();
    // Undoing the rotation, instead of taking column lengths, keeps the sign: a root with x scale
    // -2 reads -2, not 2. Skew from the parents falls outside the diagonal and is dropped.
    Quaternion inverse = Quaternion::Inverse(GetRotation());
    Vector3 x = inverse * Vector3(glm::vec3(m[0]));
    Vector3 y = inverse * Vector3(glm::vec3(m[1]));
    Vector3 z = inverse * Vector3(glm::vec3(m[2]));
    return Vector3(x.x, y.y, z.z);
}

Vector3 Transform::TransformPoint(const Vector3& local) const {
    return Vector3(glm::vec3(LocalToWorldMatrix() * glm::vec4(local.x, local.y, local.z, 1.0f)));
}

Vector3 Transform::InverseTransformPoint(const Vector3& world) const {
    return Vector3(glm::vec3(WorldToLocalMatrix() * glm::vec4(world.x, world.y, world.z, 1.0f)));
}

Vector3 Transform::InverseTransformDirection(const Vector3& world) const {
    return Quaternion::Inverse(GetRotation()) * world;
}

void Transform::Translate(const Vector3& delta, bool worldSpace) {
    // A local delta is rotated but not scaled, so its length is in world units even under a scaled
    // parent.
    SetPosition(GetPosition() + (worldSpace ? delta : TransformDirection(delta)));
}

void Transform::Rotate(const Vector3& eulerDegrees, bool worldSpace) {
    Quaternion q = Quaternion::Euler(eulerDegrees);
    // Multiplying on the left turns about the world axes, on the right about the transform's own.
    if (worldSpace) SetRotation(q * GetRotation());
    else SetLocalRotation(m_LocalRotation * q);
}

void Transform::LookAt(const Vector3& worldTarget, const Vector3& worldUp) {
    Vector3 forward = worldTarget - GetPosition();
    // Within about 1e-6 units of the target there is no usable direction, so the rotation is kept.
    if (forward.SqrMagnitude() < 1e-12f) return;
    SetRotation(Quaternion::LookRotation(forward, worldUp));
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    GetSceneObject().SetParent(parent ? &parent->GetSceneObject() : nullptr, worldPositionStays);
}

size_t Transform::ChildCount() const { return GetSceneObject().ChildCount(); }

Transform& Transform::GetChild(size_t index) const { return GetSceneObject().GetChild(index).GetTransform(); }

Transform* Transform::Find(std::string_view path) const {
    SceneObject* found = GetSceneObject().FindChild(path);
    return found ? &found->GetTransform() : nullptr;
}

Transform& Transform::Root() const {
    const Transform* t = this;
    while (Transform* p = t->GetParent()) t = p;
    return const_cast<Transform&>(*t);
}

bool Transform::IsChildOf(const Transform& other) const {
    // Starts at this transform, so it counts as a child of itself.
    for (const Transform* t = this; t; t = t->GetParent())
        if (t == &other) return true;
    return false;
}

size_t Transform::GetSiblingIndex() const { return GetSceneObject().GetSiblingIndex(); }
void Transform::SetAsLastSibling() { GetSceneObject().SetAsLastSibling(); }

void Transform::Touch() { m_Changed = ++g_ChangeClock; }

uint64_t Transform::LastChange() const {
    uint64_t latest = 0;
    for (const Transform* t = this; t; t = t->GetParent()) {
        const SceneObject* parent = t->GetSceneObject().GetParent();
        // A new parent needs a new stamp, or the result could fall: a child stamped 5 moved from a
        // parent stamped 9 to one stamped 3 would go from 9 to 5.
        if (parent != t->m_ParentSeen) {
            t->m_ParentSeen = parent;
            t->m_Changed = ++g_ChangeClock;
        }
        latest = std::max(latest, t->m_Changed);
    }
    return latest;
}

}  // namespace Engine
