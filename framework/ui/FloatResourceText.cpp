/*
 * Formats each new float with the configured number of decimals and hands it to the label.
 */
#include "framework/ui/FloatResourceText.h"

#include "framework/ui/NumberFormat.h"

namespace Tovik::Framework::UI::PrimaryResourceSystem {

void FloatResourceText::UpdateUI(float value) { SetLabelText(NumberFormat::FormatHuge(value, m_FloatingPresision)); }

}  // namespace Tovik::Framework::UI::PrimaryResourceSystem
