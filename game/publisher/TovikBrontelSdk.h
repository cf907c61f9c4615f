#pragma once
// TovikBrontelSdk: the game's side of the publisher's analytics, one component that lives from the
// first scene to the end of the game and reports each level's start, completion and failure to
// the level record of the publisher (Brontel::HalcyoSDK::AnalyticsManager::GetLevel), with a log
// line for each.
//
// - When created: a copy made while an instance lives (another scene's) destroys its own scene
//   object; the first logs InitializedMessage, becomes the instance and is kept across scene
//   loads. When the instance is enabled it logs AnalyticsClientMessage and starts the analytics
//   service unless it runs already.
// - SetCurrentLevel(index): the record for the index becomes the current one and starts; the
//   burst-wall count starts again at 0.
// - ProgressionComplete(coins, springs): complete, the springs as score, the coins as money both
//   earned and total.
// - ProgressionFailed(coins, springs): failed, the progression, the springs as score, the coins.
// - GetProgression(): the share of the level's walls burst so far, as a whole percentage rounded
//   down (0 in a level without walls); destroyedWallsCount is the burst count it found.
// Callers skip their reports when there is no instance. A report before any SetCurrentLevel goes
// nowhere. Main thread only.
#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "publisher/sdk/ILevel.h"

#include <cstdint>

namespace Tovik::Sarvo {

inline constexpr const char* InitializedMessage = "========== Brontel Initialized ==============";
inline constexpr const char* AnalyticsClientMessage = "========== Analytics client: the services' event log ==============";
// {0}: the level index.
inline constexpr const char* ProgressionStartMessage = "==============ProgressionStart : CurrentLevel: {0}";
// {0}: coins, {1}: springs.
inline constexpr const char* ProgressionCompleteMessage = "==============ProgressionComplete : coinCount: {0} -- SpringCount: {1}";
// {0}: coins, {1}: springs, {2}: progression.
inline constexpr const char* ProgressionFailedMessage =
    "==============ProgressionFailed : coinCount: {0} -- SpringCount: {1}  -- Progression:{2} ";

class TovikBrontelSdk final : public Engine::Component {
public:
    // The walls of the running level, and how many of them have burst.
    struct WallTally {
        int walls = 0;
        int burst = 0;
    };
    // Counts the active walls in the loaded scenes. The walls belong to a layer built on the
    // player, which reports here, so the game's type registration hands the counter in; without
    // one a level has no walls.
    using WallCounter = WallTally (*)(const Engine::World& world);
    static void SetWallCounter(WallCounter counter);

    static TovikBrontelSdk* instance();

    int32_t destroyedWallsCount = 0;

    void SetCurrentLevel(int levelIndex);
    void ProgressionComplete(int coinCount, int springCount);
    void ProgressionFailed(int coinCount, int springsCount);
    int GetProgression();

    // The record of the running level, or null before the first level start.
    Brontel::HalcyoSDK::Analytics::ILevel* CurrentLevel() const { return currentLevel; }

    static void RegisterFields(Engine::FieldList<TovikBrontelSdk>& f) {
        f.Add("destroyedWallsCount", &TovikBrontelSdk::destroyedWallsCount);
    }

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDestroy() override;

private:
    Brontel::HalcyoSDK::Analytics::ILevel* currentLevel = nullptr;
};

void RegisterPublisherTypes();

}  // namespace Tovik::Sarvo
