/*
 * Derives the target graphic's tint from IsInteractable() and a pressed flag that lasts from
 * pointer down to pointer up; the tint is worked out again on down, on up and in every late frame.
 */
#include "engine/ui/UIButton.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/CanvasGroup.h"

namespace Engine {

bool UIButton::IsInteractable() const {
    return m_Interactable && IsActiveAndEnabled() && CanvasGroup::InteractableInHierarchy(GetSceneObject());
}

void UIButton::OnPointerDown(PointerEventData&) {
    m_Pressed = IsInteractable();
    UpdateTint();
}

void UIButton::OnPointerUp(PointerEventData&) {
    m_Pressed = false;
    UpdateTint();
}

void UIButton::OnPointerClick(PointerEventData&) {
    // Asked again because interaction may have been switched off since the press.
    if (IsInteractable()) OnClick.Raise();
}

// Interaction can be switched off from outside (a canvas group) at any time; the tint follows.
void UIButton::OnLateFrame() { UpdateTint(); }

void UIButton::OnDisable() {
    m_Pressed = false;
    if (UIGraphic* g = m_TargetGraphic.Get()) g->SetTint(Color::White());
}

void UIButton::UpdateTint() {
    UIGraphic* g = m_TargetGraphic.Get();
    if (!g) return;
    // Not interactable wins over pressed, so a button switched off mid-press shows the disabled
    // tint.
    g->SetTint(!IsInteractable() ? m_DisabledTint : m_Pressed ? m_PressedTint : Color::White());
}

}  // namespace Engine
