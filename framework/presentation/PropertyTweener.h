#pragma once
// PropertyTweener: the base of CanvasGroupFader and OutlineColorTweener, components that build and
// drive their own tween of one property, with the tween settings stored in the scene.
//
// The tween is built lazily (Play, TogglePause without a tween, the restarts), only when none
// exists: with the start-from-current flag the property's current value becomes the start value;
// then a float tween from 0 to 1 over m_Duration sets the property to the interpolation of the
// start and end values by that step, with, in this order, ease, auto-kill, recyclable (on), loops
// and loop type, delay, speed-based, relative, time-scale independence and the identifier (when
// m_Id is not empty). Its moments raise TweenControl's events; when it is killed (Kill, auto-kill
// at completion, or otherwise) the component forgets it before raising OnKill, so the next Play
// builds a new one, reading the current value again. Destroying the component kills its tween.
//
// Pause, PlayForward, PlayBackwards, Flip, Rewind, RewindWithoutDelay, Complete, Kill,
// KillAndComplete, Goto(to) (without playing) and GotoFullPosition(to) act on the tween when one
// exists and do nothing otherwise.
//
// Actions (AddActions order): 0 Play, 1 Pause, 2 TogglePause, 3 PlayForward, 4 PlayBackwards,
// 5 Flip, 6 Rewind, 7 RewindWithoutDelay, 8 Restart, 9 RestartWithoutDelay, 10 Complete, 11 Kill,
// 12 KillAndComplete, 13 Goto(float), 14 GotoFullPosition(float).
#include "framework/presentation/TweenControl.h"

#include "engine/core/TypeRegistry.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TweenTypes.h"

#include <string>

namespace Tovik::Framework::TweenExtensions {

class PropertyTweener : public TweenControl {
public:
    void Play();
    void Pause();
    void TogglePause();
    void PlayForward();
    void PlayBackwards();
    void Flip();
    void Rewind();
    void RewindWithoutDelay();
    void Restart();
    void RestartWithoutDelay();
    void Complete();
    void Kill();
    void KillAndComplete();
    void Goto(float to);
    void GotoFullPosition(float to);

    void AddActions(GenericEventSystem::ActionList list) override;

    // The built tween: none until first built and again after it is killed.
    Engine::TweenHandle BuiltTween() const { return TweenSlot(); }

    static void RegisterFields(Engine::FieldList<PropertyTweener>& f) {
        f.Add("m_Duration", &PropertyTweener::m_Duration)
            .Add("m_Ease", &PropertyTweener::m_Ease)
            .Add("m_Delay", &PropertyTweener::m_Delay)
            .Add("m_IgnoreTimeScale", &PropertyTweener::m_IgnoreTimeScale)
            .Add("m_Loops", &PropertyTweener::m_Loops)
            .Add("m_LoopType", &PropertyTweener::m_LoopType)
            .Add("m_IsAutoKill", &PropertyTweener::m_IsAutoKill)
            .Add("m_IsSpeedBased", &PropertyTweener::m_IsSpeedBased)
            .Add("m_IsRelative", &PropertyTweener::m_IsRelative)
            .Add("m_Id", &PropertyTweener::m_Id);
    }

protected:
    void OnDestroy() override;
    void TweenKilled() override;

    // The field holding the built tween (m_Fading, m_Tweening).
    virtual Engine::TweenHandle& TweenSlot() = 0;
    virtual const Engine::TweenHandle& TweenSlot() const = 0;
    // With the start-from-current flag, copies the property's current value into the start value.
    virtual void ReadStartValue() = 0;
    // Sets the property to the start and end values interpolated by `step` (0..1).
    virtual void Apply(float step) = 0;

    float m_Duration = 0;  // seconds, or units per second when speed-based
    Engine::Ease m_Ease = Engine::Ease::OutQuad;
    float m_Delay = 0;
    bool m_IgnoreTimeScale = false;
    int m_Loops = 1;  // -1 endless
    Engine::LoopType m_LoopType = Engine::LoopType::Restart;
    bool m_IsAutoKill = true;
    bool m_IsSpeedBased = false;
    bool m_IsRelative = false;
    std::string m_Id;

private:
    // The tween, built first when there is none.
    Engine::TweenHandle Build();
};

}  // namespace Tovik::Framework::TweenExtensions
