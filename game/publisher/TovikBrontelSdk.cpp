/*
 * Forwards level starts, completions and failures to the publisher's level record and logs each
 * one. The first component created takes g_Instance and gives it up in OnDestroy; later copies
 * remove themselves. SetCurrentLevel has to come first, because the two end reports go to the
 * record it stored; with no record they only write their log line. Wall figures come from the
 * function handed to SetWallCounter.
 */
#include "game/publisher/TovikBrontelSdk.h"

#include "engine/core/SceneObject.h"
#include "engine/log/Log.h"
#include "engine/services/Services.h"
#include "publisher/sdk/AnalyticsManager.h"

#include <fmt/format.h>

namespace Tovik::Sarvo {

namespace {
Engine::Ref<TovikBrontelSdk> g_Instance;
TovikBrontelSdk::WallCounter g_WallCounter = nullptr;
}  // namespace

void TovikBrontelSdk::SetWallCounter(WallCounter counter) { g_WallCounter = counter; }

TovikBrontelSdk* TovikBrontelSdk::instance() { return g_Instance.Get(); }

void TovikBrontelSdk::OnCreate() {
    if (g_Instance) {
        Engine::Object::Destroy(&GetSceneObject());
        return;
    }
    Engine::Log::Information(InitializedMessage, this);
    g_Instance = this;
    GetSceneObject().KeepAcrossSceneLoads();
}

void TovikBrontelSdk::OnEnable() {
    // A copy that OnCreate turned away is not the instance, so it leaves the analytics service
    // alone.
    if (g_Instance.Get() != this) return;
    Engine::Log::Information(AnalyticsClientMessage, this);
    Engine::IAnalyticsService& analytics = Engine::Services::Analytics();
    if (!analytics.IsInitialized()) analytics.Initialize();
}

void TovikBrontelSdk::OnDestroy() {
    // The check keeps a discarded copy from clearing the slot of the instance that lives on.
    if (g_Instance.Get() == this) g_Instance.Reset();
}

void TovikBrontelSdk::SetCurrentLevel(int levelIndex) {
    // Only the address is kept, so the record must stay alive until the next level start replaces
    // it.
    currentLevel = &Brontel::HalcyoSDK::AnalyticsManager::GetLevel(levelIndex);
    currentLevel->ProgressionStart();
    destroyedWallsCount = 0;
    Engine::Log::Information(fmt::format(fmt::runtime(ProgressionStartMessage), levelIndex), this);
}

void TovikBrontelSdk::ProgressionComplete(int coinCount, int springCount) {
    if (currentLevel) currentLevel->ProgressionComplete().Score(springCount).EarnMoney(coinCount, coinCount);
    Engine::Log::Information(fmt::format(fmt::runtime(ProgressionCompleteMessage), coinCount, springCount), this);
}

void TovikBrontelSdk::ProgressionFailed(int coinCount, int springsCount) {
    if (currentLevel)
        currentLevel->ProgressionFailed().Progression(GetProgression()).Score(springsCount).EarnMoney(coinCount, coinCount);
    // The progression is worked out again here, so the log carries the figure even when there is
    // no record.
    Engine::Log::Information(
        fmt::format(fmt::runtime(ProgressionFailedMessage), coinCount, springsCount, GetProgression()), this);
}

// The figure is the share of the level's walls burst so far. Counting the burst walls where they
// stand, rather than keeping a counter that only level starts touch, gives the real count; and
// multiplying before dividing keeps the partial shares that dividing first would round to 0.
int TovikBrontelSdk::GetProgression() {
    const Engine::World* world = GetWorld();
    // Without a counter or a world the tally is 0 of 0, which also sets destroyedWallsCount to 0.
    const WallTally tally = g_WallCounter && world ? g_WallCounter(*world) : WallTally{};
    destroyedWallsCount = tally.burst;
    if (tally.walls <= 0) return 0;
    // 3 of 8 walls gives 300 / 8 = 37. Widening to 64 bits keeps burst × 100 from overflowing an
    // int.
    return static_cast<int>(static_cast<int64_t>(tally.burst) * 100 / tally.walls);
}

void RegisterPublisherTypes() {
    Engine::TypeRegistry::Register<TovikBrontelSdk, Engine::Component>("Tovik.Sarvo.TovikBrontelSdk");
}

}  // namespace Tovik::Sarvo
