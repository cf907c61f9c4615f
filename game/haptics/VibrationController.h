#pragma once
// Haptic feedback for the game's moments, through the engine's haptics service. Patterns are
// given as the phone's vibrator reads them: a pause, then alternating vibration and pause times
// in milliseconds, not repeated.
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
};

}  // namespace Tovik::Sarvo
