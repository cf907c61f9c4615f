// The operations of the extensions too small for a file of their own: BoolEvent,
// EnterCollision2DEvent, TimePauser, TimeScaler and SceneReloader.
#include "framework/events/CustomAction.h"
#include "framework/extensions/BoolEvent.h"
#include "framework/extensions/EnterCollision2DEvent.h"
#include "framework/extensions/SceneReloader.h"
#include "framework/extensions/TimePauser.h"

#include "engine/assets/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/log/Log.h"

#include <fmt/format.h>

namespace Tovik::Framework::GenericEventSystem::Extensions {

void BoolEvent::AddActions(ActionList list) { list.Add(MakeAction(SARVO_METHOD(this, BoolEvent::RaiseEvent))); }

void EnterCollision2DEvent::OnContactEnter2D(const Engine::Contact2D& contact) {
    // No list, an empty list and null entries all let the contact through; the first condition
    // that is false ends the call without an event.
    if (m_Conditions) {
        // By index: a condition asked may change the list.
        for (size_t i = 0; i < m_Conditions->size(); ++i) {
            const IValueGetter<bool>* condition = (*m_Conditions)[i].Get();
            if (condition != nullptr && !condition->GetValue()) return;
        }
    }
    // Listeners get a pointer to the caller's contact, not a copy made here.
    OnEnter.Invoke(&contact);
}

void TimePauser::PauseTime() {
    const float scale = Engine::Time::TimeScale();
    // A second pause would otherwise save 0 over the scale to go back to.
    if (scale == 0) return;
    m_TimeScale = scale;
    Engine::Time::SetTimeScale(0);
    // Raised after the scale is 0, so a listener that calls ResumeTime really resumes.
    OnPause.Invoke();
}

void TimePauser::ResumeTime() {
    if (Engine::Time::TimeScale() != 0) return;
    // Paused at 0.5, this sets 0.5 again, or m_ResumeScale when the previous scale isn't wanted.
    // If something else set the scale to 0, nothing was saved here and m_TimeScale is still 1, so
    // the previous-scale choice gives 1.
    Engine::Time::SetTimeScale(m_ResumeWithPreviousScale && m_TimeScale != 0 ? m_TimeScale : m_ResumeScale);
    m_TimeScale = 1;
    OnResume.Invoke();
}

void TimePauser::AddEvents(EventList list) {
    list.Add(&OnPause);
    list.Add(&OnResume);
}

void TimePauser::AddActions(ActionList list) {
    list.Add(MakeAction(SARVO_METHOD(this, TimePauser::PauseTime)));
    list.Add(MakeAction(SARVO_METHOD(this, TimePauser::ResumeTime)));
}

void TimeScaler::ScaleTime() {
    // Read before the next line changes it, or the saved value would be m_TimeScale itself.
    m_PreviousTimeScale = Engine::Time::TimeScale();
    Engine::Time::SetTimeScale(m_TimeScale);
}

// The saved scale is kept, so reverting again sets the same value; before any ScaleTime it is 1.
void TimeScaler::RevertTimeScale() { Engine::Time::SetTimeScale(m_RevertToPreviousScale ? m_PreviousTimeScale : 1.0f); }

void TimeScaler::AddActions(ActionList list) {
    list.Add(MakeAction(SARVO_METHOD(this, TimeScaler::ScaleTime)));
    list.Add(MakeAction(SARVO_METHOD(this, TimeScaler::RevertTimeScale)));
}

void SceneReloader::ReloadScene() {
    Engine::SceneManager* scenes = Engine::SceneManager::Current();
    // Without a manager there is no active scene to ask for, so the call ends with an error naming
    // this asset.
    if (scenes == nullptr) {
        Engine::Log::Error(fmt::format(fmt::runtime(NoSceneManagerMessage), GetName()), this);
        return;
    }
    const Engine::Scene& active = scenes->GetActiveScene();
    // Index 0 is a valid place in the list; only a negative index goes by path.
    if (active.GetBuildIndex() >= 0) scenes->LoadScene(active.GetBuildIndex());
    else scenes->LoadScene(active.GetPath());
}

void SceneReloader::AddActions(ActionList list) { list.Add(MakeAction(SARVO_METHOD(this, SceneReloader::ReloadScene))); }

}  // namespace Tovik::Framework::GenericEventSystem::Extensions
