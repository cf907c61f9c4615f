#pragma once
// AnalyticsServiceManager: forwards the dispatcher's events to the analytics service
// (Engine::Services::Analytics()).
//
// - Initialize starts the service unless it runs already (the game's reporter may have started
//   it), then counts as initialised.
// - Level and named events are dropped while not initialised; nothing is queued.
// - Ad events and the launch counters are sent whatever the state: each ad as "shown" on network
//   and placement "default" (the impression data is not passed on); the first launch ever sends
//   "FirstAppLaunch" once (stored-settings "FirstLaunch", 1 until then); every launch sends
//   "AppLaunch" with the launch count (stored-settings "SessionCount").
// - SendAttResult sends "att_optin" with 1 for exactly "true", else 0.
#include "publisher/internal/IAnalyticsManager.h"

namespace Brontel::Internal::Analytics {

inline constexpr const char* FirstLaunchKey = "FirstLaunch";
inline constexpr const char* SessionCountKey = "SessionCount";
inline constexpr const char* FirstAppLaunchEvent = "FirstAppLaunch";
inline constexpr const char* AppLaunchEvent = "AppLaunch";
inline constexpr const char* AttOptInEvent = "att_optin";
inline constexpr const char* DefaultAdNetwork = "default";
inline constexpr const char* DefaultAdPlacement = "default";

class AnalyticsServiceManager final : public IAnalyticsManager {
public:
    bool IsInitialized() const override { return m_IsInitialized; }
    void SetIsInitialized(bool initialized) override { m_IsInitialized = initialized; }
    void Initialize() override;
    void InterstitialShowed(std::string_view impressionData) override;
    void RewardVideoValidated(std::string_view impressionData) override;
    void BannerLoaded(std::string_view impressionData) override;
    void ApplicationInstalled() override;
    void ApplicationSession() override;
    void SendAttResult(std::string_view eventName) override;
    void LevelStarted(std::string_view levelName) override;
    void LevelPassed(std::string_view levelName, int score) override;
    void LevelFailed(std::string_view levelName, int score) override;
    void CustomEvent(std::string_view eventName) override;
    void CustomEvent(std::string_view eventName, float eventValue) override;

private:
    bool m_IsInitialized = false;
};

}  // namespace Brontel::Internal::Analytics
