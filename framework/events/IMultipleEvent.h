#pragma once
// IMultipleEvent: a holder that exposes its events by position. AddEvents appends the holder's
// events to the list, always the same event objects in the same order (an event's position is
// its event index, part of the stored scene format), and does nothing else.
#include "framework/events/EventList.h"

namespace Tovik::Framework::GenericEventSystem {

class IMultipleEvent {
public:
    virtual void AddEvents(EventList list) = 0;

protected:
    ~IMultipleEvent() = default;
};

}  // namespace Tovik::Framework::GenericEventSystem
