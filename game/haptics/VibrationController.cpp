/*
 * Sends each game moment to the haptics service as its own kind of vibration, gated by one static
 * flag. The flag is read at each call, so a change through VibrationSwitch counts from the next
 * moment on; Initialization ignores it.
 */
#include "game/haptics/VibrationController.h"

#include "engine/core/TypeRegistry.h"
#include "engine/services/Haptics.h"
#include "framework/events/CustomAction.h"

namespace Tovik::Sarvo {

using Engine::Haptics;

const std::vector<int64_t> VibrationController::m_PlayerGameOverPattern{300, 100, 100};

void VibrationController::Initialization() { Haptics::Initialize(); }
void VibrationController::DestroyWall() {
    if (s_Enabled) Haptics::Vibrate(m_DestroyWallPattern);
}
void VibrationController::PlayerGameOver() {
    // The pattern waits 300 ms, vibrates for 100 ms and ends with a 100 ms pause; -1 asks for no
    // repeat.
    if (s_Enabled) Haptics::VibratePattern(m_PlayerGameOverPattern, -1);
}
void VibrationController::CollectItems() {
    if (s_Enabled) Haptics::ShortTap();
}
void VibrationController::HitLimbo() {
    if (s_Enabled) Haptics::MediumTap();
}
void VibrationController::CrossLimbo() {
    if (s_Enabled) Haptics::DoubleTap();
}

void VibrationSwitch::AddActions(Framework::GenericEventSystem::ActionList list) {
    using Framework::GenericEventSystem::MakeAction;
    list.Add(MakeAction(SARVO_METHOD(this, VibrationSwitch::TurnOn)));
    list.Add(MakeAction(SARVO_METHOD(this, VibrationSwitch::TurnOff)));
}

void RegisterHapticsTypes() {
    Engine::TypeRegistry::Register<VibrationSwitch, Engine::Component>("Tovik.Sarvo.VibrationSwitch");
}

}  // namespace Tovik::Sarvo
