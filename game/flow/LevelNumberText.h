#pragma once
// LevelNumberText: the level's number for the player (the level list's stored index plus one) in a
// UI text, through m_Format ("LEVEL {0}"), set before its first frame; the number does not change
// while a level is played. The framework's resource labels show a resource's value as it is, and
// the index counts from 0. A format that does not fit fmt's syntax shows the bare number.
#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/UIText.h"
#include "game/flow/LevelList.h"

#include <string>

namespace Tovik::Sarvo::UI {

class LevelNumberText final : public Engine::Component {
public:
    std::string Text() const;

    static void RegisterFields(Engine::FieldList<LevelNumberText>& f) {
        f.Add("m_Levels", &LevelNumberText::m_Levels)
            .Add("m_Text", &LevelNumberText::m_Text)
            .Add("m_Format", &LevelNumberText::m_Format);
    }

protected:
    void OnStart() override;

private:
    Engine::Ref<LevelSystem::LevelList> m_Levels;
    Engine::Ref<Engine::UIText> m_Text;
    std::string m_Format = "LEVEL {0}";
};

}  // namespace Tovik::Sarvo::UI
