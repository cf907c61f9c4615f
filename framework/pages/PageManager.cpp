/*
 * Moves a manager's pages through a two-step switch: the incoming page slides in, HandOver makes
 * it current and sends the old one out, and EndSwitchOut makes the manager idle again. Each step
 * is a listener on the page's end event and removes itself when it runs. Forward switches, both
 * ways back and the start page keep their own rules for the visited stack but share
 * SwitchPageLogic. Modal pages follow a similar path through static state common to all managers.
 */
#include "framework/pages/PageManager.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Serialization.h"
#include "engine/core/Transform.h"
#include "engine/ui/UIEventSystem.h"
#include "engine/ui/UITransform.h"

namespace Tovik::Framework::UI::Paging {

// The modal methods are static, yet a listener needs an object to be bound to; this one does not
// depend on the life of any manager.
PageManager::ModalSteps PageManager::s_ModalSteps;

void PageManager::RegisterFields(Engine::FieldList<PageManager>& f) {
    f.Add("m_PagesParent", &PageManager::m_PagesParent)
        .Add("m_ModalPagesParent", &PageManager::m_ModalPagesParent)
        .Add("m_StartPage", &PageManager::m_StartPage)
        .Add("m_SwitchOnStart", &PageManager::m_SwitchOnStart)
        .Add("m_TrackingMode", &PageManager::m_TrackingMode)
        .Add("m_InstantStartPage", &PageManager::m_InstantStartPage);
}

// Keys are compared by address, so there must be exactly one; the function-local static is built
// on first use.
const PageManagerKey& PageManager::Key() {
    static const PageManagerKey key;
    return key;
}

// A shown modal page blocks switching for as long as it is up, not just while it slides.
bool PageManager::IsSwitchAllowed() const { return !m_SwitchingInPage && !m_SwitchingOutPage && !s_ShownModal; }

void PageManager::SwitchPage(Page* nextPage, bool isInstant) {
    if (!IsSwitchAllowed() || nextPage == nullptr || nextPage->Manager() != this) return;
    Track(*nextPage);
    SwitchPageLogic(nextPage, isInstant);
}

// The size tests together mean exactly one entry. With IndirectPagesSwitching, stack [A] and A on
// screen, going to B whose PreviousPage is A gives [B]; going to an unrelated X gives [A, X], so
// SwitchBackTracked can return to A.
void PageManager::Track(Page& nextPage) {
    if (m_TrackingMode == PageTrackingMode::IndirectPagesSwitching && m_TrackedPages.size() < 2 && m_CurrentPage &&
        m_CurrentPage.Get() == nextPage.PreviousPage() && !m_TrackedPages.empty())
        m_TrackedPages.pop_back();
    m_TrackedPages.emplace_back(&nextPage);
}

void PageManager::SwitchPageLogic(Page* nextPage, bool isInstant) {
    if (nextPage == nullptr || nextPage == m_CurrentPage.Get()) return;
    s_ActiveManger = this;
    Engine::Transform& parent = m_PagesParent->GetTransform();
    Engine::Transform& page = nextPage->GetTransform();
    if (page.GetParent() != &parent) page.SetParent(&parent);
    page.SetAsLastSibling();
    // The page is recorded and the listener added before the slide is started, so an end event
    // raised during that call still finds both in place.
    m_SwitchingInPage = nextPage;
    nextPage->OnSwitchInEnd().AddListener(SARVO_METHOD(this, PageManager::HandOver));
    nextPage->SwitchInByManager(&Key(), parent, isInstant);
}

void PageManager::HandOver() {
    Page* incoming = m_SwitchingInPage.Get();
    // Without this the listener would stay and run again at the page's next arrival.
    if (incoming) incoming->OnSwitchInEnd().RemoveListener(SARVO_METHOD(this, PageManager::HandOver));
    Page* current = m_CurrentPage.Get();
    m_CurrentPage = incoming;
    m_SwitchingInPage = nullptr;
    if (!current) return;
    // Set before the old page is asked to leave, which keeps IsSwitchAllowed false until
    // EndSwitchOut. When there was no old page the manager is idle already.
    m_SwitchingOutPage = current;
    current->OnSwitchOutEnd().AddListener(SARVO_METHOD(this, PageManager::EndSwitchOut));
    current->SwitchOutByManager(&Key());
}

void PageManager::EndSwitchOut() {
    if (Page* outgoing = m_SwitchingOutPage.Get())
        outgoing->OnSwitchOutEnd().RemoveListener(SARVO_METHOD(this, PageManager::EndSwitchOut));
    m_SwitchingOutPage = nullptr;
}

void PageManager::SwitchBackDirect() {
    if (!IsSwitchAllowed()) return;
    Page* current = m_CurrentPage.Get();
    if (!current) return;
    Page* previous = current->PreviousPage();
    if (previous) {
        // From A to B and back, with stack [A, B], this leaves [A]; with AllSwitchings it becomes
        // [A, B, A]. Without a previous page the stack is untouched and SwitchPageLogic ignores
        // the null.
        if (m_TrackingMode == PageTrackingMode::IndirectPagesSwitching) m_TrackedPages.clear();
        m_TrackedPages.emplace_back(previous);
    }
    SwitchPageLogic(previous, false);
}

void PageManager::SwitchBackTracked(bool isInstant) {
    if (!IsSwitchAllowed() || m_TrackedPages.size() < 2) return;
    // Stack [A, B, C] becomes [A, B] and B is shown. Calling SwitchPageLogic directly keeps B from
    // being pushed a second time.
    m_TrackedPages.pop_back();
    SwitchPageLogic(m_TrackedPages.back().Get(), isInstant);
}

void PageManager::SwitchOutCurrent() {
    if (!IsSwitchAllowed()) return;
    if (Page* current = m_CurrentPage.Get()) current->SwitchOut();
}

void PageManager::ShowModal(ModalPage* modal, bool isInstant) {
    PageManager* manager = ActiveManger();
    // Needs an active manager, so no modal page can open before some manager has started a switch.
    // Refused requests are dropped, not queued.
    if (IsModalSwitching() || modal == nullptr || s_ShownModal || manager == nullptr) return;
    s_ShownModal = modal;
    Engine::Transform& parent = manager->m_ModalPagesParent->GetTransform();
    Engine::Transform& page = modal->GetTransform();
    if (page.GetParent() != &parent) page.SetParent(&parent);
    page.SetAsLastSibling();
    s_IsSwitcingInModal = true;
    modal->OnSwitchInEnd().AddListener(SARVO_METHOD(&s_ModalSteps, PageManager::ModalSteps::End));
    // Must precede the slide: if End ran inside that call, setting the flag afterwards would leave
    // it stuck at true.
    s_IsModalSwitching = true;
    modal->SwitchInByManager(&Key(), parent, isInstant);
}

void PageManager::HideModal(ModalPage* modal) {
    if (IsModalSwitching() || !s_ShownModal || modal != s_ShownModal.Get()) return;
    s_IsSwitcingInModal = false;
    modal->OnSwitchOutEnd().AddListener(SARVO_METHOD(&s_ModalSteps, PageManager::ModalSteps::End));
    s_IsModalSwitching = true;
    modal->SwitchOutByManager(&Key());
}

void PageManager::ModalSteps::End() {
    s_IsModalSwitching = false;
    ModalPage* modal = s_ShownModal.Get();
    // One step ends both directions. After a show the modal page stays recorded, which keeps the
    // managers blocked; only the end of a hide clears it.
    if (s_IsSwitcingInModal) {
        if (modal) modal->OnSwitchInEnd().RemoveListener(SARVO_METHOD(this, PageManager::ModalSteps::End));
        return;
    }
    if (modal) modal->OnSwitchOutEnd().RemoveListener(SARVO_METHOD(this, PageManager::ModalSteps::End));
    s_ShownModal = nullptr;
}

void PageManager::OnStart() {
    if (!m_SwitchOnStart || m_CurrentPage) return;
    IPage* start = PageOf(m_StartPage, *this, "m_StartPage");
    if (!start) return;
    if (m_InstantStartPage)
        start->InstantSwitchIn();
    else
        start->SwitchIn();
}

void PageManager::OnFrame() {
    if (s_ActiveManger.Get() != this) return;
    const Engine::UIEventSystem* events = Engine::UIEventSystem::Current();
    if (events && events->WasBackKeyPressedThisFrame()) SwitchBackDirect();
}

void PageManager::OnDisable() {
    m_TrackedPages.clear();
    m_CurrentPage = nullptr;
    // Slides may still be running, so the listeners are removed while the references can still
    // find the pages. The shared modal state and the active manager are left as they are.
    if (Page* incoming = m_SwitchingInPage.Get())
        incoming->OnSwitchInEnd().RemoveListener(SARVO_METHOD(this, PageManager::HandOver));
    if (Page* outgoing = m_SwitchingOutPage.Get())
        outgoing->OnSwitchOutEnd().RemoveListener(SARVO_METHOD(this, PageManager::EndSwitchOut));
    m_SwitchingInPage = nullptr;
    m_SwitchingOutPage = nullptr;
}

}  // namespace Tovik::Framework::UI::Paging
