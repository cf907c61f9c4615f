#pragma once
// ResourceLabel<R, V>: the shared part of the plain resource labels (IntResourceText,
// IntResourceRichText, FloatResourceText). While enabled it listens to its resource's
// OnChangeValue with UpdateUI, and on enabling it shows the current value at once; disabling
// removes the listener, so a disabled label keeps its last text. An empty resource or text label
// leaves the label doing nothing.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/UIText.h"
#include "framework/events/CustomAction.h"

#include <string>
#include <utility>

namespace Tovik::Framework::UI::PrimaryResourceSystem {

template <class R, class V>
class ResourceLabel : public Engine::Component {
public:
    R* Resource() const { return m_Resource.Get(); }
    Engine::UIText* Text() const { return m_Text.Get(); }

    // Writes the value into the label.
    virtual void UpdateUI(V value) = 0;

protected:
    void OnEnable() override {
        R* resource = m_Resource.Get();
        if (!resource) return;
        resource->OnChangeValue.AddListener(SARVO_METHOD(this, ResourceLabel::UpdateUI));
        UpdateUI(resource->GetValue());
    }
    void OnDisable() override {
        if (R* resource = m_Resource.Get()) resource->OnChangeValue.RemoveListener(SARVO_METHOD(this, ResourceLabel::UpdateUI));
    }
    void SetLabelText(std::string text) {
        if (Engine::UIText* label = m_Text.Get()) label->SetText(std::move(text));
    }

    Engine::Ref<R> m_Resource;
    Engine::Ref<Engine::UIText> m_Text;
};

}  // namespace Tovik::Framework::UI::PrimaryResourceSystem
