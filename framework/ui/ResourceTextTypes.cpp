/*
 * Enters the three resource label components in the type registry, each with Engine::Component as
 * its base.
 */
#include "framework/ui/ResourceTextTypes.h"

#include "engine/core/TypeRegistry.h"
#include "engine/ui/UITypes.h"
#include "framework/resources/ResourceTypes.h"
#include "framework/ui/FloatResourceText.h"
#include "framework/ui/IntResourceRichText.h"
#include "framework/ui/IntResourceText.h"

namespace Tovik::Framework::UI::PrimaryResourceSystem {

void RegisterResourceTextTypes() {
    using Engine::TypeRegistry;
    ::Tovik::Framework::PrimaryResourceSystem::RegisterResourceTypes();
    // The labels' fields refer to resources and to UIText, so both groups are registered ahead of
    // them.
    Engine::RegisterUITypes();
    // Ends in a dot, so appending the class name gives the full name.
    const std::string ns = "Tovik.Framework.UI.PrimaryResourceSystem.";
    TypeRegistry::Register<IntResourceText, Engine::Component>(ns + "IntResourceText");
    TypeRegistry::Register<IntResourceRichText, Engine::Component>(ns + "IntResourceRichText");
    TypeRegistry::Register<FloatResourceText, Engine::Component>(ns + "FloatResourceText");
}

}  // namespace Tovik::Framework::UI::PrimaryResourceSystem
