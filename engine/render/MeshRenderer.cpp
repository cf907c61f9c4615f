/*
 * Keeps a mesh renderer in the shared registry's list while it is enabled, and derives its world
 * box from the current transform on each call, caching nothing.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/core/Transform.h"
#include "engine/render/RenderRegistry.h"

namespace Engine {

MeshRenderer::~MeshRenderer() { RenderRegistry::Instance().meshRenderers.Remove(*this); }

Bounds MeshRenderer::WorldBounds() const { return LocalBounds().Transformed(GetTransform().LocalToWorldMatrix()); }

void MeshRenderer::OnEnable() { RenderRegistry::Instance().meshRenderers.Add(*this); }
void MeshRenderer::OnDisable() { RenderRegistry::Instance().meshRenderers.Remove(*this); }

}  // namespace Engine
