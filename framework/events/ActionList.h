#pragma once
// ActionList: what IMultipleEventHandler::AddActions appends a holder's actions to. It wraps a
// list owned by the caller, which also owns the actions appended (AddActions makes them anew on
// every call). Add appends, an empty entry included.
#include "framework/events/BaseAction.h"

#include <memory>
#include <vector>

namespace Tovik::Framework::GenericEventSystem {

class ActionList {
public:
    explicit ActionList(std::vector<std::unique_ptr<BaseAction>>& list) : m_List(&list) {}
    void Add(std::unique_ptr<BaseAction> action) { m_List->push_back(std::move(action)); }

private:
    std::vector<std::unique_ptr<BaseAction>>* m_List;
};

}  // namespace Tovik::Framework::GenericEventSystem
