#pragma once
// The pairs a physics system has announced as begun and not yet as ended, so that a collider that
// goes away can end its pairs at once (the exits reach both sides while both still exist) and the
// world's own later exit report for them is dropped.
#include "engine/physics/PhysicsTypes.h"

#include <algorithm>
#include <cstdint>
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
        const auto found = std::find_if(m_Keys.begin(), m_Keys.end(), [&](const Key& k) { return k.a == a && k.b == b; });
        bool enter = type == PhysicsEventType::TriggerEnter || type == PhysicsEventType::ContactEnter;
        bool exit = type == PhysicsEventType::TriggerExit || type == PhysicsEventType::ContactExit;
        if (enter && found == m_Keys.end()) {
            uint32_t slot;
            if (m_Free.empty()) {
                slot = uint32_t(m_Records.size());
                m_Records.push_back(contact);
            } else {
                slot = m_Free.back();
                m_Free.pop_back();
                m_Records[slot] = contact;
            }
            m_Keys.push_back({a, b, slot, type == PhysicsEventType::TriggerEnter});
        }
        if (!exit) return true;
        if (found == m_Keys.end()) return false;
        Erase(found);
        return true;
    }

    // Takes one current pair of the collider out, or returns false when it has none left.
    bool TakePairOf(Id collider, Pair& out) {
        const auto found =
            std::find_if(m_Keys.begin(), m_Keys.end(), [&](const Key& k) { return k.a == collider || k.b == collider; });
        if (found == m_Keys.end()) return false;
        out = {found->a, found->b, found->trigger, m_Records[found->slot]};
        Erase(found);
        return true;
    }

private:
    // A pair in the order it began; its record stays in its slot, so that ending a pair moves only
    // the small keys after it.
    struct Key {
        Id a, b;
        uint32_t slot;
        bool trigger;
    };
    using KeyIterator = typename std::vector<Key>::iterator;

    void Erase(KeyIterator key) {
        m_Free.push_back(key->slot);
        m_Keys.erase(key);
    }

    std::vector<Key> m_Keys;
    std::vector<Record> m_Records;
    std::vector<uint32_t> m_Free;  // slots of m_Records no pair holds
};

}  // namespace Engine
