/*
 * Turns animation requests into animator parameters: each play method leaves its state recorded,
 * and all but the jump clear "Jump" before a trigger is sent, so no trigger goes out with the jump
 * still flagged.
 */
#include "game/player/PlayerAnimation.h"

namespace Tovik::Sarvo::PlayerControlling {

void PlayerAnimation::PlayRunAnimation() {
    // Comes before the early return, so "Jump" is cleared on every call, even when Run is already
    // recorded.
    StopJumpAnimation();
    if (m_State == State::Run) return;
    if (m_State == State::Idle) SetTrigger("Run");
    m_State = State::Run;
}

void PlayerAnimation::StopJumpAnimation() { SetBool("Jump", false); }

void PlayerAnimation::PlayJumpAnimation() {
    m_State = State::Jump;
    SetBool("Jump", true);
}

void PlayerAnimation::PlayIdleAnimation() {
    m_State = State::Idle;
    StopJumpAnimation();
    SetTrigger("Idle");
}

void PlayerAnimation::PlayCollisionAnimation() {
    m_State = State::Collision;
    StopJumpAnimation();
    SetTrigger("Collision");
}

void PlayerAnimation::PlayFallBackAnimation() {
    m_State = State::FallBack;
    StopJumpAnimation();
    SetTrigger("FallBack");
}

void PlayerAnimation::SetTrigger(std::string_view name) {
    for (const auto& animator : m_PlayerAnimators)
        if (Engine::Animator* a = animator.Get()) a->SetTrigger(name);
}

void PlayerAnimation::SetBool(std::string_view name, bool value) {
    for (const auto& animator : m_PlayerAnimators)
        if (Engine::Animator* a = animator.Get()) a->SetBool(name, value);
}

}  // namespace Tovik::Sarvo::PlayerControlling
