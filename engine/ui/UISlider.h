#pragma once
// UISlider: a value between m_MinValue and m_MaxValue that the pointer sets by pressing or dragging
// along the slider's direction, shown by a fill rectangle and a handle (both optional child
// UITransforms, usually UIImages: the slider draws nothing itself).
//
// Value: every set clamps to the range (m_MinValue above m_MaxValue is a reversed range and works
// too) and, with m_WholeNumbers, rounds to the nearest integer (halves to even, Mathf::Round).
// SetValue raises OnValueChanged(value) only when the value read back changes; SetValueWithoutNotify
// never raises. Changing the range or m_WholeNumbers re-applies the rules to the value (raising
// when that changes it). A NaN is refused with a warning. The normalised value is
// InverseLerp(min, max, value): 0 at m_MinValue, 1 at m_MaxValue (0 when they are equal).
//
// Direction: LeftToRight and RightToLeft run along x, BottomToTop and TopToBottom along y; the
// value grows towards the direction's end.
//
// Visuals, written whenever the value or the direction changes and when the slider is enabled
// (only the anchors; sizes and positions are the scene's):
//   m_FillRect    anchors (0, 0)..(1, 1) with, along the axis, max = n (from the start side) or,
//                 for the reversed directions, min = 1 - n: the fill covers the part up to the value
//   m_HandleRect  anchors 0..1 across the axis, and min = max = n (or 1 - n) along it: the handle's
//                 pivot sits at the value when its anchored position along the axis is 0
//
// Pointer (UIEventSystem.h: the slider is the press and drag target of anything inside it that
// takes neither): a press and every drag move set the value from the pointer's position in the
// handle's parent rectangle (the area the handle slides in), else in the fill's parent rectangle,
// else in the slider's own; the pointer's point maps straight to the value, so the handle jumps to
// it. Nothing happens while not interactable (m_Interactable, enabled and active, canvas groups).
//
// OnValueChanged's callbacks run in connection order (Signal.h: callbacks may connect or
// disconnect while it is raised).
#include "engine/core/Component.h"
#include "engine/core/Signal.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/UIEvents.h"
#include "engine/ui/UITransform.h"  // complete for the stored references

namespace Engine {

enum class SliderDirection { LeftToRight = 0, RightToLeft = 1, BottomToTop = 2, TopToBottom = 3 };

class UISlider final : public Component, public IPointerDownHandler, public IDragHandler {
public:
    UISlider() = default;

    Signal<float> OnValueChanged;

    float GetValue() const;
    void SetValue(float value);
    void SetValueWithoutNotify(float value);
    float GetNormalizedValue() const;
    void SetNormalizedValue(float normalized);

    float GetMinValue() const { return m_MinValue; }
    void SetMinValue(float min);
    float GetMaxValue() const { return m_MaxValue; }
    void SetMaxValue(float max);
    bool GetWholeNumbers() const { return m_WholeNumbers; }
    void SetWholeNumbers(bool whole);
    SliderDirection GetDirection() const { return m_Direction; }
    void SetDirection(SliderDirection direction);
    UITransform* GetFillRect() const { return m_FillRect.Get(); }
    void SetFillRect(UITransform* fill);
    UITransform* GetHandleRect() const { return m_HandleRect.Get(); }
    void SetHandleRect(UITransform* handle);
    bool IsInteractable() const;
    void SetInteractable(bool interactable) { m_Interactable = interactable; }

    void OnPointerDown(PointerEventData& data) override;
    void OnDrag(PointerEventData& data) override;

    static void RegisterFields(FieldList<UISlider>& f) {
        f.Add("m_MinValue", &UISlider::m_MinValue)
            .Add("m_MaxValue", &UISlider::m_MaxValue)
            .Add("m_WholeNumbers", &UISlider::m_WholeNumbers)
            .Add("m_Value", &UISlider::m_Value)
            .Add("m_Direction", &UISlider::m_Direction)
            .Add("m_FillRect", &UISlider::m_FillRect)
            .Add("m_HandleRect", &UISlider::m_HandleRect)
            .Add("m_Interactable", &UISlider::m_Interactable);
    }

protected:
    void OnEnable() override;

private:
    // The value after the range and whole-number rules.
    float Constrain(float value) const;
    void Set(float value, bool notify);
    void Reapply(float before);
    void UpdateVisuals();
    void SetFromPointer(const PointerEventData& data);
    int Axis() const;       // 0 for x, 1 for y
    bool Reversed() const;  // grows towards -x or -y

    float m_MinValue = 0;
    float m_MaxValue = 1;
    bool m_WholeNumbers = false;
    float m_Value = 0;  // as stored; read through the rules
    SliderDirection m_Direction = SliderDirection::LeftToRight;
    Ref<UITransform> m_FillRect;
    Ref<UITransform> m_HandleRect;
    bool m_Interactable = true;
};

}  // namespace Engine
