/*
 * Fills the engine's type registry with the resource types, so that they can be found by full name
 * along with their registered base. It runs from the types others build on to the types built on
 * them: engine core, value holders, the structs stored inside resources, then the resource
 * classes.
 */
#include "framework/resources/ResourceTypes.h"

#include "framework/resources/BoolResource.h"
#include "framework/resources/FloatResource.h"
#include "framework/resources/IntResource.h"
#include "framework/resources/ItemResource.h"
#include "framework/resources/ResourceLoader.h"
#include "framework/resources/RuntimeDistinguishable.h"
#include "framework/resources/UpgradableResource.h"

#include "engine/core/CoreTypes.h"
#include "engine/core/TypeRegistry.h"

namespace Tovik::Framework::PrimaryResourceSystem {

void RegisterResourceTypes() {
    using Engine::TypeRegistry;
    namespace RC = ResourceCore;
    // Keep the order when adding a type: every base that this function registers itself comes
    // before the types that name it.
    Engine::RegisterCoreTypes();
    RuntimeValueDistinguishing::RegisterRuntimeDistinguishableTypes();
    TypeRegistry::Register<RC::UniqueID>("Tovik.Framework.ResourceCore.UniqueID");
    TypeRegistry::Register<RC::NeverUnloadFlag>("Tovik.Framework.ResourceCore.NeverUnloadFlag");
    TypeRegistry::Register<RC::Initialization::ResourceInitializeOptions>(
        "Tovik.Framework.ResourceCore.Initialization.ResourceInitializeOptions");
    TypeRegistry::Register<RC::BaseResource, Engine::DataAsset>("Tovik.Framework.ResourceCore.BaseResource");
    TypeRegistry::Register<RC::StorableResource, RC::BaseResource>("Tovik.Framework.ResourceCore.StorableResource");
    // The prefix ends in a dot, so the first name below becomes
    // "Tovik.Framework.PrimaryResourceSystem.IntResource".
    const std::string ns = "Tovik.Framework.PrimaryResourceSystem.";
    TypeRegistry::Register<IntResource, RC::StorableResource>(ns + "IntResource");
    TypeRegistry::Register<FloatResource, RC::StorableResource>(ns + "FloatResource");
    TypeRegistry::Register<BoolResource, RC::StorableResource>(ns + "BoolResource");
    TypeRegistry::Register<ResourceLoader, Engine::Component>(ns + "ResourceLoader");
    // The upgradable and item types are registered under DataAsset, not StorableResource, so they
    // do not list its key, start-up options or keep-loaded flag among their base's fields.
    TypeRegistry::Register<BaseUpgradableResource, Engine::DataAsset>(ns + "BaseUpgradableResource");
    TypeRegistry::Register<UpgradableResource, BaseUpgradableResource>(ns + "UpgradableResource");
    TypeRegistry::Register<BaseItemResource, BaseUpgradableResource>(ns + "BaseItemResource");
    TypeRegistry::Register<ItemResource, BaseItemResource>(ns + "ItemResource");
}

}  // namespace Tovik::Framework::PrimaryResourceSystem
