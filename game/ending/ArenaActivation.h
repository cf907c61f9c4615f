#pragma once
// ArenaActivation: keeps the ending's arena (the boss, its walls of bricks and the wall tiles)
// inactive, so without a single physics body, until the character comes within m_Distance of it
// along the run; then activates it, once. Until then the level steps and loads as if the arena
// were not there. The default distance lies past the fog's end, so the arena is never seen
// appearing (the camera trails the character). A scene without a character, or a character
// already that close when the level comes to life, has the arena active from the load on.
#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"
#include "game/player/PlayerController.h"

namespace Tovik::Sarvo::Ending {

class ArenaActivation final : public Engine::Component {
public:
    Engine::SceneObject* Arena() const { return m_Arena.Get(); }
    float Distance() const { return m_Distance; }

    static void RegisterFields(Engine::FieldList<ArenaActivation>& f) {
        f.Add("m_Arena", &ArenaActivation::m_Arena).Add("m_Distance", &ArenaActivation::m_Distance);
    }

protected:
    void OnEnable() override;
    void OnFrame() override;

private:
    // Activates the arena when the character is close enough; true once nothing is left to wait for.
    bool ActivateWhenNear();

    Engine::Ref<Engine::SceneObject> m_Arena;
    float m_Distance = 100;
    Engine::Ref<PlayerControlling::PlayerController> m_Player;
    bool m_Looked = false;  // the character was looked for (at the first enabling)
};

}  // namespace Tovik::Sarvo::Ending
