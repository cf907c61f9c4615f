#pragma once
// Colour helpers over hue, saturation and value (each 0..1, as Engine::Color's conversions), for
// the renderer colour actions and for game code that tints by one component.
//
// - ReplaceHSV(colour, component, value): the colour with hue, saturation or value replaced by
//   value; the result is opaque. A component outside HSVComponent gives the colour unchanged.
// - AddToHSV(colour, component, amount): the component moved by amount, hue wrapping round the
//   circle, saturation and value clamped to 0..1; opaque.
//
// ColorHSVShifter (component, namespace Tovik.Framework.GenericEventSystem.Extensions): action
// 0 Shift reads m_Color (a colour value: a renderer's forwarder, a setter, ...), moves its
// m_Component (default Hue) by m_Amount (default 0.1) as AddToHSV does and sets it back, so
// wiring it to a repeating event cycles a renderer through the colour wheel. Nothing without a
// colour value. Destruction callbacks run when destroyed.
#include "framework/events/InterfaceRef.h"
#include "framework/extensions/ActionHolder.h"
#include "framework/resources/ValueInterfaces.h"

#include "engine/core/TypeRegistry.h"
#include "engine/math/Color.h"

namespace Tovik::Framework {

enum class HSVComponent { Hue = 0, Saturation = 1, Value = 2 };

class ColorUtility {
public:
    static Engine::Color ReplaceHSV(const Engine::Color& color, HSVComponent component, float value);
    static Engine::Color AddToHSV(const Engine::Color& color, HSVComponent component, float amount);
};

}  // namespace Tovik::Framework

namespace Tovik::Framework::GenericEventSystem::Extensions {

class ColorHSVShifter : public ActionHolderComponent {
public:
    void Shift();

    void AddActions(ActionList list) override;

    InterfaceRef<IValue<Engine::Color>> m_Color;
    HSVComponent m_Component = HSVComponent::Hue;
    float m_Amount = 0.1f;

    static void RegisterFields(Engine::FieldList<ColorHSVShifter>& f) {
        f.Add("m_Color", &ColorHSVShifter::m_Color)
            .Add("m_Component", &ColorHSVShifter::m_Component)
            .Add("m_Amount", &ColorHSVShifter::m_Amount);
    }
};

}  // namespace Tovik::Framework::GenericEventSystem::Extensions
