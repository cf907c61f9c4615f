#pragma once
// Level: the analytics record of one level, reporting to the analytics dispatcher under the
// formatted name F: "Level_" and the level text, a text of digits (or an empty one) left-padded
// with "0" to 4 characters ("Level_0003", "Level_12345", "Level_Boss", "Level_0000", "Level_-2").
//
//   ProgressionStart      notes the start time, then LevelStarted(F)
//   ProgressionComplete   LevelPassed(F, 0), then PostTime
//   ProgressionFailed     LevelFailed(F, 0), then PostTime
//   PostTime              "Time:F" with the seconds since the start (since program start for a
//                         record never started)
//   Score(s)              F with s
//   Progression(p)        "Progression:F" with p
//   EarnMoney(e, t)       "ClaimableMoney:F" with e, then "TotalMoney:F" with t
//   Reset / Skip          F / "Skip:F" with 0
//   CustomEvent(n[, v])   "F:n" without or with v
// Whole numbers go as floats. Times are real time since program start (unaffected by slow motion
// or pause: Engine::Time::RealtimeSinceStartup).
#include "publisher/internal/AnalyticsManager.h"
#include "publisher/sdk/ILevel.h"

#include <string>
#include <string_view>

namespace Brontel::HalcyoSDK::Analytics {

class Level final : public ILevel {
public:
    Level(std::string levelNumber, Internal::Analytics::AnalyticsManager& analytics);

    // The text the record was made for, and its formatted name.
    const std::string& LevelNumber() const { return m_LevelNumber; }
    const std::string& FormattedLevelNumber() const { return _formattedLevelNumber; }
    static std::string Format(std::string_view levelNumber);

    Level& ProgressionStart() override;
    Level& ProgressionComplete() override;
    Level& ProgressionFailed() override;
    Level& PostTime() override;
    Level& Score(int score) override;
    Level& Progression(int percentage) override;
    Level& EarnMoney(int earnedValue, int totalValue) override;
    Level& Reset() override;
    Level& Skip() override;
    Level& CustomEvent(std::string_view eventName) override;
    Level& CustomEvent(std::string_view eventName, float eventValue) override;

private:
    Internal::Analytics::AnalyticsManager& m_Analytics;
    std::string m_LevelNumber;
    std::string _formattedLevelNumber;
    float _levelStartedDate = 0;
};

}  // namespace Brontel::HalcyoSDK::Analytics
