#pragma once
// SDKSetup: starts the publisher's services once per run; the program calls SetupSDK at start-up,
// once its world exists (the game itself never does).
//
// 1. If a scene object named MainObjectName exists, nothing happens (the services run already).
// 2. The attribution object (AttributionObjectName) with its AttributionManager, kept across
//    scene loads; it comes first, as the dispatcher looks it up in step 3.
// 3. The object MainObjectName with BrontelSDK, which starts the services as it is created
//    (BrontelSDK.h), kept across scene loads.
// 4. The analytics-service object (AnalyticsServiceObjectName), kept across scene loads: the
//    place of the analytics service's own host; the local services need none.
#include "engine/core/World.h"

namespace Brontel::HalcyoSDK {

class SDKSetup {
public:
    static constexpr const char* MainObjectName = "BrontelSDK";
    static constexpr const char* AnalyticsServiceObjectName = "BrontelAnalyticsService";

    // In the current world.
    static void SetupSDK();
    static void SetupSDK(Engine::World& world);

    // Forgets the services, the level records and the configuration, so that a new world starts
    // a new run (tests).
    static void Reset();
};

}  // namespace Brontel::HalcyoSDK
