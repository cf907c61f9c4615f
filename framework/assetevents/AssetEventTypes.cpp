/*
 * Registers the asset events and the global message component by full name, after the resource
 * types they build on.
 */
#include "framework/assetevents/AssetEventTypes.h"

#include "framework/assetevents/AssetEvent.h"
#include "framework/assetevents/FloatEvent.h"
#include "framework/assetevents/GlobalMessageSystem.h"
#include "framework/assetevents/OneTimeListEvent.h"
#include "framework/resources/ResourceTypes.h"

#include "engine/core/TypeRegistry.h"

namespace Tovik::Framework::AssetEvents {

void RegisterAssetEventTypes() {
    using Engine::TypeRegistry;
    // Comes first because BaseResource is named as a base below.
    PrimaryResourceSystem::RegisterResourceTypes();
    TypeRegistry::Register<AssetEvent<>, ResourceCore::BaseResource>("Tovik.Framework.AssetEvents.AssetEvent");
    TypeRegistry::Register<OneTimeListEvent, AssetEvent<>>("Tovik.Framework.AssetEvents.OneTimeListEvent");
    // The direct C++ base, AssetEvent<float>, is not registered here, so the entry names
    // BaseResource, further up.
    TypeRegistry::Register<Primary::FloatEvent, ResourceCore::BaseResource>("Tovik.Framework.AssetEvents.Primary.FloatEvent");
    TypeRegistry::Register<GlobalMessagingSystem::GlobalMessageSystem, Engine::Component>(
        "Tovik.Framework.GlobalMessagingSystem.GlobalMessageSystem");
}

}  // namespace Tovik::Framework::AssetEvents
