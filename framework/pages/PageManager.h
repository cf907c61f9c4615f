#pragma once
// PageManager: the pages under m_PagesParent, one on screen at a time.
//
// Switching to a page (SwitchPage, or the page's own SwitchIn) makes it the last child of
// m_PagesParent (drawn over the others) and slides it in; once it has arrived the old page slides
// out. A manager takes a switch only while idle: no page sliding in or out and no modal page shown
// (IsSwitchAllowed); anything else, a page of another manager, or the page already on screen is
// ignored without a message. The manager that started a switch last is the active one: modal pages
// open under its m_ModalPagesParent, and it alone answers the back key, going back as
// SwitchBackDirect does.
//
// Going back:
//   SwitchBackDirect   to the current page's PreviousPage (pushed on the stack; with
//                      IndirectPagesSwitching the stack is cleared first), sliding.
//   SwitchBackTracked  pops the stack and switches to its new top; fewer than 2 pages: nothing.
// The stack of visited pages: every accepted SwitchPage pushes its page. With
// IndirectPagesSwitching a switch from a page to one whose PreviousPage it is, while the stack
// holds fewer than 2 pages, replaces the top instead.
//
// One modal page at a time is shown, over every manager (ShowModal, HideModal; the state is
// shared). While one is shown, or one is sliding, no manager switches. A modal page or a page that
// is destroyed while it slides counts as gone.
//
// Before its first frame, with m_SwitchOnStart, the manager shows m_StartPage (instantly with
// m_InstantStartPage) unless a page is already on screen. Disabled, it forgets its pages and stack.
#include "framework/pages/BasePage.h"
#include "framework/pages/IPage.h"

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/UITransform.h"

#include <vector>

namespace Tovik::Framework::UI::Paging {

enum class PageTrackingMode { AllSwitchings = 0, IndirectPagesSwitching = 1 };

// What a page's slides are driven with: the manager alone can make one, and makes one only.
class PageManagerKey {
public:
    PageManagerKey(const PageManagerKey&) = delete;
    PageManagerKey& operator=(const PageManagerKey&) = delete;

private:
    PageManagerKey() = default;
    friend class PageManager;
};

class PageManager : public Engine::Component {
public:
    void SwitchPage(Page* nextPage, bool isInstant);
    void SwitchOutCurrent();
    void SwitchBackDirect();
    void SwitchBackTracked(bool isInstant);
    bool IsSwitchAllowed() const;
    Engine::UITransform* PagesParent() const { return m_PagesParent.Get(); }

    static void ShowModal(ModalPage* modal, bool isInstant);
    static void HideModal(ModalPage* modal);
    static PageManager* ActiveManger() { return s_ActiveManger.Get(); }
    // True for the manager's own key only.
    static bool IsKey(const PageManagerKey* key) { return key != nullptr && key == &Key(); }

    // Inspection.
    Page* CurrentPage() const { return m_CurrentPage.Get(); }
    Page* SwitchingInPage() const { return m_SwitchingInPage.Get(); }
    Page* SwitchingOutPage() const { return m_SwitchingOutPage.Get(); }
    // Bottom first.
    const std::vector<Engine::Ref<Page>>& TrackedPages() const { return m_TrackedPages; }
    static ModalPage* ShownModal() { return s_ShownModal.Get(); }
    static bool IsModalSwitching() { return s_IsModalSwitching && s_ShownModal; }

    Engine::Ref<Engine::UITransform> m_PagesParent;
    Engine::Ref<Engine::UITransform> m_ModalPagesParent;
    PageRef m_StartPage;
    bool m_SwitchOnStart = false;
    PageTrackingMode m_TrackingMode = PageTrackingMode::AllSwitchings;
    bool m_InstantStartPage = false;

    static void RegisterFields(Engine::FieldList<PageManager>& f);

protected:
    void OnStart() override;
    void OnFrame() override;
    void OnDisable() override;

private:
    static const PageManagerKey& Key();
    void Track(Page& nextPage);
    void SwitchPageLogic(Page* nextPage, bool isInstant);
    void HandOver();
    void EndSwitchOut();

    // The modal end step, bound as a listener of the shown modal page's events.
    struct ModalSteps {
        void End();
    };
    static ModalSteps s_ModalSteps;

    std::vector<Engine::Ref<Page>> m_TrackedPages;
    Engine::Ref<Page> m_CurrentPage;
    Engine::Ref<Page> m_SwitchingInPage;
    Engine::Ref<Page> m_SwitchingOutPage;

    static inline Engine::Ref<ModalPage> s_ShownModal;
    static inline bool s_IsModalSwitching = false;
    static inline bool s_IsSwitcingInModal = false;
    static inline Engine::Ref<PageManager> s_ActiveManger;
};

}  // namespace Tovik::Framework::UI::Paging
