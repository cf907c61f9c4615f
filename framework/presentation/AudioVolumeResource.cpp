/*
 * Keeps the global listener volume in step with a stored float and raises events when it changes.
 * SetValue stores, applies and then notifies, while enabling only applies; TurnOn, TurnOff and
 * ToggleOnOff all go through SetValue.
 */
#include "framework/presentation/AudioVolumeResource.h"

#include "engine/audio/AudioListener.h"
#include "framework/events/CustomAction.h"

namespace Tovik::Framework::Audio {

void AudioVolumeResource::SetValue(float value) {
    SetValueInternal(value);
    ApplyVolume(value);
    OnChangeValue.Invoke(value);
}

void AudioVolumeResource::ApplyVolume(float value) {
    Engine::AudioListener::SetVolume(value);
    if (value != 0)
        OnTurnOnVolume.Invoke();
    else
        OnTurnOffVolume.Invoke();
}

// Toggling does not remember a level: from 0.4 it goes to 0, and the next toggle gives 1.
void AudioVolumeResource::ToggleOnOff() { SetValue(Engine::AudioListener::GetVolume() == 0 ? 1.0f : 0.0f); }

void AudioVolumeResource::OnEnable() {
    FloatResource::OnEnable();
    ApplyVolume(GetValue());
}

void AudioVolumeResource::AddEvents(GenericEventSystem::EventList list) {
    FloatResource::AddEvents(list);
    list.Add(&OnTurnOnVolume);
    list.Add(&OnTurnOffVolume);
}

void AudioVolumeResource::AddActions(GenericEventSystem::ActionList list) {
    FloatResource::AddActions(list);
    // Added after the base class's actions, whose numbers therefore stay the same.
    list.Add(GenericEventSystem::MakeAction(SARVO_METHOD(this, AudioVolumeResource::TurnOn)));
    list.Add(GenericEventSystem::MakeAction(SARVO_METHOD(this, AudioVolumeResource::TurnOff)));
    list.Add(GenericEventSystem::MakeAction(SARVO_METHOD(this, AudioVolumeResource::ToggleOnOff)));
}

void StartAudioVolumeSetter::OnStart() {
    // Setting the value to itself is deliberate, as SetValue reapplies the volume and raises the
    // events.
    if (AudioVolumeResource* resource = m_VolumeReosource.Get()) resource->SetValue(resource->GetValue());
}

}  // namespace Tovik::Framework::Audio
