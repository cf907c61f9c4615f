#pragma once
// SnappedTimer: a NormalTimer that also reports each step of m_Snap seconds it reaches
// (OnSnappedUpdate with the step: the largest multiple of the snap not above the reported time).
// A 10-second timer with the default snap of 1 reports steps 0, 1, ... 9 and finally 10; a frame
// that jumps over a whole step reports only the step it lands in. The last reported step is kept
// across restarts, so a restart that lands on it does not report it again.
//
// Events: NormalTimer's three, then 3 OnSnappedUpdate(step). Actions: NormalTimer's.
//
// TimeSnapper::SnapTime is the same test as a function: it computes the step of elapsedTime and,
// when it differs from prevSnappedTime, stores it there and returns true. A snap of 0 or less
// makes every time its own step.
#include "framework/timers/NormalTimer.h"

namespace Tovik::Framework::Timers {

class TimeSnapper {
public:
    TimeSnapper() = delete;
    static bool SnapTime(float elapsedTime, float snap, float& prevSnappedTime);
};

class SnappedTimer : public NormalTimer {
public:
    float SnappedTime() const { return m_SnappedTime; }
    void AddEvents(GES::EventList list) override;

    GES::CustomEvent<float> OnSnappedUpdate;

    static void RegisterFields(Engine::FieldList<SnappedTimer>& f) { f.Add("m_Snap", &SnappedTimer::m_Snap); }

protected:
    void OnUpdate(float elapsedTime) override;

    float m_Snap = 1;
    float m_SnappedTime = -1;
};

}  // namespace Tovik::Framework::Timers
