#pragma once
// The pairs a physics system has announced as begun and not yet as ended, so that a collider that
// goes away can end its pairs at once (the exits reach both sides while both still exist) and the
// world's own later exit report for them is dropped.
#include "engine/physics/PhysicsTypes.h"

#include <algorithm>
#include <vector>

namespace Engine {

template <class Id, class Record>
class PairTracker {
public:
    struct Pair {
        Id a, b;
        bool trigger;
        Record contact;  // from a's side
    };

    // Notes one event of the world's; false when it must not be delivered (an exit of a pair that
    // was already ended).
    bool Note(PhysicsEventType type, Id a, Id b, const Record& contact) {
        auto found = std::find_if(m_Pairs.begin(), m_Pairs.end(), [&](const Pair& p) { return p.a == a && p.b == b; });
        bool enter = type == PhysicsEventType::TriggerEnter || type == PhysicsEventType::ContactEnter;
        bool exit = type == PhysicsEventType::TriggerExit || type == PhysicsEventType::ContactExit;
        if (enter && found == m_Pairs.end()) m_Pairs.push_back({a, b, type == PhysicsEventType::TriggerEnter, contact});
        if (!exit) return true;
        if (found == m_Pairs.end()) return false;
        m_Pairs.erase(found);
        return true;
    }

    // Takes one current pair of the collider out, or returns false when it has none left.
    bool TakePairOf(Id collider, Pair& out) {
        auto found = std::find_if(m_Pairs.begin(), m_Pairs.end(),
                                  [&](const Pair& p) { return p.a == collider || p.b == collider; });
        if (found == m_Pairs.end()) return false;
        out = *found;
        m_Pairs.erase(found);
        return true;
    }

private:
    std::vector<Pair> m_Pairs;
};

}  // namespace Engine
