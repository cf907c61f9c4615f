/*
 * Passes each new integer through the shared number formatter and on to the label.
 */
#include "framework/ui/IntResourceText.h"

#include "framework/ui/NumberFormat.h"

namespace Tovik::Framework::UI::PrimaryResourceSystem {

void IntResourceText::UpdateUI(int value) { SetLabelText(NumberFormat::FormatHuge(value)); }

}  // namespace Tovik::Framework::UI::PrimaryResourceSystem
