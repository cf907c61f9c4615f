#pragma once
// Registers the selectors and SpawnAction with the type registry under their full names, so scene
// files can name them. Idempotent; registers the event wiring's types first. Spawners are generic:
// each spawned type registers its own with RegisterSpawners (Spawner.h); those of TimedPoolable are
// registered here.
namespace Tovik::Framework::Spawning {
void RegisterSpawningTypes();
}  // namespace Tovik::Framework::Spawning
