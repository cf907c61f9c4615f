/*
 * Ties a button's click to a volume resource for as long as the component is enabled, and works
 * without either of them being set.
 */
#include "framework/pages/AudioOnOffButton.h"

#include "engine/core/Serialization.h"

namespace Tovik::Framework::UI {

void AudioOnOffButton::OnEnable() {
    ActionsAndEvents::BaseButtonEvent* button = m_ButtonEvent.Get();
    if (!button) return;
    // Remembers the button actually subscribed to, so that OnDisable unsubscribes from the same
    // one even if m_ButtonEvent has been changed in between.
    m_Listened = button;
    button->OnClick.AddListener(SARVO_METHOD(this, AudioOnOffButton::OnClicked));
}

void AudioOnOffButton::OnDisable() {
    if (ActionsAndEvents::BaseButtonEvent* button = m_Listened.Get())
        button->OnClick.RemoveListener(SARVO_METHOD(this, AudioOnOffButton::OnClicked));
    m_Listened = nullptr;
}

void AudioOnOffButton::OnStart() {
    if (Audio::AudioVolumeResource* volume = m_VolumeResource.Get()) volume->SetValue(volume->GetValue());
}

void AudioOnOffButton::OnClicked() {
    Audio::AudioVolumeResource* volume = m_VolumeResource.Get();
    if (!volume) return;
    volume->ToggleOnOff();
    volume->Save();
}

}  // namespace Tovik::Framework::UI
