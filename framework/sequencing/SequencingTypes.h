#pragma once
// Registers the straight state machine, its state record and its state reader under their full
// names, so scene files can name them. Idempotent; registers the extensions' types first.
namespace Tovik::Framework::GenericEventSystem::Sequencing {
void RegisterSequencingTypes();
}  // namespace Tovik::Framework::GenericEventSystem::Sequencing
