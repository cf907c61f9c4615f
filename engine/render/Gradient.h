#pragma once
// Gradient: a colour over a 0..1 parameter (a particle's colour over its life), linear between
// keys sorted by time and held constant outside them. No keys: white.
#include "engine/core/TypeRegistry.h"
#include "engine/math/Color.h"

#include <vector>

namespace Engine {

struct GradientKey {
    float m_Time = 0;
    Color m_Color = Color::White();
    static void RegisterFields(FieldList<GradientKey>& f) {
        f.Add("m_Time", &GradientKey::m_Time).Add("m_Color", &GradientKey::m_Color);
    }
};

struct Gradient {
    std::vector<GradientKey> m_Keys;  // in time order

    Color Evaluate(float t) const {
        if (m_Keys.empty()) return Color::White();
        if (t <= m_Keys.front().m_Time) return m_Keys.front().m_Color;
        for (size_t i = 1; i < m_Keys.size(); ++i) {
            const GradientKey& b = m_Keys[i];
            if (t <= b.m_Time) {
                const GradientKey& a = m_Keys[i - 1];
                const float span = b.m_Time - a.m_Time;
                return Color::Lerp(a.m_Color, b.m_Color, span > 0 ? (t - a.m_Time) / span : 1.0f);
            }
        }
        return m_Keys.back().m_Color;
    }

    static void RegisterFields(FieldList<Gradient>& f) { f.Add("m_Keys", &Gradient::m_Keys); }
};

}  // namespace Engine
