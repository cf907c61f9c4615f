#pragma once
// Time shown to a player.
//
// TimeUtility::FormatClock(seconds, tenths): "m:ss" ("0:07", "12:30"), "h:mm:ss" from an hour
// on, with ".t" tenths when asked. The time is cut down, never rounded up, so a clock never shows
// a second (or tenth) before it has passed; negative and not-a-number times show as 0. The text
// is kept in a small value (ClockText), so formatting every frame allocates nothing.
//
// TimeText (component, namespace Tovik.Framework.GenericEventSystem.Extensions): action
// 0 SetTime(float seconds) writes the clock text into m_Text (a UI text label; nothing without
// one), with tenths when m_ShowTenths (default false). Wired to a timer's OnUpdateTimer it shows
// the time running. Destruction callbacks run when destroyed.
#include "framework/extensions/ActionHolder.h"

#include "engine/core/TypeRegistry.h"
#include "engine/ui/UIText.h"

#include <string_view>

namespace Tovik::Framework {

struct ClockText {
    char text[24] = {};
    int length = 0;
    std::string_view View() const { return {text, static_cast<size_t>(length)}; }
};

class TimeUtility {
public:
    static ClockText FormatClock(float seconds, bool tenths = false);
};

}  // namespace Tovik::Framework

namespace Tovik::Framework::GenericEventSystem::Extensions {

class TimeText : public ActionHolderComponent {
public:
    void SetTime(float seconds);

    void AddActions(ActionList list) override;

    Engine::Ref<Engine::UIText> m_Text;
    bool m_ShowTenths = false;

    static void RegisterFields(Engine::FieldList<TimeText>& f) {
        f.Add("m_Text", &TimeText::m_Text).Add("m_ShowTenths", &TimeText::m_ShowTenths);
    }
};

}  // namespace Tovik::Framework::GenericEventSystem::Extensions
