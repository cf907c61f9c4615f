#pragma once
// Transform: the placement of a scene object: local position, rotation and scale relative to the
// parent, and the world placement through the parents. Every scene object has exactly one, as its
// first component; it cannot be disabled or removed.
//
// World axes: x right, y up, z forward (left-handed). Euler angles are degrees, applied z, x, y.
// World scale through rotated, non-uniformly scaled parents is the usual approximation (the scale
// part of the world matrix along this transform's own axes); positions and rotations are exact.
#include "engine/core/Component.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"

#include <glm/mat4x4.hpp>

#include <cstdint>
#include <cstring>

namespace Engine {

class Transform;

// A parent's world placement worked out once, for reading and setting the world poses of many of
// its children: the same bits as the children's own GetPosition, GetRotation, SetPosition and
// SetRotation. Good while neither the parent nor any of its parents changes.
struct ParentPlacement {
    ParentPlacement() = default;
    explicit ParentPlacement(const Transform& parent);
    Vector3 PointToWorld(const Vector3& local) const {
        return Vector3(glm::vec3(toWorld * glm::vec4(local.x, local.y, local.z, 1.0f)));
    }
    Vector3 PointToLocal(const Vector3& world) const {
        return Vector3(glm::vec3(toLocal * glm::vec4(world.x, world.y, world.z, 1.0f)));
    }
    Quaternion RotationToWorld(const Quaternion& local) const { return (rotation * local).Normalized(); }

    glm::mat4 toWorld{1.0f}, toLocal{1.0f};
    Quaternion rotation;
};

class Transform final : public Component {
public:
    Transform() = default;
    bool CanBeDisabled() const override { return false; }

    Vector3 GetLocalPosition() const { return m_LocalPosition; }
    void SetLocalPosition(const Vector3& p) { Assign(m_LocalPosition, p); }
    Quaternion GetLocalRotation() const { return m_LocalRotation; }
    void SetLocalRotation(const Quaternion& r) { Assign(m_LocalRotation, r.Normalized()); }
    Vector3 GetLocalScale() const { return m_LocalScale; }
    void SetLocalScale(const Vector3& s) { Assign(m_LocalScale, s); }
    Vector3 GetLocalEulerAngles() const { return m_LocalRotation.EulerAngles(); }
    void SetLocalEulerAngles(const Vector3& degrees) { Assign(m_LocalRotation, Quaternion::Euler(degrees)); }

    Vector3 GetPosition() const;
    void SetPosition(const Vector3& worldPosition);
    Quaternion GetRotation() const;
    void SetRotation(const Quaternion& worldRotation);
    Vector3 GetEulerAngles() const { return GetRotation().EulerAngles(); }
    void SetEulerAngles(const Vector3& degrees) { SetRotation(Quaternion::Euler(degrees)); }
    Vector3 GetLossyScale() const;
    void SetPositionAndRotation(const Vector3& p, const Quaternion& r);
    // SetPosition and SetRotation with the parent's placement given (see ParentPlacement).
    void SetPosition(const Vector3& worldPosition, const ParentPlacement& parent) {
        Assign(m_LocalPosition, parent.PointToLocal(worldPosition));
    }
    void SetRotation(const Quaternion& worldRotation, const ParentPlacement& parent) {
        Assign(m_LocalRotation, (Quaternion::Inverse(parent.rotation) * worldRotation).Normalized());
    }

    Vector3 Forward() const { return GetRotation() * Vector3::Forward(); }
    Vector3 Up() const { return GetRotation() * Vector3::Up(); }
    Vector3 Right() const { return GetRotation() * Vector3::Right(); }

    // Local-to-world and world-to-local matrices (column vectors, glm layout).
    glm::mat4 LocalToWorldMatrix() const;
    glm::mat4 WorldToLocalMatrix() const;
    Vector3 TransformPoint(const Vector3& local) const;
    Vector3 InverseTransformPoint(const Vector3& world) const;
    Vector3 TransformDirection(const Vector3& local) const { return GetRotation() * local; }
    Vector3 InverseTransformDirection(const Vector3& world) const;

    void Translate(const Vector3& delta, bool worldSpace = false);
    void Rotate(const Vector3& eulerDegrees, bool worldSpace = false);
    void LookAt(const Vector3& worldTarget, const Vector3& worldUp = Vector3::Up());

    // Hierarchy, through the scene object (the scene object owns its children).
    Transform* GetParent() const;
    // Re-parents. With worldPositionStays the world placement is kept, else the local one.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    size_t ChildCount() const;
    Transform& GetChild(size_t index) const;
    // Finds a descendant by a path of names separated by '/' ("Body/Head").
    Transform* Find(std::string_view path) const;
    Transform& Root() const;
    bool IsChildOf(const Transform& other) const;
    size_t GetSiblingIndex() const;
    void SetAsLastSibling();

    // When the world placement last changed, as a stamp that only grows: the latest change of this
    // transform's or any parent's local placement (a value set to what it was is none), or of a
    // parent. Equal stamps mean the world placement is the one seen then, without comparing poses.
    uint64_t LastChange() const;

private:
    // Bit for bit: a value equal but for the sign of a zero is stored as given.
    template <class T>
    void Assign(T& field, const T& value) {
        if (std::memcmp(&field, &value, sizeof(T)) == 0) return;
        field = value;
        Touch();
    }
    void Touch();

    Vector3 m_LocalPosition;
    Quaternion m_LocalRotation;
    Vector3 m_LocalScale = Vector3::One();
    // The stamp of the last local change, and the parent it was seen under (a new parent counts as
    // a change, found when the stamp is next asked for).
    mutable uint64_t m_Changed = 0;
    mutable const SceneObject* m_ParentSeen = nullptr;
};

}  // namespace Engine
