#pragma once
// BrickObject: a brick of a breakable wall that plays a random impact sound (m_AudioAction's
// PlayRandom) when, loose, it hits something. A brick plays at most once per m_CooldownTime
// seconds of game time (m_LastPlayTime is when it last played), so a burst wall whose bricks
// bounce off the floor and each other is heard as a clatter, not as one sound per contact. While
// its rigid body is kinematic (the wall stands) it plays nothing.
#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"
#include "framework/presentation/AudioAction.h"

namespace Tovik::Sarvo::Environment {

class BrickObject final : public Engine::Component {
public:
    static void RegisterFields(Engine::FieldList<BrickObject>& f) {
        f.Add("m_AudioAction", &BrickObject::m_AudioAction)
            .Add("m_CooldownTime", &BrickObject::m_CooldownTime)
            .Add("m_LastPlayTime", &BrickObject::m_LastPlayTime);
    }

protected:
    void OnContactEnter(const Engine::Contact& contact) override;

private:
    Engine::Ref<Framework::Audio::RandomAudioAction> m_AudioAction;
    float m_CooldownTime = 0.1f;
    float m_LastPlayTime = 0;
    bool m_HasPlayed = false;  // the first impact plays whatever m_LastPlayTime holds
};

void RegisterBrickTypes();

}  // namespace Tovik::Sarvo::Environment
