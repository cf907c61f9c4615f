#pragma once
// VectorUtilities: small vector helpers of the framework.
#include "engine/math/Vector.h"

namespace Tovik::Framework {

class VectorUtilities {
public:
    // A unit vector perpendicular to v whose vertical component is not negative; (0, 1, 0) for a
    // horizontal v, and (0, 0, 0) for a v along the vertical axis (x = z = 0, y ≠ 0).
    static Engine::Vector3 GetUpwardPrependicular(const Engine::Vector3& v);
};

}  // namespace Tovik::Framework
