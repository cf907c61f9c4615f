#include "game/player/VectorUtilities.h"

#include "engine/math/Mathf.h"

namespace Tovik::Framework {

using Engine::Mathf;
using Engine::Vector3;

Vector3 VectorUtilities::GetUpwardPrependicular(const Vector3& v) {
    if (v.y == 0.0f) return Vector3(0.0f, 1.0f, 0.0f);
    if (v.z == 0.0f && v.x == 0.0f) return Vector3(0.0f, 0.0f, 0.0f);
    if (v.z == 0.0f) {
        const float s = Mathf::Sign(v.x);
        return Vector3(-v.y * s, v.x * s, 0.0f).Normalized();
    }
    if (v.x == 0.0f) {
        const float s = Mathf::Sign(v.z);
        return Vector3(0.0f, v.z * s, -v.y * s).Normalized();
    }
    // (-z, 0, x) is horizontal and perpendicular to v, so the cross product is perpendicular to v
    // and its y, x² + z², is positive.
    return Vector3::Cross(Vector3(-v.z, 0.0f, v.x), v).Normalized();
}

}  // namespace Tovik::Framework
