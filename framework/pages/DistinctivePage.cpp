/*
 * Relays between a linked page and the asset that stands for it. LinkPage stores the page and
 * subscribes the Raise methods to its four events, so a slide of the page is raised again on the
 * asset. Requests go the other way, through LinkedPage, which is looked up afresh on each call.
 */
#include "framework/pages/DistinctivePage.h"

#include "framework/pages/BasePage.h"

#include "engine/log/Log.h"

#include <fmt/format.h>

namespace Tovik::Framework::UI::Paging {

void DistinctivePage::AddEvents(GenericEventSystem::EventList list) {
    list.Add(&m_OnSwitchInStart);
    list.Add(&m_OnSwitchInEnd);
    list.Add(&m_OnSwitchOutStart);
    list.Add(&m_OnSwitchOutEnd);
}

void DistinctivePage::Listen(BasePage& page, bool on) {
    // Both directions share one list of event and method pairs, so unlinking removes exactly what
    // linking added.
    const auto wire = [on](GenericEventSystem::CustomEvent<>& event, DistinctivePage* self, auto method,
                           std::string_view name) {
        if (on)
            event.AddListener(self, method, name);
        else
            event.RemoveListener(self, method, name);
    };
    wire(page.OnSwitchInStart(), SARVO_METHOD(this, DistinctivePage::RaiseSwitchInStart));
    wire(page.OnSwitchInEnd(), SARVO_METHOD(this, DistinctivePage::RaiseSwitchInEnd));
    wire(page.OnSwitchOutStart(), SARVO_METHOD(this, DistinctivePage::RaiseSwitchOutStart));
    wire(page.OnSwitchOutEnd(), SARVO_METHOD(this, DistinctivePage::RaiseSwitchOutEnd));
}

bool DistinctivePage::LinkPage(BasePage* page) {
    BasePage* linked = m_LinkedPage.Get();
    if (page == nullptr) {
        // The listeners come off while the reference can still reach the page; clearing it first
        // would leave them attached.
        if (linked) Listen(*linked, false);
        m_LinkedPage = nullptr;
        return true;
    }
    // The pages are not compared: linking the same page twice is refused as well, which keeps its
    // listeners from being added twice.
    if (linked) {
        Engine::Log::Warning(fmt::format(kAlreadyLinkedWarning, GetName(), linked->GetName()), this);
        return false;
    }
    m_LinkedPage = page;
    Listen(*page, true);
    return true;
}

bool DistinctivePage::IsSwitchAllowed() const {
    const BasePage* page = LinkedPage();
    return page && page->IsSwitchAllowed();
}

void DistinctivePage::SwitchIn() {
    if (BasePage* page = LinkedPage()) page->SwitchIn();
}

void DistinctivePage::InstantSwitchIn() {
    if (BasePage* page = LinkedPage()) page->InstantSwitchIn();
}

void DistinctivePage::SwitchOut() {
    if (BasePage* page = LinkedPage()) page->SwitchOut();
}

}  // namespace Tovik::Framework::UI::Paging
