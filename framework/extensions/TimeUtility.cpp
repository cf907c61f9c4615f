/*
 * Turns seconds into clock text in a fixed buffer and shows it on a label. SetTime passes its
 * value through FormatClock, which counts in whole tenths so that seconds and tenths come from the
 * same number.
 */
#include "framework/extensions/TimeUtility.h"

#include "framework/events/CustomAction.h"

#include <fmt/format.h>

#include <cmath>
#include <cstdint>

namespace Tovik::Framework {

ClockText TimeUtility::FormatClock(float seconds, bool tenths) {
    // Whole tenths, cut down; a small allowance keeps 0.3 s (0.29999...) at three tenths.
    const double scaled = std::isnan(seconds) || seconds <= 0 ? 0.0 : std::floor(static_cast<double>(seconds) * 10.0 + 1e-4);
    // The cap keeps huge and infinite times within the 64-bit range; at the cap the text has 19
    // characters and still fits.
    const auto allTenths = static_cast<std::int64_t>(std::fmin(scaled, 1e15));
    const std::int64_t whole = allTenths / 10;
    // 3725.5 s is 37255 tenths, so whole is 3725 and the text is 1:02:05, or 1:02:05.5 with
    // tenths.
    const std::int64_t hours = whole / 3600, minutes = whole / 60 % 60, secs = whole % 60;
    ClockText out;
    char* end = hours > 0 ? fmt::format_to_n(out.text, sizeof out.text - 1, "{}:{:02}:{:02}", hours, minutes, secs).out
                          : fmt::format_to_n(out.text, sizeof out.text - 1, "{}:{:02}", minutes, secs).out;
    if (tenths) end = fmt::format_to_n(end, static_cast<size_t>(out.text + sizeof out.text - 1 - end), ".{}", allTenths % 10).out;
    out.length = static_cast<int>(end - out.text);
    return out;
}

}  // namespace Tovik::Framework

namespace Tovik::Framework::GenericEventSystem::Extensions {

void TimeText::SetTime(float seconds) {
    Engine::UIText* label = m_Text.Get();
    if (label == nullptr) return;
    const ClockText clock = TimeUtility::FormatClock(seconds, m_ShowTenths);
    // Most frames give the same text, so a string is built and set only when it differs.
    if (label->GetText() != clock.View()) label->SetText(std::string(clock.View()));
}

void TimeText::AddActions(ActionList list) { list.Add(MakeAction(SARVO_METHOD(this, TimeText::SetTime))); }

}  // namespace Tovik::Framework::GenericEventSystem::Extensions
