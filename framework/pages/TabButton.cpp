/*
 * Links tab buttons to pages so that the highlighted tab follows the page being shown. A click
 * only asks the page to switch in; the page's OnSwitchInStart then reaches the manager through a
 * TabListener, and OnSwitchPage selects one tab and deselects the others. Selection therefore has
 * a single route, whether the switch began with a click, with Initialize or elsewhere.
 */
#include "framework/pages/TabButton.h"

#include "framework/events/CustomAction.h"
#include "framework/pages/BasePage.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Serialization.h"
#include "engine/ui/UITransform.h"

namespace Tovik::Framework::UI::TabManaging {

void TabButton::AddEvents(GenericEventSystem::EventList list) {
    list.Add(&OnSelect);
    list.Add(&OnDeselect);
}

void TabButton::OnCreate() {
    m_Clicks.Start(Button(), &Engine::UIButton::OnClick, [this] { SwitchPage(); });
}
void TabButton::OnDestroy() { m_Clicks.Stop(); }

void TabButton::SwitchPage() {
    if (Paging::IPage* page = Page()) page->SwitchIn();
}

void TabButton::ActivatePage(bool active) {
    if (!m_ControlActivation) return;
    Paging::IPage* page = Page();
    // A page reference may be unset, and a page may yield no BasePage; in both cases activation is
    // left alone.
    Paging::BasePage* shown = page ? page->GetPage() : nullptr;
    if (shown) shown->GetSceneObject().SetActive(active);
}

void TabButton::Select() {
    OnSelect.Invoke(GetSceneObject().GetComponent<Engine::UITransform>());
    ActivatePage(true);
}

void TabButton::Deselect() {
    OnDeselect.Invoke(GetSceneObject().GetComponent<Engine::UITransform>());
    ActivatePage(false);
}

void TabButtonManager::AddActions(GenericEventSystem::ActionList list) {
    list.Add(GenericEventSystem::MakeAction(SARVO_METHOD(this, TabButtonManager::Initialize)));
}

void TabButtonManager::OnCreate() {
    for (size_t i = 0; i < m_Tabs.size(); ++i) {
        const TabButton* tab = m_Tabs[i].Get();
        Paging::IPage* page = tab ? tab->Page() : nullptr;
        if (!page) continue;
        // The page's event is given a raw pointer to the listener, so each one is allocated
        // separately and keeps its address while m_Listeners grows. The stored index is the
        // position in m_Tabs, which stays right when earlier tabs without a page are skipped.
        m_Listeners.push_back(std::make_unique<TabListener>(TabListener{this, static_cast<int>(i)}));
        page->OnSwitchInStart().AddListener(SARVO_METHOD(m_Listeners.back().get(), TabListener::Heard));
    }
}

void TabButtonManager::OnDestroy() {
    for (const Engine::Ref<TabButton>& tab : m_Tabs) {
        Paging::IPage* page = tab ? tab->Page() : nullptr;
        // The listeners die with this manager, so the pages must drop their pointers to them
        // first.
        if (page) page->OnSwitchInStart().RemoveAllListeners();
    }
    ActionHolderComponent::OnDestroy();
}

// Selects no tab itself: that happens through the listeners, so OnCreate must have run before.
void TabButtonManager::Initialize() {
    if (m_Tabs.empty()) return;
    if (const TabButton* first = m_Tabs.front().Get())
        if (Paging::IPage* page = first->Page()) page->SwitchIn();
}

void TabButtonManager::OnSwitchPage(int buttonIndex) {
    const size_t selected = static_cast<size_t>(buttonIndex);
    if (selected < m_Tabs.size())
        if (TabButton* tab = m_Tabs[selected].Get()) tab->Select();
    for (size_t i = 0; i < m_Tabs.size(); ++i)
        if (i != selected)
            if (TabButton* tab = m_Tabs[i].Get()) tab->Deselect();
}

}  // namespace Tovik::Framework::UI::TabManaging
