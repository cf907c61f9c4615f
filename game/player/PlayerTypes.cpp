/*
 * Makes the player's components known to the type registry under the names that scene and template
 * files use, once the engine types they build on are registered.
 */
#include "game/player/PlayerTypes.h"

#include "game/player/BendingCollider.h"
#include "game/player/GroundDetector.h"
#include "game/player/JointsRearrangement.h"
#include "game/player/PlayerAnimation.h"
#include "game/player/PlayerMovement.h"
#include "game/player/RearrangeSprings.h"
#include "game/player/UpperBodyCorrection.h"

#include "engine/animation/AnimationTypes.h"
#include "engine/core/CoreTypes.h"
#include "engine/physics/PhysicsSystem.h"

#include <string>

namespace Tovik::Sarvo::PlayerControlling {

void RegisterPlayerTypes() {
    using Engine::Component;
    using Engine::TypeRegistry;
    Engine::RegisterCoreTypes();
    Engine::RegisterPhysicsTypes();
    Engine::RegisterAnimationTypes();
    const std::string ns = "Tovik.Sarvo.PlayerControlling.";
    // Referenced types before the types whose fields refer to them.
    TypeRegistry::Register<GroundDetector, Component>(ns + "GroundDetector");
    TypeRegistry::Register<PlayerAnimation, Component>(ns + "PlayerAnimation");
    TypeRegistry::Register<JointsRearrangement, Component>(ns + "JointsRearrangement");
    // Its fields refer to GroundDetector, PlayerAnimation and JointsRearrangement, so it has to
    // stay below those three.
    TypeRegistry::Register<PlayerMovement, Component>(ns + "PlayerMovement");
    TypeRegistry::Register<BendingCollider, Component>(ns + "BendingCollider");
    TypeRegistry::Register<UpperBodyCorrection, Component>(ns + "UpperBodyCorrection");
    // Registered without the prefix, as the class is declared in the global namespace; files must
    // name it in this short form.
    TypeRegistry::Register<RearrangeSprings, Component>("RearrangeSprings");
}

}  // namespace Tovik::Sarvo::PlayerControlling
