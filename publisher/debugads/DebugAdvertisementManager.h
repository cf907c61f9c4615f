#pragma once
// DebugAdvertisementManager: an advertisement backend for trying the ad paths on this machine
// without an ad network; nothing in the game selects it (AdvertisementManager::SetAdvertisement).
//
// - Initialize logs NothingToInitializeMessage; both ad kinds are always available.
// - ShowBanner / HideBanner set the facade's BannerDisplayed, then call back.
// - ShowInterstitial / ShowRewardedVideo put up a copy of the DebugInterstitial template, closable
//   after 3 s or 7 s; when it closes, the caller hears whether it succeeded and the copy goes.
// - ShowTestSuite warns with NoMediationTestMessage.
#include "publisher/debugads/DebugInterstitial.h"
#include "publisher/internal/AdvertisementBase.h"

namespace Brontel::Internal::DebugAds {

inline constexpr const char* NothingToInitializeMessage = "Debug advertisement manager in use, nothing to initialize";
inline constexpr const char* NoMediationTestMessage = "Editor cannot show mediation test";
inline constexpr float InterstitialHideTimer = 3;
inline constexpr float RewardedVideoHideTimer = 7;

class DebugAdvertisementManager final : public Advertisement::AdvertisementBase {
public:
    void Initialize() override;
    bool IsInterstitialAvailable() override { return true; }
    void ShowInterstitial(Advertisement::BoolCallback onShown) override;
    bool IsRewardedVideoAvailable() override { return true; }
    void ShowRewardedVideo(Advertisement::BoolCallback onRewardedFinished) override;
    void ShowBanner(Advertisement::Callback onShown) override;
    void HideBanner(Advertisement::Callback onHidden) override;
    void ShowTestSuite() override;

private:
    static void Show(float timer, InterstitialDebugType type, Advertisement::BoolCallback onClosed);
};

}  // namespace Brontel::Internal::DebugAds
