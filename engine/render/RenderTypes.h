#pragma once
// The stored types of engine/render, registered by name for scene and asset files. Idempotent;
// registers the core types first.
//   components:  Engine.MeshRenderer, Engine.Camera, Engine.Light, Engine.RenderSettings,
//                Engine.VirtualCamera, Engine.CameraBrain, Engine.ParticleSystem, Engine.TextLabel3D
//   data assets: Engine.NoiseProfile
//   structs:     Engine.Material, Engine.NoiseChannel, Engine.Gradient, Engine.GradientKey,
//                Engine.ParticleMain, Engine.ParticleEmission, Engine.ParticleBurst,
//                Engine.ParticleShapeSettings
namespace Engine {
void RegisterRenderTypes();
}  // namespace Engine
