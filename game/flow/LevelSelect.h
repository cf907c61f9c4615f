#pragma once
// The level map's two pieces of the level flow, for the map page's template to wire.
//
// LevelSelect: one level of the map. Play() makes the level at m_Level (its zero-based place in
// m_Levels) the current one, saves the index and loads it, so a won level played again moves the
// sequence on from there. Which levels may be played is the map's wiring (a lock over the button
// while its condition fails); Play() itself does not ask.
//   Actions: 0 Play().
// LevelMapFocus: scrolls m_ScrollRect to the middle of the current level's section: the horizontal
// position (index + 0.5) / count. On a strip of equal cells with half a view of margin at each
// end, that puts the level's cell in the middle of the view, and the scroll sections then follow
// the cell nearest the middle. Focus() on enabling and when called.
//   Actions: 0 Focus().
// Both log the level list's message and do nothing without m_Levels; destruction callbacks run
// when destroyed.
#include "framework/extensions/ActionHolder.h"
#include "game/flow/LevelList.h"

#include "engine/core/TypeRegistry.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/UITransform.h"

namespace Tovik::Sarvo::LevelSystem {

// {0}: the component's type, {1}: its scene object.
inline constexpr const char* NoMapLevelsMessage = "The {0} on \"{1}\" has no level list in m_Levels.";

class LevelSelect final : public Tovik::Framework::GenericEventSystem::Extensions::ActionHolderComponent {
public:
    void Play();

    void AddActions(Tovik::Framework::GenericEventSystem::ActionList list) override;

    static void RegisterFields(Engine::FieldList<LevelSelect>& f) {
        f.Add("m_Levels", &LevelSelect::m_Levels).Add("m_Level", &LevelSelect::m_Level);
    }

private:
    Engine::Ref<LevelList> m_Levels;
    int m_Level = 0;
};

class LevelMapFocus final : public Tovik::Framework::GenericEventSystem::Extensions::ActionHolderComponent {
public:
    void Focus();

    void AddActions(Tovik::Framework::GenericEventSystem::ActionList list) override;

    static void RegisterFields(Engine::FieldList<LevelMapFocus>& f) {
        f.Add("m_Levels", &LevelMapFocus::m_Levels).Add("m_ScrollRect", &LevelMapFocus::m_ScrollRect);
    }

protected:
    void OnEnable() override { Focus(); }

private:
    Engine::Ref<LevelList> m_Levels;
    Engine::Ref<Engine::ScrollView> m_ScrollRect;
};

// Registers LevelSelect and LevelMapFocus for scene and template files.
void RegisterLevelMapTypes();

}  // namespace Tovik::Sarvo::LevelSystem
