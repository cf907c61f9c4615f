#pragma once
// LevelManager: the component of each level scene that the end-of-run signals are wired to (the
// game-over asset event to RestartLevelDelayed, the level-end asset event to GotoNextLevelDelayed)
// and that drives the level list after a pause.
//
// - RestartLevelDelayed(): after m_RestartDelay seconds (3) the level list restarts the level.
// - GotoNextLevelDelayed(): the level being played is marked finished in the level list at once;
//   after m_NextLevelDelay seconds (6) the level list goes to the next level.
// - The first request of either kind wins: it sets IsLevelRequested(), which is never cleared, and
//   every later request is ignored. The manager goes with its scene when the next one loads.
// - The pause is game time (scaled by the global time scale), a delayed call of the tween manager
//   that does not depend on the manager's life: once asked for, it happens even if the manager is
//   gone by then. A manager without a level list logs NoLevelListMessage at the request and keeps
//   waiting for nothing.
// - RestartLevelNow() / GotoNextLevelNow(): the same at once, for the menus' buttons; a pause still
//   running is dropped, so the level does not change a second time when it would have ended.
// - Actions (AddActions order): 0 RestartLevelDelayed(), 1 GotoNextLevelDelayed(), 2 RestartLevelNow(),
//   3 GotoNextLevelNow(). Destroying the manager calls its destruction callbacks with it.
#include "framework/extensions/ActionHolder.h"
#include "game/flow/LevelList.h"

#include "engine/core/TypeRegistry.h"
#include "engine/tween/TweenTypes.h"

namespace Tovik::Sarvo::LevelSystem {

// {0}: the manager's scene object.
inline constexpr const char* NoLevelListMessage =
    "The LevelManager on \"{0}\" has no level list in m_Levels: the level can not be restarted or changed.";

class LevelManager final : public Tovik::Framework::GenericEventSystem::Extensions::ActionHolderComponent {
public:
    void RestartLevelDelayed();
    void GotoNextLevelDelayed();
    void RestartLevelNow();
    void GotoNextLevelNow();
    bool IsLevelRequested() const { return m_IsLevelRequested; }
    // The level list it drives (null without one).
    LevelList* Levels() const { return m_Levels.Get(); }

    void AddActions(Tovik::Framework::GenericEventSystem::ActionList list) override;

    static void RegisterFields(Engine::FieldList<LevelManager>& f) {
        f.Add("m_Levels", &LevelManager::m_Levels)
            .Add("m_RestartDelay", &LevelManager::m_RestartDelay)
            .Add("m_NextLevelDelay", &LevelManager::m_NextLevelDelay);
    }

private:
    // Claims the one request; false when one was made already.
    bool Claim();
    // Claims the request, or takes over the pause of the one made; false when that one has run.
    bool ClaimNow();

    Engine::Ref<LevelList> m_Levels;
    float m_RestartDelay = 3;
    float m_NextLevelDelay = 6;
    bool m_IsLevelRequested = false;
    Engine::TweenHandle m_Pending;
};

// Registers LevelList and LevelManager for scene and asset files.
void RegisterLevelTypes();

}  // namespace Tovik::Sarvo::LevelSystem
