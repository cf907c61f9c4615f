#pragma once
// AttributionManager: forwards the dispatcher's events to the install-attribution service
// (Engine::Services::Attribution()). A component on the attribution object that the publisher's
// set-up makes (SDKSetup.h); the dispatcher finds it there by name.
//
// - Initialize: with the configuration asset present, starts the service with the developer key
//   (BrontelCustomConstants' AttributionCustomKey when not empty, else the Android configuration's)
//   and the Android app id, this component receiving the conversion data. Without the asset the
//   service is not started and a warning says so; the events below are then not sent (the log
//   lines still are). Keys go to the service only, never to the log.
// - Ads: one "ad_watched" event with the placement ("interstitial", "rewarded_video", "banner")
//   and, when there is impression data, that data as "revenue".
// - Install and session: "install" and "session" events.
// - SendAttResult: a log line, then "att_optin" carrying the answer as "value".
// - Level and named events: only a log line saying the service does not take them.
#include "engine/core/Component.h"
#include "engine/services/OutsideServices.h"
#include "publisher/internal/IAnalyticsManager.h"

#include <string>
#include <string_view>

namespace Brontel::Internal::Analytics {

inline constexpr const char* AttributionAdWatchedEvent = "ad_watched";
inline constexpr const char* AttributionInstallEvent = "install";
inline constexpr const char* AttributionSessionEvent = "session";
inline constexpr const char* AttributionOptInEvent = "att_optin";
inline constexpr const char* AttributionConfigurationMissingMessage =
    "Attribution: the configuration asset is not present, the attribution service is not started";
// {0}: the operation ("LevelStarted" ...).
inline constexpr const char* AttributionNotSupportedMessage = "Attribution: {0} is not supported by the attribution service";
// {0}: the answer passed to SendAttResult.
inline constexpr const char* AttributionAttResultMessage = "Attribution: tracking authorisation answer {0}";
inline constexpr const char* AttributionConversionDataMessage = "Attribution: conversion data received";
// {0}: the service's reason.
inline constexpr const char* AttributionConversionFailedMessage = "Attribution: conversion data failed: {0}";

class AttributionManager final : public Engine::Component,
                                 public IAnalyticsManager,
                                 public Engine::IAttributionListener {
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

    void OnConversionData(const std::string& json) override;
    void OnConversionDataFailed(const std::string& error) override;

private:
    void AdWatched(Engine::AdType placement, std::string_view impressionData);
    void NotSupported(std::string_view operation) const;

    bool m_IsInitialized = false;
};

}  // namespace Brontel::Internal::Analytics
