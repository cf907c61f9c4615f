#pragma once
// LevelList: the data asset that holds the game's levels in play order and the persisted index of
// the current one, and performs the level loads.
//
// - m_LevelIndex: an IntResource holding the zero-based index of the current level; it persists in
//   the stored settings. m_Levels: the level scenes, as SceneReferences, in play order.
// - LevelIndex() reads the resource; SetLevelIndex sets it (its change event is raised), without
//   saving. CurrentLevel() is m_Levels[LevelIndex()].
// - GotoNextLevel(): the index moves on by one, back to 0 after the last level; the resource is set
//   and saved at once; then the new current level loads through the scene loader in the
//   reference's own mode.
// - RestartLevel(): the active scene is loaded again directly (synchronously, in single mode), by
//   its build index (by its path when it is not in the build list), bypassing the scene loader's
//   bookkeeping; the index neither changes nor is saved. It reloads whatever scene is active, a
//   level or not.
// - LoadCurrentLevel(): the current level loads through the scene loader; the index is unchanged.
// - Save(): saves the index resource.
// - m_FinishedFlags: a BoolResource per level, in the order of m_Levels, set when the level has
//   been won once (MarkFinished saves it at once). A level without a flag entry is never finished.
//   A list with flags that lacks the one of a level won logs MissingFlagMessage; a list without
//   any keeps no wins. PlayedPosition() is the level being played: the list entry of the active scene (by build
//   index), else the one the index names. LoadLevel(position) makes that level current, saves the
//   index and loads it, for replaying a finished level.
// - An index outside the list (the stored one after a later version removed levels, or a negative
//   one) names the level it comes to when counted round the list: with 3 levels, 7 is the second.
//   The next level after it is the one after that.
// - Faults of the asset file are logged as errors naming the list and the field, and the request is
//   ignored: an empty m_Levels, an entry that names no reference, no m_LevelIndex (the index then
//   reads 0 and cannot move on).
// - Actions (AddActions order): 0 RestartLevel(), 1 GotoNextLevel(), 2 LoadCurrentLevel(),
//   3 Save(). Disabling calls the destruction callbacks with the list.
#include "framework/extensions/ActionHolder.h"
#include "framework/infrastructure/SceneLoading.h"
#include "framework/resources/BoolResource.h"
#include "framework/resources/IntResource.h"

#include "engine/core/TypeRegistry.h"

#include <string>
#include <vector>

namespace Tovik::Sarvo::LevelSystem {

// {0}: the list's asset path.
inline constexpr const char* EmptyListMessage = "The level list {0} has no levels in m_Levels: no level can be loaded.";
// {0}: the list's asset path, {1}: the entry's position in m_Levels.
inline constexpr const char* MissingLevelMessage =
    "The level list {0} has no scene reference at m_Levels[{1}]: that level can not be loaded.";
// {0}: the list's asset path, {1}: the entry's position in m_FinishedFlags.
inline constexpr const char* MissingFlagMessage =
    "The level list {0} has no finished flag at m_FinishedFlags[{1}]: that level's win is not kept.";
// {0}: the list's asset path.
inline constexpr const char* NoIndexMessage =
    "The level list {0} has no level index resource in m_LevelIndex: the level index can not move on or be saved.";

class LevelList final : public Tovik::Framework::GenericEventSystem::Extensions::ActionHolderAsset {
public:
    using SceneReference = Tovik::Framework::SceneLoading::SceneReference;
    using IntResource = Tovik::Framework::PrimaryResourceSystem::IntResource;
    using BoolResource = Tovik::Framework::PrimaryResourceSystem::BoolResource;

    LevelList() : ActionHolderAsset(false) {}

    // The stored index as the resource holds it (0 without a resource).
    int LevelIndex() const;
    // Sets the resource (raising its change event); does not save.
    void SetLevelIndex(int index);
    // The level the index names, counted round the list; null for an empty list or a missing entry.
    SceneReference* CurrentLevel() const;
    int LevelCount() const { return static_cast<int>(m_Levels.size()); }
    SceneReference* Level(int position) const;

    // Whether the level at `position` has been won once (false without its flag).
    bool IsFinished(int position) const;
    BoolResource* FinishedFlag(int position) const;
    // Sets the level's finished flag and saves it (see above when it has none).
    void MarkFinished(int position);
    int PlayedPosition() const;
    // The index moves to `position` (counted round the list) and is saved; then that level loads.
    void LoadLevel(int position);

    void RestartLevel();
    void GotoNextLevel();
    void LoadCurrentLevel();
    void Save();

    void AddActions(Tovik::Framework::GenericEventSystem::ActionList list) override;

    static void RegisterFields(Engine::FieldList<LevelList>& f) {
        f.Add("m_LevelIndex", &LevelList::m_LevelIndex)
            .Add("m_Levels", &LevelList::m_Levels)
            .Add("m_FinishedFlags", &LevelList::m_FinishedFlags);
    }

private:
    // The index counted round the list (0 for an empty list).
    int Wrapped(int index) const;
    // The current level, or null after logging why there is none.
    SceneReference* CurrentLevelOrLog() const;
    std::string Describe() const;

    Engine::Ref<IntResource> m_LevelIndex;
    std::vector<Engine::Ref<SceneReference>> m_Levels;
    std::vector<Engine::Ref<BoolResource>> m_FinishedFlags;
};

}  // namespace Tovik::Sarvo::LevelSystem
