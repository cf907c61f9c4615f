#pragma once
// Time control on the world's global time scale (1 normal speed, 0 stopped).
//
// TimePauser (data asset, so a pause made in one scene is resumed by any scene wiring the same
// asset):
// - PauseTime: when the scale is not 0, saves it, sets it to 0 and raises OnPause; otherwise
//   nothing.
// - ResumeTime: when the scale is 0, sets it to the saved scale (with m_ResumeWithPreviousScale,
//   default true, and a saved scale that is not 0) or to m_ResumeScale (default 1), then forgets
//   the saved scale (back to 1) and raises OnResume; otherwise nothing.
// Events: 0 OnPause, 1 OnResume. Actions: 0 PauseTime, 1 ResumeTime. Destruction callbacks run
// when the asset is disabled.
//
// TimeScaler (component): ScaleTime saves the current scale and sets m_TimeScale (default 1);
// RevertTimeScale sets the saved scale back (m_RevertToPreviousScale, default true) or 1.
// Actions: 0 ScaleTime, 1 RevertTimeScale. Destruction callbacks run when destroyed.
#include "framework/events/CustomEvent.h"
#include "framework/events/IMultipleEvent.h"
#include "framework/extensions/ActionHolder.h"

#include "engine/core/TypeRegistry.h"

namespace Tovik::Framework::GenericEventSystem::Extensions {

class TimePauser : public ActionHolderAsset, public IMultipleEvent {
public:
    TimePauser() : ActionHolderAsset(false) {}

    void PauseTime();
    void ResumeTime();
    // The scale saved at pausing (1 when none is saved).
    float SavedTimeScale() const { return m_TimeScale; }

    void AddEvents(EventList list) override;
    void AddActions(ActionList list) override;

    CustomEvent<> OnPause;
    CustomEvent<> OnResume;

    bool m_ResumeWithPreviousScale = true;
    float m_ResumeScale = 1;

    static void RegisterFields(Engine::FieldList<TimePauser>& f) {
        f.Add("m_ResumeWithPreviousScale", &TimePauser::m_ResumeWithPreviousScale)
            .Add("m_ResumeScale", &TimePauser::m_ResumeScale);
    }

private:
    float m_TimeScale = 1;
};

class TimeScaler : public ActionHolderComponent {
public:
    void ScaleTime();
    void RevertTimeScale();
    float PreviousTimeScale() const { return m_PreviousTimeScale; }

    void AddActions(ActionList list) override;

    float m_TimeScale = 1;
    bool m_RevertToPreviousScale = true;

    static void RegisterFields(Engine::FieldList<TimeScaler>& f) {
        f.Add("m_TimeScale", &TimeScaler::m_TimeScale).Add("m_RevertToPreviousScale", &TimeScaler::m_RevertToPreviousScale);
    }

private:
    float m_PreviousTimeScale = 1;
};

}  // namespace Tovik::Framework::GenericEventSystem::Extensions
