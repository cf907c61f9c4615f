/*
 * Turns jump requests, ground reports and elapsed time into one velocity that drives the character
 * controller. Jump writes the take-off speeds once; after that UpdatePosition adds gravity and
 * moves, while SetGroundStatus and CheckGroundStatus maintain m_IsGrounded, which decides when the
 * forward speed returns to the running value. Both ground paths end a jump through Land, so OnLand
 * is raised only when a jump was under way. On the ground the forward speed stays 0 until
 * Initialize has run.
 */
#include "game/player/PlayerMovement.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsSystem.h"

#include <algorithm>

namespace Tovik::Sarvo::PlayerControlling {

using namespace Engine;
namespace Events = Framework::GenericEventSystem;

namespace {

// OnEnable and OnDisable each build their own callback, so removal relies on two callbacks for the
// same object and method comparing equal.
GroundTriggerCallbacks::Callback GroundCallback(PlayerMovement* movement) {
    return GroundTriggerCallbacks::Callback(SARVO_METHOD(movement, PlayerMovement::SetGroundStatus));
}

}  // namespace

void PlayerMovement::OnCreate() {
    m_CharacterController = GetComponent<CharacterController>();
    m_Overlaps.reserve(8);
}

void PlayerMovement::OnEnable() {
    if (GroundDetector* detector = m_GroundDetector.Get()) detector->OnGroundTrigger.Add(GroundCallback(this));
}

void PlayerMovement::OnDisable() {
    if (GroundDetector* detector = m_GroundDetector.Get()) detector->OnGroundTrigger.Remove(GroundCallback(this));
}

void PlayerMovement::AddEvents(Events::EventList list) {
    list.Add(&OnJump);
    list.Add(&OnLand);
}

void PlayerMovement::Initialize() {
    // Written directly, so a following DoState(Run) returns early and plays no run animation until
    // another state has been entered.
    m_MovementState = PlayerMovementState::Run;
    m_IsInitialized = 1;
}

void PlayerMovement::Jump(float holdTime) {
    if (m_IsJumping) return;
    m_IsJumping = true;
    // The Vector2 is a pair of speeds, not a direction: x is the vertical speed and y the forward
    // speed.
    const Vector2 start = JumpVelocity(holdTime);
    m_Velocity.y = start.x;
    m_Velocity.z = start.y;
    if (JointsRearrangement* spine = m_JointsRearrangement.Get()) spine->BendSprings(m_JumpBendLimit);
    DoState(PlayerMovementState::Jump);
    // Raised last, so listeners already see the new velocity, state and m_IsJumping.
    OnJump.Invoke();
}

// With the defaults a hold time of 2 gives a vertical speed of -0.04 × (1 × 2 × -2) = 0.16 and a
// forward speed of 2 × 2 = 4. The forward cap of 8 is reached at a hold time of 4, the vertical
// cap of 3 only at 37.5.
Vector2 PlayerMovement::JumpVelocity(float holdTime) const {
    const float t = m_JumpTimeFactor * holdTime;
    // Linear in t (no square root): with the defaults 0.08 × holdTime.
    return Vector2(std::min(m_Gravity * (m_BaseJumpHeight * t * -2.0f), m_MaxJumpHeight),
                   std::min(t * m_BaseJumpRange, m_MaxJumpRange));
}

float PlayerMovement::JumpDistance(float holdTime) const {
    const Vector2 start = JumpVelocity(holdTime);
    // Without downward gravity the jump never comes back, and a gravity of 0 would divide by zero
    // below.
    if (!(m_Gravity < 0.0f) || start.x <= 0.0f) return 0.0f;
    // Forward speed times flight time, 2 × vertical speed / |gravity|. A default hold time of 2
    // gives 4 × (2 × 0.16 / 0.04) = 4 × 8 = 32 units.
    return start.y * 2.0f * start.x / -m_Gravity;
}

void PlayerMovement::ChangeMovementSpeed(float movementSpeed) { m_MovementSpeed = movementSpeed; }

void PlayerMovement::StandStopped() { DoState(PlayerMovementState::Idle); }

void PlayerMovement::DoState(PlayerMovementState state) {
    PlayerAnimation* animation = m_PlayerAnimation.Get();
    switch (state) {
        case PlayerMovementState::Idle:
            if (m_MovementState == PlayerMovementState::Idle) return;
            if (animation) animation->PlayIdleAnimation();
            m_MovementState = PlayerMovementState::Idle;
            // The Run case does not set this back, so the forward speed stays 0 until m_IsMoving
            // is written from elsewhere.
            m_IsMoving = false;
            return;
        case PlayerMovementState::Jump:
            if (m_MovementState == PlayerMovementState::Jump) return;
            if (animation) animation->PlayJumpAnimation();
            m_MovementState = PlayerMovementState::Jump;
            return;
        case PlayerMovementState::Run:
            if (m_MovementState == PlayerMovementState::Run) return;
            if (animation) animation->PlayRunAnimation();
            m_MovementState = PlayerMovementState::Run;
            return;
        case PlayerMovementState::None:
            return;
    }
}

void PlayerMovement::SetGroundStatus(bool isEnteredGround) {
    const bool wasGrounded = m_IsGrounded;
    // A count rather than a flag, because ground pieces can overlap: entering a second before
    // leaving the first goes 1, 2, 1 and the character stays grounded throughout.
    m_EnteredGrounds += isEnteredGround ? 1 : -1;
    m_IsGrounded = m_EnteredGrounds > 0;
    // Only the change from air to ground lands. A jump still touching its take-off ground is not
    // ended by entering a neighbouring piece.
    if (!wasGrounded && m_IsGrounded && m_IsJumping) Land();
}

void PlayerMovement::CheckGroundStatus() {
    const float now = Time::Elapsed();
    if (!(now - m_CheckedGroundTime > m_GroundCheckDelay)) return;
    // Stamped even when grounded, so the delay is not measured from leaving the ground: the first
    // test in the air can come at once or up to m_GroundCheckDelay later.
    m_CheckedGroundTime = now;
    if (m_IsGrounded) return;
    const GroundDetector* detector = m_GroundDetector.Get();
    const SphereCollider* area = detector ? detector->Area() : nullptr;
    PhysicsSystem* physics = PhysicsSystem::Current();
    if (!area || !physics) return;  // a scene set-up error
    // m_EnteredGrounds is left alone, so the next enter or exit report decides m_IsGrounded from
    // the count again and can overrule this result.
    m_IsGrounded = physics->OverlapSphere(detector->GetTransform().GetPosition(), area->GetRadius(),
                                          static_cast<uint32_t>(detector->GroundLayer()), true, m_Overlaps) > 0;
    if (m_IsGrounded && m_IsJumping) Land();
}

void PlayerMovement::UpdatePosition() {
    const float dt = Time::DeltaTime();
    // A jump takes off with the detector still in the ground it leaves, which reports leaving only
    // some steps later: while the jump rises it is in the air for the state and the forward speed,
    // or the run would take the jump's forward speed back at once.
    const bool onGround = m_IsGrounded && !(m_IsJumping && m_Velocity.y > 0.0f);
    if (m_IsGrounded && m_Velocity.y < 0.0f) m_Velocity.y = -2.0f;
    if (m_MovementState == PlayerMovementState::Jump && onGround) DoState(PlayerMovementState::Run);
    m_Velocity.y += m_Gravity * dt;
    // Tested before the ground case, so clearing m_IsMoving also stops the forward speed in the
    // middle of a jump.
    if (!m_IsMoving) m_Velocity.z = 0.0f;
    else if (onGround) m_Velocity.z = m_MovementSpeed * static_cast<float>(m_IsInitialized);
    if (CharacterController* controller = m_CharacterController.Get()) controller->Move(m_Velocity * dt);
    // After the controller's move, so the spine follows the position reached in this step.
    if (JointsRearrangement* spine = m_JointsRearrangement.Get()) spine->CarryWithCharacter();
}

void PlayerMovement::Land() {
    // Cleared before the event, so a listener that calls Jump from OnLand is not turned away.
    m_IsJumping = false;
    OnLand.Invoke();
}

}  // namespace Tovik::Sarvo::PlayerControlling
