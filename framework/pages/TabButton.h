#pragma once
// Tabs: buttons that each show a page, and the manager that keeps one of them selected.
//
// TabButton: a click of m_Button (listened to from creation) switches its page in (SwitchPage).
//   Select() raises OnSelect with the tab's own UI transform, then, with m_ControlActivation,
//   activates the page's scene object; Deselect() raises OnDeselect, then deactivates it.
//   Page(): m_Page as a page (null when unset; a reference to something else is an
//   Engine::InvalidCastException).
//   Events: 0 OnSelect(UI transform), 1 OnDeselect(UI transform).
// TabButtonManager: from its creation it listens to each tab's page starting to slide in and then
//   selects that tab and deselects the others in array order, so a tab is selected whenever its
//   page starts to slide in, however the switch was asked for (and not when the switch is
//   refused). Destroyed, it removes every listener of those pages' OnSwitchInStart, its own and
//   others'.
//   Actions: 0 Initialize(): switches the first tab's page in. Destruction callbacks run when
//   destroyed.
#include "framework/events/CustomEvent.h"
#include "framework/events/IMultipleEvent.h"
#include "framework/extensions/ActionHolder.h"
#include "framework/pages/IPage.h"
#include "framework/pages/SignalListening.h"

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/UIButton.h"

#include <memory>
#include <vector>

namespace Engine {
class UITransform;
}

namespace Tovik::Framework::UI::TabManaging {

class TabButton : public Engine::Component, public GenericEventSystem::IMultipleEvent {
public:
    Engine::UIButton* Button() const { return m_Button.Get(); }
    Paging::IPage* Page() const { return Paging::PageOf(m_Page, *this, "m_Page"); }

    void SwitchPage();
    void Select();
    void Deselect();
    void AddEvents(GenericEventSystem::EventList list) override;

    GenericEventSystem::CustomEvent<Engine::UITransform*> OnSelect;
    GenericEventSystem::CustomEvent<Engine::UITransform*> OnDeselect;
    Engine::Ref<Engine::UIButton> m_Button;
    Paging::PageRef m_Page;
    bool m_ControlActivation = true;

    static void RegisterFields(Engine::FieldList<TabButton>& f) {
        f.Add("m_Button", &TabButton::m_Button)
            .Add("m_Page", &TabButton::m_Page)
            .Add("m_ControlActivation", &TabButton::m_ControlActivation);
    }

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    void ActivatePage(bool active);
    SignalListening<Engine::UIButton> m_Clicks;
};

class TabButtonManager : public GenericEventSystem::Extensions::ActionHolderComponent {
public:
    void Initialize();
    void OnSwitchPage(int buttonIndex);
    void AddActions(GenericEventSystem::ActionList list) override;

    std::vector<Engine::Ref<TabButton>> m_Tabs;

    static void RegisterFields(Engine::FieldList<TabButtonManager>& f) { f.Add("m_Tabs", &TabButtonManager::m_Tabs); }

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    // Hears one tab's page start sliding in.
    struct TabListener {
        TabButtonManager* manager;
        int index;
        void Heard() { manager->OnSwitchPage(index); }
    };
    std::vector<std::unique_ptr<TabListener>> m_Listeners;
};

}  // namespace Tovik::Framework::UI::TabManaging
