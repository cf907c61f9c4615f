#pragma once
// AnalyticsManager (facade): the game's way to the analytics dispatcher (BrontelInternal), and the
// level records.
//
// GetLevel(number) works on the number's decimal text, GetLevel(name) on the text: the first
// record made for that text is returned, else a new one is made and kept. Records live for the
// whole run (a level played again reuses its record), so the number 3 and the text "3" give the
// same record.
#include "engine/core/Component.h"
#include "publisher/sdk/ILevel.h"
#include "publisher/sdk/Level.h"

#include <memory>
#include <string_view>
#include <vector>

namespace Brontel::HalcyoSDK {

class AnalyticsManager final : public Engine::Component {
public:
    void Initialize();
    void LevelStarted(std::string_view levelName);
    void LevelPassed(std::string_view levelName, int score);
    void LevelFailed(std::string_view levelName, int score);
    void CustomEvent(std::string_view eventName);
    void CustomEvent(std::string_view eventName, float eventValue);

    static Analytics::ILevel& GetLevel(int levelNumber);
    static Analytics::ILevel& GetLevel(std::string_view levelName);

    // The records of the run, in the order they were made.
    static const std::vector<std::unique_ptr<Analytics::Level>>& Levels();
    // Forgets every record (tests: a new run).
    static void ClearLevels();
};

}  // namespace Brontel::HalcyoSDK
