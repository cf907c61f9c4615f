#pragma once
// AudioVolumeResource: the master volume as a persisted float resource (0 is off; any other value
// is on and is the volume itself). Every set drives the engine's global listener volume and
// reports on or off before OnChangeValue; enabling the resource (after the stored value is loaded)
// applies the volume and reports on or off without OnChangeValue. ToggleOnOff() reads the global
// listener volume, not the stored value: 1 when it is 0, else 0.
//   Events: 0 OnChangeValue(float), 1 OnTurnOnVolume, 2 OnTurnOffVolume.
//   Actions: 0 Save(), 1 Load(), 2 SetValue(float), 3 TurnOn(), 4 TurnOff(), 5 ToggleOnOff().
// StartAudioVolumeSetter: before its first frame, sets m_VolumeReosource to its own value, so the
// global volume and every listener are brought up to date when a scene starts.
#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"
#include "framework/events/CustomEvent.h"
#include "framework/resources/FloatResource.h"

namespace Tovik::Framework::Audio {

class AudioVolumeResource final : public PrimaryResourceSystem::FloatResource {
public:
    GenericEventSystem::CustomEvent<> OnTurnOnVolume;
    GenericEventSystem::CustomEvent<> OnTurnOffVolume;

    void SetValue(float value) override;
    void TurnOn() { SetValue(1); }
    void TurnOff() { SetValue(0); }
    void ToggleOnOff();

    void AddEvents(GenericEventSystem::EventList list) override;
    void AddActions(GenericEventSystem::ActionList list) override;

protected:
    void OnEnable() override;

private:
    void ApplyVolume(float value);
};

class StartAudioVolumeSetter final : public Engine::Component {
public:
    static void RegisterFields(Engine::FieldList<StartAudioVolumeSetter>& f) {
        f.Add("m_VolumeReosource", &StartAudioVolumeSetter::m_VolumeReosource);
    }

protected:
    void OnStart() override;

private:
    Engine::Ref<AudioVolumeResource> m_VolumeReosource;
};

}  // namespace Tovik::Framework::Audio
