/*
 * Makes the ready-made link classes known to the type registry, each under its full dotted name
 * and with its engine base type. Asset links are registered as data assets and component links as
 * components. A link class added to the header needs its own line here to be registered with the
 * rest.
 */
#include "framework/infrastructure/BuiltinLinks.h"

#include "engine/core/CoreTypes.h"

namespace Tovik::Framework::ComponentAssetLinking::Builtins {

void RegisterBuiltinLinkTypes() {
    using Engine::TypeRegistry;
    // The core types go first, since each registration below names DataAsset or Component as its
    // base.
    Engine::RegisterCoreTypes();
    // The names use dots, unlike the C++ namespace, and each is this prefix plus the class name.
    const std::string ns = "Tovik.Framework.ComponentAssetLinking.Builtins.";
    TypeRegistry::Register<BehaviourAssetLink, Engine::DataAsset>(ns + "BehaviourAssetLink");
    TypeRegistry::Register<SceneObjectAssetLink, Engine::DataAsset>(ns + "SceneObjectAssetLink");
    TypeRegistry::Register<TransformAssetLink, Engine::DataAsset>(ns + "TransformAssetLink");
    // The base given is the engine's Component, not the FieldComponentLink template that the class
    // derives from directly.
    TypeRegistry::Register<BehaviourLink, Engine::Component>(ns + "BehaviourLink");
    TypeRegistry::Register<SceneObjectLink, Engine::Component>(ns + "SceneObjectLink");
    TypeRegistry::Register<TransformFieldLink, Engine::Component>(ns + "TransformFieldLink");
    TypeRegistry::Register<TransformLink, Engine::Component>(ns + "TransformLink");
    // The second group follows the same order as the first: asset links, then the component links
    // that refer to them.
    TypeRegistry::Register<CameraAssetLink, Engine::DataAsset>(ns + "CameraAssetLink");
    TypeRegistry::Register<MeshRendererAssetLink, Engine::DataAsset>(ns + "MeshRendererAssetLink");
    TypeRegistry::Register<Rigidbody2DAssetLink, Engine::DataAsset>(ns + "Rigidbody2DAssetLink");
    TypeRegistry::Register<SliderAssetLink, Engine::DataAsset>(ns + "SliderAssetLink");
    TypeRegistry::Register<TextAssetLink, Engine::DataAsset>(ns + "TextAssetLink");
    TypeRegistry::Register<CameraLink, Engine::Component>(ns + "CameraLink");
    TypeRegistry::Register<MeshRendererLink, Engine::Component>(ns + "MeshRendererLink");
    TypeRegistry::Register<Rigidbody2DLink, Engine::Component>(ns + "Rigidbody2DLink");
    TypeRegistry::Register<SliderLink, Engine::Component>(ns + "SliderLink");
    TypeRegistry::Register<TextLink, Engine::Component>(ns + "TextLink");
}

}  // namespace Tovik::Framework::ComponentAssetLinking::Builtins
