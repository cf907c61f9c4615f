/*
 * Keeps the player's place in the level sequence and turns it into scene loads. The stored index
 * is kept raw and may lie outside the list, so Wrapped brings it into range before it picks an
 * entry. Moving to another level follows one order: check the index resource, set it, save it,
 * then load through CurrentLevelOrLog, which reports a list that can't supply the level. Finished
 * flags are a parallel list with its own length, looked up separately from the levels.
 */
#include "game/flow/LevelList.h"

#include "engine/assets/SceneManager.h"
#include "engine/log/Log.h"
#include "framework/events/CustomAction.h"

#include <fmt/format.h>

namespace Tovik::Sarvo::LevelSystem {

// The raw value, not counted round the list; code that picks a level from it must wrap it first.
int LevelList::LevelIndex() const {
    const IntResource* index = m_LevelIndex.Get();
    return index ? index->GetValue() : 0;
}

void LevelList::SetLevelIndex(int index) {
    if (IntResource* resource = m_LevelIndex.Get()) resource->SetValue(index);
}

// C++ remainders keep the sign of the dividend, so a negative one is shifted up by n: with 3
// levels, -1 gives -1 and then 2, while 7 gives 1. The check for an empty list comes first because
// a remainder by zero is undefined.
int LevelList::Wrapped(int index) const {
    const int n = LevelCount();
    if (n == 0) return 0;
    const int r = index % n;
    return r < 0 ? r + n : r;
}

// Does not wrap. Null means either a position outside the list or an entry without a reference.
LevelList::SceneReference* LevelList::Level(int position) const {
    if (position < 0 || position >= LevelCount()) return nullptr;
    return m_Levels[static_cast<size_t>(position)].Get();
}

LevelList::SceneReference* LevelList::CurrentLevel() const { return Level(Wrapped(LevelIndex())); }

std::string LevelList::Describe() const { return GetAssetPath().empty() ? GetName() : GetAssetPath(); }

LevelList::SceneReference* LevelList::CurrentLevelOrLog() const {
    // Wrapped returns 0 for an empty list, so without this check the message would wrongly blame a
    // missing entry at position 0.
    if (LevelCount() == 0) {
        Engine::Log::Error(fmt::format(fmt::runtime(EmptyListMessage), Describe()), this);
        return nullptr;
    }
    const int position = Wrapped(LevelIndex());
    SceneReference* level = Level(position);
    if (!level) Engine::Log::Error(fmt::format(fmt::runtime(MissingLevelMessage), Describe(), position), this);
    return level;
}

void LevelList::GotoNextLevel() {
    if (LevelCount() == 0) {
        Engine::Log::Error(fmt::format(fmt::runtime(EmptyListMessage), Describe()), this);
        return;
    }
    // Both checks come before the index changes, so a refused request leaves the stored progress
    // as it was.
    IntResource* index = m_LevelIndex.Get();
    if (!index) {
        Engine::Log::Error(fmt::format(fmt::runtime(NoIndexMessage), Describe()), this);
        return;
    }
    // The inner wrap keeps the sum from overflowing on a huge stored index. With 3 levels, a
    // stored 7 becomes 1 and then 2; a stored 2 becomes 3 and then 0.
    SetLevelIndex(Wrapped(Wrapped(LevelIndex()) + 1));
    index->Save();
    if (SceneReference* level = CurrentLevelOrLog()) level->LoadScene();
}

// Checked against the flags' own count, which may differ from the number of levels.
LevelList::BoolResource* LevelList::FinishedFlag(int position) const {
    if (position < 0 || position >= static_cast<int>(m_FinishedFlags.size())) return nullptr;
    return m_FinishedFlags[static_cast<size_t>(position)].Get();
}

bool LevelList::IsFinished(int position) const {
    const BoolResource* flag = FinishedFlag(position);
    return flag && flag->GetValue();
}

void LevelList::MarkFinished(int position) {
    BoolResource* flag = FinishedFlag(position);
    if (!flag) {
        // A list without flags is a valid setup that keeps no wins, so only a partly filled one is
        // reported.
        if (!m_FinishedFlags.empty())
            Engine::Log::Error(fmt::format(fmt::runtime(MissingFlagMessage), Describe(), position), this);
        return;
    }
    flag->SetValue(true);
    flag->Save();
}

int LevelList::PlayedPosition() const {
    if (Engine::SceneManager* scenes = Engine::SceneManager::Current()) {
        const int build = scenes->GetActiveScene().GetBuildIndex();
        // A negative build index skips the search, so a scene outside the build list can't match
        // an entry that also has a negative one. If a scene is listed twice, the first position is
        // returned.
        for (int i = 0; build >= 0 && i < LevelCount(); ++i)
            if (const SceneReference* level = Level(i); level && level->BuildIndex() == build) return i;
    }
    return Wrapped(LevelIndex());
}

void LevelList::LoadLevel(int position) {
    IntResource* index = m_LevelIndex.Get();
    if (!index) {
        Engine::Log::Error(fmt::format(fmt::runtime(NoIndexMessage), Describe()), this);
        return;
    }
    // The wrapped position is what gets stored: with 3 levels, asking for 4 stores 1.
    SetLevelIndex(Wrapped(position));
    index->Save();
    LoadCurrentLevel();
}

void LevelList::RestartLevel() {
    Engine::SceneManager* scenes = Engine::SceneManager::Current();
    if (!scenes) return;
    const Engine::Scene& active = scenes->GetActiveScene();
    // Without a build index or a path there is nothing to load by, and the call does nothing.
    if (active.GetBuildIndex() >= 0) scenes->LoadScene(active.GetBuildIndex());
    else if (!active.GetPath().empty()) scenes->LoadScene(active.GetPath());
}

void LevelList::LoadCurrentLevel() {
    if (SceneReference* level = CurrentLevelOrLog()) level->LoadScene();
}

void LevelList::Save() {
    if (IntResource* index = m_LevelIndex.Get()) index->Save();
    else Engine::Log::Error(fmt::format(fmt::runtime(NoIndexMessage), Describe()), this);
}

void LevelList::AddActions(Tovik::Framework::GenericEventSystem::ActionList list) {
    using Tovik::Framework::GenericEventSystem::MakeAction;
    // The positions match the action numbers in the header, so a new action belongs at the end.
    list.Add(MakeAction(SARVO_METHOD(this, LevelList::RestartLevel)));
    list.Add(MakeAction(SARVO_METHOD(this, LevelList::GotoNextLevel)));
    list.Add(MakeAction(SARVO_METHOD(this, LevelList::LoadCurrentLevel)));
    list.Add(MakeAction(SARVO_METHOD(this, LevelList::Save)));
}

}  // namespace Tovik::Sarvo::LevelSystem
