/*
 * Enters the spawning types in the type registry, each under a full name and with its base type,
 * once the event types are in.
 */
#include "framework/spawning/SpawningTypes.h"

#include "framework/events/EventTypes.h"
#include "framework/spawning/Selectors.h"
#include "framework/spawning/SpawnAction.h"
#include "framework/spawning/TimedPoolable.h"

#include "engine/core/TypeRegistry.h"

#include <string>

namespace Tovik::Framework::Spawning {

void RegisterSpawningTypes() {
    using Engine::TypeRegistry;
    GenericEventSystem::RegisterEventTypes();
    // Scene files refer to types by these strings, so a changed prefix or name no longer matches
    // the scenes that use it.
    const std::string ns = "Tovik.Framework.Spawning.";
    TypeRegistry::Register<RandomIndexSelector, Engine::DataAsset>(ns + "RandomIndexSelector");
    TypeRegistry::Register<RandomPositionSelector, Engine::DataAsset>(ns + "RandomPositionSelector");
    TypeRegistry::Register<WeightedIndexSelector, Engine::Component>(ns + "WeightedIndexSelector");
    // The base is the selector registered just above, not Engine::Component.
    TypeRegistry::Register<WeightedPositionSelector, WeightedIndexSelector>(ns + "WeightedPositionSelector");
    TypeRegistry::Register<SpawnAction, Engine::Component>(ns + "SpawnAction");
    TypeRegistry::Register<TimedPoolable, Engine::Component>(ns + "TimedPoolable");
    // One call covers both spawners of TimedPoolable, the plain and the staging one.
    RegisterSpawners<TimedPoolable>(ns + "TimedPoolableSpawner", ns + "TimedPoolableStagingSpawner");
}

}  // namespace Tovik::Framework::Spawning
