#pragma once
// BendingCollider: a capsule that follows the bent body. Every physics step it moves its kinematic
// body to the middle of m_StartPoint and m_EndPoint, turns it to look from the start to the end and
// stretches the capsule's height to their distance. The capsule should lie along its z axis (its
// look direction).
#include "engine/core/Component.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

namespace Tovik::Sarvo::PlayerControlling {

class BendingCollider final : public Engine::Component {
public:
    // One stretch, as every physics step does.
    void StretchCollider();

    static void RegisterFields(Engine::FieldList<BendingCollider>& f) {
        f.Add("m_StartPoint", &BendingCollider::m_StartPoint).Add("m_EndPoint", &BendingCollider::m_EndPoint);
    }

protected:
    // Finds the capsule and the body of this scene object and makes the body kinematic.
    void OnCreate() override;
    void OnStep() override { StretchCollider(); }

private:
    Engine::Ref<Engine::Transform> m_StartPoint;
    Engine::Ref<Engine::Transform> m_EndPoint;
    Engine::Ref<Engine::CapsuleCollider> m_Collider;
    Engine::Ref<Engine::Rigidbody> m_Body;
};

}  // namespace Tovik::Sarvo::PlayerControlling
