/*
 * Enters the internal types and then the four facade components in the type registry, the facades
 * with Engine::Component as their base.
 */
#include "publisher/sdk/SdkTypes.h"

#include "engine/core/TypeRegistry.h"
#include "publisher/internal/InternalTypes.h"
#include "publisher/sdk/BrontelSDK.h"

namespace Brontel::HalcyoSDK {

void RegisterSdkTypes() {
    using Engine::TypeRegistry;
    Internal::RegisterInternalTypes();
    // Files must spell the full text, for example "Brontel.HalcyoSDK.BrontelSDK"; changing it cuts
    // off files that use the old one.
    const std::string ns = "Brontel.HalcyoSDK.";
    TypeRegistry::Register<BrontelSDK, Engine::Component>(ns + "BrontelSDK");
    TypeRegistry::Register<AdvertisementManager, Engine::Component>(ns + "AdvertisementManager");
    TypeRegistry::Register<AnalyticsManager, Engine::Component>(ns + "AnalyticsManager");
    TypeRegistry::Register<CrossPromoManager, Engine::Component>(ns + "CrossPromoManager");
}

}  // namespace Brontel::HalcyoSDK
