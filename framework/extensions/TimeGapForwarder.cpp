/*
 * Thins out calls to Do by game time, with m_DoneTime as its only state.
 */
#include "framework/extensions/TimeGapForwarder.h"

#include "framework/events/CustomAction.h"

#include "engine/core/Time.h"

#include <cmath>

namespace Tovik::Framework::GenericEventSystem::Extensions {

void TimeGapForwarder::Do() {
    const float now = Engine::Time::Elapsed();
    const float sinceDone = now - m_DoneTime;
    if (sinceDone < m_TimeGap) return;
    // With gap 1 and last time 0, a call at 5.7 stores 5, so 6 is open again. fmod by 0 would give
    // NaN, hence the separate case.
    m_DoneTime = m_TimeGap > 0 ? now - std::fmod(sinceDone, m_TimeGap) : now;
    OnDone.Invoke();
}

void TimeGapForwarder::AddActions(ActionList list) { list.Add(MakeAction(SARVO_METHOD(this, TimeGapForwarder::Do))); }

}  // namespace Tovik::Framework::GenericEventSystem::Extensions
