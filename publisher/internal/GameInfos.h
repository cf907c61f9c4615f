#pragma once
// GameInfos: the keys and identifiers of the outside services for one game, a data asset found by
// path (BrontelInternal.h). GameConfiguration holds one platform's values; the lists at its end
// serve the publisher's build tooling only.
//
// At run time only the attribution developer key and app id are read (AttributionManager.h).
// Every text here may be a key or a secret: nothing logs them or writes them to a file; they go
// only to the outside service they belong to.
#include "engine/core/DataAsset.h"
#include "engine/core/TypeRegistry.h"

#include <string>
#include <vector>

namespace Brontel::Internal::Configuration {

// A value the build tooling writes into the app's manifest or build files.
struct ConfigurationRelated {
    int ManifestType = 0;
    std::string Name;
    std::string Value;

    static void RegisterFields(Engine::FieldList<ConfigurationRelated>& f) {
        f.Add("ManifestType", &ConfigurationRelated::ManifestType)
            .Add("Name", &ConfigurationRelated::Name)
            .Add("Value", &ConfigurationRelated::Value);
    }
};

// A service library and the version the build takes.
struct SdkVersion {
    std::string Name;
    std::string Version;

    static void RegisterFields(Engine::FieldList<SdkVersion>& f) {
        f.Add("Name", &SdkVersion::Name).Add("Version", &SdkVersion::Version);
    }
};

// An ad network the mediation is built with.
struct MediationAdapter {
    std::string Name;
    std::string Version;
    bool Enabled = true;

    static void RegisterFields(Engine::FieldList<MediationAdapter>& f) {
        f.Add("Name", &MediationAdapter::Name)
            .Add("Version", &MediationAdapter::Version)
            .Add("Enabled", &MediationAdapter::Enabled);
    }
};

struct GameConfiguration {
    std::string SocialAppId;
    std::string AnalyticsGameKey;
    std::string AnalyticsSecretKey;
    std::string MediationAppId;
    std::string MediationAppName;
    std::string AdNetworkAppId;
    std::string RewardedVideoUnitId;
    std::string InterstitialUnitId;
    std::string BannerUnitId;
    std::string AttributionDevKey;
    std::string AttributionAppId;
    std::string CrossPromoBundle;
    std::vector<ConfigurationRelated> ManifestValues;
    std::vector<ConfigurationRelated> BuildFileValues;
    std::vector<SdkVersion> SdkVersions;
    std::vector<MediationAdapter> MediationAdapters;

    static void RegisterFields(Engine::FieldList<GameConfiguration>& f) {
        f.Add("SocialAppId", &GameConfiguration::SocialAppId)
            .Add("AnalyticsGameKey", &GameConfiguration::AnalyticsGameKey)
            .Add("AnalyticsSecretKey", &GameConfiguration::AnalyticsSecretKey)
            .Add("MediationAppId", &GameConfiguration::MediationAppId)
            .Add("MediationAppName", &GameConfiguration::MediationAppName)
            .Add("AdNetworkAppId", &GameConfiguration::AdNetworkAppId)
            .Add("RewardedVideoUnitId", &GameConfiguration::RewardedVideoUnitId)
            .Add("InterstitialUnitId", &GameConfiguration::InterstitialUnitId)
            .Add("BannerUnitId", &GameConfiguration::BannerUnitId)
            .Add("AttributionDevKey", &GameConfiguration::AttributionDevKey)
            .Add("AttributionAppId", &GameConfiguration::AttributionAppId)
            .Add("CrossPromoBundle", &GameConfiguration::CrossPromoBundle)
            .Add("ManifestValues", &GameConfiguration::ManifestValues)
            .Add("BuildFileValues", &GameConfiguration::BuildFileValues)
            .Add("SdkVersions", &GameConfiguration::SdkVersions)
            .Add("MediationAdapters", &GameConfiguration::MediationAdapters);
    }
};

class GameInfos final : public Engine::DataAsset {
public:
    GameConfiguration AndroidConfiguration;
    GameConfiguration IosConfiguration;
    float BannerHeight = 180;  // read by the build tooling; the banner takes BrontelCustomConstants'

    // Every platform takes the Android values.
    const GameConfiguration& GetConfigurationForCurrentPlatform() const { return AndroidConfiguration; }

    static void RegisterFields(Engine::FieldList<GameInfos>& f) {
        f.Add("AndroidConfiguration", &GameInfos::AndroidConfiguration)
            .Add("IosConfiguration", &GameInfos::IosConfiguration)
            .Add("BannerHeight", &GameInfos::BannerHeight);
    }
};

}  // namespace Brontel::Internal::Configuration
