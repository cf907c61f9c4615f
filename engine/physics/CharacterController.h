/*
 * Declares a collider that replaces the base class's enabling and disabling with its own, so it is
 * neither attached to a Rigidbody nor listed as static. Its serialized fields shape the controller
 * at enable time, and Move then drives it.
 */
#pragma once
// A capsule moved by Move(displacement), colliding and sliding; its own transform follows it.
#include "engine/physics/Collider.h"

#include <cstdint>

namespace Engine {

class CharacterController final : public Collider {
public:
    // Moves by a displacement (m, world), colliding and sliding; returns CollisionFlags bits.
    uint32_t Move(const Vector3& displacement);
    bool IsGrounded() const;
    uint32_t GetCollisionFlags() const;
    Vector3 GetVelocity() const { return m_Velocity; }
    float GetRadius() const { return m_Radius; }
    float GetHeight() const { return m_Height; }
    void SetHeight(float height);
    ControllerId ControllerHandle() const { return m_Controller; }

    // The controller handle and the velocity are left out because they are runtime state, rebuilt
    // by OnEnable and Move.
    static void RegisterFields(FieldList<CharacterController>& f) {
        f.Add("m_Radius", &CharacterController::m_Radius)
            .Add("m_Height", &CharacterController::m_Height)
            .Add("m_SlopeLimit", &CharacterController::m_SlopeLimit)
            .Add("m_StepOffset", &CharacterController::m_StepOffset)
            .Add("m_SkinWidth", &CharacterController::m_SkinWidth)
            .Add("m_MinMoveDistance", &CharacterController::m_MinMoveDistance);
    }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void FillShape(ColliderDef& def, const Vector3& scale) const override;

private:
    float m_Radius = 0.5f;
    float m_Height = 2.0f;
    float m_SlopeLimit = 45;
    float m_StepOffset = 0.3f;
    float m_SkinWidth = 0.08f;
    float m_MinMoveDistance = 0.001f;
    // Null until OnEnable creates the controller and again after OnDisable; the methods test it
    // before calling the world.
    ControllerId m_Controller;
    // Changes only in Move, so it keeps its last value while Move is not called.
    Vector3 m_Velocity;
};

}  // namespace Engine
