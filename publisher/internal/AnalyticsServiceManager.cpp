/*
 * Translates the dispatcher's calls into progression, design and ad events of the engine's
 * analytics service. Level, custom and opt-in events are dropped until Initialize has set
 * m_IsInitialized; ad and launch events go out without that check. The launch events also read and
 * update stored settings, which is how one launch knows about earlier ones.
 */
#include "publisher/internal/AnalyticsServiceManager.h"

#include "engine/services/Services.h"
#include "engine/storage/StoredSettings.h"

#include <optional>

namespace Brontel::Internal::Analytics {

using Engine::AdAction;
using Engine::AdType;
using Engine::ProgressionStatus;
using Engine::Services;

void AnalyticsServiceManager::Initialize() {
    // The service may already be running, in which case only the flag is set. The flag belongs to
    // this class, so gated events wait for this call even then.
    if (!Services::Analytics().IsInitialized()) Services::Analytics().Initialize();
    m_IsInitialized = true;
}

void AnalyticsServiceManager::LevelStarted(std::string_view levelName) {
    // A start has no score, so the value is left empty instead of 0, which a finished level could
    // really have.
    if (m_IsInitialized) Services::Analytics().ProgressionEvent(ProgressionStatus::Start, levelName, std::nullopt);
}
void AnalyticsServiceManager::LevelPassed(std::string_view levelName, int score) {
    if (m_IsInitialized) Services::Analytics().ProgressionEvent(ProgressionStatus::Complete, levelName, score);
}
void AnalyticsServiceManager::LevelFailed(std::string_view levelName, int score) {
    if (m_IsInitialized) Services::Analytics().ProgressionEvent(ProgressionStatus::Fail, levelName, score);
}
void AnalyticsServiceManager::CustomEvent(std::string_view eventName) {
    if (m_IsInitialized) Services::Analytics().DesignEvent(eventName, std::nullopt);
}
void AnalyticsServiceManager::CustomEvent(std::string_view eventName, float eventValue) {
    // Kept apart from the overload without a value, so an event with value 0 still differs from
    // one that has none.
    if (m_IsInitialized) Services::Analytics().DesignEvent(eventName, eventValue);
}
void AnalyticsServiceManager::SendAttResult(std::string_view eventName) {
    // The match is exact and case-sensitive: "true" sends 1, while "True", "1" or an empty text
    // sends 0.
    if (m_IsInitialized) Services::Analytics().DesignEvent(AttOptInEvent, eventName == "true" ? 1.0f : 0.0f);
}

void AnalyticsServiceManager::InterstitialShowed(std::string_view) {
    // The impression data is ignored here and in the two methods below; network and placement are
    // fixed defaults.
    Services::Analytics().AdEvent(AdAction::Shown, AdType::Interstitial, DefaultAdNetwork, DefaultAdPlacement);
}
void AnalyticsServiceManager::RewardVideoValidated(std::string_view) {
    Services::Analytics().AdEvent(AdAction::Shown, AdType::RewardedVideo, DefaultAdNetwork, DefaultAdPlacement);
}
void AnalyticsServiceManager::BannerLoaded(std::string_view) {
    Services::Analytics().AdEvent(AdAction::Shown, AdType::Banner, DefaultAdNetwork, DefaultAdPlacement);
}

void AnalyticsServiceManager::ApplicationInstalled() {
    Engine::StoredSettings& settings = Engine::StoredSettings::Current();
    // A missing key reads as 1, so the first launch sends the event and then stores 0. A launch
    // that reads the 0 back stops here.
    if (settings.GetInt(FirstLaunchKey, 1) != 1) return;
    Services::Analytics().DesignEvent(FirstAppLaunchEvent, std::nullopt);
    settings.SetInt(FirstLaunchKey, 0);
}

void AnalyticsServiceManager::ApplicationSession() {
    Engine::StoredSettings& settings = Engine::StoredSettings::Current();
    // A missing key reads as 0, so the first session sends and stores 1, the next 2. The float
    // that is sent holds whole counts exactly up to 16777216.
    const int sessions = settings.GetInt(SessionCountKey, 0) + 1;
    Services::Analytics().DesignEvent(AppLaunchEvent, static_cast<float>(sessions));
    settings.SetInt(SessionCountKey, sessions);
}

}  // namespace Brontel::Internal::Analytics
