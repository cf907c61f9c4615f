/*
 * Builds a chain of spring segments and closes the gaps between them from the bottom up.
 * Initialize fills m_Springs through AddSpring, and Arrange then walks that list in order, since
 * each segment is placed against the one before it. The upper body is moved last, from the final
 * segment.
 */
#include "game/player/RearrangeSprings.h"

#include "engine/assets/AssetStore.h"

using namespace Engine;

namespace {

// Falls back to the transform's own position when the named child is missing, so such a segment
// acts as a single point.
Vector3 ChildPosition(const Transform& t, std::string_view name) {
    const Transform* child = t.Find(name);
    return child ? child->GetPosition() : t.GetPosition();
}

// Turns t about a world axis through a world point.
void RotateAround(Transform& t, const Vector3& point, const Vector3& axis, float degrees) {
    const Quaternion turn = Quaternion::AngleAxis(degrees, axis);
    t.SetPositionAndRotation(point + turn * (t.GetPosition() - point), turn * t.GetRotation());
}

}  // namespace

void RearrangeSprings::Initialize() {
    for (int i = 0; i < m_InitSpringCount; ++i) AddSpring();
}

void RearrangeSprings::AddSpring() {
    const SceneObject* prototype = m_SpringTemplate.Get();
    if (!prototype) return;  // a scene set-up error
    SceneObject& spring = Instantiate(*prototype, &GetSceneObject());
    m_Springs.emplace_back(&spring.GetTransform());
}

void RearrangeSprings::Arrange() {
    if (m_Springs.empty()) return;
    if (Transform* first = m_Springs.front().Get())
        if (const Transform* lower = m_LowerBodyConnection.Get()) first->SetPosition(lower->GetPosition());

    // An empty chain has returned above without using up the turn, so it waits for the first pass
    // that has segments.
    const bool turn = !m_isRotated;
    const size_t count = m_Springs.size();
    for (size_t i = 0; i < count; ++i) {
        Transform* spring = m_Springs[i].Get();
        if (i + 1 < count) {
            Transform* next = m_Springs[i + 1].Get();
            if (spring && next) next->Translate(ChildPosition(*spring, "End") - ChildPosition(*next, "Start"));
        } else if (const Transform* connection = m_UpperBodyConnection.Get()) {
            // The parent moves and takes the connection along. The offset does not build up: with
            // (0, 0.1, 0) and no rotation, the first pass leaves the connection 0.1 above "End",
            // and the next measures a gap of -0.1, which cancels the offset to 0.
            Transform* upper = connection->GetParent();
            if (spring && upper)
                upper->Translate(m_UpperBodyOffset + (ChildPosition(*spring, "End") - connection->GetPosition()));
        }
        // Comes after the next segment was placed, which therefore used this one's "End" as it
        // stood before the turn.
        if (turn && spring) RotateAround(*spring, ChildPosition(*spring, "Start"), Vector3::Right(), m_CurrentRotation.x);
    }
    m_isRotated = true;
}
