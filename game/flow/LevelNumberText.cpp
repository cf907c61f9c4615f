/*
 * Builds the level label from the list's stored index and sets it once at start.
 */
#include "game/flow/LevelNumberText.h"

#include <fmt/format.h>

namespace Tovik::Sarvo::UI {

std::string LevelNumberText::Text() const {
    const LevelSystem::LevelList* levels = m_Levels.Get();
    // The index isn't wrapped: a stored 7 shows 8.
    const int number = (levels ? levels->LevelIndex() : 0) + 1;
    try {
        return fmt::format(fmt::runtime(m_Format), number);
    } catch (const fmt::format_error&) {
        return std::to_string(number);
    }
}

void LevelNumberText::OnStart() {
    if (Engine::UIText* text = m_Text.Get()) text->SetText(Text());
}

}  // namespace Tovik::Sarvo::UI
