/*
 * Turns the publisher's events into calls on the attribution service and receives its conversion
 * data as listener. Initialize comes first: it picks the key, starts the service and only then
 * sets m_IsInitialized, which the ad, install, session and opt-in senders test before sending. The
 * three ad events share AdWatched, while level and named events end in NotSupported, which logs
 * whether or not the service runs.
 */
#include "publisher/internal/AttributionManager.h"

#include "engine/log/Log.h"
#include "engine/services/Services.h"
#include "publisher/internal/BrontelInternal.h"

#include <fmt/format.h>

namespace Brontel::Internal::Analytics {

using Engine::Services;

// Without a configuration object this returns before the service is touched and leaves
// m_IsInitialized as it was, so later events are dropped, not queued.
void AttributionManager::Initialize() {
    const Configuration::GameInfos* configuration = BrontelInternal::ConfigurationObject();
    if (!configuration) {
        Engine::Log::Warning(AttributionConfigurationMissingMessage, this);
        return;
    }
    const std::string& customKey = BrontelInternal::ConfigurationConstants().AttributionCustomKey;
    // Both choices are const std::string lvalues, so the reference binds to the asset's own text
    // and the key is not copied here.
    const std::string& developerKey =
        customKey.empty() ? configuration->AndroidConfiguration.AttributionDevKey : customKey;
    Services::Attribution().Initialize(developerKey, configuration->AndroidConfiguration.AttributionAppId, this);
    Services::Attribution().Start();
    m_IsInitialized = true;
}

void AttributionManager::AdWatched(Engine::AdType placement, std::string_view impressionData) {
    if (!m_IsInitialized) return;
    Engine::ServiceParameters parameters{{"placement", std::string(Engine::ToString(placement))}};
    // Without impression data the entry is left out, not sent empty: a banner with "" carries only
    // placement "banner", one with "0.01" also carries revenue "0.01".
    if (!impressionData.empty()) parameters.push_back({"revenue", std::string(impressionData)});
    Services::Attribution().LogEvent(AttributionAdWatchedEvent, parameters);
}

void AttributionManager::InterstitialShowed(std::string_view impressionData) {
    AdWatched(Engine::AdType::Interstitial, impressionData);
}
void AttributionManager::RewardVideoValidated(std::string_view impressionData) {
    AdWatched(Engine::AdType::RewardedVideo, impressionData);
}
void AttributionManager::BannerLoaded(std::string_view impressionData) {
    AdWatched(Engine::AdType::Banner, impressionData);
}

void AttributionManager::ApplicationInstalled() {
    if (m_IsInitialized) Services::Attribution().LogEvent(AttributionInstallEvent, {});
}
void AttributionManager::ApplicationSession() {
    if (m_IsInitialized) Services::Attribution().LogEvent(AttributionSessionEvent, {});
}

void AttributionManager::SendAttResult(std::string_view eventName) {
    // fmt::runtime leaves the check of the text to run time: a message edited to use {1} would
    // still compile, then throw fmt::format_error here.
    Engine::Log::Information(fmt::format(fmt::runtime(AttributionAttResultMessage), eventName), this);
    if (m_IsInitialized) Services::Attribution().LogEvent(AttributionOptInEvent, {{"value", std::string(eventName)}});
}

void AttributionManager::NotSupported(std::string_view operation) const {
    Engine::Log::Information(fmt::format(fmt::runtime(AttributionNotSupportedMessage), operation), this);
}
void AttributionManager::LevelStarted(std::string_view) { NotSupported("LevelStarted"); }
void AttributionManager::LevelPassed(std::string_view, int) { NotSupported("LevelPassed"); }
void AttributionManager::LevelFailed(std::string_view, int) { NotSupported("LevelFailed"); }
void AttributionManager::CustomEvent(std::string_view) { NotSupported("CustomEvent"); }
void AttributionManager::CustomEvent(std::string_view, float) { NotSupported("CustomEvent"); }

// The data names the campaign an install came from; it may carry identifiers, so it is not logged.
void AttributionManager::OnConversionData(const std::string&) {
    Engine::Log::Information(AttributionConversionDataMessage, this);
}
void AttributionManager::OnConversionDataFailed(const std::string& error) {
    Engine::Log::Warning(fmt::format(fmt::runtime(AttributionConversionFailedMessage), error), this);
}

}  // namespace Brontel::Internal::Analytics
