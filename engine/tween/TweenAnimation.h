#pragma once
// The two tween components that scene files set up:
//   TweenAnimation  one tween of one target, of one kind (move, local move, rotate, local rotate,
//                   scale, colour, fade, punch and shake of position, rotation or scale)
//   PathAnimation   moves its target along waypoints (linear or curved)
// Both build their tween when their scene object is created (OnCreate), play it at once when
// m_AutoPlay is set (else it waits paused), and expose it through GetTween(). A killed tween is
// not rebuilt; CreateTween() makes it again.
//
// Colour and fade tweens need a target component that implements IColorTweenTarget (renderers and
// UI graphics do).
#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"
#include "engine/math/Color.h"
#include "engine/math/Vector.h"
#include "engine/tween/Path.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenTypes.h"

#include "engine/tween/IColorTweenTarget.h"

#include <string>
#include <vector>

namespace Engine {

class Transform;

// What every animation component stores and shares.
class AnimationComponent : public Component {
public:
    TweenHandle GetTween() const { return m_Tween; }
    Tween* GetTweenObject() const { return m_Tween.Get(); }
    // The configured settings (the tween's own may have been changed since it was built).
    float GetDuration() const { return m_Duration; }
    float GetDelay() const { return m_Delay; }
    int GetLoops() const { return m_Loops; }
    bool IgnoresTimeScale() const { return m_IgnoreTimeScale; }
    // Builds the tween (killing one that exists).
    void CreateTween();
    // The object the tween changes (the target's scene object or this one).
    virtual const Object* TweenTarget() const = 0;

    static void RegisterFields(FieldList<AnimationComponent>& f) {
        f.Add("m_Duration", &AnimationComponent::m_Duration)
            .Add("m_Delay", &AnimationComponent::m_Delay)
            .Add("m_Ease", &AnimationComponent::m_Ease)
            .Add("m_EaseCurve", &AnimationComponent::m_EaseCurve)
            .Add("m_Loops", &AnimationComponent::m_Loops)
            .Add("m_LoopType", &AnimationComponent::m_LoopType)
            .Add("m_AutoPlay", &AnimationComponent::m_AutoPlay)
            .Add("m_AutoKill", &AnimationComponent::m_AutoKill)
            .Add("m_IsRelative", &AnimationComponent::m_IsRelative)
            .Add("m_IsFrom", &AnimationComponent::m_IsFrom)
            .Add("m_IsSpeedBased", &AnimationComponent::m_IsSpeedBased)
            .Add("m_IgnoreTimeScale", &AnimationComponent::m_IgnoreTimeScale)
            .Add("m_Id", &AnimationComponent::m_Id);
    }

protected:
    void OnCreate() override { CreateTween(); }
    void OnDestroy() override { m_Tween.Kill(); }
    // Makes the bare tween of the component's kind, or returns null when it cannot.
    virtual Tween* MakeTween() = 0;

    float m_Duration = 1;
    float m_Delay = 0;
    Ease m_Ease = Ease::OutQuad;
    AnimationCurve m_EaseCurve;  // used when m_Ease is the curve ease
    int m_Loops = 1;
    LoopType m_LoopType = LoopType::Restart;
    bool m_AutoPlay = true;
    bool m_AutoKill = true;
    bool m_IsRelative = false;
    bool m_IsFrom = false;
    bool m_IsSpeedBased = false;
    bool m_IgnoreTimeScale = false;
    std::string m_Id;
    TweenHandle m_Tween;
};

enum class TweenAnimationType : int {
    Move = 0,
    LocalMove = 1,
    Rotate = 2,
    LocalRotate = 3,
    Scale = 4,
    Color = 5,
    Fade = 6,
    PunchPosition = 7,
    PunchRotation = 8,
    PunchScale = 9,
    ShakePosition = 10,
    ShakeRotation = 11,
    ShakeScale = 12,
};

class TweenAnimation final : public AnimationComponent {
public:
    TweenAnimationType GetAnimationType() const { return m_AnimationType; }
    const Object* TweenTarget() const override;

    static void RegisterFields(FieldList<TweenAnimation>& f) {
        f.Add("m_AnimationType", &TweenAnimation::m_AnimationType)
            .Add("m_Target", &TweenAnimation::m_Target)
            .Add("m_EndValue", &TweenAnimation::m_EndValue)
            .Add("m_EndFloat", &TweenAnimation::m_EndFloat)
            .Add("m_EndColor", &TweenAnimation::m_EndColor)
            .Add("m_Vibrato", &TweenAnimation::m_Vibrato)
            .Add("m_Elasticity", &TweenAnimation::m_Elasticity)
            .Add("m_Randomness", &TweenAnimation::m_Randomness)
            .Add("m_FadeOut", &TweenAnimation::m_FadeOut);
    }

protected:
    Tween* MakeTween() override;

private:
    Transform& TargetTransform() const;
    TweenAnimationType m_AnimationType = TweenAnimationType::Move;
    Ref<Component> m_Target;      // empty: this object's transform
    Vector3 m_EndValue;            // position, Euler angles, scale, punch or shake strength
    float m_EndFloat = 0;          // fade: the end alpha
    Color m_EndColor = Color::White();
    int m_Vibrato = 10;
    float m_Elasticity = 1;
    float m_Randomness = 90;
    bool m_FadeOut = true;
};

class PathAnimation final : public AnimationComponent {
public:
    const Object* TweenTarget() const override;
    const Path& GetPath() const { return m_Path; }
    float PathLength() const { return m_Path.Length(); }
    // The point (world, or local when m_IsLocal) at a percentage of the path's length.
    Vector3 PathPointAt(float percentage) const { return m_Path.GetPoint(percentage); }
    // How far along the path the tween is, 0..1 (of one loop).
    float Percentage() const;

    static void RegisterFields(FieldList<PathAnimation>& f) {
        f.Add("m_Waypoints", &PathAnimation::m_Waypoints)
            .Add("m_PathType", &PathAnimation::m_PathType)
            .Add("m_Closed", &PathAnimation::m_Closed)
            .Add("m_IsLocal", &PathAnimation::m_IsLocal)
            .Add("m_Resolution", &PathAnimation::m_Resolution);
    }

protected:
    Tween* MakeTween() override;

private:
    std::vector<Vector3> m_Waypoints;
    PathType m_PathType = PathType::Linear;
    bool m_Closed = false;
    bool m_IsLocal = false;
    int m_Resolution = 10;
    Path m_Path;
};

void RegisterTweenTypes();

}  // namespace Engine
