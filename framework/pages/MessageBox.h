#pragma once
// MessageBox: a box with a title and a message that shows itself at a position, stays
// m_ShowDuration seconds (game time) after its show animations have all completed, and hides.
//
// Show(position, message, title): sets the texts (an empty one's label is deactivated, a
// non-empty one's activated), forgets a pending hide, moves m_Box to (x, y, its own z) in world
// units, activates it, completes the hide animations still playing and restarts the show
// animations (delay included), and raises OnSwitchIn. Each show animation completing counts;
// when all have (and no hide is pending) SwitchOut is scheduled.
// SwitchOut(): forgets a pending hide, completes the show animations still playing and restarts
// the hide animations, and raises OnSwitchOut. When all hide animations have completed the box is
// deactivated. Show and hide completions share one count, reset by Show and SwitchOut: completing
// still-playing animations counts too. Animations whose tween is gone are skipped (give them
// m_AutoKill false so they can be played again).
// While enabled, a click of any of m_ButtonEvents hides the box.
// Events: 0 OnSwitchIn, 1 OnSwitchOut.
#include "framework/events/CustomEvent.h"
#include "framework/events/IMultipleEvent.h"
#include "framework/pages/ButtonEvents.h"

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"
#include "engine/math/Vector.h"
#include "engine/tween/TweenAnimation.h"
#include "engine/tween/TweenTypes.h"
#include "engine/ui/UIText.h"
#include "engine/ui/UITransform.h"

#include <string>
#include <vector>

namespace Tovik::Framework::UI {

class MessageBox : public Engine::Component, public GenericEventSystem::IMultipleEvent {
public:
    Engine::UIText* Title() const { return m_Title.Get(); }
    Engine::UIText* Message() const { return m_Message.Get(); }

    void Show(const Engine::Vector2& position, const std::string& message) { Show(position, message, std::string()); }
    void Show(const Engine::Vector2& position, const std::string& message, const std::string& title);
    void SwitchOut();
    void AddEvents(GenericEventSystem::EventList list) override;

    // Inspection.
    bool IsEventsInitialized() const { return m_IsEventsInitialized; }
    int SwitchedAnimations() const { return m_SwitchedAnimations; }
    Engine::TweenHandle ShowWaiting() const { return m_ShowWaiting; }

    GenericEventSystem::CustomEvent<> OnSwitchIn;
    GenericEventSystem::CustomEvent<> OnSwitchOut;

    Engine::Ref<Engine::UITransform> m_Box;
    Engine::Ref<Engine::UIText> m_Title;
    Engine::Ref<Engine::UIText> m_Message;
    std::vector<Engine::Ref<ActionsAndEvents::BaseButtonEvent>> m_ButtonEvents;
    std::vector<Engine::Ref<Engine::AnimationComponent>> m_SwithInAnimations;
    std::vector<Engine::Ref<Engine::AnimationComponent>> m_SwithOutAnimations;
    float m_ShowDuration = 5;

    static void RegisterFields(Engine::FieldList<MessageBox>& f) {
        f.Add("m_Box", &MessageBox::m_Box)
            .Add("m_Title", &MessageBox::m_Title)
            .Add("m_Message", &MessageBox::m_Message)
            .Add("m_ButtonEvents", &MessageBox::m_ButtonEvents)
            .Add("m_SwithInAnimations", &MessageBox::m_SwithInAnimations)
            .Add("m_SwithOutAnimations", &MessageBox::m_SwithOutAnimations)
            .Add("m_ShowDuration", &MessageBox::m_ShowDuration);
    }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    using Animations = std::vector<Engine::Ref<Engine::AnimationComponent>>;
    void InstallCompletions();
    static void SwitchAnimations(const Animations& from, const Animations& to);
    void ForgetPendingHide();
    void Shown();
    void Hidden();
    void ListenToButtons(bool on);

    bool m_IsEventsInitialized = false;
    int m_SwitchedAnimations = 0;
    Engine::TweenHandle m_ShowWaiting;
};

}  // namespace Tovik::Framework::UI
