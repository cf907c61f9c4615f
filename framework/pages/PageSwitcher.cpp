/*
 * Maps button actions onto page or manager calls. Switch always goes through the toSwitch page,
 * SwitchOutCurrent prefers the manager, and SwitchBackTracked needs one.
 */
#include "framework/pages/PageSwitcher.h"

#include "framework/events/CustomAction.h"
#include "framework/pages/PageManager.h"

#include "engine/core/Serialization.h"

namespace Tovik::Framework::UI::Paging {

void PageSwitcher::RegisterFields(Engine::FieldList<PageSwitcher>& f) {
    f.Add("toSwitch", &PageSwitcher::toSwitch).Add("m_Manager", &PageSwitcher::m_Manager);
}

void PageSwitcher::Switch() {
    // The field name is passed for the message of the exception thrown when the object is not a
    // page.
    if (IPage* page = PageOf(toSwitch, *this, "toSwitch")) page->SwitchIn();
}

void PageSwitcher::SwitchOutCurrent() {
    if (PageManager* manager = m_Manager.Get()) {
        manager->SwitchOutCurrent();
    } else if (IPage* page = PageOf(toSwitch, *this, "toSwitch")) {
        page->SwitchOut();
    }
}

void PageSwitcher::SwitchBackTracked() {
    if (PageManager* manager = m_Manager.Get()) manager->SwitchBackTracked(false);
}

void PageSwitcher::AddActions(GenericEventSystem::ActionList list) {
    using GenericEventSystem::MakeAction;
    // Scene files refer to these by position, so new actions belong at the end; reordering would
    // rewire existing buttons.
    list.Add(MakeAction(SARVO_METHOD(this, PageSwitcher::Switch)));
    list.Add(MakeAction(SARVO_METHOD(this, PageSwitcher::SwitchOutCurrent)));
    list.Add(MakeAction(SARVO_METHOD(this, PageSwitcher::SwitchBackTracked)));
}

}  // namespace Tovik::Framework::UI::Paging
