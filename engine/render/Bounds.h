#pragma once
// Bounds: an axis-aligned box by its centre and half-size (extents), as renderers report where
// they are in the world (MeshRenderer::WorldBounds) and as the renderer culls against.
#include "engine/math/Vector.h"

#include <glm/mat4x4.hpp>

namespace Engine {

struct Bounds {
    Vector3 center;
    Vector3 extents;  // half the size along each axis; never negative

    Bounds() = default;
    Bounds(const Vector3& center_, const Vector3& size) : center(center_), extents(size * 0.5f) {}
    static Bounds FromMinMax(const Vector3& min, const Vector3& max) { return Bounds((min + max) * 0.5f, max - min); }

    Vector3 Min() const { return center - extents; }
    Vector3 Max() const { return center + extents; }
    Vector3 Size() const { return extents * 2.0f; }

    // Points on the faces count as inside.
    bool Contains(const Vector3& p) const {
        const Vector3 lo = Min(), hi = Max();
        return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y && p.z >= lo.z && p.z <= hi.z;
    }
    bool Intersects(const Bounds& o) const {
        const Vector3 a = Min(), b = Max(), c = o.Min(), d = o.Max();
        return a.x <= d.x && b.x >= c.x && a.y <= d.y && b.y >= c.y && a.z <= d.z && b.z >= c.z;
    }
    // Grows the box to take in the point.
    void Encapsulate(const Vector3& p) { *this = FromMinMax(glm::min(Min(), p), glm::max(Max(), p)); }

    // The axis-aligned box around this box moved by `matrix` (rotation, scale and translation):
    // the centre is transformed and each axis of the result takes the absolute matrix row times
    // the extents, so it is tight for the box's eight corners.
    Bounds Transformed(const glm::mat4& matrix) const {
        Bounds out;
        const glm::vec4 c = matrix * glm::vec4(center.x, center.y, center.z, 1.0f);
        out.center = Vector3(c.x, c.y, c.z);
        for (int axis = 0; axis < 3; ++axis) {
            float e = 0;
            for (int k = 0; k < 3; ++k) e += std::fabs(matrix[k][axis]) * extents[k];
            out.extents[axis] = e;
        }
        return out;
    }
};

}  // namespace Engine
