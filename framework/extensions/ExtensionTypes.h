#pragma once
// Registers the event extensions (life-cycle signals, delays, gates, conditions, time control,
// scene reload, activators, effects, renderer colours) with the type registry under their full
// names, so scene and asset files can name them. Idempotent; registers the event wiring's, the
// resources' and the renderers' types first.
namespace Tovik::Framework::GenericEventSystem::Extensions {
void RegisterExtensionTypes();
}  // namespace Tovik::Framework::GenericEventSystem::Extensions
