#pragma once
// DestroyCallbackList: the destruction callbacks of an IMultipleEventHandler holder.
// Invoke calls the callbacks present when it begins, in the order they were added, with the
// holder; a callback may remove itself or add others meanwhile without changing that call.
// A holder can end without announcing it: a component whose OnCreate never ran (its object was
// never active) gets no OnDestroy. Registrations left on the list when it goes are withdrawn then,
// so that an event that outlives the holder (a data asset's) never calls into it. A copy of a
// holder starts with no callbacks: they belong to the holder they were given to.
#include "framework/events/IMultipleEventHandler.h"

#include <vector>

namespace Tovik::Framework::GenericEventSystem {

class DestroyCallbackList {
public:
    DestroyCallbackList() = default;
    DestroyCallbackList(const DestroyCallbackList&) {}
    DestroyCallbackList& operator=(const DestroyCallbackList&) { return *this; }
    ~DestroyCallbackList();

    void Add(const DestroyCallback& callback) { m_Callbacks.push_back(callback); }
    // Removes the last added callback equal to this one (same target and method); none: nothing.
    void Remove(const DestroyCallback& callback);
    // Calls the callbacks present now with the holder, provided there is at least one.
    void Invoke(IMultipleEventHandler* holder) const;
    size_t Count() const { return m_Callbacks.size(); }

private:
    std::vector<DestroyCallback> m_Callbacks;
};

}  // namespace Tovik::Framework::GenericEventSystem
