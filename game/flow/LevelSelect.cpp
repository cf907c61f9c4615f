/*
 * Connects the level map to the level list: one component starts a chosen level, the other scrolls
 * the map to the current one. Both check for their list through HasLevels before using it.
 */
#include "game/flow/LevelSelect.h"

#include "game/flow/LevelManager.h"

#include "engine/core/SceneObject.h"
#include "engine/log/Log.h"
#include "framework/events/CustomAction.h"

#include <fmt/format.h>

namespace Tovik::Sarvo::LevelSystem {

namespace {

// Takes the holder so that the shared message can name the component's type and scene object.
bool HasLevels(const Engine::Component& holder, const LevelList* levels) {
    if (levels) return true;
    Engine::Log::Error(
        fmt::format(fmt::runtime(NoMapLevelsMessage), holder.GetType().fullName, holder.GetSceneObject().GetName()),
        &holder);
    return false;
}

}  // namespace

void LevelSelect::Play() {
    if (HasLevels(*this, m_Levels.Get())) m_Levels->LoadLevel(m_Level);
}

void LevelSelect::AddActions(Tovik::Framework::GenericEventSystem::ActionList list) {
    using Tovik::Framework::GenericEventSystem::MakeAction;
    list.Add(MakeAction(SARVO_METHOD(this, LevelSelect::Play)));
}

void LevelMapFocus::Focus() {
    if (!HasLevels(*this, m_Levels.Get()) || !m_ScrollRect) return;
    const int count = m_Levels->LevelCount();
    if (count < 1) return;
    // Wraps the raw index as the level list does, so the map shows the level that would load.
    int current = m_Levels->LevelIndex() % count;
    if (current < 0) current += count;
    // With 4 levels and index 1 this is 1.5 / 4 = 0.375, the middle of the second quarter.
    const float x = (static_cast<float>(current) + 0.5f) / static_cast<float>(count);
    // The vertical position is passed back unchanged.
    m_ScrollRect->SetNormalizedPosition(Engine::Vector2(x, m_ScrollRect->GetNormalizedPosition().y));
}

void LevelMapFocus::AddActions(Tovik::Framework::GenericEventSystem::ActionList list) {
    using Tovik::Framework::GenericEventSystem::MakeAction;
    list.Add(MakeAction(SARVO_METHOD(this, LevelMapFocus::Focus)));
}

void RegisterLevelMapTypes() {
    using Engine::TypeRegistry;
    RegisterLevelTypes();
    TypeRegistry::Register<LevelSelect, Engine::Component>("Tovik.Sarvo.LevelSystem.LevelSelect");
    TypeRegistry::Register<LevelMapFocus, Engine::Component>("Tovik.Sarvo.LevelSystem.LevelMapFocus");
}

}  // namespace Tovik::Sarvo::LevelSystem
