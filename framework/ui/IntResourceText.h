#pragma once
// IntResourceText: a UI text label showing an IntResource's value through
// NumberFormat::FormatHuge (12345 -> "12.3K"), kept up to date while enabled (ResourceLabel.h).
#include "framework/resources/IntResource.h"
#include "framework/ui/ResourceLabel.h"

namespace Tovik::Framework::UI::PrimaryResourceSystem {

class IntResourceText : public ResourceLabel<::Tovik::Framework::PrimaryResourceSystem::IntResource, int> {
public:
    void UpdateUI(int value) override;

    static void RegisterFields(Engine::FieldList<IntResourceText>& f) {
        f.Add("m_Resource", &IntResourceText::m_Resource).Add("m_Text", &IntResourceText::m_Text);
    }
};

}  // namespace Tovik::Framework::UI::PrimaryResourceSystem
