/*
 * Lets one end-of-run request through per manager and passes it to the level list, after a pause
 * or at once. Delayed requests go through Claim and leave their tween in m_Pending; immediate ones
 * go through ClaimNow, which can cancel that tween and take its place.
 */
#include "game/flow/LevelManager.h"

#include "engine/core/CoreTypes.h"
#include "engine/core/SceneObject.h"
#include "engine/log/Log.h"
#include "engine/tween/TweenManager.h"
#include "framework/events/CustomAction.h"

#include <fmt/format.h>

namespace Tovik::Sarvo::LevelSystem {

// The request counts as made even without a list, so the error is logged once and later requests
// end quietly. True guarantees that m_Levels is set, which the callers rely on.
bool LevelManager::Claim() {
    if (m_IsLevelRequested) return false;
    m_IsLevelRequested = true;
    if (!m_Levels) Engine::Log::Error(fmt::format(fmt::runtime(NoLevelListMessage), GetSceneObject().GetName()), this);
    return static_cast<bool>(m_Levels);
}

bool LevelManager::ClaimNow() {
    if (!m_IsLevelRequested) return Claim();
    // An inactive handle means the earlier request has already been carried out or never started a
    // pause, so there is nothing to take over.
    if (!m_Pending.IsActive()) return false;
    m_Pending.Kill();
    m_Pending = {};
    return static_cast<bool>(m_Levels);
}

void LevelManager::RestartLevelDelayed() {
    if (!Claim()) return;
    // Captures a copy of the list reference rather than this, because the manager may be destroyed
    // before the delay ends.
    m_Pending = Engine::Tweens::DelayedCall(m_RestartDelay, [levels = m_Levels] {
        if (LevelList* list = levels.Get()) list->RestartLevel();
    });
}

void LevelManager::GotoNextLevelDelayed() {
    if (!Claim()) return;
    // Won now: a quit during the pause keeps the level finished.
    m_Levels->MarkFinished(m_Levels->PlayedPosition());
    m_Pending = Engine::Tweens::DelayedCall(m_NextLevelDelay, [levels = m_Levels] {
        if (LevelList* list = levels.Get()) list->GotoNextLevel();
    });
}

// Replaces a pending move to the next level too; the finished flag set by that request stays set.
void LevelManager::RestartLevelNow() {
    if (ClaimNow()) m_Levels->RestartLevel();
}

void LevelManager::GotoNextLevelNow() {
    if (ClaimNow()) m_Levels->GotoNextLevel();
}

void LevelManager::AddActions(Tovik::Framework::GenericEventSystem::ActionList list) {
    using Tovik::Framework::GenericEventSystem::MakeAction;
    list.Add(MakeAction(SARVO_METHOD(this, LevelManager::RestartLevelDelayed)));
    list.Add(MakeAction(SARVO_METHOD(this, LevelManager::GotoNextLevelDelayed)));
    list.Add(MakeAction(SARVO_METHOD(this, LevelManager::RestartLevelNow)));
    list.Add(MakeAction(SARVO_METHOD(this, LevelManager::GotoNextLevelNow)));
}

void RegisterLevelTypes() {
    using Engine::TypeRegistry;
    Engine::RegisterCoreTypes();
    Tovik::Framework::SceneLoading::RegisterSceneLoadingTypes();
    TypeRegistry::Register<LevelList, Engine::DataAsset>("Tovik.Sarvo.LevelSystem.LevelList");
    TypeRegistry::Register<LevelManager, Engine::Component>("Tovik.Sarvo.LevelSystem.LevelManager");
}

}  // namespace Tovik::Sarvo::LevelSystem
