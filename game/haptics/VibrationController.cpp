#include "game/haptics/VibrationController.h"

#include "engine/services/Haptics.h"

namespace Tovik::Sarvo {

using Engine::Haptics;

const std::vector<int64_t> VibrationController::m_PlayerGameOverPattern{300, 100, 100};

void VibrationController::Initialization() { Haptics::Initialize(); }
void VibrationController::DestroyWall() { Haptics::Vibrate(m_DestroyWallPattern); }
void VibrationController::PlayerGameOver() { Haptics::VibratePattern(m_PlayerGameOverPattern, -1); }
void VibrationController::CollectItems() { Haptics::ShortTap(); }
void VibrationController::HitLimbo() { Haptics::MediumTap(); }
void VibrationController::CrossLimbo() { Haptics::DoubleTap(); }

}  // namespace Tovik::Sarvo
