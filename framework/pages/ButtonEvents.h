#pragma once
// Button events: a UI button's click as a typed event that scene files wire by position.
// While enabled each listens to m_Button's click with OnClicked(), which raises OnClick:
//   NormalButtonEvent        on every click
//   NonStackableButtonEvent  only while IsPlayaing() is false, so clicks during the button's own
//                            animation are dropped
//   AnimationButtonEvent     IsPlayaing(): m_Animation is set and its tween exists and plays
// Events: 0 OnClick.
#include "framework/events/CustomEvent.h"
#include "framework/events/IMultipleEvent.h"
#include "framework/pages/SignalListening.h"

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"
#include "engine/tween/TweenAnimation.h"
#include "engine/ui/UIButton.h"

namespace Tovik::Framework::UI::ActionsAndEvents {

class BaseButtonEvent : public Engine::Component, public GenericEventSystem::IMultipleEvent {
public:
    Engine::UIButton* Button() const { return m_Button.Get(); }
    void AddEvents(GenericEventSystem::EventList list) override { list.Add(&OnClick); }

    GenericEventSystem::CustomEvent<> OnClick;
    Engine::Ref<Engine::UIButton> m_Button;

    static void RegisterFields(Engine::FieldList<BaseButtonEvent>& f) { f.Add("m_Button", &BaseButtonEvent::m_Button); }

protected:
    void OnEnable() override;
    void OnDisable() override;
    virtual void OnClicked() = 0;

private:
    SignalListening<Engine::UIButton> m_Clicks;
};

class NormalButtonEvent : public BaseButtonEvent {
protected:
    void OnClicked() override { OnClick.Invoke(); }
};

class NonStackableButtonEvent : public BaseButtonEvent {
public:
    virtual bool IsPlayaing() const = 0;

protected:
    void OnClicked() override {
        if (!IsPlayaing()) OnClick.Invoke();
    }
};

class AnimationButtonEvent : public NonStackableButtonEvent {
public:
    bool IsPlayaing() const override;

    Engine::Ref<Engine::AnimationComponent> m_Animation;

    static void RegisterFields(Engine::FieldList<AnimationButtonEvent>& f) {
        f.Add("m_Animation", &AnimationButtonEvent::m_Animation);
    }
};

}  // namespace Tovik::Framework::UI::ActionsAndEvents
