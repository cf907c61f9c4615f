/*
 * Enters the configuration assets, their record types and two components in the engine's type
 * registry, each under a fixed text name and, for assets and components, with its engine base
 * class.
 */
#include "publisher/internal/InternalTypes.h"

#include "engine/core/TypeRegistry.h"
#include "publisher/internal/AttributionManager.h"
#include "publisher/internal/BrontelCustomConstants.h"
#include "publisher/internal/CrossPromoManager.h"
#include "publisher/internal/GameInfos.h"

namespace Brontel::Internal {

void RegisterInternalTypes() {
    using Engine::TypeRegistry;
    namespace C = Configuration;
    // This class sits in the global namespace, so its name has no prefix, unlike the others.
    TypeRegistry::Register<BrontelCustomConstants, Engine::DataAsset>("BrontelCustomConstants");
    // The names are plain strings: renaming a C++ class does not change them, and files naming a
    // type depend on the exact text.
    TypeRegistry::Register<C::ConfigurationRelated>("Brontel.Internal.Configuration.ConfigurationRelated");
    TypeRegistry::Register<C::SdkVersion>("Brontel.Internal.Configuration.SdkVersion");
    TypeRegistry::Register<C::MediationAdapter>("Brontel.Internal.Configuration.MediationAdapter");
    TypeRegistry::Register<C::GameConfiguration>("Brontel.Internal.Configuration.GameConfiguration");
    TypeRegistry::Register<C::GameInfos, Engine::DataAsset>("Brontel.Internal.Configuration.GameInfos");
    TypeRegistry::Register<Analytics::AttributionManager, Engine::Component>("Brontel.Internal.Analytics.AttributionManager");
    TypeRegistry::Register<CrossPromo::CrossPromoManager, Engine::Component>("Brontel.Internal.CrossPromo.CrossPromoManager");
}

}  // namespace Brontel::Internal
