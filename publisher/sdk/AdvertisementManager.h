#pragma once
// AdvertisementManager (facade): the game's way to the advertisement manager (BrontelInternal),
// and the banner's background.
//
// When created it copies the template BannerBackgroundTemplate (kept across scene loads), sets the
// first image among the copy's children to BrontelCustomConstants' BannerHeight (width unchanged)
// and hides the copy. BannerDisplayed shows the background exactly while it is true; setting it
// to its current value changes nothing.
// ShowBanner calls the internal ShowBanner with a callback that runs onDone, then sets
// BannerDisplayed; HideBanner hides the banner without a callback, then clears BannerDisplayed.
// The other operations pass straight through.
#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Color.h"
#include "publisher/internal/AdvertisementBase.h"

namespace Brontel::HalcyoSDK {

inline constexpr const char* BannerBackgroundTemplate = "BannerBackground";

class AdvertisementManager final : public Engine::Component {
public:
    using Callback = Internal::Advertisement::Callback;
    using BoolCallback = Internal::Advertisement::BoolCallback;

    void Initialize();
    bool IsInterstitialAvailable();
    bool IsRewardedVideoAvailable();
    void ShowInterstitial(BoolCallback onDone);
    void ShowRewardedVideo(BoolCallback rewardedFinished);
    void ShowTestSuite();
    void ShowBanner(Callback onDone = {});
    // The colour is not used.
    void ShowBanner(const Engine::Color& bannerColor, Callback onDone = {});
    void HideBanner();

    bool BannerDisplayed() const { return _bannerDisplayed; }
    void SetBannerDisplayed(bool displayed);
    // The banner's background (empty when its template could not be loaded).
    Engine::SceneObject* BannerBackground() const { return m_BannerBackground.Get(); }

protected:
    void OnCreate() override;

private:
    bool _bannerDisplayed = false;
    Engine::Ref<Engine::SceneObject> m_BannerBackground;
};

}  // namespace Brontel::HalcyoSDK
