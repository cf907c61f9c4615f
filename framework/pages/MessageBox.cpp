/*
 * Runs a message box through show, wait and hide, driven by tween completions. Show and SwitchOut
 * both reset the shared count and drop any scheduled hide before they swap one animation set for
 * the other. Completions then arrive in Shown, which schedules SwitchOut, or in Hidden, which
 * deactivates the box. Clicks on the listed buttons enter at SwitchOut directly.
 */
#include "framework/pages/MessageBox.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Serialization.h"
#include "engine/core/Transform.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/UITransform.h"

namespace Tovik::Framework::UI {

void MessageBox::AddEvents(GenericEventSystem::EventList list) {
    list.Add(&OnSwitchIn);
    list.Add(&OnSwitchOut);
}

// Empty or destroyed entries are skipped. Adding and removing walk the same list, so a button
// taken out of it while the box is enabled keeps its listener.
void MessageBox::ListenToButtons(bool on) {
    for (const auto& entry : m_ButtonEvents) {
        ActionsAndEvents::BaseButtonEvent* button = entry.Get();
        if (!button) continue;
        if (on)
            button->OnClick.AddListener(SARVO_METHOD(this, MessageBox::SwitchOut));
        else
            button->OnClick.RemoveListener(SARVO_METHOD(this, MessageBox::SwitchOut));
    }
}

void MessageBox::OnEnable() { ListenToButtons(true); }
void MessageBox::OnDisable() { ListenToButtons(false); }

void MessageBox::OnDestroy() {
    // The delayed call captures this box, so it has to be killed before the box is gone.
    ForgetPendingHide();
    // The animations may outlive the box: their completions must not call it any more.
    if (!m_IsEventsInitialized) return;
    for (const Animations* set : {&m_SwithInAnimations, &m_SwithOutAnimations})
        for (const auto& animation : *set)
            if (Engine::Tween* tween = animation ? animation->GetTweenObject() : nullptr) tween->OnComplete(nullptr);
}

void MessageBox::ForgetPendingHide() {
    m_ShowWaiting.Kill();
    // The handle is emptied as well as killed, because Shown reads a set handle as a hide that is
    // already scheduled.
    m_ShowWaiting = Engine::TweenHandle();
}

void MessageBox::Show(const Engine::Vector2& position, const std::string& message, const std::string& title) {
    if (Engine::UIText* label = Message()) {
        label->SetText(message);
        label->GetSceneObject().SetActive(!message.empty());
    }
    if (Engine::UIText* label = Title()) {
        label->SetText(title);
        label->GetSceneObject().SetActive(!title.empty());
    }
    m_SwitchedAnimations = 0;
    ForgetPendingHide();
    if (Engine::UITransform* box = m_Box.Get()) {
        Engine::Transform& transform = box->GetTransform();
        transform.SetPosition(Engine::Vector3(position.x, position.y, transform.GetPosition().z));
        box->GetSceneObject().SetActive(true);
    }
    // Installed before the restart below, so that the first run is already counted.
    InstallCompletions();
    SwitchAnimations(m_SwithOutAnimations, m_SwithInAnimations);
    OnSwitchIn.Invoke();
}

void MessageBox::SwitchOut() {
    m_SwitchedAnimations = 0;
    ForgetPendingHide();
    SwitchAnimations(m_SwithInAnimations, m_SwithOutAnimations);
    OnSwitchOut.Invoke();
}

void MessageBox::InstallCompletions() {
    // Runs once, at the first Show: an animation added to the lists later, or one without a tween
    // at that moment, gets no completion. The flag also tells OnDestroy whether there are
    // callbacks to clear.
    if (m_IsEventsInitialized) return;
    m_IsEventsInitialized = true;
    for (const auto& animation : m_SwithInAnimations)
        if (Engine::Tween* tween = animation ? animation->GetTweenObject() : nullptr)
            tween->OnComplete([this] { Shown(); });
    for (const auto& animation : m_SwithOutAnimations)
        if (Engine::Tween* tween = animation ? animation->GetTweenObject() : nullptr)
            tween->OnComplete([this] { Hidden(); });
}

void MessageBox::SwitchAnimations(const Animations& from, const Animations& to) {
    for (const auto& animation : from) {
        const Engine::TweenHandle tween = animation ? animation->GetTween() : Engine::TweenHandle();
        // The outgoing set jumps to its end before the incoming set starts, so the two do not run
        // against each other.
        if (tween && tween.IsPlaying()) tween.Complete();
    }
    for (const auto& animation : to) {
        const Engine::TweenHandle tween = animation ? animation->GetTween() : Engine::TweenHandle();
        if (tween) tween.Restart(true);
    }
}

void MessageBox::Shown() {
    ++m_SwitchedAnimations;
    // With three show animations and a count starting at 0, the first two completions return at 1
    // and 2 and the third schedules the hide. The handle test stops further completions from
    // scheduling a second one.
    if (m_SwitchedAnimations < static_cast<int>(m_SwithInAnimations.size()) || m_ShowWaiting) return;
    m_ShowWaiting = Engine::Tweens::DelayedCall(m_ShowDuration, [this] { SwitchOut(); });
}

void MessageBox::Hidden() {
    ++m_SwitchedAnimations;
    if (m_SwitchedAnimations < static_cast<int>(m_SwithOutAnimations.size())) return;
    if (Engine::UITransform* box = m_Box.Get()) box->GetSceneObject().SetActive(false);
}

}  // namespace Tovik::Framework::UI
