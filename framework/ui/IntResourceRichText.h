#pragma once
// IntResourceRichText: like IntResourceText, with the number put into m_Format at its {0}
// placeholder ("x{0}" by default: 1500 shows as "x1,500"). The label is meant to be a rich-text
// UIText, so the format may carry tags ("<color=yellow>{0}</color>"). Placeholders follow fmt's
// syntax; a format that does not fit it is logged as an error and the bare number is shown.
#include "framework/resources/IntResource.h"
#include "framework/ui/ResourceLabel.h"

#include <string>

namespace Tovik::Framework::UI::PrimaryResourceSystem {

class IntResourceRichText : public ResourceLabel<::Tovik::Framework::PrimaryResourceSystem::IntResource, int> {
public:
    void UpdateUI(int value) override;

    static void RegisterFields(Engine::FieldList<IntResourceRichText>& f) {
        f.Add("m_Resource", &IntResourceRichText::m_Resource)
            .Add("m_Text", &IntResourceRichText::m_Text)
            .Add("m_Format", &IntResourceRichText::m_Format);
    }

private:
    std::string m_Format = "x{0}";
};

}  // namespace Tovik::Framework::UI::PrimaryResourceSystem
