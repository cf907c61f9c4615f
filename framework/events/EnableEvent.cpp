#include "framework/events/EnableEvent.h"

#include "framework/events/ActionCallUtility.h"

#include "engine/log/Log.h"

namespace Tovik::Framework::GenericEventSystem {

void EnableEvent::CallAll(const std::vector<ActionRegisterData>& actions) {
    // By index: an action may change the list (a hook that edits the component's data).
    for (size_t i = 0; i < actions.size(); ++i) {
        if (!actions[i].m_Action) continue;
        // The engine does not guard enable hooks: a bad record of a scene (a holder without
        // actions) is logged here, and the records after it still run.
        try {
            ActionCalling::ActionCallUtility::Call(actions[i], false);
        } catch (const std::exception& exception) {
            Engine::Log::Exception(exception, this);
        }
    }
}

void EnableEvent::OnEnable() { CallAll(m_OnEnableActions); }
void EnableEvent::OnDisable() { CallAll(m_OnDisableActions); }

}  // namespace Tovik::Framework::GenericEventSystem
