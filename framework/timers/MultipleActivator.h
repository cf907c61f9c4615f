#pragma once
// MultipleActivator: switches many IActivatable things at once (m_Activatables, in array order).
//
// - IsActivated: true when the array is absent; otherwise false at the first entry that is not
//   activated (later entries are not asked), true when none is found. Empty entries are skipped.
// - Activate(flag): Activate(flag) on every entry that is not empty, in order. Activate() and
//   Deactivate() are Activate(true) and Activate(false).
//
// Actions (AddActions order): 0 Activate(bool), 1 Activate(), 2 Deactivate(). Destruction
// callbacks run when destroyed.
#include "framework/events/DestroyCallbackList.h"
#include "framework/events/IMultipleEventHandler.h"
#include "framework/events/InterfaceRef.h"
#include "framework/timers/IActivatable.h"

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

#include <optional>
#include <vector>

namespace Tovik::Framework {

class MultipleActivator : public Engine::Component,
                          public IActivatable,
                          public GenericEventSystem::IMultipleEventHandler {
public:
    using Activatables = std::vector<GenericEventSystem::InterfaceRef<IActivatable>>;

    bool IsActivated() const override;
    void Activate(bool isActivated) override;
    void Activate() { Activate(true); }
    void Deactivate() { Activate(false); }

    void AddActions(GenericEventSystem::ActionList list) override;
    void AddOnDestroy(const GenericEventSystem::DestroyCallback& callback) override { m_OnDestroy.Add(callback); }
    void RemoveOnDestroy(const GenericEventSystem::DestroyCallback& callback) override { m_OnDestroy.Remove(callback); }

    // Absent (null or left out in the scene) or a list, which may be empty.
    std::optional<Activatables> m_Activatables;

    static void RegisterFields(Engine::FieldList<MultipleActivator>& f) {
        f.Add("m_Activatables", &MultipleActivator::m_Activatables);
    }

protected:
    void OnDestroy() override { m_OnDestroy.Invoke(this); }

private:
    GenericEventSystem::DestroyCallbackList m_OnDestroy;
};

}  // namespace Tovik::Framework
