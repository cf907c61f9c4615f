/*
 * Ends a holder's registrations by two routes: Invoke calls a snapshot of the callbacks and leaves
 * the list itself alone, while the destructor hands whatever is still listed to EventUnregisteror.
 */
#include "framework/events/DestroyCallbackList.h"

#include "framework/events/EventUnregisteror.h"

namespace Tovik::Framework::GenericEventSystem {

DestroyCallbackList::~DestroyCallbackList() {
    if (!m_Callbacks.empty()) EventUnregisteror::HolderGone(m_Callbacks);
}

void DestroyCallbackList::Remove(const DestroyCallback& callback) {
    // Searches from the end: with A, B, A listed, removing A erases index 2 and leaves A, B.
    for (size_t i = m_Callbacks.size(); i-- > 0;) {
        if (m_Callbacks[i] == callback) {
            m_Callbacks.erase(m_Callbacks.begin() + static_cast<std::ptrdiff_t>(i));
            return;
        }
    }
}

void DestroyCallbackList::Invoke(IMultipleEventHandler* holder) const {
    if (m_Callbacks.empty()) return;
    const std::vector<DestroyCallback> present = m_Callbacks;  // callbacks may change the list
    for (const DestroyCallback& callback : present) callback(holder);
}

}  // namespace Tovik::Framework::GenericEventSystem
