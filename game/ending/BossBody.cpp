#include "game/ending/BossBody.h"

#include "engine/physics/Rigidbody.h"

#include <vector>

namespace Tovik::Sarvo::Ending {

void BossBody::OnHit() {
    if (Engine::SceneObject* physical = m_RigidbodyBoss.Get()) physical->SetActive(true);
    if (Engine::SceneObject* animated = m_AnimatedBoss.Get()) animated->SetActive(false);
}

void BossBody::DetachAddForce() {
    std::vector<Engine::Rigidbody*> bodies;
    GetComponentsInChildren(bodies);
    for (Engine::Rigidbody* body : bodies) body->AddForce(m_DetachForce, Engine::ForceMode::Force);
}

void BossBody::DetatchFromDragPoint() {
    DetachAddForce();
    if (Engine::FixedJoint* joint = m_DragJoint.Get()) {
        // Off at once, so that a physics step later in this frame no longer holds the boss.
        joint->SetEnabled(false);
        Engine::Object::Destroy(joint);
    }
}

}  // namespace Tovik::Sarvo::Ending
