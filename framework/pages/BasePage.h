#pragma once
// Pages that a PageManager slides over each other, and the one modal page shown above them.
//
// BasePage (abstract): the slides and the page's four events.
//   Slide in (SwitchInByManager, only with the manager's key): placed at its start point in the
//   parent's local space (its current position there with m_CurrentAsSwitchInStart, else
//   m_SwitchInStartPosition), it moves to local (0, 0, 0) over switchInDuration with switchInEase
//   (unset: the tween library's default ease); OnSwitchInStart is raised as the move starts and
//   OnSwitchInEnd when it arrives. Instant: placed at (0, 0, 0), both raised at once.
//   Slide out (SwitchOutByManager, key only): from local (0, 0, 0) to m_SwitchOutEndPosition over
//   switchOutDuration with switchOutEase, raising OnSwitchOutStart, then OnSwitchOutEnd. There is
//   no instant slide out. The moves run on game time and die with the page.
//   Created (OnCreate): links itself to m_DistinctiveID when set, then runs the OnAfterInitialize
//   callbacks once; a callback added to a page already created runs at once (the stored ones are
//   dropped).
//   Events: 0 OnSwitchInStart, 1 OnSwitchInEnd, 2 OnSwitchOutStart, 3 OnSwitchOutEnd.
// Page: a page of m_Manager. SwitchIn / InstantSwitchIn ask the manager to switch to it,
//   SwitchOut asks it to go back (SwitchBackDirect); without a manager they do nothing and the page
//   allows no switch. PreviousPage: the page that going back from this one leads to: m_PreviousPage
//   (a page, a scene object with one, or a DistinctivePage) resolved to a Page, else null.
// ModalPage: shown above every manager's pages through PageManager::ShowModal / HideModal.
#include "framework/events/IMultipleEvent.h"
#include "framework/events/TypedCallable.h"
#include "framework/pages/IPage.h"

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"
#include "engine/math/Vector.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TweenTypes.h"

#include <vector>

namespace Engine {
class Transform;
}

namespace Tovik::Framework::UI::Paging {

class DistinctivePage;
class PageManager;
class PageManagerKey;

class BasePage : public Engine::Component, public IPage, public GenericEventSystem::IMultipleEvent {
public:
    // The names under which a page's settings are edited.
    static constexpr const char* DistictiveIDFieldName = "DistictiveID";
    static constexpr const char* SwitchInStartPositionName = "SwitchInStartPosition";
    static constexpr const char* SwitchOutEndPositionName = "SwitchOutEndPosition";

    GenericEventSystem::CustomEvent<>& OnSwitchInStart() override { return m_OnSwitchInStart; }
    GenericEventSystem::CustomEvent<>& OnSwitchInEnd() override { return m_OnSwitchInEnd; }
    GenericEventSystem::CustomEvent<>& OnSwitchOutStart() override { return m_OnSwitchOutStart; }
    GenericEventSystem::CustomEvent<>& OnSwitchOutEnd() override { return m_OnSwitchOutEnd; }
    BasePage* GetPage() const override { return const_cast<BasePage*>(this); }
    void AddEvents(GenericEventSystem::EventList list) override;

    void SwitchInByManager(const PageManagerKey* key, Engine::Transform& parent, bool isInstant);
    void SwitchOutByManager(const PageManagerKey* key);

    void AddOnAfterInitialize(const GenericEventSystem::TypedCallable<>& callback);
    void RemoveOnAfterInitialize(const GenericEventSystem::TypedCallable<>& callback);
    bool IsInitialized() const { return m_IsInitialized; }

    DistinctivePage* DistinctiveID() const;

    Engine::Ref<DistinctivePage> m_DistinctiveID;
    bool m_CurrentAsSwitchInStart = false;
    Engine::Vector2 m_SwitchInStartPosition;
    Engine::Vector2 m_SwitchOutEndPosition;
    float switchInDuration = 1;
    Engine::Ease switchInEase = Engine::Ease::Unset;
    float switchOutDuration = 1;
    Engine::Ease switchOutEase = Engine::Ease::Unset;

    static void RegisterFields(Engine::FieldList<BasePage>& f);

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    GenericEventSystem::CustomEvent<> m_OnSwitchInStart;
    GenericEventSystem::CustomEvent<> m_OnSwitchInEnd;
    GenericEventSystem::CustomEvent<> m_OnSwitchOutStart;
    GenericEventSystem::CustomEvent<> m_OnSwitchOutEnd;
    std::vector<GenericEventSystem::TypedCallable<>> m_OnAfterInitialize;
    bool m_IsInitialized = false;
    Engine::TweenHandle m_Slide;
};

class Page : public BasePage {
public:
    PageManager* Manager() const;
    Page* PreviousPage() const;

    bool IsSwitchAllowed() const override;
    void SwitchIn() override;
    void InstantSwitchIn() override;
    void SwitchOut() override;

    Engine::Ref<PageManager> m_Manager;
    PageRef m_PreviousPage;

    static void RegisterFields(Engine::FieldList<Page>& f);
};

class ModalPage : public BasePage {
public:
    bool IsSwitchAllowed() const override;
    void SwitchIn() override;
    void InstantSwitchIn() override;
    void SwitchOut() override;
};

}  // namespace Tovik::Framework::UI::Paging
