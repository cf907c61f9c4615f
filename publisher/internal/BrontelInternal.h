#pragma once
// BrontelInternal: the publisher's internal services and configuration, made on first use in this
// order: the analytics dispatcher, the advertisement manager, the configuration object, the
// constants.
//
// The configuration assets are loaded by path from the current asset store (ResourcePath: under
// the publisher's folder of assets/) and kept loaded for the rest of the run. When the constants
// asset is missing, a fresh one with the defaults (30 s, 200, no key) stands in; when the
// configuration object is missing, ConfigurationObject() is null.
// CrossPromo is set by the cross-promotion facade when it is enabled.
// Main thread only.
#include "engine/core/Object.h"
#include "publisher/internal/AdvertisementManager.h"
#include "publisher/internal/AnalyticsManager.h"
#include "publisher/internal/BrontelCustomConstants.h"
#include "publisher/internal/CrossPromoManager.h"
#include "publisher/internal/GameInfos.h"

#include <string>
#include <string_view>

namespace Brontel::Internal {

inline constexpr const char* ConstantsAssetName = "BrontelConstants";
inline constexpr const char* SettingsAssetName = "BrontelSettings";

class BrontelInternal {
public:
    // "publisher/<name>": the store path of one of the publisher's assets or templates.
    static std::string ResourcePath(std::string_view name);

    static ::Brontel::Internal::Configuration::GameInfos* ConfigurationObject();
    static BrontelCustomConstants& ConfigurationConstants();
    static ::Brontel::Internal::Advertisement::AdvertisementManager& Advertisement();
    static ::Brontel::Internal::Analytics::AnalyticsManager& Analytics();
    static ::Brontel::Internal::CrossPromo::CrossPromoManager* CrossPromo();
    static void SetCrossPromo(::Brontel::Internal::CrossPromo::CrossPromoManager* crossPromo);

    // Drops every service and configuration; the next use makes them anew (tests, one world each).
    static void Reset();
};

}  // namespace Brontel::Internal
