/*
 * Holds the parts of the singleton templates that do not depend on the type, namely proxy
 * creation, log texts and short names, together with the shared host for routines. The hosts made
 * here are kept across scene loads, and without a current world none is made and the caller gets
 * an empty result.
 */
#include "framework/infrastructure/Singletons.h"

#include "engine/core/TypeRegistry.h"

namespace Tovik::Framework::Singletons::Detail {

BehaviourProxy* CreateProxy(Engine::DataAsset& instance) {
    Engine::World* world = Engine::World::TryCurrent();
    // The caller's m_Proxy then stays empty, so the next call to Proxy() tries again.
    if (!world) return nullptr;
    Engine::SceneObject& host = world->CreateSceneObject(instance.GetName() + "_Proxy");
    // Adding the component to an active host would run OnCreate while the parent is still unset,
    // and BehaviourWake would never reach the asset.
    host.SetActive(false);
    auto& proxy = host.AddComponent<BehaviourProxy>();
    proxy.SetParent(&instance);
    host.SetHideFlags(host.GetHideFlags() | 1);
    host.KeepAcrossSceneLoads();
    host.SetActive(true);  // the proxy's creation call comes after its parent is set
    return &proxy;
}

void WarnCreatedAtRunTime(std::string_view typeName) {
    Engine::Log::Warning(fmt::format(
        "The singleton asset of type {0} was not found in the named-asset store; it was created at run time, so it "
        "does not persist.",
        typeName));
}

// Reached when the store had no asset and there was no world to create one in.
void ErrorNotCreated(std::string_view path, std::string_view typeName) {
    Engine::Log::Error(fmt::format(
        "No asset file exists at the address \"{0}\" for the singleton type {1}; the class will not be loaded.", path,
        typeName));
}

void LogRedundant(std::string_view typeShortName, std::string_view objectName, const Engine::Object* context) {
    Engine::Log::Warning(fmt::format("Singleton of type {0} already exists. This {1} is redundant and will be destroyed",
                                     typeShortName, objectName),
                         context);
}

// Logged for redundant duplicates too, since OnDestroy calls this before it compares the object
// with the instance.
void LogDestroyed(std::string_view name, const Engine::Object* context) {
    Engine::Log::Information(fmt::format("Singleton {0} was destroyed", name), context);
}

void LogMadeFromTemplate(std::string_view typeShortName, std::string_view folder) {
    Engine::Log::Information(
        fmt::format("The singleton {0} was made from a template of the folder \"{1}\".", typeShortName, folder));
}

void WarnMadeFromScratch(std::string_view typeShortName) {
    Engine::Log::Warning(fmt::format(
        "The singleton {0} was not made from a template but created from scratch, so its fields may not have the "
        "wanted values.",
        typeShortName));
}

std::string ShortName(const std::type_info& type) {
    // Keeps what follows the last dot, so "A.B.Loader" gives "Loader"; a name without a dot is
    // returned whole.
    std::string full = Engine::Detail::ReadableTypeName(std::type_index(type), type.name());
    auto dot = full.rfind('.');
    return dot == std::string::npos ? full : full.substr(dot + 1);
}

}  // namespace Tovik::Framework::Singletons::Detail

namespace Tovik::Framework::RoutineExtensions {

void GlobalRoutine::InitializeContainer() {
    // A destroyed container reads as empty, so a new host is made on the next use.
    if (m_Container) return;
    Engine::World* world = Engine::World::TryCurrent();
    if (!world) return;
    Engine::SceneObject& host = world->CreateSceneObject(ContainerName);
    m_Container = &host.AddComponent<GlobalRoutineContainer>();
    host.KeepAcrossSceneLoads();
}

Engine::RoutineHandle GlobalRoutine::StartRoutine(Engine::Routine routine) {
    InitializeContainer();
    // Without a host the routine is dropped unstarted and the caller gets an empty handle.
    if (!m_Container) return {};
    return m_Container->StartRoutine(std::move(routine));
}

}  // namespace Tovik::Framework::RoutineExtensions
