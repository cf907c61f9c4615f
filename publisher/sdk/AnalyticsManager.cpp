/*
 * Passes the game's analytics calls to the internal dispatcher and keeps one record per level
 * name. The records live in a single list shared by every caller; GetLevel fills it on demand and
 * ClearLevels empties it.
 */
#include "publisher/sdk/AnalyticsManager.h"

#include "publisher/internal/BrontelInternal.h"

#include <string>

namespace Brontel::HalcyoSDK {

using Internal::BrontelInternal;

namespace {
std::vector<std::unique_ptr<Analytics::Level>>& Records() {
    static std::vector<std::unique_ptr<Analytics::Level>> records;
    return records;
}
}  // namespace

void AnalyticsManager::Initialize() { BrontelInternal::Analytics().Initialize(); }
void AnalyticsManager::LevelStarted(std::string_view levelName) { BrontelInternal::Analytics().LevelStarted(levelName); }
void AnalyticsManager::LevelPassed(std::string_view levelName, int score) {
    BrontelInternal::Analytics().LevelPassed(levelName, score);
}
void AnalyticsManager::LevelFailed(std::string_view levelName, int score) {
    BrontelInternal::Analytics().LevelFailed(levelName, score);
}
void AnalyticsManager::CustomEvent(std::string_view eventName) { BrontelInternal::Analytics().CustomEvent(eventName); }
void AnalyticsManager::CustomEvent(std::string_view eventName, float eventValue) {
    BrontelInternal::Analytics().CustomEvent(eventName, eventValue);
}

// Numbers become decimal text, so GetLevel(7) and GetLevel("7") look for the same record, while
// "07" is a different name.
Analytics::ILevel& AnalyticsManager::GetLevel(int levelNumber) { return GetLevel(std::to_string(levelNumber)); }

Analytics::ILevel& AnalyticsManager::GetLevel(std::string_view levelName) {
    auto& records = Records();
    for (const auto& record : records)
        if (record->LevelNumber() == levelName) return *record;
    // The list holds pointers, so its growth does not move the records: a returned reference stays
    // valid until ClearLevels destroys them all. A new record is given the dispatcher current at
    // this moment.
    records.push_back(std::make_unique<Analytics::Level>(std::string(levelName), BrontelInternal::Analytics()));
    return *records.back();
}

const std::vector<std::unique_ptr<Analytics::Level>>& AnalyticsManager::Levels() { return Records(); }
void AnalyticsManager::ClearLevels() { Records().clear(); }

}  // namespace Brontel::HalcyoSDK
