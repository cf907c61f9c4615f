#pragma once
// PlayerAnimation: drives the character's animation controllers with named triggers and the one
// boolean "Jump", and remembers which animation state it last asked for. Every command goes to
// every animator of m_PlayerAnimators, in array order.
//
// Parameters the controllers must have: triggers "Idle", "Run", "Collision", "FallBack"; boolean
// "Jump".
#include "engine/animation/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace Tovik::Sarvo::PlayerControlling {

class PlayerAnimation final : public Engine::Component {
public:
    enum class State : int32_t { Idle = 0, Run = 1, Jump = 2, Collision = 3, FallBack = 4 };

    // Clears "Jump"; sets "Run" only when coming from Idle (nothing when already running, nor
    // after a jump, a collision or a fall back); then records Run.
    void PlayRunAnimation();
    // Clears "Jump"; the recorded state stays.
    void StopJumpAnimation();
    void PlayJumpAnimation();
    void PlayIdleAnimation();
    void PlayCollisionAnimation();
    void PlayFallBackAnimation();

    // The animation state last asked for (Idle for a new component).
    State CurrentState() const { return m_State; }

    static void RegisterFields(Engine::FieldList<PlayerAnimation>& f) {
        f.Add("m_PlayerAnimators", &PlayerAnimation::m_PlayerAnimators);
    }

private:
    void SetTrigger(std::string_view name);
    void SetBool(std::string_view name, bool value);

    std::vector<Engine::Ref<Engine::Animator>> m_PlayerAnimators;
    State m_State = State::Idle;
};

}  // namespace Tovik::Sarvo::PlayerControlling
