#pragma once
// UIOutline: draws four copies of the graphic on its object (image or text) behind it, shifted by
// (+x, +y), (+x, -y), (-x, +y) and (-x, -y) of m_EffectDistance (local units), in m_EffectColor;
// with m_UseGraphicAlpha the copies' alpha is also multiplied by the graphic's own alpha (so an
// outline fades with its text).
#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"
#include "engine/math/Color.h"
#include "engine/math/Vector.h"

namespace Engine {

class UIOutline final : public Component {
public:
    UIOutline() = default;

    Color GetEffectColor() const { return m_EffectColor; }
    void SetEffectColor(const Color& color) { m_EffectColor = color; }
    Vector2 GetEffectDistance() const { return m_EffectDistance; }
    void SetEffectDistance(const Vector2& distance) { m_EffectDistance = distance; }
    bool UsesGraphicAlpha() const { return m_UseGraphicAlpha; }
    void SetUseGraphicAlpha(bool use) { m_UseGraphicAlpha = use; }

    static void RegisterFields(FieldList<UIOutline>& f) {
        f.Add("m_EffectColor", &UIOutline::m_EffectColor)
            .Add("m_EffectDistance", &UIOutline::m_EffectDistance)
            .Add("m_UseGraphicAlpha", &UIOutline::m_UseGraphicAlpha);
    }

private:
    Color m_EffectColor = Color(0, 0, 0, 0.5f);
    Vector2 m_EffectDistance = Vector2(1, -1);
    bool m_UseGraphicAlpha = true;
};

}  // namespace Engine
