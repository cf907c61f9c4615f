/*
 * Enters the movement components in the type registry, after the event, tween and physics types
 * that their fields draw on. Each class is registered with its base, and a base comes before the
 * classes derived from it, so new entries should keep that order.
 */
#include "framework/movement/MovementTypes.h"

#include "framework/events/EventTypes.h"
#include "framework/movement/Chasing.h"
#include "framework/movement/MoveUpdater.h"
#include "framework/movement/PathMover.h"
#include "framework/movement/VelocityStabler.h"

#include "engine/core/TypeRegistry.h"

#include <string>

namespace Tovik::Framework::ControlledMovement {

void RegisterMovementTypes() {
    using Engine::Component;
    using Engine::TypeRegistry;
    GenericEventSystem::RegisterEventTypes();
    Engine::RegisterTweenTypes();
    Engine::RegisterPhysics2DTypes();
    // Scene files hold these full names, so changing one here leaves scenes that use the old name
    // without a match.
    const std::string ns = "Tovik.Framework.ControlledMovement.";
    TypeRegistry::Register<MoveUpdater, Component>(ns + "MoveUpdater");
    TypeRegistry::Register<FixedRateMoveUpdater, MoveUpdater>(ns + "FixedRateMoveUpdater");
    TypeRegistry::Register<FrameRateMoveUpdater, MoveUpdater>(ns + "FrameRateMoveUpdater");
    TypeRegistry::Register<LateMoveUpdater, MoveUpdater>(ns + "LateMoveUpdater");
    TypeRegistry::Register<ChasingVelocityCalculator, Component>(ns + "ChasingVelocityCalculator");
    TypeRegistry::Register<RangeDistanceChasingVelocity, ChasingVelocityCalculator>(ns + "RangeDistanceChasingVelocity");
    TypeRegistry::Register<StraightRangeDistanceChasingVelocity, RangeDistanceChasingVelocity>(
        ns + "StraightRangeDistanceChasingVelocity");
    TypeRegistry::Register<PathMover, Component>(ns + "PathMover");
    TypeRegistry::Register<PathChaseInfo, Component>(ns + "PathChaseInfo");
    TypeRegistry::Register<Rigidbody2DChaseInfo, Component>(ns + "Rigidbody2DChaseInfo");
    // This class sits in the Physics2D namespace, so its name is written out in full instead of
    // being built from ns.
    TypeRegistry::Register<Physics2D::VelocityStabler, Component>("Tovik.Framework.Physics2D.VelocityStabler");
}

}  // namespace Tovik::Framework::ControlledMovement
