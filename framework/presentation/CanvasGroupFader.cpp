/*
 * Supplies the two ends of a tween for a canvas group's alpha and an outline's colour, and
 * registers the tween control types. PropertyTweener calls ReadStartValue once when it builds a
 * tween, then Apply with each step to blend between the ends.
 */
#include "framework/presentation/CanvasGroupFader.h"

#include "framework/presentation/TweenOccurrence.h"

#include "engine/math/Mathf.h"
#include "engine/ui/UITypes.h"

namespace Tovik::Framework::TweenExtensions {

void CanvasGroupFader::ReadStartValue() {
    // Overwrites the configured m_StartAlpha, so the captured opacity stays fixed for the whole
    // life of that tween.
    if (m_StartFromCurrentAlpha && m_CanvasGroup) m_StartAlpha = m_CanvasGroup->GetAlpha();
}

void CanvasGroupFader::Apply(float step) {
    // From 1 to 0, a step of 0.25 gives an alpha of 0.75.
    if (m_CanvasGroup) m_CanvasGroup->SetAlpha(Engine::Mathf::Lerp(m_StartAlpha, m_EndAlpha, step));
}

void OutlineColorTweener::ReadStartValue() {
    if (m_StartFromCurrentColor && m_Outline) m_StartColor = m_Outline->GetEffectColor();
}

void OutlineColorTweener::Apply(float step) {
    if (m_Outline) m_Outline->SetEffectColor(Engine::Color::Lerp(m_StartColor, m_EndColor, step));
}

void RegisterTweenControlTypes() {
    using Engine::TypeRegistry;
    Engine::RegisterTweenTypes();
    Engine::RegisterUITypes();
    const std::string ns = "Tovik.Framework.TweenExtensions.";
    // Base classes are registered ahead of the types that name them as their base.
    TypeRegistry::Register<TweenControl, Engine::Component>(ns + "TweenControl");
    TypeRegistry::Register<TweenOccurrence, TweenControl>(ns + "TweenOccurrence");
    TypeRegistry::Register<TweenOccurrence::RoutineContainer, Engine::Component>(ns + "TweenOccurrence.RoutineContainer");
    TypeRegistry::Register<PropertyTweener, TweenControl>(ns + "PropertyTweener");
    TypeRegistry::Register<CanvasGroupFader, PropertyTweener>(ns + "CanvasGroupFader");
    TypeRegistry::Register<OutlineColorTweener, PropertyTweener>(ns + "OutlineColorTweener");
}

}  // namespace Tovik::Framework::TweenExtensions
