#pragma once
// FloatResourceText: a UI text label showing a FloatResource's value through
// NumberFormat::FormatHuge(value, m_FloatingPresision) (2 decimals by default, truncated:
// 3.14159 -> "3.14"), kept up to date while enabled (ResourceLabel.h).
#include "framework/resources/FloatResource.h"
#include "framework/ui/ResourceLabel.h"

namespace Tovik::Framework::UI::PrimaryResourceSystem {

class FloatResourceText : public ResourceLabel<::Tovik::Framework::PrimaryResourceSystem::FloatResource, float> {
public:
    void UpdateUI(float value) override;

    static void RegisterFields(Engine::FieldList<FloatResourceText>& f) {
        f.Add("m_Resource", &FloatResourceText::m_Resource)
            .Add("m_FloatingPresision", &FloatResourceText::m_FloatingPresision)
            .Add("m_Text", &FloatResourceText::m_Text);
    }

private:
    int m_FloatingPresision = 2;  // digits after the point
};

}  // namespace Tovik::Framework::UI::PrimaryResourceSystem
