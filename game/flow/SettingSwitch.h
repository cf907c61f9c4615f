#pragma once
// SettingSwitch: a button that switches a persisted flag on and off, as AudioOnOffButton does for
// the master volume (the framework's switch knows only a volume). Before its first frame it
// announces the flag's value, so what the page shows and what the flag drives agree with what is
// stored; each click of m_ButtonEvent (listened to while enabled) flips the flag, saves it at once
// and announces the new value. The settings page wires OnTurnOn / OnTurnOff to the switch's look
// and to the part it drives (MixerGroupSwitch for the music, VibrationSwitch for the haptics).
//   Events: 0 OnTurnOn, 1 OnTurnOff.
//
// MixerGroupSwitch: a mixer group's volume, on (m_OnVolume) or off (0), for flags that silence one
// group (the music) where the master volume would silence everything.
//   Actions: 0 TurnOn(), 1 TurnOff(). Destruction callbacks run when it is destroyed.
#include "engine/audio/AudioMixer.h"
#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"
#include "framework/events/CustomEvent.h"
#include "framework/events/IMultipleEvent.h"
#include "framework/extensions/ActionHolder.h"
#include "framework/pages/ButtonEvents.h"
#include "framework/resources/BoolResource.h"

namespace Tovik::Sarvo::UI {

class SettingSwitch final : public Engine::Component, public Framework::GenericEventSystem::IMultipleEvent {
public:
    // The flag's value, announced as the switch's two events.
    void Announce();
    void Flip();

    void AddEvents(Framework::GenericEventSystem::EventList list) override;

    Framework::GenericEventSystem::CustomEvent<> OnTurnOn;
    Framework::GenericEventSystem::CustomEvent<> OnTurnOff;

    static void RegisterFields(Engine::FieldList<SettingSwitch>& f) {
        f.Add("m_Resource", &SettingSwitch::m_Resource).Add("m_ButtonEvent", &SettingSwitch::m_ButtonEvent);
    }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnStart() override { Announce(); }

private:
    Engine::Ref<Framework::PrimaryResourceSystem::BoolResource> m_Resource;
    Engine::Ref<Framework::UI::ActionsAndEvents::BaseButtonEvent> m_ButtonEvent;
    Engine::Ref<Framework::UI::ActionsAndEvents::BaseButtonEvent> m_Listened;
};

class MixerGroupSwitch final : public Framework::GenericEventSystem::Extensions::ActionHolderComponent {
public:
    void TurnOn();
    void TurnOff();
    void AddActions(Framework::GenericEventSystem::ActionList list) override;

    static void RegisterFields(Engine::FieldList<MixerGroupSwitch>& f) {
        f.Add("m_Group", &MixerGroupSwitch::m_Group).Add("m_OnVolume", &MixerGroupSwitch::m_OnVolume);
    }

private:
    Engine::Ref<Engine::AudioMixerGroup> m_Group;
    float m_OnVolume = 1;
};

// Registers SettingSwitch, MixerGroupSwitch and LevelNumberText.
void RegisterSettingTypes();

}  // namespace Tovik::Sarvo::UI
