#include "engine/render/Mesh.h"

#include <array>
#include <cmath>

namespace Engine {
namespace {

constexpr float kPi = Mathf::PI;

void AddTriangle(MeshData& m, int a, int b, int c) {
    m.indices.push_back(static_cast<uint16_t>(a));
    m.indices.push_back(static_cast<uint16_t>(b));
    m.indices.push_back(static_cast<uint16_t>(c));
}

// Two triangles over a, b, c, d given clockwise as seen from the side the normal points to.
void AddQuad(MeshData& m, int a, int b, int c, int d) {
    AddTriangle(m, a, b, c);
    AddTriangle(m, a, c, d);
}

int AddVertex(MeshData& m, const Vector3& p, const Vector3& n) {
    m.vertices.push_back({p, n});
    return static_cast<int>(m.vertices.size()) - 1;
}

void Finish(MeshData& m) {
    Vector3 lo = m.vertices.front().position, hi = lo;
    for (const MeshVertex& v : m.vertices) {
        lo = glm::min(lo, v.position);
        hi = glm::max(hi, v.position);
    }
    m.bounds = Bounds::FromMinMax(lo, hi);
}

// A flat face: `normal`, with `u` and `v` spanning it so that Cross(u, v) == normal.
void AddFace(MeshData& m, const Vector3& center, const Vector3& u, const Vector3& v, const Vector3& normal) {
    const int a = AddVertex(m, center - u - v, normal);
    const int b = AddVertex(m, center - u + v, normal);
    const int c = AddVertex(m, center + u + v, normal);
    const int d = AddVertex(m, center + u - v, normal);
    // Cross(b - a, c - a) = Cross(2v, 2u + 2v) = 4 Cross(v, u) = -normal; so go a, d, c, b.
    AddQuad(m, a, d, c, b);
}

MeshData MakeBox() {
    MeshData m;
    const Vector3 x(0.5f, 0, 0), y(0, 0.5f, 0), z(0, 0, 0.5f);
    AddFace(m, x, y, z, Vector3::Right());     // Cross(y, z) = +x
    AddFace(m, -x, z, y, Vector3::Left());     // Cross(z, y) = -x
    AddFace(m, y, z, x, Vector3::Up());        // Cross(z, x) = +y
    AddFace(m, -y, x, z, Vector3::Down());     // Cross(x, z) = -y
    AddFace(m, z, x, y, Vector3::Forward());   // Cross(x, y) = +z
    AddFace(m, -z, y, x, Vector3::Back());     // Cross(y, x) = -z
    Finish(m);
    return m;
}

// A surface of revolution about y: rings from the bottom (index 0) to the top. Each ring has a
// height, a radius and the (radial, vertical) parts of its normal.
struct Ring {
    float y, radius, normalRadial, normalY;
};

constexpr int kSegments = 24;

void AddRevolution(MeshData& m, const std::vector<Ring>& rings) {
    const int base = static_cast<int>(m.vertices.size());
    for (const Ring& r : rings) {
        for (int s = 0; s <= kSegments; ++s) {
            const float a = 2.0f * kPi * static_cast<float>(s) / kSegments;
            const float cx = std::cos(a), sz = std::sin(a);
            AddVertex(m, Vector3(cx * r.radius, r.y, sz * r.radius),
                      Vector3(cx * r.normalRadial, r.normalY, sz * r.normalRadial).Normalized());
        }
    }
    const int stride = kSegments + 1;
    for (size_t i = 0; i + 1 < rings.size(); ++i) {
        for (int s = 0; s < kSegments; ++s) {
            const int a = base + static_cast<int>(i) * stride + s;  // lower ring
            const int b = a + 1;
            const int c = a + stride + 1;  // upper ring
            const int d = a + stride;
            // Angle grows from +x towards +z. Seen from outside, going up then along the angle
            // is counter-clockwise in these axes, so wind a, b, c, d (along, then up).
            if (rings[i].radius == 0 && rings[i + 1].radius == 0) continue;
            AddQuad(m, a, d, c, b);
        }
    }
}

// Half-sphere rings: from the equator (t = 0) to the pole (t = 1), at height y0 + sign * r sin.
void AddHemisphereRings(std::vector<Ring>& rings, float y0, float radius, float sign, bool reverse) {
    constexpr int kSteps = 8;
    std::vector<Ring> half;
    for (int i = 0; i <= kSteps; ++i) {
        const float phi = 0.5f * kPi * static_cast<float>(i) / kSteps;
        half.push_back({y0 + sign * radius * std::sin(phi), radius * std::cos(phi), std::cos(phi), sign * std::sin(phi)});
    }
    if (reverse)
        for (auto it = half.rbegin(); it != half.rend(); ++it) rings.push_back(*it);
    else
        rings.insert(rings.end(), half.begin(), half.end());
}

MeshData MakeSphere() {
    MeshData m;
    std::vector<Ring> rings;
    AddHemisphereRings(rings, 0, 0.5f, -1, true);  // south pole up to the equator
    rings.pop_back();                              // the equator comes again from the top half
    AddHemisphereRings(rings, 0, 0.5f, +1, false);
    AddRevolution(m, rings);
    Finish(m);
    return m;
}

MeshData MakeCapsule() {
    MeshData m;
    std::vector<Ring> rings;
    AddHemisphereRings(rings, -0.5f, 0.5f, -1, true);
    AddHemisphereRings(rings, +0.5f, 0.5f, +1, false);
    AddRevolution(m, rings);
    Finish(m);
    return m;
}

// A flat disc at height y facing up (+1) or down (-1).
void AddDisc(MeshData& m, float y, float radius, float facing) {
    const Vector3 n(0, facing, 0);
    const int center = AddVertex(m, Vector3(0, y, 0), n);
    const int first = static_cast<int>(m.vertices.size());
    for (int s = 0; s <= kSegments; ++s) {
        const float a = 2.0f * kPi * static_cast<float>(s) / kSegments;
        AddVertex(m, Vector3(std::cos(a) * radius, y, std::sin(a) * radius), n);
    }
    for (int s = 0; s < kSegments; ++s) {
        // Cross((cos a0, 0, sin a0), (cos a1, 0, sin a1)) points along -y for a growing angle.
        if (facing > 0) AddTriangle(m, center, first + s + 1, first + s);
        else AddTriangle(m, center, first + s, first + s + 1);
    }
}

MeshData MakeCylinder() {
    MeshData m;
    AddRevolution(m, {{-1.0f, 0.5f, 1, 0}, {1.0f, 0.5f, 1, 0}});
    AddDisc(m, 1.0f, 0.5f, +1);
    AddDisc(m, -1.0f, 0.5f, -1);
    Finish(m);
    return m;
}

MeshData MakePlane() {
    MeshData m;
    AddFace(m, Vector3::Zero(), Vector3(0, 0, 5), Vector3(5, 0, 0), Vector3::Up());  // Cross(z, x) = +y
    Finish(m);
    return m;
}

MeshData MakeQuad() {
    MeshData m;
    AddFace(m, Vector3::Zero(), Vector3(0, 0.5f, 0), Vector3(0.5f, 0, 0), Vector3::Back());  // Cross(y, x) = -z
    Finish(m);
    return m;
}

}  // namespace

const MeshData& GetPrimitiveMesh(PrimitiveMesh shape) {
    static const std::array<MeshData, kPrimitiveMeshCount> meshes = {MakeBox(),      MakeSphere(), MakeCapsule(),
                                                                     MakeCylinder(), MakePlane(),  MakeQuad()};
    const int index = static_cast<int>(shape);
    return meshes[index >= 0 && index < kPrimitiveMeshCount ? static_cast<size_t>(index) : 0];
}

const char* PrimitiveMeshName(PrimitiveMesh shape) {
    switch (shape) {
        case PrimitiveMesh::Box: return "Box";
        case PrimitiveMesh::Sphere: return "Sphere";
        case PrimitiveMesh::Capsule: return "Capsule";
        case PrimitiveMesh::Cylinder: return "Cylinder";
        case PrimitiveMesh::Plane: return "Plane";
        case PrimitiveMesh::Quad: return "Quad";
    }
    return "Box";
}

}  // namespace Engine
