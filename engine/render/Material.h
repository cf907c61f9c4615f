#pragma once
// Material: how a mesh renderer shades its mesh: a colour, lit by the scene's directional light,
// ambient light and fog, or unlit (the colour as it is, fog still applies). Every renderer holds
// its own copy, so changing one renderer's material never changes another's.
// A colour with alpha below 1 is drawn transparent (blended, after the opaque objects).
#include "engine/core/TypeRegistry.h"
#include "engine/math/Color.h"

namespace Engine {

struct Material {
    Color m_Color = Color::White();
    bool m_Lit = true;

    bool IsTransparent() const { return m_Color.a < 1.0f; }

    static void RegisterFields(FieldList<Material>& f) { f.Add("m_Color", &Material::m_Color).Add("m_Lit", &Material::m_Lit); }
    bool operator==(const Material&) const = default;
};

}  // namespace Engine
