#pragma once
// Registration of engine/animation's types with the type registry, so that controllers load from
// *.asset.json files ("Engine.AnimatorController") and animators from scenes and templates
// ("Engine.Animator"). Idempotent: calling it again changes nothing. Registers the core types too.
namespace Engine {
void RegisterAnimationTypes();
}  // namespace Engine
