/*
 * Ties each extension class to the full name that scene and asset files use for it, and to the
 * base type it is registered under. The types of the other modules are registered from here too,
 * at the points where the extensions begin to need them, so one call to RegisterExtensionTypes
 * covers them all. The function keeps no flag of its own; repeated calls rely on the registry and
 * the called functions accepting them.
 */
#include "framework/extensions/ExtensionTypes.h"

#include "framework/events/EventTypes.h"
#include "framework/extensions/BoolEvent.h"
#include "framework/extensions/ColorUtility.h"
#include "framework/extensions/ConditionalAction.h"
#include "framework/extensions/DelayEvent.h"
#include "framework/extensions/EffectActions.h"
#include "framework/extensions/EnterCollision2DEvent.h"
#include "framework/extensions/LifeCycleEvents.h"
#include "framework/extensions/OneTimeAction.h"
#include "framework/extensions/RendererColors.h"
#include "framework/extensions/RepeatingDelayEvent.h"
#include "framework/extensions/RoutineAction.h"
#include "framework/extensions/SceneObjectActivator.h"
#include "framework/extensions/SceneReloader.h"
#include "framework/extensions/TimeGapForwarder.h"
#include "framework/extensions/TimePauser.h"
#include "framework/extensions/TimeUtility.h"
#include "framework/resources/ResourceTypes.h"

#include "engine/core/TypeRegistry.h"
#include "engine/render/RenderTypes.h"
#include "engine/ui/UITypes.h"

#include <string>

namespace Tovik::Framework::GenericEventSystem::Extensions {

void RegisterExtensionTypes() {
    using Engine::Component;
    using Engine::DataAsset;
    using Engine::TypeRegistry;
    RegisterEventTypes();
    PrimaryResourceSystem::RegisterResourceTypes();
    // These strings are what stored files refer to: changing the prefix or a name leaves existing
    // scenes and assets naming a type that is no longer registered.
    const std::string ns = "Tovik.Framework.GenericEventSystem.Extensions.";
    TypeRegistry::Register<WakeEvent, Component>(ns + "WakeEvent");
    // Registered under Component although the class derives from StartHook, which has no fields
    // and is not registered itself.
    TypeRegistry::Register<StartEvent, Component>(ns + "StartEvent");
    TypeRegistry::Register<UpdateEvent, Component>(ns + "UpdateEvent");
    // Abstract, but registered because it lists the shared field m_IgnoreTimeScale; the two delays
    // below name it as their base and list only their own fields.
    TypeRegistry::Register<BaseDelayEvent, Component>(ns + "BaseDelayEvent");
    TypeRegistry::Register<DelayEvent, BaseDelayEvent>(ns + "DelayEvent");
    TypeRegistry::Register<RandomDelayEvent, BaseDelayEvent>(ns + "RandomDelayEvent");
    TypeRegistry::Register<RepeatingDelayEvent, Component>(ns + "RepeatingDelayEvent");
    TypeRegistry::Register<TimeGapForwarder, Component>(ns + "TimeGapForwarder");
    // The two one-time gates and the two conditional ones below skip their common C++ base in the
    // same way: OneTimeGate and ConditionalGate list no fields.
    TypeRegistry::Register<OneTimeAction, Component>(ns + "OneTimeAction");
    TypeRegistry::Register<PermanentOneTimeAction, Component>(ns + "PermanentOneTimeAction");
    TypeRegistry::Register<ConditionalAction, Component>(ns + "ConditionalAction");
    TypeRegistry::Register<MultiConditionalAction, Component>(ns + "MultiConditionalAction");
    TypeRegistry::Register<RoutineAction, Component>(ns + "RoutineAction");
    TypeRegistry::Register<BoolEvent, DataAsset>(ns + "BoolEvent");
    TypeRegistry::Register<EnterCollision2DEvent, Component>(ns + "EnterCollision2DEvent");
    TypeRegistry::Register<TimePauser, DataAsset>(ns + "TimePauser");
    TypeRegistry::Register<TimeScaler, Component>(ns + "TimeScaler");
    TypeRegistry::Register<SceneReloader, DataAsset>(ns + "SceneReloader");

    // Comes ahead of the effect and colour components, whose fields refer to cameras, particle
    // systems and mesh renderers.
    Engine::RegisterRenderTypes();
    TypeRegistry::Register<SceneObjectActivator, Component>(ns + "SceneObjectActivator");
    TypeRegistry::Register<SceneObjectActivatorField, Component>(ns + "SceneObjectActivatorField");
    TypeRegistry::Register<SceneObjectActivatorArg, DataAsset>(ns + "SceneObjectActivatorArg");
    // Written out in full because this name has no GenericEventSystem.Extensions part; building it
    // from ns would register a different name.
    TypeRegistry::Register<BehaviourEnabler, Component>("Tovik.Framework.BehaviourEnabler");
    TypeRegistry::Register<ParticleEmitter, Component>(ns + "ParticleEmitter");
    TypeRegistry::Register<CameraShakeAction, Component>(ns + "CameraShakeAction");
    TypeRegistry::Register<CreateAtPositionAction, Component>(ns + "CreateAtPositionAction");
    TypeRegistry::Register<Highlighter, Component>(ns + "Highlighter");
    TypeRegistry::Register<RendererColorForwarder, Component>(ns + "RendererColorForwarder");
    TypeRegistry::Register<RendererColorSetter, Component>(ns + "RendererColorSetter");
    TypeRegistry::Register<ColorDistributer, Component>(ns + "ColorDistributer");
    TypeRegistry::Register<ColorHSVShifter, Component>(ns + "ColorHSVShifter");
    Engine::RegisterUITypes();
    TypeRegistry::Register<TimeText, Component>(ns + "TimeText");
}

}  // namespace Tovik::Framework::GenericEventSystem::Extensions
