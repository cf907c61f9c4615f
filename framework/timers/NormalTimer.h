#pragma once
// NormalTimer: a timer on game time that reports its progress through events. It is stopped when
// made; RestartTimer starts it from 0, ResumeTimer and Activate(true) go on from where it stands
// (from 0 on a fresh timer, without OnStartTimer), PauseTimer and Activate(false) hold it.
//
// - RestartTimer raises OnStartTimer(duration), then reports OnUpdateTimer(0).
// - Each frame while it runs it reports the elapsed time; on the first frame at or past the
//   duration it reports exactly the duration, stops and raises OnEndTimer(duration). Resuming an
//   ended timer ends it again on the next frame.
// - The time scale slows and freezes it (the watch reads the scaled clock).
//
// Events (AddEvents order): 0 OnStartTimer(duration), 1 OnEndTimer(duration), 2 OnUpdateTimer(elapsed).
// Actions (AddActions order): 0 RestartTimer, 1 ResumeTimer, 2 PauseTimer, 3 Activate(bool) (the
// class's own, so a derived class's version is called). Destruction callbacks run when destroyed.
#include "framework/events/CustomAction.h"
#include "framework/events/CustomEvent.h"
#include "framework/events/DestroyCallbackList.h"
#include "framework/events/IMultipleEvent.h"
#include "framework/events/IMultipleEventHandler.h"
#include "framework/timers/EngineStopWatch.h"
#include "framework/timers/IActivatable.h"

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

namespace Tovik::Framework::Timers {

namespace GES = Tovik::Framework::GenericEventSystem;

class NormalTimer : public Engine::Component,
                    public GES::IMultipleEvent,
                    public GES::IMultipleEventHandler,
                    public IActivatable {
public:
    float Duration() const { return m_Duration; }
    float ElapsedTime() const { return m_StopWatch.ElapsedTime(); }

    void RestartTimer();
    void ResumeTimer() { m_StopWatch.Resume(); }
    void PauseTimer() { m_StopWatch.Pause(); }

    // Virtual operations in their fixed slot order.
    void AddOnDestroy(const GES::DestroyCallback& callback) override { m_OnDestroy.Add(callback); }
    void RemoveOnDestroy(const GES::DestroyCallback& callback) override { m_OnDestroy.Remove(callback); }
    // The watch runs.
    bool IsActivated() const override { return m_StopWatch.IsRunning(); }
    // Resumes on true, pauses on false.
    void Activate(bool isActivated) override;
    void AddActions(GES::ActionList list) override;
    void AddEvents(GES::EventList list) override;

    GES::CustomEvent<float> OnStartTimer;
    GES::CustomEvent<float> OnEndTimer;
    GES::CustomEvent<float> OnUpdateTimer;

    static void RegisterFields(Engine::FieldList<NormalTimer>& f) { f.Add("m_Duration", &NormalTimer::m_Duration); }

protected:
    // Reports one time: raises OnUpdateTimer(elapsedTime).
    virtual void OnUpdate(float elapsedTime);

    void OnFrame() override;
    void OnDestroy() override { m_OnDestroy.Invoke(this); }

    float m_Duration = 10;
    EngineStopWatch m_StopWatch;
    GES::DestroyCallbackList m_OnDestroy;
};

}  // namespace Tovik::Framework::Timers
