#pragma once
// Random numbers for gameplay, and random identifiers.
//
// Contents: Random (static functions only).
//
// Gameplay values come from one process-wide std::mt19937, seeded from std::random_device at
// start; InitState(seed) makes every later value reproducible (tests, replays). The mapping from
// the generator's output to values is written here rather than left to <random>'s
// distributions, so a seed gives the same values with every standard library. Calls are
// thread-safe (a mutex guards the generator), though values drawn from several threads
// interleave in no fixed order.
//
// NewGuid draws from a separate generator seeded from std::random_device, which InitState does
// not touch, so identifiers stay unique after a replay resets the gameplay state.
#include "engine/math/Vector.h"

#include <cstdint>
#include <string>

namespace Engine {

class Random {
public:
    // Restarts the gameplay generator from seed.
    static void InitState(uint32_t seed);

    // A float in [minInclusive, maxInclusive] (the bounds may come in either order).
    static float Range(float minInclusive, float maxInclusive);
    // An int in [minInclusive, maxExclusive), uniformly; minInclusive when maxExclusive <= it.
    static int Range(int minInclusive, int maxExclusive);
    // A float in [0, 1], both ends included.
    static float Value();
    // The next raw 32-bit output of the gameplay generator.
    static uint32_t UInt();

    // A point inside or on the unit sphere / circle, uniformly distributed over its volume/area.
    static Vector3 InsideUnitSphere();
    static Vector2 InsideUnitCircle();
    // A point on the unit sphere (length 1), uniformly distributed.
    static Vector3 OnUnitSphere();

    // A version-4 random GUID in the 36-character lower-case form
    // "xxxxxxxx-xxxx-4xxx-Nxxx-xxxxxxxxxxxx" (N one of 8, 9, a, b).
    static std::string NewGuid();
};

}  // namespace Engine
