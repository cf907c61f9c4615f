/*
 * Builds the registered names from one namespace prefix and hands them to the type registry, in a
 * single function.
 */
#include "framework/conditions/ConditionTypes.h"

#include "framework/conditions/NestedCondition.h"
#include "framework/resources/ResourceTypes.h"

#include "engine/core/TypeRegistry.h"

#include <string>

namespace Tovik::Framework::PrimaryResourceSystem::Extensions {

void RegisterConditionTypes() {
    using Engine::TypeRegistry;
    RegisterResourceTypes();
    const std::string ns = "Tovik.Framework.PrimaryResourceSystem.Extensions.";
    TypeRegistry::Register<ConditionResource>(ns + "ConditionResource");
    // The node is nested in the tree template, so its name spells out the template argument, with
    // the prefix inside the angle brackets.
    TypeRegistry::Register<ConditionResourceTree::Node>(
        "Tovik.Framework.TreeSerializing.SerializableTree<" + ns + "ConditionResource>.Node");
    TypeRegistry::Register<ConditionResourceTree>(ns + "ConditionResourceTree");
    // The second template argument names the engine class that the type derives from.
    TypeRegistry::Register<NestedCondition, Engine::DataAsset>(ns + "NestedCondition");
    TypeRegistry::Register<IsNestedConditionSatisfied, Engine::Component>(ns + "IsNestedConditionSatisfied");
}

}  // namespace Tovik::Framework::PrimaryResourceSystem::Extensions
