/*
 * Registers the four base types under fixed full names, with Component given alongside Transform
 * as the type it builds on.
 */
#include "engine/core/CoreTypes.h"

#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"

namespace Engine {

void RegisterCoreTypes() {
    TypeRegistry::Register<Component>("Engine.Component");
    TypeRegistry::Register<Transform, Component>("Engine.Transform");
    TypeRegistry::Register<DataAsset>("Engine.DataAsset");
    TypeRegistry::Register<SceneObject>("Engine.SceneObject");
}

}  // namespace Engine
