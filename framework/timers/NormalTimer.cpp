/*
 * Compares a stopwatch with m_Duration and turns its reading into events. Progress from
 * RestartTimer and OnFrame alike goes through the virtual OnUpdate, so a derived timer sees each
 * report.
 */
#include "framework/timers/NormalTimer.h"

namespace Tovik::Framework::Timers {

void NormalTimer::RestartTimer() {
    // The watch runs before OnStartTimer is raised, so a handler that pauses the timer takes
    // effect.
    m_StopWatch.Restart();
    OnStartTimer.Invoke(m_Duration);
    OnUpdate(0);
}

void NormalTimer::Activate(bool isActivated) {
    if (isActivated) ResumeTimer();
    else PauseTimer();
}

void NormalTimer::AddActions(GES::ActionList list) {
    list.Add(GES::MakeAction(SARVO_METHOD(this, NormalTimer::RestartTimer)));
    list.Add(GES::MakeAction(SARVO_METHOD(this, NormalTimer::ResumeTimer)));
    list.Add(GES::MakeAction(SARVO_METHOD(this, NormalTimer::PauseTimer)));
    list.Add(GES::MakeAction(SARVO_METHOD(this, NormalTimer::Activate)));
}

void NormalTimer::AddEvents(GES::EventList list) {
    list.Add(&OnStartTimer);
    list.Add(&OnEndTimer);
    list.Add(&OnUpdateTimer);
}

void NormalTimer::OnUpdate(float elapsedTime) { OnUpdateTimer.Invoke(elapsedTime); }

void NormalTimer::OnFrame() {
    if (!m_StopWatch.IsRunning()) return;
    const float elapsed = m_StopWatch.ElapsedTime();
    if (elapsed < m_Duration) {
        OnUpdate(elapsed);
        return;
    }
    OnUpdate(m_Duration);
    // Stopped before OnEndTimer is raised: a handler may call RestartTimer, and a later pause
    // would halt that new run.
    m_StopWatch.Pause();
    OnEndTimer.Invoke(m_Duration);
}

}  // namespace Tovik::Framework::Timers
