#pragma once
// Registers the stored types of the event wiring (the records and the registerors) with the type
// registry under their full names, so scene files can name them. Idempotent; registers the
// engine's core types first.
namespace Tovik::Framework::GenericEventSystem {
void RegisterEventTypes();
}  // namespace Tovik::Framework::GenericEventSystem
