#pragma once
// IMultipleEventHandler: a holder that exposes its actions by position and announces its end.
//
// - AddActions appends one new action per exposed method, always in the same order (the position
//   is the action index), each a CustomAction bound to the holder and one of its methods, so the
//   actions of two calls compare equal entry by entry. It does nothing else.
// - AddOnDestroy adds a callback to the holder's destruction callbacks (the same one may be
//   present twice); RemoveOnDestroy removes the last added one equal to it (same target and
//   method), or does nothing. When the holder ends it calls every callback present at that moment,
//   in the order added, with itself. DestroyCallbackList does all of this for a holder.
#include "framework/events/ActionList.h"
#include "framework/events/TypedCallable.h"

namespace Tovik::Framework::GenericEventSystem {

class IMultipleEventHandler {
public:
    // Operations in their fixed slot order.
    virtual void AddActions(ActionList list) = 0;
    virtual void AddOnDestroy(const TypedCallable<IMultipleEventHandler*>& callback) = 0;
    virtual void RemoveOnDestroy(const TypedCallable<IMultipleEventHandler*>& callback) = 0;

protected:
    ~IMultipleEventHandler() = default;
};

using DestroyCallback = TypedCallable<IMultipleEventHandler*>;

}  // namespace Tovik::Framework::GenericEventSystem
