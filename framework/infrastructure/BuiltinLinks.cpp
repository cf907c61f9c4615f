#include "framework/infrastructure/BuiltinLinks.h"

#include "engine/core/CoreTypes.h"

namespace Tovik::Framework::ComponentAssetLinking::Builtins {

void RegisterBuiltinLinkTypes() {
    using Engine::TypeRegistry;
    Engine::RegisterCoreTypes();
    const std::string ns = "Tovik.Framework.ComponentAssetLinking.Builtins.";
    TypeRegistry::Register<BehaviourAssetLink, Engine::DataAsset>(ns + "BehaviourAssetLink");
    TypeRegistry::Register<SceneObjectAssetLink, Engine::DataAsset>(ns + "SceneObjectAssetLink");
    TypeRegistry::Register<TransformAssetLink, Engine::DataAsset>(ns + "TransformAssetLink");
    TypeRegistry::Register<BehaviourLink, Engine::Component>(ns + "BehaviourLink");
    TypeRegistry::Register<SceneObjectLink, Engine::Component>(ns + "SceneObjectLink");
    TypeRegistry::Register<TransformFieldLink, Engine::Component>(ns + "TransformFieldLink");
    TypeRegistry::Register<TransformLink, Engine::Component>(ns + "TransformLink");
}

}  // namespace Tovik::Framework::ComponentAssetLinking::Builtins
