/*
 * Keeps a number within a range and shows it by moving the anchors of a fill and a handle.
 * SetValue, SetValueWithoutNotify and the pointer all end in Set, while changes of range or
 * rounding end in Reapply; both store the constrained value, refresh the anchors, then raise the
 * signal if the value read back changed. A pointer position takes the opposite path to drawing: it
 * becomes a 0..1 place in the parent rectangle, is flipped for reversed directions, and is mapped
 * onto the range.
 */
#include "engine/ui/UISlider.h"

#include "engine/core/SceneObject.h"
#include "engine/log/Log.h"
#include "engine/math/Mathf.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UITransform.h"

#include <cmath>

namespace Engine {

float UISlider::Constrain(float value) const {
    // The ends are sorted because a reversed range is allowed. With whole numbers and a range of
    // 0.5 to 2.5, a value of 2.6 rounds to 3 and is then clamped to 2.5.
    const float lo = Mathf::Min(m_MinValue, m_MaxValue), hi = Mathf::Max(m_MinValue, m_MaxValue);
    if (std::isnan(value)) return lo;  // only a stored value can be NaN; sets refuse it
    // Rounded first, then clamped: a range with fractional ends keeps the value inside it.
    return Mathf::Clamp(m_WholeNumbers ? Mathf::Round(value) : value, lo, hi);
}

float UISlider::GetValue() const { return Constrain(m_Value); }

void UISlider::SetValue(float value) { Set(value, true); }

void UISlider::SetValueWithoutNotify(float value) { Set(value, false); }

void UISlider::Set(float value, bool notify) {
    if (std::isnan(value)) {
        Log::Warning(ToString() + ": a slider's value must be a number; NaN is ignored", this);
        return;
    }
    const float before = GetValue();
    const float now = Constrain(value);
    m_Value = now;
    UpdateVisuals();
    // Raised last, so a callback that reads the slider finds the new value and anchors already in
    // place.
    if (notify && now != before) OnValueChanged.Raise(now);
}

float UISlider::GetNormalizedValue() const {
    return m_MinValue == m_MaxValue ? 0.0f : Mathf::InverseLerp(m_MinValue, m_MaxValue, GetValue());
}

void UISlider::SetNormalizedValue(float normalized) { SetValue(Mathf::Lerp(m_MinValue, m_MaxValue, normalized)); }

void UISlider::SetMinValue(float min) {
    // Must be read before the limit changes, since GetValue applies the current limits. With a
    // value of 0.2 and a new minimum of 0.5, Reapply gets 0.2, stores 0.5 and raises.
    const float before = GetValue();
    m_MinValue = min;
    Reapply(before);
}

void UISlider::SetMaxValue(float max) {
    const float before = GetValue();
    m_MaxValue = max;
    Reapply(before);
}

void UISlider::SetWholeNumbers(bool whole) {
    const float before = GetValue();
    m_WholeNumbers = whole;
    Reapply(before);
}

// The rules changed under the value: it is taken as it read before and constrained anew.
void UISlider::Reapply(float before) {
    const float now = Constrain(before);
    m_Value = now;
    UpdateVisuals();
    if (now != before) OnValueChanged.Raise(now);
}

void UISlider::SetDirection(SliderDirection direction) {
    m_Direction = direction;
    UpdateVisuals();
}

void UISlider::SetFillRect(UITransform* fill) {
    m_FillRect = fill;
    UpdateVisuals();
}

void UISlider::SetHandleRect(UITransform* handle) {
    m_HandleRect = handle;
    UpdateVisuals();
}

bool UISlider::IsInteractable() const {
    return m_Interactable && IsActiveAndEnabled() && CanvasGroup::InteractableInHierarchy(GetSceneObject());
}

int UISlider::Axis() const {
    return m_Direction == SliderDirection::BottomToTop || m_Direction == SliderDirection::TopToBottom ? 1 : 0;
}

bool UISlider::Reversed() const {
    return m_Direction == SliderDirection::RightToLeft || m_Direction == SliderDirection::TopToBottom;
}

void UISlider::UpdateVisuals() {
    const int axis = Axis();
    const float n = GetNormalizedValue();
    // A quarter-full RightToLeft slider has n = 0.25 and at = 0.75, so the fill spans 0.75 to 1
    // and the handle sits at 0.75.
    const float at = Reversed() ? 1.0f - n : n;  // the value's place along the axis, 0..1 of the parent
    if (UITransform* fill = m_FillRect.Get()) {
        Vector2 min = Vector2::Zero(), max = Vector2::One();
        (Reversed() ? min : max)[axis] = at;
        fill->SetAnchors(min, max);
    }
    if (UITransform* handle = m_HandleRect.Get()) {
        Vector2 min = Vector2::Zero(), max = Vector2::One();
        min[axis] = max[axis] = at;
        handle->SetAnchors(min, max);
    }
}

void UISlider::OnEnable() {
    m_Value = GetValue();  // a stored value outside the rules is brought inside, silently
    UpdateVisuals();
}

void UISlider::OnPointerDown(PointerEventData& data) {
    if (IsInteractable()) SetFromPointer(data);
}

void UISlider::OnDrag(PointerEventData& data) {
    if (IsInteractable()) SetFromPointer(data);
}

void UISlider::SetFromPointer(const PointerEventData& data) {
    const UITransform* area = nullptr;
    if (const UITransform* handle = m_HandleRect.Get()) area = handle->GetParentUI();
    else if (const UITransform* fill = m_FillRect.Get()) area = fill->GetParentUI();
    if (!area) area = GetSceneObject().GetComponent<UITransform>();
    if (!area) return;
    Vector2 local;
    if (!area->ScreenPointToLocalPoint(data.position, local)) return;
    const Rect r = area->GetRect();
    const int axis = Axis();
    const float start = axis == 0 ? r.x : r.y, length = axis == 0 ? r.width : r.height;
    // Written as a negation so that a NaN length is refused along with zero and negative ones,
    // before the division.
    if (!(length > 0)) return;
    // For an area starting at -100 and 200 long, a local position of -50 gives 0.25; RightToLeft
    // turns that into 0.75, which is 7.5 on a range of 0 to 10.
    const float t = Mathf::Clamp01((local[axis] - start) / length);
    SetNormalizedValue(Reversed() ? 1.0f - t : t);
}

}  // namespace Engine
