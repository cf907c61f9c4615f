/*
 * Passes one on/off switch to a list of entries and answers whether the whole list is on. Both
 * walks read the list afresh at each step, and both treat an absent list as nothing to do.
 */
#include "framework/timers/MultipleActivator.h"

#include "framework/events/CustomAction.h"

namespace Tovik::Framework {

namespace GES = GenericEventSystem;

bool MultipleActivator::IsActivated() const {
    if (!m_Activatables) return true;
    // By index: an entry asked may change the list.
    for (size_t i = 0; i < m_Activatables->size(); ++i) {
        IActivatable* entry = (*m_Activatables)[i].Get();
        if (entry != nullptr && !entry->IsActivated()) return false;
    }
    // Also reached when the list is empty or holds only empty entries, so a group with nothing in
    // it counts as activated.
    return true;
}

void MultipleActivator::Activate(bool isActivated) {
    if (!m_Activatables) return;
    for (size_t i = 0; i < m_Activatables->size(); ++i)
        if (IActivatable* entry = (*m_Activatables)[i].Get()) entry->Activate(isActivated);
}

void MultipleActivator::AddActions(GES::ActionList list) {
    // Activate is overloaded, so the casts choose which one is meant; both actions carry the same
    // name and differ in their parameter.
    list.Add(GES::MakeAction(this, static_cast<void (MultipleActivator::*)(bool)>(&MultipleActivator::Activate),
                             "Activate"));
    list.Add(GES::MakeAction(this, static_cast<void (MultipleActivator::*)()>(&MultipleActivator::Activate),
                             "Activate"));
    list.Add(GES::MakeAction(SARVO_METHOD(this, MultipleActivator::Deactivate)));
}

}  // namespace Tovik::Framework
