#pragma once
// DistinctivePage: a data asset standing for one page, so that assets and other scenes can name a
// page they cannot reference. The page links itself when it is created (its m_DistinctiveID); the
// asset re-raises the page's four events as its own and forwards the switch requests to it.
// Without a linked page (never linked, or destroyed) requests do nothing and no switch is allowed.
// A second page linking is refused with kAlreadyLinkedWarning, the first link kept. Disabling the
// asset drops the link.
//   Events: 0 OnSwitchInStart, 1 OnSwitchInEnd, 2 OnSwitchOutStart, 3 OnSwitchOutEnd.
#include "framework/events/IMultipleEvent.h"
#include "framework/pages/IPage.h"

#include "engine/core/DataAsset.h"
#include "engine/core/TypeRegistry.h"

namespace Tovik::Framework::UI::Paging {

class DistinctivePage : public Engine::DataAsset, public IPage, public GenericEventSystem::IMultipleEvent {
public:
    static constexpr const char* kAlreadyLinkedWarning =
        "{0}: Another page ({1}) is already linked to this distictive page. Check other pages linking or choose "
        "another distictive page.";

    BasePage* LinkedPage() const { return m_LinkedPage.Get(); }
    // Links the page (null: drops the link). False, with the warning, when another page is linked.
    bool LinkPage(BasePage* page);

    GenericEventSystem::CustomEvent<>& OnSwitchInStart() override { return m_OnSwitchInStart; }
    GenericEventSystem::CustomEvent<>& OnSwitchInEnd() override { return m_OnSwitchInEnd; }
    GenericEventSystem::CustomEvent<>& OnSwitchOutStart() override { return m_OnSwitchOutStart; }
    GenericEventSystem::CustomEvent<>& OnSwitchOutEnd() override { return m_OnSwitchOutEnd; }
    bool IsSwitchAllowed() const override;
    void SwitchIn() override;
    void InstantSwitchIn() override;
    void SwitchOut() override;
    BasePage* GetPage() const override { return LinkedPage(); }
    void AddEvents(GenericEventSystem::EventList list) override;

    static void RegisterFields(Engine::FieldList<DistinctivePage>&) {}

protected:
    void OnDisable() override { LinkPage(nullptr); }

private:
    void Listen(BasePage& page, bool on);
    void RaiseSwitchInStart() { m_OnSwitchInStart.Invoke(); }
    void RaiseSwitchInEnd() { m_OnSwitchInEnd.Invoke(); }
    void RaiseSwitchOutStart() { m_OnSwitchOutStart.Invoke(); }
    void RaiseSwitchOutEnd() { m_OnSwitchOutEnd.Invoke(); }

    Engine::Ref<BasePage> m_LinkedPage;
    GenericEventSystem::CustomEvent<> m_OnSwitchInStart;
    GenericEventSystem::CustomEvent<> m_OnSwitchInEnd;
    GenericEventSystem::CustomEvent<> m_OnSwitchOutStart;
    GenericEventSystem::CustomEvent<> m_OnSwitchOutEnd;
};

}  // namespace Tovik::Framework::UI::Paging
