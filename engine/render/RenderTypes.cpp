/*
 * Enters the structs, components and data asset of the render code into the type registry under
 * fixed names. One function does it top to bottom: the core types, then the structs, then the
 * components and the asset. Keep that order when adding a type.
 */
#include "engine/render/RenderTypes.h"

#include "engine/core/CoreTypes.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/TextLabel3D.h"
#include "engine/render/VirtualCamera.h"

namespace Engine {

// The strings are the names that scene and asset files use, so changing one affects files already
// saved with the old name.
void RegisterRenderTypes() {
    RegisterCoreTypes();
    // Structs before the types that store them, so they carry these names.
    TypeRegistry::Register<Material>("Engine.Material");
    TypeRegistry::Register<NoiseChannel>("Engine.NoiseChannel");
    TypeRegistry::Register<GradientKey>("Engine.GradientKey");
    TypeRegistry::Register<Gradient>("Engine.Gradient");
    TypeRegistry::Register<ParticleBurst>("Engine.ParticleBurst");
    TypeRegistry::Register<ParticleMain>("Engine.ParticleMain");
    TypeRegistry::Register<ParticleEmission>("Engine.ParticleEmission");
    TypeRegistry::Register<ParticleShapeSettings>("Engine.ParticleShapeSettings");

    // The second template argument is the base type: Component for these, DataAsset for the last
    // entry.
    TypeRegistry::Register<MeshRenderer, Component>("Engine.MeshRenderer");
    TypeRegistry::Register<Camera, Component>("Engine.Camera");
    TypeRegistry::Register<Light, Component>("Engine.Light");
    TypeRegistry::Register<RenderSettings, Component>("Engine.RenderSettings");
    TypeRegistry::Register<VirtualCamera, Component>("Engine.VirtualCamera");
    TypeRegistry::Register<CameraBrain, Component>("Engine.CameraBrain");
    TypeRegistry::Register<ParticleSystem, Component>("Engine.ParticleSystem");
    TypeRegistry::Register<TextLabel3D, Component>("Engine.TextLabel3D");
    TypeRegistry::Register<NoiseProfile, DataAsset>("Engine.NoiseProfile");
}

}  // namespace Engine
