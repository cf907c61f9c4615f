#include "engine/animation/AnimationTypes.h"

#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/core/CoreTypes.h"
#include "engine/core/TypeRegistry.h"

namespace Engine {

void RegisterAnimationTypes() {
    RegisterCoreTypes();
    // The stored structs first, so that they carry these names rather than C++ ones.
    TypeRegistry::Register<AnimatorTrack>("Engine.AnimatorTrack");
    TypeRegistry::Register<AnimatorState>("Engine.AnimatorState");
    TypeRegistry::Register<AnimatorBoolParameter>("Engine.AnimatorBoolParameter");
    TypeRegistry::Register<AnimatorTransition>("Engine.AnimatorTransition");
    TypeRegistry::Register<AnimatorController, DataAsset>("Engine.AnimatorController");
    TypeRegistry::Register<Animator, Component>("Engine.Animator");
}

}  // namespace Engine
