/*
 * Adds a rounded-down step to the base timer's reports, raised after OnUpdateTimer and only when
 * the step changes.
 */
#include "framework/timers/SnappedTimer.h"

#include <cmath>
#include <limits>

namespace Tovik::Framework::Timers {

bool TimeSnapper::SnapTime(float elapsedTime, float snap, float& prevSnappedTime) {
    // At 2.7 with a snap of 1 the remainder is 0.7 and the step 2. A snap of 0 would make fmod
    // return NaN, hence the test.
    const float step = snap > 0 ? elapsedTime - std::fmod(elapsedTime, snap) : elapsedTime;
    if (!(std::fabs(step - prevSnappedTime) > std::numeric_limits<float>::denorm_min())) return false;
    prevSnappedTime = step;
    return true;
}

void SnappedTimer::AddEvents(GES::EventList list) {
    NormalTimer::AddEvents(list);
    list.Add(&OnSnappedUpdate);
}

void SnappedTimer::OnUpdate(float elapsedTime) {
    NormalTimer::OnUpdate(elapsedTime);
    if (TimeSnapper::SnapTime(elapsedTime, m_Snap, m_SnappedTime)) OnSnappedUpdate.Invoke(m_SnappedTime);
}

}  // namespace Tovik::Framework::Timers
