#pragma once
// EngineStopWatch: a pausable stopwatch on game time (the world's scaled clock, so it slows down
// and stops with the time scale). Its zero value is a stopped watch at 0.
//
//   Restart  start time = now, elapsed = 0, running
//   Resume   when stopped: start time = now, running (the elapsed time is kept)
//   Pause    when running: elapsed += now - start time, start time = now, stopped
//   ElapsedTime  elapsed, plus now - start time while running
#include "engine/core/Time.h"

namespace Tovik::Framework::Timers {

struct EngineStopWatch {
    float m_StartTime = 0;
    float m_ElapsedTime = 0;
    bool m_IsRunning = false;

    float ElapsedTime() const { return m_IsRunning ? m_ElapsedTime + (Engine::Time::Elapsed() - m_StartTime) : m_ElapsedTime; }
    bool IsRunning() const { return m_IsRunning; }

    void Restart() {
        m_StartTime = Engine::Time::Elapsed();
        m_ElapsedTime = 0;
        m_IsRunning = true;
    }
    void Resume() {
        if (m_IsRunning) return;
        m_StartTime = Engine::Time::Elapsed();
        m_IsRunning = true;
    }
    void Pause() {
        if (!m_IsRunning) return;
        const float now = Engine::Time::Elapsed();
        m_ElapsedTime += now - m_StartTime;
        m_StartTime = now;
        m_IsRunning = false;
    }
};

}  // namespace Tovik::Framework::Timers
