#pragma once
// PlayerMovement: runs the character forward along the world's forward axis with its character
// controller, once per physics step; keeps the movement state, decides whether the character
// stands on ground (the detector's enter/exit reports, with a slow sphere test as a fallback) and
// raises OnJump and OnLand.
//
// Per physics step (UpdatePosition), dt the step length:
//   1. grounded and falling: vertical velocity := -2 (keeps the controller pressed to the ground)
//   2. state Jump while on the ground: back to Run
//   3. vertical velocity += m_Gravity × dt
//   4. forward velocity: 0 when not m_IsMoving; m_MovementSpeed × m_IsInitialized on the ground;
//      in the air it keeps its value (the jump's forward speed)
// In 2 and 4 a rising jump (m_IsJumping, vertical velocity above 0) is in the air though the
// detector still reports the ground it takes off from.
//   5. the controller moves by velocity × dt (its collision result is not used), carrying the
//      spine with it (JointsRearrangement::CarryWithCharacter)
// Per frame (CheckGroundStatus): at most once per m_GroundCheckDelay, while not grounded, a sphere
// overlap at the detector with its stored radius sets grounded.
//
// The velocity is in world axes: x sideways (never changed), y vertical, z forward.
#include "game/player/GroundDetector.h"
#include "game/player/JointsRearrangement.h"
#include "game/player/PlayerAnimation.h"

#include "framework/events/CustomEvent.h"
#include "framework/events/IMultipleEvent.h"

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"
#include "engine/math/Vector.h"
#include "engine/physics/CharacterController.h"

#include <cstdint>
#include <vector>

namespace Tovik::Sarvo::PlayerControlling {

enum class PlayerMovementState : int32_t { None = 0, Run = 1, Jump = 2, Idle = 3 };

class PlayerMovement final : public Engine::Component, public Framework::GenericEventSystem::IMultipleEvent {
public:
    // ---- operations ----
    // Starts the run: state Run and m_IsInitialized 1, without an animation command.
    void Initialize();
    // Starts a jump of the given hold time (ignored while a jump is under way):
    // vertical speed min(m_Gravity × m_BaseJumpHeight × t × -2, m_MaxJumpHeight) and forward speed
    // min(t × m_BaseJumpRange, m_MaxJumpRange) with t = m_JumpTimeFactor × holdTime; bends the
    // spine to m_JumpBendLimit, switches to Jump and raises OnJump.
    void Jump(float holdTime);
    // The (vertical, forward) speed a jump of this hold time starts with.
    Engine::Vector2 JumpVelocity(float holdTime) const;
    // How far forward such a jump carries the character before it is back at its take-off height.
    float JumpDistance(float holdTime) const;
    void ChangeMovementSpeed(float movementSpeed);
    // Switches to Idle, which also clears m_IsMoving (final in practice).
    void StandStopped();
    // Switches state with its animation command; the same state again does nothing.
    void DoState(PlayerMovementState state);
    // The detector's callback: counts ground colliders in and out; a landing ends a jump.
    void SetGroundStatus(bool isEnteredGround);
    // The fallback ground test, every frame.
    void CheckGroundStatus();
    // The move, every physics step.
    void UpdatePosition();

    // Events in their fixed order: 0 OnJump, 1 OnLand.
    void AddEvents(Framework::GenericEventSystem::EventList list) override;

    // ---- read-only ----
    Engine::CharacterController* Character() const { return m_CharacterController.Get(); }
    bool IsGrounded() const { return m_IsGrounded; }
    bool IsJumping() const { return m_IsJumping; }
    PlayerMovementState State() const { return m_MovementState; }
    Engine::Vector3 Velocity() const { return m_Velocity; }

    // ---- events ----
    Framework::GenericEventSystem::CustomEvent<> OnJump;  // a jump started
    Framework::GenericEventSystem::CustomEvent<> OnLand;  // a jump ended on ground

    // ---- tuning that other components write directly (the ending, fever mode, the controller) ----
    float m_MovementSpeed = 6;   // units/s: forward speed on the ground
    float m_BaseJumpHeight = 1;  // vertical factor of a jump
    float m_BaseJumpRange = 2;   // forward speed per second of hold time during a jump
    float m_MaxJumpHeight = 3;   // cap on the initial vertical speed of a jump
    float m_MaxJumpRange = 8;    // cap on the forward speed during a jump
    bool m_IsMoving = true;      // false forces the forward speed to 0

    static void RegisterFields(Engine::FieldList<PlayerMovement>& f) {
        f.Add("m_GroundDetector", &PlayerMovement::m_GroundDetector)
            .Add("m_GroundCheckDelay", &PlayerMovement::m_GroundCheckDelay)
            .Add("m_Gravity", &PlayerMovement::m_Gravity)
            .Add("m_MovementSpeed", &PlayerMovement::m_MovementSpeed)
            .Add("m_BaseJumpHeight", &PlayerMovement::m_BaseJumpHeight)
            .Add("m_BaseJumpRange", &PlayerMovement::m_BaseJumpRange)
            .Add("m_MaxJumpHeight", &PlayerMovement::m_MaxJumpHeight)
            .Add("m_MaxJumpRange", &PlayerMovement::m_MaxJumpRange)
            .Add("m_IsMoving", &PlayerMovement::m_IsMoving)
            .Add("m_JumpTimeFactor", &PlayerMovement::m_JumpTimeFactor)
            .Add("m_JumpBendLimit", &PlayerMovement::m_JumpBendLimit)
            .Add("m_PlayerAnimation", &PlayerMovement::m_PlayerAnimation)
            .Add("m_JointsRearrangement", &PlayerMovement::m_JointsRearrangement);
    }

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnStep() override { UpdatePosition(); }
    void OnFrame() override { CheckGroundStatus(); }

private:
    void Land();

    // Set in the scene.
    Engine::Ref<GroundDetector> m_GroundDetector;
    float m_GroundCheckDelay = 1;  // s: least time between two fallback tests
    float m_Gravity = -0.04f;      // units/s², added every physics step
    float m_JumpTimeFactor = 1;    // multiplies the hold time of a jump
    float m_JumpBendLimit = 90;    // degrees: the spine's bend when a jump starts
    Engine::Ref<PlayerAnimation> m_PlayerAnimation;
    Engine::Ref<JointsRearrangement> m_JointsRearrangement;

    // Run-time state.
    bool m_IsJumping = false;
    bool m_IsGrounded = false;
    int32_t m_EnteredGrounds = 0;    // may go below 0 after the fallback test set grounded
    float m_CheckedGroundTime = 0;  // frame time of the last fallback test
    int32_t m_IsInitialized = 0;     // 1 once the run started; multiplies the forward speed
    Engine::Ref<Engine::CharacterController> m_CharacterController;
    PlayerMovementState m_MovementState = PlayerMovementState::None;
    Engine::Vector3 m_Velocity;
    std::vector<Engine::Collider*> m_Overlaps;  // scratch of the fallback test
};

}  // namespace Tovik::Sarvo::PlayerControlling
