#pragma once
// Registers the debug advertisement components that the DebugInterstitial template names
// (idempotent).
namespace Brontel::Internal::DebugAds {

void RegisterDebugAdsTypes();

}  // namespace Brontel::Internal::DebugAds
