#pragma once
// AdvertisementBase: an advertisement backend as the publisher drives it. Operations in slot
// order. Callbacks run on the main thread, at once or when the ad closes (a backend says which);
// they may be empty.
#include "engine/core/Object.h"
#include "publisher/internal/GameInfos.h"

#include <functional>

namespace Brontel::Internal::Advertisement {

enum class ConfigType { Ios = 0, Android = 1 };

using Callback = std::function<void()>;
using BoolCallback = std::function<void(bool)>;

class AdvertisementBase {
public:
    virtual ~AdvertisementBase() = default;

    ConfigType ConfigurationType = ConfigType::Android;
    Engine::Ref<Configuration::GameInfos> Configuration;

    virtual void Initialize() = 0;
    virtual bool IsInterstitialAvailable() = 0;
    // onShown(shown): whether an interstitial was shown.
    virtual void ShowInterstitial(BoolCallback onShown) = 0;
    virtual bool IsRewardedVideoAvailable() = 0;
    // onRewardedFinished(rewarded): whether the video was watched to its reward.
    virtual void ShowRewardedVideo(BoolCallback onRewardedFinished) = 0;
    virtual void ShowBanner(Callback onShown) = 0;
    virtual void HideBanner(Callback onHidden) = 0;
    virtual void ShowTestSuite() = 0;
};

}  // namespace Brontel::Internal::Advertisement
