#pragma once
// AudioOnOffButton: a button that switches the sound on and off. Before its first frame it sets
// m_VolumeResource to its own value, so the global volume and the resource's on/off events are up
// to date; each click of m_ButtonEvent (listened to while enabled) toggles the volume and saves it.
#include "framework/pages/ButtonEvents.h"
#include "framework/presentation/AudioVolumeResource.h"

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

namespace Tovik::Framework::UI {

class AudioOnOffButton : public Engine::Component {
public:
    Engine::Ref<Audio::AudioVolumeResource> m_VolumeResource;
    Engine::Ref<ActionsAndEvents::BaseButtonEvent> m_ButtonEvent;

    static void RegisterFields(Engine::FieldList<AudioOnOffButton>& f) {
        f.Add("m_VolumeResource", &AudioOnOffButton::m_VolumeResource)
            .Add("m_ButtonEvent", &AudioOnOffButton::m_ButtonEvent);
    }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnStart() override;

private:
    void OnClicked();
    Engine::Ref<ActionsAndEvents::BaseButtonEvent> m_Listened;
};

}  // namespace Tovik::Framework::UI
