/*
 * Changes one HSV component of a colour by converting from RGB, editing one array entry and
 * converting back, and exposes the additive form as an action on a referenced colour value.
 */
#include "framework/extensions/ColorUtility.h"

#include "framework/events/CustomAction.h"

#include "engine/math/Mathf.h"

#include <cmath>

namespace Tovik::Framework {

namespace {

// The enum's number doubles as the index into the hsv arrays, so the two orders must match; other
// values, possible through a cast, return false.
bool ToIndex(HSVComponent component, int& index) {
    index = static_cast<int>(component);
    return index >= 0 && index <= 2;
}

}  // namespace

Engine::Color ColorUtility::ReplaceHSV(const Engine::Color& color, HSVComponent component, float value) {
    int index = 0;
    if (!ToIndex(component, index)) return color;
    float hsv[3] = {0, 0, 0};
    Engine::Color::RGBToHSV(color, hsv[0], hsv[1], hsv[2]);
    hsv[index] = value;
    return Engine::Color::HSVToRGB(hsv[0], hsv[1], hsv[2]);
}

Engine::Color ColorUtility::AddToHSV(const Engine::Color& color, HSVComponent component, float amount) {
    int index = 0;
    if (!ToIndex(component, index)) return color;
    float hsv[3] = {0, 0, 0};
    Engine::Color::RGBToHSV(color, hsv[0], hsv[1], hsv[2]);
    const float moved = hsv[index] + amount;
    // Subtracting the floor wraps hue both ways: 0.95 + 0.1 gives 0.05, and 0.05 - 0.1 gives 0.95.
    hsv[index] = index == 0 ? moved - std::floor(moved) : Engine::Mathf::Clamp01(moved);
    return Engine::Color::HSVToRGB(hsv[0], hsv[1], hsv[2]);
}

}  // namespace Tovik::Framework

namespace Tovik::Framework::GenericEventSystem::Extensions {

void ColorHSVShifter::Shift() {
    IValue<Engine::Color>* color = m_Color.Get();
    // Also null once the referenced object is destroyed.
    if (color == nullptr) return;
    color->SetValue(ColorUtility::AddToHSV(color->GetValue(), m_Component, m_Amount));
}

void ColorHSVShifter::AddActions(ActionList list) { list.Add(MakeAction(SARVO_METHOD(this, ColorHSVShifter::Shift))); }

}  // namespace Tovik::Framework::GenericEventSystem::Extensions
