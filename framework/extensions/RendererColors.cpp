/*
 * Moves colours between wired actions and mesh renderers. Highlighter changes the colour it reads
 * back from its renderer, the forwarder passes colours straight on, and the setter holds one until
 * its action sends it. ColorDistributer touches no renderer itself: it hands out computed colours
 * through IValueSetter, so a RendererColorSetter among its entries shows its new colour only after
 * its own SetColor action.
 */
#include "framework/extensions/RendererColors.h"

#include "framework/events/CustomAction.h"
#include "framework/extensions/ColorUtility.h"

#include "engine/math/Mathf.h"

namespace Tovik::Framework::GenericEventSystem::Extensions {

void Highlighter::Highlight() {
    Engine::MeshRenderer* renderer = m_Renderer.Get();
    if (renderer == nullptr) return;
    renderer->SetColor(ColorUtility::AddToHSV(renderer->GetColor(), HSVComponent::Value, m_Hightlight));
}

void Highlighter::AddActions(ActionList list) { list.Add(MakeAction(SARVO_METHOD(this, Highlighter::Highlight))); }

Engine::Color RendererColorForwarder::GetValue() const {
    const Engine::MeshRenderer* renderer = m_Renderer.Get();
    return renderer != nullptr ? renderer->GetColor() : Engine::Color();
}

void RendererColorForwarder::SetColor(Engine::Color color) {
    if (Engine::MeshRenderer* renderer = m_Renderer.Get()) renderer->SetColor(color);
}

void RendererColorForwarder::AddActions(ActionList list) {
    list.Add(MakeAction(SARVO_METHOD(this, RendererColorForwarder::SetColor)));
}

void RendererColorSetter::SetColor() {
    if (Engine::MeshRenderer* renderer = m_Renderer.Get()) renderer->SetColor(m_Color);
}

void RendererColorSetter::AddActions(ActionList list) {
    list.Add(MakeAction(SARVO_METHOD(this, RendererColorSetter::SetColor)));
}

void ColorDistributer::Distribute() {
    const int component = static_cast<int>(m_DistributeOver);
    if (component < 0 || component > 2) return;  // a stored number naming none of the three
    // The number is carried over unchanged, so Distribution and HSVComponent must keep the same
    // numbering.
    const auto over = static_cast<HSVComponent>(component);
    const size_t n = m_ColorSetters.size();
    for (size_t i = 0; i < n; ++i) {
        IValueSetter<Engine::Color>* setter = m_ColorSetters[i].Get();
        if (setter == nullptr) continue;
        // Empty entries still count in i and n, so the others keep their places: with three
        // entries and limits 0.25 and 0.75 the ratios are 0.25, 0.5 and 0.75, and an empty middle
        // one leaves 0.25 and 0.75. The test on n avoids dividing 0 by 0.
        const float fraction = n > 1 ? static_cast<float>(i) / static_cast<float>(n - 1) : 0.0f;
        const float ratio = Engine::Mathf::Lerp(m_StartLimit, m_EndLimit, fraction);
        const IValueGetter<Engine::Color>* getter = m_BaseColorGetter.Get();
        const Engine::Color base = m_UseExplicitColor || getter == nullptr ? m_BaseColor : getter->GetValue();
        setter->SetValue(ColorUtility::ReplaceHSV(base, over, ratio));
    }
}

void ColorDistributer::AddActions(ActionList list) {
    list.Add(MakeAction(SARVO_METHOD(this, ColorDistributer::Distribute)));
}

}  // namespace Tovik::Framework::GenericEventSystem::Extensions
