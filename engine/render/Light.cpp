/*
 * Lights and render settings list themselves in the shared RenderRegistry while enabled. Removal
 * happens both on disabling and in the destructor, so a destroyed component does not stay behind
 * in the list.
 */
#include "engine/render/Light.h"

#include "engine/core/Transform.h"
#include "engine/render/RenderRegistry.h"

namespace Engine {

Light::~Light() { RenderRegistry::Instance().lights.Remove(*this); }
Vector3 Light::Direction() const { return GetTransform().Forward(); }
void Light::OnEnable() { RenderRegistry::Instance().lights.Add(*this); }
void Light::OnDisable() { RenderRegistry::Instance().lights.Remove(*this); }

RenderSettings::~RenderSettings() { RenderRegistry::Instance().renderSettings.Remove(*this); }
void RenderSettings::OnEnable() { RenderRegistry::Instance().renderSettings.Add(*this); }
void RenderSettings::OnDisable() { RenderRegistry::Instance().renderSettings.Remove(*this); }

}  // namespace Engine
