#pragma once
// The boss of a level's ending, and the mark on its colliders.
//
// BossBody: the boss stands as an animated model until the push begins (OnHit), then as a
// physical one: rigid bodies held to the attach point, which the ending drags ahead of the
// character, by m_DragJoint. Released (DetatchFromDragPoint), the boss takes m_DetachForce on
// every body once and flies on free. Walls it reaches break while m_CanDestroyWall is set (the
// ending arms and disarms it); otherwise they stop it.
//
// BossCollider: sits on each collider of the physical boss, so that a wall finds the boss from the
// collider that touched it.
#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/math/Vector.h"
#include "engine/physics/Joint.h"

namespace Tovik::Sarvo::Ending {

class BossBody final : public Engine::Component {
public:
    // The point that drags the physical boss.
    Engine::Transform* AttachPoint() const { return m_AttachPoint.Get(); }
    // Shows the physical model in place of the animated one; again changes nothing.
    void OnHit();
    // Lets the boss go: the detach force on every body, then the drag joint goes.
    void DetatchFromDragPoint();
    // m_DetachForce, as a world-space force, on every rigid body of the boss's object and its
    // active descendants.
    void DetachAddForce();

    bool m_CanDestroyWall = false;

    static void RegisterFields(Engine::FieldList<BossBody>& f) {
        f.Add("m_AttachPoint", &BossBody::m_AttachPoint)
            .Add("m_DragJoint", &BossBody::m_DragJoint)
            .Add("m_DetachForce", &BossBody::m_DetachForce)
            .Add("m_AnimatedBoss", &BossBody::m_AnimatedBoss)
            .Add("m_RigidbodyBoss", &BossBody::m_RigidbodyBoss)
            .Add("m_CanDestroyWall", &BossBody::m_CanDestroyWall);
    }

private:
    Engine::Ref<Engine::Transform> m_AttachPoint;
    Engine::Ref<Engine::FixedJoint> m_DragJoint;
    Engine::Vector3 m_DetachForce = Engine::Vector3(0, 0, 10);  // z along the run
    Engine::Ref<Engine::SceneObject> m_AnimatedBoss;
    Engine::Ref<Engine::SceneObject> m_RigidbodyBoss;
};

class BossCollider final : public Engine::Component {
public:
    BossBody* Body() const { return m_Body.Get(); }

    static void RegisterFields(Engine::FieldList<BossCollider>& f) { f.Add("m_Body", &BossCollider::m_Body); }

private:
    Engine::Ref<BossBody> m_Body;
};

}  // namespace Tovik::Sarvo::Ending
