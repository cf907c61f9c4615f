/*
 * Implements how pages slide in and out and how their switch requests travel. A slide places the
 * page, builds a paused tween, raises the start event and then plays; the tween's completion
 * raises the end event. Page and ModalPage do not move themselves: their switch calls go to
 * PageManager, whose key the slide methods demand. Creation links the page to its id and then runs
 * the callbacks that were waiting for it.
 */
#include "framework/pages/BasePage.h"

#include "framework/pages/DistinctivePage.h"
#include "framework/pages/PageManager.h"

#include "engine/core/Serialization.h"
#include "engine/core/Transform.h"
#include "engine/tween/TransformTweens.h"

#include <algorithm>

namespace Tovik::Framework::UI::Paging {

using Engine::Vector3;

void BasePage::RegisterFields(Engine::FieldList<BasePage>& f) {
    f.Add("m_DistinctiveID", &BasePage::m_DistinctiveID)
        .Add("m_CurrentAsSwitchInStart", &BasePage::m_CurrentAsSwitchInStart)
        .Add("m_SwitchInStartPosition", &BasePage::m_SwitchInStartPosition)
        .Add("m_SwitchOutEndPosition", &BasePage::m_SwitchOutEndPosition)
        .Add("switchInDuration", &BasePage::switchInDuration)
        .Add("switchInEase", &BasePage::switchInEase)
        .Add("switchOutDuration", &BasePage::switchOutDuration)
        .Add("switchOutEase", &BasePage::switchOutEase);
}

// The order of these calls sets each event's index, so inserting or swapping one shifts what an
// index refers to.
void BasePage::AddEvents(GenericEventSystem::EventList list) {
    list.Add(&m_OnSwitchInStart);
    list.Add(&m_OnSwitchInEnd);
    list.Add(&m_OnSwitchOutStart);
    list.Add(&m_OnSwitchOutEnd);
}

DistinctivePage* BasePage::DistinctiveID() const { return m_DistinctiveID.Get(); }

void BasePage::OnCreate() {
    // m_IsInitialized is still false during this call, so a callback added from within it is
    // stored and runs below with the others.
    if (DistinctivePage* id = m_DistinctiveID.Get()) id->LinkPage(this);
    m_IsInitialized = true;
    // Taken out first: a callback may add another, which then runs at once.
    std::vector<GenericEventSystem::TypedCallable<>> callbacks;
    callbacks.swap(m_OnAfterInitialize);
    for (const auto& callback : callbacks) callback();
}

// The slide's completion handler refers to an event stored in this page, so the tween must not
// outlive it.
void BasePage::OnDestroy() { m_Slide.Kill(); }

void BasePage::AddOnAfterInitialize(const GenericEventSystem::TypedCallable<>& callback) {
    if (m_IsInitialized) {
        m_OnAfterInitialize.clear();
        callback();
        return;
    }
    // Duplicates are kept: a callback added twice before creation runs twice.
    m_OnAfterInitialize.push_back(callback);
}

// Removes one match, the latest added, and ignores a callback that is not stored: with A, B, A
// stored, removing A leaves A, B. Once OnCreate has taken the list out, removal no longer stops a
// callback that is still waiting its turn there.
void BasePage::RemoveOnAfterInitialize(const GenericEventSystem::TypedCallable<>& callback) {
    auto it = std::find(m_OnAfterInitialize.rbegin(), m_OnAfterInitialize.rend(), callback);
    // A reverse iterator's base() points one element past the one it denotes, so it is advanced
    // first to make erase hit the match itself.
    if (it != m_OnAfterInitialize.rend()) m_OnAfterInitialize.erase(std::next(it).base());
}

namespace {

// The slide's move: to `end` in the parent's space, killed when complete, raising `arrived` then.
Engine::TweenHandle Slide(Engine::Transform& transform, const Vector3& end, float duration, Engine::Ease ease,
                          GenericEventSystem::CustomEvent<>& arrived) {
    Engine::Tween& tween = Engine::TransformTweens::LocalMove(transform, end, duration);
    if (ease != Engine::Ease::Unset) tween.SetEase(ease);
    // The event is captured by reference, so it must live as long as the tween; callers pass a
    // member of the page, and OnDestroy kills the slide.
    tween.SetAutoKill(true).OnComplete([&arrived] { arrived.Invoke(); });
    // Returned paused so that the caller can store the handle and raise its start event before any
    // movement.
    tween.Pause();
    return tween.Handle();
}

}  // namespace

void BasePage::SwitchInByManager(const PageManagerKey* key, Engine::Transform& parent, bool isInstant) {
    // A call without the manager's key is ignored silently: nothing moves and no event is raised.
    if (!PageManager::IsKey(key)) return;
    Engine::Transform& transform = GetTransform();
    if (isInstant) {
        transform.SetLocalPosition(Vector3::Zero());
        m_OnSwitchInStart.Invoke();
        m_OnSwitchInEnd.Invoke();
        return;
    }
    Engine::Vector2 start = m_SwitchInStartPosition;
    if (m_CurrentAsSwitchInStart) {
        // Takes the page's world position into the parent's space. Only x and y are kept; z
        // becomes 0, matching the slide's end point.
        const Vector3 there = parent.InverseTransformPoint(transform.GetPosition());
        start = Engine::Vector2(there.x, there.y);
    }
    // The tween is given only an end point, so the transform has to be placed at the start before
    // the slide is built.
    transform.SetLocalPosition(Vector3(start.x, start.y, 0));
    m_Slide = Slide(transform, Vector3::Zero(), switchInDuration, switchInEase, m_OnSwitchInEnd);
    m_OnSwitchInStart.Invoke();
    m_Slide.Play();
}

void BasePage::SwitchOutByManager(const PageManagerKey* key) {
    if (!PageManager::IsKey(key)) return;
    Engine::Transform& transform = GetTransform();
    transform.SetLocalPosition(Vector3::Zero());
    m_Slide = Slide(transform, Vector3(m_SwitchOutEndPosition.x, m_SwitchOutEndPosition.y, 0), switchOutDuration,
                    switchOutEase, m_OnSwitchOutEnd);
    // Raised between building and playing the tween, so its listeners run before the page starts
    // to leave.
    m_OnSwitchOutStart.Invoke();
    m_Slide.Play();
}

// ---- Page ------------------------------------------------------------------------------------------

void Page::RegisterFields(Engine::FieldList<Page>& f) {
    f.Add("m_Manager", &Page::m_Manager).Add("m_PreviousPage", &Page::m_PreviousPage);
}

PageManager* Page::Manager() const { return m_Manager.Get(); }

Page* Page::PreviousPage() const {
    IPage* previous = PageOf(m_PreviousPage, *this, "m_PreviousPage");
    // The reference may resolve to a page of another kind, such as a ModalPage; the cast turns
    // that into null.
    return previous ? dynamic_cast<Page*>(previous->GetPage()) : nullptr;
}

bool Page::IsSwitchAllowed() const {
    const PageManager* manager = Manager();
    return manager && manager->IsSwitchAllowed();
}

void Page::SwitchIn() {
    if (PageManager* manager = Manager()) manager->SwitchPage(this, false);
}

void Page::InstantSwitchIn() {
    if (PageManager* manager = Manager()) manager->SwitchPage(this, true);
}

void Page::SwitchOut() {
    if (PageManager* manager = Manager()) manager->SwitchBackDirect();
}

// ---- ModalPage -------------------------------------------------------------------------------------

bool ModalPage::IsSwitchAllowed() const {
    // A modal page has no manager of its own, so the active one decides; with none active, no
    // switch is allowed.
    const PageManager* manager = PageManager::ActiveManger();
    return manager && manager->IsSwitchAllowed();
}

void ModalPage::SwitchIn() { PageManager::ShowModal(this, false); }
void ModalPage::InstantSwitchIn() { PageManager::ShowModal(this, true); }
void ModalPage::SwitchOut() { PageManager::HideModal(this); }

}  // namespace Tovik::Framework::UI::Paging
