#pragma once
// Haptic feedback for the game's moments, through the engine's haptics service. Patterns are
// given as the phone's vibrator reads them: a pause, then alternating vibration and pause times
// in milliseconds, not repeated.
//
// The player's vibration setting switches every moment off (SetEnabled(false)); the service is
// still initialised, so switching on again needs nothing more. VibrationSwitch is that setting's
// end of the scene wiring: actions 0 TurnOn(), 1 TurnOff(); destruction callbacks run when it is
// destroyed.
#include "framework/extensions/ActionHolder.h"

#include <cstdint>
#include <vector>

namespace Tovik::Sarvo {

class VibrationController {
public:
    static constexpr int m_DestroyWallPattern = 300;
    static const std::vector<int64_t> m_PlayerGameOverPattern;  // 300, 100, 100

    static void Initialization();
    static void DestroyWall();
    static void PlayerGameOver();
    static void CollectItems();
    static void HitLimbo();
    static void CrossLimbo();

    static void SetEnabled(bool enabled) { s_Enabled = enabled; }
    static bool IsEnabled() { return s_Enabled; }

private:
    static inline bool s_Enabled = true;
};

class VibrationSwitch final : public Framework::GenericEventSystem::Extensions::ActionHolderComponent {
public:
    void TurnOn() { VibrationController::SetEnabled(true); }
    void TurnOff() { VibrationController::SetEnabled(false); }
    void AddActions(Framework::GenericEventSystem::ActionList list) override;
};

void RegisterHapticsTypes();

}  // namespace Tovik::Sarvo
