#include "framework/events/EnableEvent.h"

#include "framework/events/ActionCallUtility.h"

namespace Tovik::Framework::GenericEventSystem {

namespace {
void CallAll(const std::vector<ActionRegisterData>& actions) {
    // By index: an action may change the list (a hook that edits the component's data).
    for (size_t i = 0; i < actions.size(); ++i)
        if (actions[i].m_Action) ActionCalling::ActionCallUtility::Call(actions[i], false);
}
}  // namespace

void EnableEvent::OnEnable() { CallAll(m_OnEnableActions); }
void EnableEvent::OnDisable() { CallAll(m_OnDisableActions); }

}  // namespace Tovik::Framework::GenericEventSystem
