#pragma once
// EnableEvent: calls stored parameterless actions when the component is enabled
// (m_OnEnableActions) and when it is disabled (m_OnDisableActions), in array order; records whose
// holder is empty are passed over. It is how scene data makes a thing happen when an object is
// switched on or off, e.g. a sound when the fever marker appears. Exposes neither events nor
// actions. What a call throws (a holder that has no actions, what the action itself throws) is
// logged with this component as context, and the next record is called.
#include "framework/events/RegisterData.h"

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

#include <vector>

namespace Tovik::Framework::GenericEventSystem {

class EnableEvent : public Engine::Component {
public:
    static void RegisterFields(Engine::FieldList<EnableEvent>& f) {
        f.Add("m_OnEnableActions", &EnableEvent::m_OnEnableActions)
            .Add("m_OnDisableActions", &EnableEvent::m_OnDisableActions);
    }

    std::vector<ActionRegisterData> m_OnEnableActions;
    std::vector<ActionRegisterData> m_OnDisableActions;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void CallAll(const std::vector<ActionRegisterData>& actions);
};

}  // namespace Tovik::Framework::GenericEventSystem
