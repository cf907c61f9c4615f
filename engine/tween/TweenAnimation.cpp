/*
 * Turns the settings stored on an animation component into a live tween. CreateTween gets a bare
 * tween from the derived class through MakeTween, then applies the settings that both kinds share
 * and keeps a handle to the result in m_Tween. When MakeTween returns null, the handle is left
 * empty and readers such as Percentage fall back to a default.
 */
#include "engine/tween/TweenAnimation.h"

#include "engine/core/CoreTypes.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/TweenManager.h"

namespace Engine {

void AnimationComponent::CreateTween() {
    // Must come before m_Tween is overwritten: after that, this component has no handle left with
    // which to stop the old tween.
    m_Tween.Kill();
    Tween* t = MakeTween();
    if (!t) {
        m_Tween = {};
        return;
    }
    // The curve counts only when m_Ease is Unset and the curve is not empty. With any other m_Ease
    // a filled curve is ignored.
    if (m_Ease == Ease::Unset && m_EaseCurve.Length() > 0) t->SetEase(m_EaseCurve);
    else t->SetEase(m_Ease);
    t->SetDelay(m_Delay)
        .SetLoops(m_Loops, m_LoopType)
        .SetAutoKill(m_AutoKill)
        .SetSpeedBased(m_IsSpeedBased)
        .SetRelative(m_IsRelative)
        .SetIgnoreTimeScale(m_IgnoreTimeScale)
        .SetTarget(TweenTarget())
        .SetLink(Ref<Component>(this));
    if (!m_Id.empty()) t->SetId(TweenId::FromName(m_Id));
    if (m_IsFrom) t->From();
    if (!m_AutoPlay) t->Pause();
    m_Tween = t->Handle();
}

Transform& TweenAnimation::TargetTransform() const {
    if (Component* c = m_Target.Get()) return c->GetTransform();
    return GetTransform();
}

// With m_Target set this is the component itself, not its transform, so it differs from what
// TargetTransform returns. Code that matches tweens by target must use the same object.
const Object* TweenAnimation::TweenTarget() const {
    if (Component* c = m_Target.Get()) return c;
    return &GetTransform();
}

// m_EndValue is an end value for the move, rotate and scale kinds but a strength for punch and
// shake. The shake calls take the duration before the strength, the punch calls after it.
Tween* TweenAnimation::MakeTween() {
    Transform& t = TargetTransform();
    switch (m_AnimationType) {
        case TweenAnimationType::Move: return &TransformTweens::Move(t, m_EndValue, m_Duration);
        case TweenAnimationType::LocalMove: return &TransformTweens::LocalMove(t, m_EndValue, m_Duration);
        case TweenAnimationType::Rotate: return &TransformTweens::Rotate(t, m_EndValue, m_Duration);
        case TweenAnimationType::LocalRotate: return &TransformTweens::LocalRotate(t, m_EndValue, m_Duration);
        case TweenAnimationType::Scale: return &TransformTweens::Scale(t, m_EndValue, m_Duration);
        case TweenAnimationType::PunchPosition:
            return &TransformTweens::PunchPosition(t, m_EndValue, m_Duration, m_Vibrato, m_Elasticity);
        case TweenAnimationType::PunchRotation:
            return &TransformTweens::PunchRotation(t, m_EndValue, m_Duration, m_Vibrato, m_Elasticity);
        case TweenAnimationType::PunchScale:
            return &TransformTweens::PunchScale(t, m_EndValue, m_Duration, m_Vibrato, m_Elasticity);
        case TweenAnimationType::ShakePosition:
            return &TransformTweens::ShakePosition(t, m_Duration, m_EndValue, m_Vibrato, m_Randomness, false, m_FadeOut);
        case TweenAnimationType::ShakeRotation:
            return &TransformTweens::ShakeRotation(t, m_Duration, m_EndValue, m_Vibrato, m_Randomness, m_FadeOut);
        case TweenAnimationType::ShakeScale:
            return &TransformTweens::ShakeScale(t, m_Duration, m_EndValue, m_Vibrato, m_Randomness, m_FadeOut);
        case TweenAnimationType::Color:
        case TweenAnimationType::Fade: {
            // The cast gives null both for an empty m_Target and for a component of the wrong
            // type, so colour and fade never fall back to this object as the transform kinds do.
            auto* target = dynamic_cast<IColorTweenTarget*>(m_Target.Get());
            if (!target) {
                Log::Error(fmt::format("{} has no target that takes a colour; no tween was made.", ToString()), this);
                return nullptr;
            }
            // The raw interface pointer is valid only as long as the component lives, so both
            // lambdas test keep before they use it.
            Ref<Component> keep = m_Target;
            auto get = [keep, target] { return keep ? target->GetTweenColor() : Color(); };
            auto set = [keep, target](const Color& c) {
                if (keep) target->SetTweenColor(c);
            };
            if (m_AnimationType == TweenAnimationType::Color) return &Tweens::To(get, set, m_EndColor, m_Duration).SetLink(keep);
            return &Tweens::ToAlpha(get, set, m_EndFloat, m_Duration).SetLink(keep);
        }
    }
    // Reached when the stored number matches no enumerator, for example 13. CreateTween then
    // clears the handle.
    return nullptr;
}

Tween* PathAnimation::MakeTween() {
    // Set before the empty check, so that GetPath and PathLength follow the current waypoints even
    // when no tween is made.
    m_Path.Set(m_Waypoints, m_PathType, m_Closed, m_Resolution);
    if (m_Waypoints.empty()) return nullptr;
    Transform& t = GetTransform();
    if (m_IsLocal) return &TransformTweens::LocalPath(t, m_Waypoints, m_Duration, m_PathType, m_Closed, m_Resolution);
    return &TransformTweens::Path(t, m_Waypoints, m_Duration, m_PathType, m_Closed, m_Resolution);
}

const Object* PathAnimation::TweenTarget() const { return &GetTransform(); }

// Gives 0 when the handle no longer resolves to a tween, so 0 does not prove that the path has yet
// to start.
float PathAnimation::Percentage() const {
    Tween* t = m_Tween.Get();
    return t ? m_Tween.ElapsedPercentage(false) : 0.0f;
}

// Base types are registered before the types that name them as their base.
void RegisterTweenTypes() {
    RegisterCoreTypes();
    TypeRegistry::Register<AnimationComponent, Component>("Engine.AnimationComponent");
    TypeRegistry::Register<TweenAnimation, AnimationComponent>("Engine.TweenAnimation");
    TypeRegistry::Register<PathAnimation, AnimationComponent>("Engine.PathAnimation");
}

}  // namespace Engine
