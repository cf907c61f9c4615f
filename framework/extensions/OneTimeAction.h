#pragma once
// One-shot gates. TryToDo raises OnDone the first time and OnCouldntDo once done; with
// m_AutoMarkDone (default true) the first TryToDo marks it done. MarkDone and MarkUndone set and
// clear the state without raising anything.
//
// - OneTimeAction keeps the state in memory (m_IsDone): it is forgotten when the scene is left.
// - PermanentOneTimeAction keeps it in a BoolResource (m_IsDone) and saves it at once on every
//   mark, so it survives restarts of the game. Without a resource TryToDo always raises OnDone and
//   the marks do nothing.
//
// Events: 0 OnDone, 1 OnCouldntDo. Actions: 0 TryToDo, 1 MarkDone, 2 MarkUndone. Destruction
// callbacks run when destroyed.
#include "framework/events/CustomEvent.h"
#include "framework/events/IMultipleEvent.h"
#include "framework/extensions/ActionHolder.h"
#include "framework/resources/BoolResource.h"

#include "engine/core/TypeRegistry.h"

namespace Tovik::Framework::GenericEventSystem::Extensions {

// The events and actions both gates expose, in their order.
class OneTimeGate : public ActionHolderComponent, public IMultipleEvent {
public:
    virtual void TryToDo() = 0;
    virtual void MarkDone() = 0;
    virtual void MarkUndone() = 0;

    void AddEvents(EventList list) override;
    void AddActions(ActionList list) override;

    CustomEvent<> OnDone;
    CustomEvent<> OnCouldntDo;
};

class OneTimeAction : public OneTimeGate {
public:
    void TryToDo() override;
    void MarkDone() override { m_IsDone = true; }
    void MarkUndone() override { m_IsDone = false; }
    bool IsDone() const { return m_IsDone; }

    bool m_AutoMarkDone = true;
    bool m_IsDone = false;

    static void RegisterFields(Engine::FieldList<OneTimeAction>& f) {
        f.Add("m_AutoMarkDone", &OneTimeAction::m_AutoMarkDone).Add("m_IsDone", &OneTimeAction::m_IsDone);
    }
};

class PermanentOneTimeAction : public OneTimeGate {
public:
    void TryToDo() override;
    void MarkDone() override { Mark(true); }
    void MarkUndone() override { Mark(false); }

    Engine::Ref<PrimaryResourceSystem::BoolResource> m_IsDone;  // may be empty
    bool m_AutoMarkDone = true;

    static void RegisterFields(Engine::FieldList<PermanentOneTimeAction>& f) {
        f.Add("m_IsDone", &PermanentOneTimeAction::m_IsDone)
            .Add("m_AutoMarkDone", &PermanentOneTimeAction::m_AutoMarkDone);
    }

private:
    void Mark(bool done);
};

}  // namespace Tovik::Framework::GenericEventSystem::Extensions
