#pragma once
// The pair diff both physics worlds run after a step: this step's pairs against the last step's,
// both sorted by `less`. Ended pairs give exit events first, then begun pairs give enter events,
// then (when asked) continuing contacts give stay events; a pair that switched between trigger
// and contact counts as ended and begun. makeEvent(pair, type) records one event.
#include "engine/physics/PhysicsTypes.h"

#include <vector>

namespace Engine {

template <class Pair, class Less, class MakeEvent>
void DiffPairs(const std::vector<Pair>& previous, const std::vector<Pair>& current, bool reportStay, Less less,
               MakeEvent makeEvent) {
    auto walk = [&](auto&& onOld, auto&& onNew, auto&& onBoth) {
        size_t i = 0, j = 0;
        while (i < previous.size() || j < current.size()) {
            if (j == current.size() || (i < previous.size() && less(previous[i], current[j]))) {
                onOld(previous[i++]);
            } else if (i == previous.size() || less(current[j], previous[i])) {
                onNew(current[j++]);
            } else if (previous[i].trigger != current[j].trigger) {
                onOld(previous[i++]);
                onNew(current[j++]);
            } else {
                onBoth(current[j++]);
                ++i;
            }
        }
    };
    auto none = [](const Pair&) {};
    walk([&](const Pair& e) { makeEvent(e, e.trigger ? PhysicsEventType::TriggerExit : PhysicsEventType::ContactExit); },
         none, none);
    walk(none,
         [&](const Pair& e) { makeEvent(e, e.trigger ? PhysicsEventType::TriggerEnter : PhysicsEventType::ContactEnter); },
         none);
    if (reportStay)
        walk(none, none, [&](const Pair& e) {
            if (!e.trigger) makeEvent(e, PhysicsEventType::ContactStay);
        });
}

// A contact record as seen from the other side: the sides swapped, the vectors negated.
template <class Record>
Record FlippedRecord(const Record& record) {
    Record r = record;
    std::swap(r.collider, r.otherCollider);
    std::swap(r.body, r.otherBody);
    std::swap(r.userData, r.otherUserData);
    r.normal = -record.normal;
    r.relativeVelocity = -record.relativeVelocity;
    for (int p = 0; p < record.pointCount; ++p) r.points[size_t(p)].normal = -record.points[size_t(p)].normal;
    return r;
}

}  // namespace Engine
