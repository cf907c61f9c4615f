#pragma once
// MeshRenderer: draws one of the built-in meshes (Mesh.h) at its transform with its own material.
// The material is this renderer's copy: GetMaterial() and SetColor() change this renderer only,
// and a renderer copied from a template starts with a copy of the template's material.
//
// Stored fields: m_Mesh (PrimitiveMesh as an integer: 0 box, 1 sphere, 2 capsule, 3 cylinder,
// 4 plane, 5 quad), m_Material {m_Color, m_Lit}.
#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/Bounds.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace Engine {

class MeshRenderer : public Component {
public:
    MeshRenderer() = default;
    ~MeshRenderer() override;

    PrimitiveMesh GetMesh() const { return m_Mesh; }
    void SetMesh(PrimitiveMesh mesh) { m_Mesh = mesh; }

    // This renderer's own material.
    Material& GetMaterial() { return m_Material; }
    const Material& GetMaterial() const { return m_Material; }
    void SetMaterial(const Material& material) { m_Material = material; }
    Color GetColor() const { return m_Material.m_Color; }
    void SetColor(const Color& color) { m_Material.m_Color = color; }

    // The mesh's box in its own space, and the axis-aligned box around it in the world.
    const Bounds& LocalBounds() const { return GetPrimitiveMesh(m_Mesh).bounds; }
    Bounds WorldBounds() const;

    static void RegisterFields(FieldList<MeshRenderer>& f) {
        f.Add("m_Mesh", &MeshRenderer::m_Mesh).Add("m_Material", &MeshRenderer::m_Material);
    }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    template <class, bool>
    friend class RegistryList;
    PrimitiveMesh m_Mesh = PrimitiveMesh::Box;
    Material m_Material;
    int m_RegistryIndex = -1;
};

}  // namespace Engine
