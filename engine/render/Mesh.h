#pragma once
// The meshes built in code: box, sphere, capsule, cylinder, plane and quad. Each is made once,
// on first use, and shared by every renderer that shows it (the renderer uploads each once).
//
// Sizes (scale the transform for others), all centred on the origin:
//   Box       1 x 1 x 1
//   Sphere    diameter 1
//   Capsule   diameter 1, height 2 along y (a cylinder of height 1 between two half spheres)
//   Cylinder  diameter 1, height 2 along y, with caps
//   Plane     10 x 10 in the x-z plane, facing up (+y)
//   Quad      1 x 1 in the x-y plane, facing -z (towards a camera that looks along +z)
// Triangles wind so that Cross(b - a, c - a) points out of the surface (in these left-handed
// axes that is clockwise as seen from outside).
#include "engine/render/Bounds.h"

#include <cstdint>
#include <vector>

namespace Engine {

enum class PrimitiveMesh { Box = 0, Sphere = 1, Capsule = 2, Cylinder = 3, Plane = 4, Quad = 5 };
inline constexpr int kPrimitiveMeshCount = 6;

struct MeshVertex {
    Vector3 position;
    Vector3 normal;
};

struct MeshData {
    std::vector<MeshVertex> vertices;
    std::vector<uint16_t> indices;  // three per triangle
    Bounds bounds;                  // around the vertices
};

// The shared mesh of a shape (an out-of-range value gives the box).
const MeshData& GetPrimitiveMesh(PrimitiveMesh shape);
// "Box", "Sphere", ... for messages.
const char* PrimitiveMeshName(PrimitiveMesh shape);

}  // namespace Engine
