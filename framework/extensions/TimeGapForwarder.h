#pragma once
// TimeGapForwarder: Do forwards to OnDone at most once per m_TimeGap seconds of game time. A call
// less than the gap after the last forward is dropped; a forward sets the last-forward time to the
// last multiple of the gap, so forwards stay on a grid of the gap (with a gap of 1, calls at 1.2,
// 1.5 and 2.3 s forward the first and the third, and the last-forward time is then 2). A gap of 0
// or less forwards every call.
//
// Events: 0 OnDone. Actions: 0 Do. Destruction callbacks run when destroyed.
#include "framework/events/CustomEvent.h"
#include "framework/events/IMultipleEvent.h"
#include "framework/extensions/ActionHolder.h"

#include "engine/core/TypeRegistry.h"

namespace Tovik::Framework::GenericEventSystem::Extensions {

class TimeGapForwarder : public ActionHolderComponent, public IMultipleEvent {
public:
    void Do();
    // Game time of the last forward (0 at creation).
    float DoneTime() const { return m_DoneTime; }

    void AddEvents(EventList list) override { list.Add(&OnDone); }
    void AddActions(ActionList list) override;

    CustomEvent<> OnDone;
    float m_TimeGap = 1;

    static void RegisterFields(Engine::FieldList<TimeGapForwarder>& f) {
        f.Add("m_TimeGap", &TimeGapForwarder::m_TimeGap);
    }

private:
    float m_DoneTime = 0;
};

}  // namespace Tovik::Framework::GenericEventSystem::Extensions
