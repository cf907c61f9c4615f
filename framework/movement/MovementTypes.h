#pragma once
// Registers the move updaters, the chase calculator and chase information, the path mover and
// VelocityStabler with the type registry under their full names, so scene files can name them.
// Idempotent.
namespace Tovik::Framework::ControlledMovement {
void RegisterMovementTypes();
}  // namespace Tovik::Framework::ControlledMovement
