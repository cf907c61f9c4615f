/*
 * Implements the small members of graphics, images and labels that depend on the transform, the
 * canvas groups or text layout; both text measurements run a fresh layout with the default font.
 */
#include "engine/ui/UIGraphic.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UIFont.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UIText.h"
#include "engine/ui/UITextLayout.h"
#include "engine/ui/UITransform.h"

#include <algorithm>

namespace Engine {

UITransform* UIGraphic::GetUITransform() const { return GetSceneObject().GetComponent<UITransform>(); }

Color UIGraphic::ColorInHierarchy() const {
    Color c = m_Color * m_Tint;
    c.a *= CanvasGroup::EffectiveAlpha(GetSceneObject());
    return c;
}

void UIImage::SetFillAmount(float amount) { m_FillAmount = std::clamp(amount, 0.0f, 1.0f); }

float UIText::GetPreferredWidth() const {
    UITextSettings settings = UITextSettings::Of(*this);
    // With wrapping off, the empty Rect passed below has no say in line breaks, so the result is
    // the width of the unwrapped text.
    settings.wordWrap = false;
    UITextLayout layout;
    layout.Layout(UIFont::Default(), m_Text, settings, Rect());
    return layout.Width();
}

float UIText::GetPreferredHeight() const {
    const UITransform* ui = GetUITransform();
    UITextLayout layout;
    // Without a UITransform the text is laid out in an empty Rect.
    layout.Layout(UIFont::Default(), m_Text, UITextSettings::Of(*this), ui ? ui->GetRect() : Rect());
    return layout.Height();
}

}  // namespace Engine
