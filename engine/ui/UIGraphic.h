#pragma once
// UIGraphic: the base of everything a canvas draws (images and text): a colour, and whether the
// pointer can hit it. Graphics are drawn in the order of the hierarchy (a parent before its
// children, siblings in order), so later siblings cover earlier ones and are hit first.
// A graphic is drawn and hit while it is enabled and its object is active, under a canvas.
#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"
#include "engine/math/Color.h"
#include "engine/tween/IColorTweenTarget.h"

namespace Engine {

class UITransform;

class UIGraphic : public Component, public IColorTweenTarget {
public:
    Color GetColor() const { return m_Color; }
    void SetColor(const Color& color) { m_Color = color; }
    float GetAlpha() const { return m_Color.a; }
    void SetAlpha(float alpha) { m_Color.a = alpha; }
    // Hit by the pointer (even when fully transparent) when set.
    bool IsRaycastTarget() const { return m_RaycastTarget; }
    void SetRaycastTarget(bool target) { m_RaycastTarget = target; }
    // A colour the graphic is multiplied by at draw time, not stored (a button's pressed look);
    // it leaves GetColor() alone, so whatever sets the colour keeps working. White by default.
    Color GetTint() const { return m_Tint; }
    void SetTint(const Color& tint) { m_Tint = tint; }

    // Colour and fade tweens drive the stored colour.
    Color GetTweenColor() const override { return m_Color; }
    void SetTweenColor(const Color& color) override { m_Color = color; }

    UITransform* GetUITransform() const;
    // Colour x tint, with the alpha multiplied by the canvas groups above (CanvasGroup.h).
    Color ColorInHierarchy() const;

    static void RegisterFields(FieldList<UIGraphic>& f) {
        f.Add("m_Color", &UIGraphic::m_Color).Add("m_RaycastTarget", &UIGraphic::m_RaycastTarget);
    }

protected:
    UIGraphic() = default;

private:
    Color m_Color = Color::White();
    Color m_Tint = Color::White();
    bool m_RaycastTarget = true;
};

}  // namespace Engine
