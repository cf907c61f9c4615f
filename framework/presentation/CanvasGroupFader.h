#pragma once
// CanvasGroupFader: fades a UI group's opacity (m_CanvasGroup) from m_StartAlpha to m_EndAlpha with
// a tween it builds and drives itself (PropertyTweener); with m_StartFromCurrentAlpha a new tween
// starts from the group's opacity at that moment. The built tween is m_Fading.
//
// OutlineColorTweener: the same for a UI outline's colour (m_Outline), from m_StartColor to
// m_EndColor (component-wise), with m_StartFromCurrentColor; the built tween is m_Tweening.
#include "framework/presentation/PropertyTweener.h"

#include "engine/math/Color.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UIOutline.h"

namespace Tovik::Framework::TweenExtensions {

class CanvasGroupFader final : public PropertyTweener {
public:
    static void RegisterFields(Engine::FieldList<CanvasGroupFader>& f) {
        f.Add("m_CanvasGroup", &CanvasGroupFader::m_CanvasGroup)
            .Add("m_StartFromCurrentAlpha", &CanvasGroupFader::m_StartFromCurrentAlpha)
            .Add("m_StartAlpha", &CanvasGroupFader::m_StartAlpha)
            .Add("m_EndAlpha", &CanvasGroupFader::m_EndAlpha);
    }

protected:
    Engine::TweenHandle& TweenSlot() override { return m_Fading; }
    const Engine::TweenHandle& TweenSlot() const override { return m_Fading; }
    void ReadStartValue() override;
    void Apply(float step) override;

private:
    Engine::Ref<Engine::CanvasGroup> m_CanvasGroup;
    bool m_StartFromCurrentAlpha = true;
    float m_StartAlpha = 1;
    float m_EndAlpha = 0;
    Engine::TweenHandle m_Fading;
};

class OutlineColorTweener final : public PropertyTweener {
public:
    static void RegisterFields(Engine::FieldList<OutlineColorTweener>& f) {
        f.Add("m_Outline", &OutlineColorTweener::m_Outline)
            .Add("m_StartFromCurrentColor", &OutlineColorTweener::m_StartFromCurrentColor)
            .Add("m_StartColor", &OutlineColorTweener::m_StartColor)
            .Add("m_EndColor", &OutlineColorTweener::m_EndColor);
    }

protected:
    Engine::TweenHandle& TweenSlot() override { return m_Tweening; }
    const Engine::TweenHandle& TweenSlot() const override { return m_Tweening; }
    void ReadStartValue() override;
    void Apply(float step) override;

private:
    Engine::Ref<Engine::UIOutline> m_Outline;
    bool m_StartFromCurrentColor = true;
    Engine::Color m_StartColor = Engine::Color(1, 1, 1, 1);
    Engine::Color m_EndColor = Engine::Color(1, 1, 1, 0);
    Engine::TweenHandle m_Tweening;
};

// Registers the tween controls (and the engine's tween and UI types they refer to). Idempotent.
void RegisterTweenControlTypes();

}  // namespace Tovik::Framework::TweenExtensions
