/*
 * Visits the world's scene objects, finds wall components by dynamic cast and returns the totals
 * by value, keeping nothing between calls.
 */
#include "game/flow/LevelWalls.h"

#include "engine/core/SceneObject.h"
#include "game/environment/WallDestroyer.h"

namespace Tovik::Sarvo {

TovikBrontelSdk::WallTally CountLevelWalls(const Engine::World& world) {
    TovikBrontelSdk::WallTally tally;
    world.ForEachSceneObject([&tally](Engine::SceneObject& object) {
        if (!object.IsActiveInHierarchy()) return;
        for (Engine::Component* component : object.GetComponents())
            if (auto* wall = dynamic_cast<Environment::WallDestroyer*>(component); wall && wall->IsActiveAndEnabled()) {
                ++tally.walls;
                // Raised only for a wall already counted above, so burst never exceeds walls.
                if (wall->IsDestroyed()) ++tally.burst;
            }
    });
    return tally;
}

}  // namespace Tovik::Sarvo
