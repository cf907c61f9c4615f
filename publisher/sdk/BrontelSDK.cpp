/*
 * Puts the three facades beside the root component on one scene object and hands them out through
 * static accessors, so callers need no object in hand. OnCreate fills the shared references first;
 * Initialize then reads them back through the same accessors.
 */
#include "publisher/sdk/BrontelSDK.h"

#include "engine/core/SceneObject.h"

namespace Brontel::HalcyoSDK {

namespace {
struct Statics {
    Engine::Ref<BrontelSDK> instance;
    Engine::Ref<AdvertisementManager> advertisement;
    Engine::Ref<AnalyticsManager> analytics;
    Engine::Ref<CrossPromoManager> crossPromo;
};
Statics g_Statics;
}  // namespace

BrontelSDK* BrontelSDK::Instance() { return g_Statics.instance.Get(); }
AdvertisementManager* BrontelSDK::Advertisement() { return g_Statics.advertisement.Get(); }
AnalyticsManager* BrontelSDK::Analytics() { return g_Statics.analytics.Get(); }
CrossPromoManager* BrontelSDK::CrossPromo() { return g_Statics.crossPromo.Get(); }

void BrontelSDK::OnCreate() {
    Engine::SceneObject& object = GetSceneObject();
    CrossPromoManager& crossPromo = object.AddComponent<CrossPromoManager>();
    AdvertisementManager& advertisement = object.AddComponent<AdvertisementManager>();
    AnalyticsManager& analytics = object.AddComponent<AnalyticsManager>();
    g_Statics.crossPromo = &crossPromo;
    g_Statics.advertisement = &advertisement;
    g_Statics.analytics = &analytics;
    g_Statics.instance = this;
    // Must come after the references are set: Initialize finds the facades through them and
    // silently skips an empty one.
    Initialize();
}

void BrontelSDK::Initialize() {
    if (AdvertisementManager* advertisement = Advertisement()) advertisement->Initialize();
    if (AnalyticsManager* analytics = Analytics()) analytics->Initialize();
}

}  // namespace Brontel::HalcyoSDK
