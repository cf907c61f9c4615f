#pragma once
// BoolEvent: a data asset holding one CustomEvent<bool> (m_Event) and the action that raises it,
// so components that do not know each other share a yes/no signal.
//
// Events: 0 m_Event. Actions: 0 RaiseEvent(bool). Destruction callbacks run when the asset is
// disabled and when it is destroyed.
#include "framework/events/CustomEvent.h"
#include "framework/events/IMultipleEvent.h"
#include "framework/extensions/ActionHolder.h"

namespace Tovik::Framework::GenericEventSystem::Extensions {

class BoolEvent : public ActionHolderAsset, public IMultipleEvent {
public:
    BoolEvent() : ActionHolderAsset(true) {}

    void RaiseEvent(bool value) { m_Event.Invoke(value); }

    void AddEvents(EventList list) override { list.Add(&m_Event); }
    void AddActions(ActionList list) override;

    CustomEvent<bool> m_Event;
};

}  // namespace Tovik::Framework::GenericEventSystem::Extensions
