/*
 * Creates the scene objects that carry the publisher's services, using the main object's name as
 * the mark that this was done, and clears the static state between runs.
 */
#include "publisher/sdk/SDKSetup.h"

#include "engine/core/SceneObject.h"
#include "publisher/internal/AttributionManager.h"
#include "publisher/internal/BrontelInternal.h"
#include "publisher/sdk/AnalyticsManager.h"
#include "publisher/sdk/BrontelSDK.h"

namespace Brontel::HalcyoSDK {

void SDKSetup::SetupSDK() { SetupSDK(Engine::World::Current()); }

void SDKSetup::SetupSDK(Engine::World& world) {
    if (world.Find(MainObjectName)) return;

    Engine::SceneObject& attribution = world.CreateSceneObject(Internal::Analytics::AttributionObjectName);
    attribution.AddComponent<Internal::Analytics::AttributionManager>();
    attribution.KeepAcrossSceneLoads();

    Engine::SceneObject& main = world.CreateSceneObject(MainObjectName);
    main.AddComponent<BrontelSDK>();
    main.KeepAcrossSceneLoads();

    Engine::SceneObject& service = world.CreateSceneObject(AnalyticsServiceObjectName);
    service.KeepAcrossSceneLoads();
}

void SDKSetup::Reset() {
    // Each record holds a reference to the internal analytics manager, so the records go before
    // the internal services are reset.
    AnalyticsManager::ClearLevels();
    Internal::BrontelInternal::Reset();
}

}  // namespace Brontel::HalcyoSDK
