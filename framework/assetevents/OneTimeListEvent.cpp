/*
 * Firing runs the listeners before the list is examined, so an action that a listener queues still
 * plays in that same firing.
 */
#include "framework/assetevents/OneTimeListEvent.h"

namespace Tovik::Framework::AssetEvents {

void OneTimeListEvent::AddOneTimeAction(std::shared_ptr<OneTimeAction> action, bool makeEventPersistent) {
    if (!action) return;
    if (!m_OneTimeActions) m_OneTimeActions.emplace();
    m_OneTimeActions->push_back(std::move(action));
    if (makeEventPersistent) SetKeepLoaded(true);
}

void OneTimeListEvent::FireEvent() {
    m_Event.Invoke();
    PlayOneTimeActions();
}

void OneTimeListEvent::Initialize() {
    m_Event.RemoveAllListeners();
    m_OneTimeActions.reset();
    SetKeepLoaded(false);
}

void OneTimeListEvent::PlayOneTimeActions() {
    if (!m_OneTimeActions) return;
    for (size_t i = m_OneTimeActions->size(); i-- > 0;) {
        // An action may have dropped the list (Initialize) or shortened it meanwhile.
        if (!m_OneTimeActions || i >= m_OneTimeActions->size()) continue;
        // Holding the action in a local before the erase keeps it alive through DoAction, even if
        // that call resets the list. With three entries the indexes run 2, 1, 0.
        std::shared_ptr<OneTimeAction> action = std::move((*m_OneTimeActions)[i]);
        m_OneTimeActions->erase(m_OneTimeActions->begin() + static_cast<std::ptrdiff_t>(i));
        action->DoAction();
    }
    SetKeepLoaded(false);
}

}  // namespace Tovik::Framework::AssetEvents
