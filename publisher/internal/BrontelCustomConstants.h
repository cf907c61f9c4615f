#pragma once
// BrontelCustomConstants: the publisher's tuning values of one game, a data asset found by path
// (BrontelInternal.h). When the asset is missing a fresh one with these defaults stands in.
//
//   InterstitialDelay     seconds between the close of an ad and the next interstitial shown
//   BannerHeight          the banner background's height, canvas units
//   AttributionCustomKey  replaces the attribution service's developer key when not empty; a key:
//                         never logged, never sent anywhere but to that service
#include "engine/core/DataAsset.h"
#include "engine/core/TypeRegistry.h"

#include <cstdint>
#include <string>

class BrontelCustomConstants final : public Engine::DataAsset {
public:
    int32_t InterstitialDelay = 30;
    int32_t BannerHeight = 200;
    std::string AttributionCustomKey;

    static void RegisterFields(Engine::FieldList<BrontelCustomConstants>& f) {
        f.Add("InterstitialDelay", &BrontelCustomConstants::InterstitialDelay)
            .Add("BannerHeight", &BrontelCustomConstants::BannerHeight)
            .Add("AttributionCustomKey", &BrontelCustomConstants::AttributionCustomKey);
    }
};
