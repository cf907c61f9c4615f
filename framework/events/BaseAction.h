#pragma once
// BaseAction: an action seen without its parameter types, as stored wiring handles it. An action
// is a small wrapper of one callable; AddToEvent/RemoveFromEvent call back the event's operation
// for the action's own parameter count (see BaseEvent).
#include "framework/events/ArgTypeList.h"
#include "framework/events/Callable.h"

#include <string_view>

namespace Tovik::Framework::GenericEventSystem {

class BaseEvent;

class BaseAction {
public:
    virtual ~BaseAction() = default;

    // Virtual operations in their fixed slot order.
    // The wrapped callable, its signature erased (the bound method's own parameter types).
    virtual const Callable& RawAction() const = 0;
    // The parameter types; null (no list at all) for the parameterless action.
    virtual const ArgTypeList* ArgTypes() const = 0;
    // The name of the callable's method.
    virtual std::string_view ActionName() const = 0;
    virtual void AddToEvent(BaseEvent& event) = 0;
    virtual void RemoveFromEvent(BaseEvent& event) = 0;

protected:
    BaseAction() = default;
    BaseAction(const BaseAction&) = default;
    BaseAction& operator=(const BaseAction&) = default;
};

}  // namespace Tovik::Framework::GenericEventSystem
