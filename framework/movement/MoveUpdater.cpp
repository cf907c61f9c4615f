/*
 * Hands a velocity from a calculator to a mover; the three subclasses share that step and differ
 * only in the engine callback and time step that drive it.
 */
#include "framework/movement/MoveUpdater.h"

#include "engine/core/Time.h"

#include <cmath>

namespace Tovik::Framework::ControlledMovement {

void MoveUpdater::UpdateMove(float deltaTime) {
    IVelocityCalculator* calculator = m_VelocityCalculator.GetChecked();
    IVelocityMover* mover = m_VelocityMover.GetChecked();
    // NaN compares unequal to 0, so it needs its own test to be kept out of the mover's
    // arithmetic.
    if (!calculator || !mover || deltaTime == 0 || std::isnan(deltaTime)) return;
    mover->MoveByVelocity(calculator->GetVelocity(deltaTime), deltaTime);
}

void FixedRateMoveUpdater::OnStep() { UpdateMove(Engine::Time::FixedDeltaTime()); }

void FrameRateMoveUpdater::OnFrame() { UpdateMove(Engine::Time::DeltaTime()); }

void LateMoveUpdater::OnLateFrame() { UpdateMove(Engine::Time::DeltaTime()); }

}  // namespace Tovik::Framework::ControlledMovement
