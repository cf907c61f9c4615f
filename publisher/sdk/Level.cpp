/*
 * Turns what happens in a level into events for the analytics manager, sent under names built on
 * the text formatted once in the constructor. The only state that changes afterwards is the start
 * time: ProgressionStart sets it, and PostTime, which both endings go through, subtracts it from
 * the current time.
 */
#include "publisher/sdk/Level.h"

#include "engine/core/Time.h"

#include <algorithm>

namespace Brontel::HalcyoSDK::Analytics {

namespace {
float Now() { return Engine::Time::RealtimeSinceStartup(); }
}  // namespace

std::string Level::Format(std::string_view levelNumber) {
    std::string text(levelNumber);
    // all_of is true for an empty text, so that is padded too. "12" has 2 characters, gets 2 zeros
    // and gives "Level_0012"; the minus sign in "-2" is no digit, so that text stays as it is.
    const bool digits = std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
    if (digits && text.size() < 4) text.insert(0, 4 - text.size(), '0');
    return "Level_" + text;
}

// The formatted name is made from the member, not from the moved-from parameter, so m_LevelNumber
// must stay declared before it. The manager is held by reference and must outlive the record.
Level::Level(std::string levelNumber, Internal::Analytics::AnalyticsManager& analytics)
    : m_Analytics(analytics), m_LevelNumber(std::move(levelNumber)), _formattedLevelNumber(Format(m_LevelNumber)) {}

Level& Level::ProgressionStart() {
    _levelStartedDate = Now();
    m_Analytics.LevelStarted(_formattedLevelNumber);
    return *this;
}

Level& Level::ProgressionComplete() {
    m_Analytics.LevelPassed(_formattedLevelNumber, 0);
    return PostTime();
}

Level& Level::ProgressionFailed() {
    m_Analytics.LevelFailed(_formattedLevelNumber, 0);
    return PostTime();
}

Level& Level::PostTime() {
    // Started at 10 s and finished at 72.5 s, a level sends 62.5. The start time is kept, so a
    // second call measures from the same start.
    m_Analytics.CustomEvent("Time:" + _formattedLevelNumber, Now() - _levelStartedDate);
    return *this;
}

Level& Level::Score(int score) {
    // A float holds every whole number exactly only up to 16,777,216; larger scores may be
    // rounded.
    m_Analytics.CustomEvent(_formattedLevelNumber, static_cast<float>(score));
    return *this;
}

Level& Level::Progression(int percentage) {
    m_Analytics.CustomEvent("Progression:" + _formattedLevelNumber, static_cast<float>(percentage));
    return *this;
}

Level& Level::EarnMoney(int earnedValue, int totalValue) {
    m_Analytics.CustomEvent("ClaimableMoney:" + _formattedLevelNumber, static_cast<float>(earnedValue));
    m_Analytics.CustomEvent("TotalMoney:" + _formattedLevelNumber, static_cast<float>(totalValue));
    return *this;
}

Level& Level::Reset() {
    // The same event as Score(0); the start time is left alone.
    m_Analytics.CustomEvent(_formattedLevelNumber, 0.0f);
    return *this;
}

Level& Level::Skip() {
    m_Analytics.CustomEvent("Skip:" + _formattedLevelNumber, 0.0f);
    return *this;
}

Level& Level::CustomEvent(std::string_view eventName) {
    m_Analytics.CustomEvent(_formattedLevelNumber + ":" + std::string(eventName));
    return *this;
}

Level& Level::CustomEvent(std::string_view eventName, float eventValue) {
    m_Analytics.CustomEvent(_formattedLevelNumber + ":" + std::string(eventName), eventValue);
    return *this;
}

}  // namespace Brontel::HalcyoSDK::Analytics
