/*
 * Registers the typed value holders by full name. Resources store these holders as fields, so
 * RegisterResourceTypes() calls this before it registers the structs and resources.
 */
#include "framework/resources/RuntimeDistinguishable.h"

namespace Tovik::Framework::RuntimeValueDistinguishing {

void RegisterRuntimeDistinguishableTypes() {
    using Engine::TypeRegistry;
    // Each name is this prefix plus the class name, so the bool holder becomes
    // "Tovik.Framework.RuntimeValueDistinguishing.DistinguishableBool".
    const std::string ns = "Tovik.Framework.RuntimeValueDistinguishing.";
    TypeRegistry::Register<DistinguishableBool>(ns + "DistinguishableBool");
    TypeRegistry::Register<DistinguishableInt>(ns + "DistinguishableInt");
    TypeRegistry::Register<DistinguishableFloat>(ns + "DistinguishableFloat");
    TypeRegistry::Register<DistinguishableColor>(ns + "DistinguishableColor");
    TypeRegistry::Register<DistinguishableVector2>(ns + "DistinguishableVector2");
    TypeRegistry::Register<DistinguishableVector3>(ns + "DistinguishableVector3");
    TypeRegistry::Register<DistinguishableQuaternion>(ns + "DistinguishableQuaternion");
    TypeRegistry::Register<DistinguishableRect>(ns + "DistinguishableRect");
}

}  // namespace Tovik::Framework::RuntimeValueDistinguishing
