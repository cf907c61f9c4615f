/*
 * Runs on one clock, m_StartTime: StartDelay and OnStart set it to the current game time, and
 * OnFrame compares the time since then with the initial delay once and with the repeating delay
 * afterwards. Raising happens only in OnFrame.
 */
#include "framework/extensions/RepeatingDelayEvent.h"

#include "framework/events/CustomAction.h"

#include "engine/core/Time.h"

namespace Tovik::Framework::GenericEventSystem::Extensions {

void RepeatingDelayEvent::StartDelay() {
    m_IsStarted = true;
    m_StartTime = Engine::Time::Elapsed();
}

void RepeatingDelayEvent::OnStart() {
    if (m_IsStarted) m_StartTime = Engine::Time::Elapsed();
}

void RepeatingDelayEvent::OnFrame() {
    if (!m_IsStarted) return;
    const float elapsed = Engine::Time::Elapsed() - m_StartTime;
    if (!m_InitialDelayPassed) {
        if (elapsed < m_InitialDelay) return;
        m_InitialDelayPassed = true;
        // Adding the delay keeps the overshoot: start 0, delay 1 and a frame at 1.3 give start 1,
        // not 1.3.
        m_StartTime += m_InitialDelay;
        OnAfterInitialDelay.Invoke();
        // elapsed still counts from the old start, so it can't be tested against the repeating
        // delay.
        return;
    }
    if (elapsed < m_RepeatingDelay) return;
    m_StartTime += m_RepeatingDelay;
    OnAfterRepeatingDelay.Invoke();
}

void RepeatingDelayEvent::AddEvents(EventList list) {
    list.Add(&OnAfterInitialDelay);
    list.Add(&OnAfterRepeatingDelay);
}

void RepeatingDelayEvent::AddActions(ActionList list) {
    list.Add(MakeAction(SARVO_METHOD(this, RepeatingDelayEvent::StartDelay)));
    list.Add(MakeAction(SARVO_METHOD(this, RepeatingDelayEvent::StopDelay)));
}

}  // namespace Tovik::Framework::GenericEventSystem::Extensions
