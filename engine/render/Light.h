#pragma once
// Light: a directional light shining along its transform's forward, with a colour and an
// intensity. The renderer lights with the first enabled directional light of the world.
// RenderSettings: the scene-wide ambient light and linear fog (one per scene; the renderer
// takes the first enabled one, else the defaults below).
#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"
#include "engine/math/Color.h"

namespace Engine {

enum class LightType { Directional = 0 };

class Light : public Component {
public:
    Light() = default;
    ~Light() override;

    LightType GetLightType() const { return m_Type; }
    Color GetColor() const { return m_Color; }
    void SetColor(const Color& color) { m_Color = color; }
    float GetIntensity() const { return m_Intensity; }
    void SetIntensity(float intensity) { m_Intensity = intensity; }
    // The direction the light travels (the transform's forward).
    Vector3 Direction() const;

    static void RegisterFields(FieldList<Light>& f) {
        f.Add("m_Type", &Light::m_Type).Add("m_Color", &Light::m_Color).Add("m_Intensity", &Light::m_Intensity);
    }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    template <class, bool>
    friend class RegistryList;
    LightType m_Type = LightType::Directional;
    Color m_Color = Color(1.0f, 0.96f, 0.88f, 1.0f);
    float m_Intensity = 1;
    int m_RegistryIndex = -1;
};

class RenderSettings : public Component {
public:
    RenderSettings() = default;
    ~RenderSettings() override;

    Color GetAmbientColor() const { return m_AmbientColor; }
    void SetAmbientColor(const Color& color) { m_AmbientColor = color; }
    bool IsFogEnabled() const { return m_Fog; }
    void SetFogEnabled(bool fog) { m_Fog = fog; }
    Color GetFogColor() const { return m_FogColor; }
    void SetFogColor(const Color& color) { m_FogColor = color; }
    // Linear fog: none nearer than the start distance, full at the end distance (world units
    // from the camera).
    float GetFogStart() const { return m_FogStart; }
    float GetFogEnd() const { return m_FogEnd; }
    void SetFogRange(float start, float end) {
        m_FogStart = start;
        m_FogEnd = end;
    }

    static void RegisterFields(FieldList<RenderSettings>& f) {
        f.Add("m_AmbientColor", &RenderSettings::m_AmbientColor)
            .Add("m_Fog", &RenderSettings::m_Fog)
            .Add("m_FogColor", &RenderSettings::m_FogColor)
            .Add("m_FogStart", &RenderSettings::m_FogStart)
            .Add("m_FogEnd", &RenderSettings::m_FogEnd);
    }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    template <class, bool>
    friend class RegistryList;
    Color m_AmbientColor = Color(0.35f, 0.38f, 0.45f, 1.0f);
    bool m_Fog = false;
    Color m_FogColor = Color(0.5f, 0.5f, 0.5f, 1.0f);
    float m_FogStart = 0;
    float m_FogEnd = 300;
    int m_RegistryIndex = -1;
};

}  // namespace Engine
