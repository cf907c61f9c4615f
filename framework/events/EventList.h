#pragma once
// EventList: what IMultipleEvent::AddEvents appends a holder's events to. It wraps a list owned
// by the caller; Add appends, an empty entry included. The events stay owned by their holder.
#include <vector>

namespace Tovik::Framework::GenericEventSystem {

class BaseEvent;

class EventList {
public:
    explicit EventList(std::vector<BaseEvent*>& list) : m_List(&list) {}
    void Add(BaseEvent* event) { m_List->push_back(event); }

private:
    std::vector<BaseEvent*>* m_List;
};

}  // namespace Tovik::Framework::GenericEventSystem
