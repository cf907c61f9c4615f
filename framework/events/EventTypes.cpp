/*
 * Enters the event wiring's types in the type registry: first the engine's core types, then the
 * plain records, then the components with the base class each derives from. The strings are what
 * scene files use to name a type, so changing one breaks the scenes that contain it.
 */
#include "framework/events/EventTypes.h"

#include "framework/events/EnableEvent.h"
#include "framework/events/EventRegisteror.h"
#include "framework/events/RegisterData.h"

#include "engine/core/CoreTypes.h"
#include "engine/core/TypeRegistry.h"

namespace Tovik::Framework::GenericEventSystem {

void RegisterEventTypes() {
    using Engine::TypeRegistry;
    Engine::RegisterCoreTypes();
    TypeRegistry::Register<RegisterData>("Tovik.Framework.GenericEventSystem.RegisterData");
    TypeRegistry::Register<ActionRegisterData>("Tovik.Framework.GenericEventSystem.ActionRegisterData");
    TypeRegistry::Register<EventRegisterData>("Tovik.Framework.GenericEventSystem.EventRegisterData");
    // Registered before the three kinds below, which name it as their base. A new kind of
    // registeror needs an entry here too.
    TypeRegistry::Register<EventRegisteror, Engine::Component>("Tovik.Framework.GenericEventSystem.EventRegisteror");
    TypeRegistry::Register<WakeeEventRegisteror, EventRegisteror>(
        "Tovik.Framework.GenericEventSystem.WakeeEventRegisteror");
    TypeRegistry::Register<EnableeEventRegisteror, EventRegisteror>(
        "Tovik.Framework.GenericEventSystem.EnableeEventRegisteror");
    TypeRegistry::Register<DestroyeeEventRegisteror, EventRegisteror>(
        "Tovik.Framework.GenericEventSystem.DestroyeeEventRegisteror");
    TypeRegistry::Register<EnableEvent, Engine::Component>("Tovik.Framework.GenericEventSystem.EnableEvent");
}

}  // namespace Tovik::Framework::GenericEventSystem
