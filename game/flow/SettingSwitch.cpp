/*
 * Turns a stored on/off flag into a pair of events, and offers a mixer group's volume as a pair of
 * actions. The first announcement and every flip both end in Announce, which reads the flag back
 * from its resource, so the switch keeps no copy of the value. The two classes never call each
 * other; scene wiring joins them.
 */
#include "game/flow/SettingSwitch.h"

#include "engine/core/Serialization.h"
#include "framework/events/CustomAction.h"
#include "game/flow/LevelNumberText.h"

namespace Tovik::Sarvo::UI {

void SettingSwitch::Announce() {
    const Framework::PrimaryResourceSystem::BoolResource* flag = m_Resource.Get();
    if (!flag) return;
    if (flag->GetValue())
        OnTurnOn.Invoke();
    else
        OnTurnOff.Invoke();
}

void SettingSwitch::Flip() {
    Framework::PrimaryResourceSystem::BoolResource* flag = m_Resource.Get();
    if (!flag) return;
    flag->SetValue(!flag->GetValue());
    // Saved before the announcement, so listeners run after the new value has been handed to
    // storage.
    flag->Save();
    Announce();
}

void SettingSwitch::AddEvents(Framework::GenericEventSystem::EventList list) {
    list.Add(&OnTurnOn);
    list.Add(&OnTurnOff);
}

void SettingSwitch::OnEnable() {
    Framework::UI::ActionsAndEvents::BaseButtonEvent* button = m_ButtonEvent.Get();
    if (!button) return;
    m_Listened = button;
    button->OnClick.AddListener(SARVO_METHOD(this, SettingSwitch::Flip));
}

void SettingSwitch::OnDisable() {
    // Uses the button remembered by OnEnable, not m_ButtonEvent, so the listener comes off the
    // button it was added to even if the field has changed since.
    if (Framework::UI::ActionsAndEvents::BaseButtonEvent* button = m_Listened.Get())
        button->OnClick.RemoveListener(SARVO_METHOD(this, SettingSwitch::Flip));
    m_Listened = nullptr;
}

void MixerGroupSwitch::TurnOn() {
    if (Engine::AudioMixerGroup* group = m_Group.Get()) group->SetVolume(m_OnVolume);
}

void MixerGroupSwitch::TurnOff() {
    if (Engine::AudioMixerGroup* group = m_Group.Get()) group->SetVolume(0);
}

void MixerGroupSwitch::AddActions(Framework::GenericEventSystem::ActionList list) {
    using Framework::GenericEventSystem::MakeAction;
    list.Add(MakeAction(SARVO_METHOD(this, MixerGroupSwitch::TurnOn)));
    list.Add(MakeAction(SARVO_METHOD(this, MixerGroupSwitch::TurnOff)));
}

void RegisterSettingTypes() {
    Engine::TypeRegistry::Register<SettingSwitch, Engine::Component>("Tovik.Sarvo.UI.SettingSwitch");
    Engine::TypeRegistry::Register<MixerGroupSwitch, Engine::Component>("Tovik.Sarvo.UI.MixerGroupSwitch");
    Engine::TypeRegistry::Register<LevelNumberText, Engine::Component>("Tovik.Sarvo.UI.LevelNumberText");
}

}  // namespace Tovik::Sarvo::UI
