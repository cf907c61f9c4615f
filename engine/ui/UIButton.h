#pragma once
// UIButton: raises OnClick when clicked: the pointer goes down on it and comes up on it without
// having left it in between (UIEventSystem.h), while it is interactable — m_Interactable set,
// enabled and active, and no canvas group above switching interaction off.
// Its target graphic (m_TargetGraphic, usually the button's image) is tinted with m_PressedTint
// while pressed and with m_DisabledTint while not interactable, through the graphic's tint (its
// stored colour is left to whoever sets it).
// OnClick's callbacks run in connection order (Signal.h: callbacks may connect or disconnect
// while it is raised).
#include "engine/core/Component.h"
#include "engine/core/Signal.h"
#include "engine/core/TypeRegistry.h"
#include "engine/math/Color.h"
#include "engine/ui/UIEvents.h"
#include "engine/ui/UIGraphic.h"

namespace Engine {

class UIButton final : public Component, public IPointerDownHandler, public IPointerUpHandler, public IPointerClickHandler {
public:
    UIButton() = default;

    Signal<> OnClick;

    bool IsInteractable() const;
    void SetInteractable(bool interactable) { m_Interactable = interactable; }
    UIGraphic* GetTargetGraphic() const { return m_TargetGraphic.Get(); }
    void SetTargetGraphic(UIGraphic* graphic) { m_TargetGraphic = graphic; }
    bool IsPressed() const { return m_Pressed; }

    void OnPointerDown(PointerEventData& data) override;
    void OnPointerUp(PointerEventData& data) override;
    void OnPointerClick(PointerEventData& data) override;

    static void RegisterFields(FieldList<UIButton>& f) {
        f.Add("m_Interactable", &UIButton::m_Interactable)
            .Add("m_TargetGraphic", &UIButton::m_TargetGraphic)
            .Add("m_PressedTint", &UIButton::m_PressedTint)
            .Add("m_DisabledTint", &UIButton::m_DisabledTint);
    }

protected:
    void OnLateFrame() override;
    void OnDisable() override;

private:
    void UpdateTint();

    bool m_Interactable = true;
    Ref<UIGraphic> m_TargetGraphic;
    Color m_PressedTint = Color(0.78f, 0.78f, 0.78f, 1);
    Color m_DisabledTint = Color(0.78f, 0.78f, 0.78f, 0.5f);
    bool m_Pressed = false;
};

}  // namespace Engine
