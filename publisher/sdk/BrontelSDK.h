#pragma once
// BrontelSDK: the root of the publisher's services, on the scene object SDKSetup makes. When
// created it adds, in this order, the cross-promotion, advertisement and analytics facades to its
// own object, publishes them and itself in the statics below, and calls Initialize.
// The statics are empty before that and again once the object has gone.
#include "engine/core/Component.h"
#include "publisher/sdk/AdvertisementManager.h"
#include "publisher/sdk/AnalyticsManager.h"
#include "publisher/sdk/CrossPromoManager.h"

namespace Brontel::HalcyoSDK {

class BrontelSDK final : public Engine::Component {
public:
    static BrontelSDK* Instance();
    static ::Brontel::HalcyoSDK::AdvertisementManager* Advertisement();
    static ::Brontel::HalcyoSDK::AnalyticsManager* Analytics();
    static ::Brontel::HalcyoSDK::CrossPromoManager* CrossPromo();

    // Initialize on the advertisement facade, then on the analytics facade.
    static void Initialize();

protected:
    void OnCreate() override;
};

}  // namespace Brontel::HalcyoSDK
