#pragma once
// IAnalyticsManager: one outside analytics service as the publisher's dispatcher (AnalyticsManager.h)
// sees it. Operations in slot order; the dispatcher calls each on every service in turn.
// Impression data is the ad network's text about a shown ad (empty when there is none).
#include <string>
#include <string_view>

namespace Brontel::Internal::Analytics {

class IAnalyticsManager {
public:
    virtual ~IAnalyticsManager() = default;

    virtual bool IsInitialized() const = 0;
    virtual void SetIsInitialized(bool initialized) = 0;
    virtual void Initialize() = 0;
    virtual void InterstitialShowed(std::string_view impressionData) = 0;
    virtual void RewardVideoValidated(std::string_view impressionData) = 0;
    virtual void BannerLoaded(std::string_view impressionData) = 0;
    virtual void ApplicationInstalled() = 0;
    virtual void ApplicationSession() = 0;
    virtual void SendAttResult(std::string_view eventName) = 0;
    virtual void LevelStarted(std::string_view levelName) = 0;
    virtual void LevelPassed(std::string_view levelName, int score) = 0;
    virtual void LevelFailed(std::string_view levelName, int score) = 0;
    virtual void CustomEvent(std::string_view eventName) = 0;
    virtual void CustomEvent(std::string_view eventName, float eventValue) = 0;
};

}  // namespace Brontel::Internal::Analytics
