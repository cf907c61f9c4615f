/*
 * Enters the timers and the activator in the type registry, after the event types.
 */
#include "framework/timers/TimerTypes.h"

#include "framework/events/EventTypes.h"
#include "framework/timers/MultipleActivator.h"
#include "framework/timers/NormalTimer.h"
#include "framework/timers/SnappedTimer.h"

#include "engine/core/TypeRegistry.h"

namespace Tovik::Framework::Timers {

void RegisterTimerTypes() {
    using Engine::TypeRegistry;
    GenericEventSystem::RegisterEventTypes();
    TypeRegistry::Register<NormalTimer, Engine::Component>("Tovik.Framework.Timers.NormalTimer");
    // SnappedTimer lists only m_Snap among its own fields; m_Duration belongs to the base named
    // here.
    TypeRegistry::Register<SnappedTimer, NormalTimer>("Tovik.Framework.Timers.SnappedTimer");
    // No "Timers" in this name: the class sits directly in Tovik::Framework.
    TypeRegistry::Register<MultipleActivator, Engine::Component>("Tovik.Framework.MultipleActivator");
}

}  // namespace Tovik::Framework::Timers
