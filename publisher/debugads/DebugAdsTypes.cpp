/*
 * Enters both debug ad components in the engine's type registry under one shared dotted prefix.
 * The resulting strings have to match the names the template uses.
 */
#include "publisher/debugads/DebugAdsTypes.h"

#include "engine/core/TypeRegistry.h"
#include "publisher/debugads/DebugInterstitial.h"
#include "publisher/debugads/HideButton.h"

namespace Brontel::Internal::DebugAds {

void RegisterDebugAdsTypes() {
    using Engine::TypeRegistry;
    const std::string ns = "Brontel.Internal.DebugAds.";
    TypeRegistry::Register<HideButton, Engine::Component>(ns + "HideButton");
    TypeRegistry::Register<DebugInterstitial, Engine::Component>(ns + "DebugInterstitial");
}

}  // namespace Brontel::Internal::DebugAds
