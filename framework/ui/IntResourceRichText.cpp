/*
 * Shows an integer inside a configurable text pattern, falling back to the bare number when the
 * pattern fails.
 */
#include "framework/ui/IntResourceRichText.h"

#include "engine/log/Log.h"
#include "framework/ui/NumberFormat.h"

#include <fmt/format.h>

namespace Tovik::Framework::UI::PrimaryResourceSystem {

void IntResourceRichText::UpdateUI(int value) {
    std::string number = NumberFormat::FormatHuge(value);
    try {
        // The pattern is known only at run time, so fmt checks it here and throws; number stays
        // intact for the fallback.
        SetLabelText(fmt::format(fmt::runtime(m_Format), number));
    } catch (const fmt::format_error& e) {
        Engine::Log::Error(fmt::format("{0}: the format \"{1}\" cannot show the number ({2}); it is shown alone.",
                                       ToString(), m_Format, e.what()),
                           this);
        SetLabelText(std::move(number));
    }
}

}  // namespace Tovik::Framework::UI::PrimaryResourceSystem
