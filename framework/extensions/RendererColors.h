#pragma once
// Colouring renderers through wired actions. Each works on its renderer's own copy of the
// material, so a change affects that renderer only. Renderers are required.
//
// - Highlighter: 0 Highlight adds m_Hightlight (default 0.2) to the colour's value (of hue,
//   saturation and value), clamped to 1; the result is opaque. Each call brightens further.
// - RendererColorForwarder (a colour value): reads the material's colour; setting it, and the
//   action 0 SetColor(colour), store the colour in the material.
// - RendererColorSetter (a colour value): reads and sets m_Color (default all 0) only; the action
//   0 SetColor() stores m_Color in the material.
// - ColorDistributer: 0 Distribute gives entry i of n of m_ColorSetters (empty entries skipped)
//   the base colour with the component m_DistributeOver (Hue, Saturation or Value; default
//   Saturation) replaced by m_StartLimit + (m_EndLimit - m_StartLimit) * i / (n - 1), opaque. The
//   base colour is m_BaseColor (default grey) when m_UseExplicitColor or without
//   m_BaseColorGetter, else the getter's value. A single entry gets m_StartLimit; a stored
//   m_DistributeOver naming none of the three distributes nothing.
// Destruction callbacks run when destroyed.
#include "framework/events/InterfaceRef.h"
#include "framework/extensions/ActionHolder.h"
#include "framework/resources/ValueInterfaces.h"

#include "engine/core/TypeRegistry.h"
#include "engine/math/Color.h"
#include "engine/render/MeshRenderer.h"

#include <vector>

namespace Tovik::Framework::GenericEventSystem::Extensions {

class Highlighter : public ActionHolderComponent {
public:
    void Highlight();

    void AddActions(ActionList list) override;

    Engine::Ref<Engine::MeshRenderer> m_Renderer;
    float m_Hightlight = 0.2f;

    static void RegisterFields(Engine::FieldList<Highlighter>& f) {
        f.Add("m_Renderer", &Highlighter::m_Renderer).Add("m_Hightlight", &Highlighter::m_Hightlight);
    }
};

class RendererColorForwarder : public ActionHolderComponent, public IValue<Engine::Color> {
public:
    Engine::Color GetValue() const override;
    void SetValue(Engine::Color color) override { SetColor(color); }
    void SetColor(Engine::Color color);

    void AddActions(ActionList list) override;

    Engine::Ref<Engine::MeshRenderer> m_Renderer;

    static void RegisterFields(Engine::FieldList<RendererColorForwarder>& f) {
        f.Add("m_Renderer", &RendererColorForwarder::m_Renderer);
    }
};

class RendererColorSetter : public ActionHolderComponent, public IValue<Engine::Color> {
public:
    Engine::Color GetValue() const override { return m_Color; }
    void SetValue(Engine::Color color) override { m_Color = color; }
    void SetColor();

    void AddActions(ActionList list) override;

    Engine::Ref<Engine::MeshRenderer> m_Renderer;
    Engine::Color m_Color{0, 0, 0, 0};

    static void RegisterFields(Engine::FieldList<RendererColorSetter>& f) {
        f.Add("m_Renderer", &RendererColorSetter::m_Renderer).Add("m_Color", &RendererColorSetter::m_Color);
    }
};

class ColorDistributer : public ActionHolderComponent {
public:
    enum class Distribution { Hue = 0, Saturation = 1, Value = 2 };

    void Distribute();

    void AddActions(ActionList list) override;

    std::vector<InterfaceRef<IValueSetter<Engine::Color>>> m_ColorSetters;
    float m_StartLimit = 0.25f;
    float m_EndLimit = 0.75f;
    Distribution m_DistributeOver = Distribution::Saturation;
    bool m_UseExplicitColor = false;
    Engine::Color m_BaseColor{0.5f, 0.5f, 0.5f, 1};
    InterfaceRef<IValueGetter<Engine::Color>> m_BaseColorGetter;  // may be empty

    static void RegisterFields(Engine::FieldList<ColorDistributer>& f) {
        f.Add("m_ColorSetters", &ColorDistributer::m_ColorSetters)
            .Add("m_StartLimit", &ColorDistributer::m_StartLimit)
            .Add("m_EndLimit", &ColorDistributer::m_EndLimit)
            .Add("m_DistributeOver", &ColorDistributer::m_DistributeOver)
            .Add("m_UseExplicitColor", &ColorDistributer::m_UseExplicitColor)
            .Add("m_BaseColor", &ColorDistributer::m_BaseColor)
            .Add("m_BaseColorGetter", &ColorDistributer::m_BaseColorGetter);
    }
};

}  // namespace Tovik::Framework::GenericEventSystem::Extensions
