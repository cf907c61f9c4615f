#pragma once
// Singletons: services that exist once and are reachable from anywhere.
//
// AssetSingleton<T, K>: a data asset found by path in the named-asset store (K names the path),
//   else under BasePath, else the first of its type under BasePath, else made in memory with a
//   warning. With UseProxy, a hidden scene object kept across scene loads carries a
//   BehaviourProxy that gives the asset the per-frame calls (and a host for its routines).
// ComponentSingleton<T>: a component found in the loaded scenes, else made from the first template
//   of its type in TemplatesFolder, else made from scratch with a warning. It keeps its scene
//   object across scene loads unless told not to; a later duplicate destroys itself.
// GlobalRoutine: runs routines for code that has no component of its own, on a host kept across
//   scene loads.
#include "engine/assets/AssetStore.h"
#include "engine/core/Component.h"
#include "engine/core/DataAsset.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"

#include <string>

namespace Tovik::Framework::Singletons {

// Names where a data-asset singleton's asset is stored.
class AssetPathPlugin {
public:
    virtual ~AssetPathPlugin() = default;
    virtual std::string Path() const = 0;
};

class IBehaviour {
public:
    virtual ~IBehaviour() = default;
    virtual void BehaviourWake() = 0;
    virtual void BehaviourStart() = 0;
    virtual void BehaviourUpdate() = 0;
    virtual void BehaviourPhysicsUpdate() = 0;
};

// Forwards the engine's component calls to its parent singleton asset.
class BehaviourProxy final : public Engine::Component {
public:
    void SetParent(Engine::Object* parent) { m_Parent = parent; }
    IBehaviour* Parent() const { return dynamic_cast<IBehaviour*>(m_Parent.Get()); }

protected:
    void OnCreate() override {
        if (IBehaviour* p = Parent()) p->BehaviourWake();
    }
    void OnStart() override {
        if (IBehaviour* p = Parent()) p->BehaviourStart();
    }
    void OnFrame() override {
        if (IBehaviour* p = Parent()) p->BehaviourUpdate();
    }
    void OnStep() override {
        if (IBehaviour* p = Parent()) p->BehaviourPhysicsUpdate();
    }

private:
    Engine::Ref<Engine::Object> m_Parent;
};

class BaseAssetSingleton : public Engine::DataAsset, public IBehaviour {
public:
    bool UseProxy() const { return m_UseProxy; }
    virtual void Initialize() = 0;
    void BehaviourWake() override {}
    void BehaviourPhysicsUpdate() override {}
    void BehaviourStart() override {}
    void BehaviourUpdate() override {}

    static void RegisterFields(Engine::FieldList<BaseAssetSingleton>& f) { f.Add("m_UseProxy", &BaseAssetSingleton::m_UseProxy); }

protected:
    bool m_UseProxy = false;
};

// The folder of the named-asset store under which singleton assets may lie.
inline constexpr const char* SingletonBasePath = "singletons";
// The folder of the named-asset store that holds the templates of component singletons.
inline constexpr const char* SingletonTemplatesFolder = "singletons/templates";

namespace Detail {
BehaviourProxy* CreateProxy(Engine::DataAsset& instance);
void WarnCreatedAtRunTime(std::string_view typeName);
void ErrorNotCreated(std::string_view path, std::string_view typeName);
void LogRedundant(std::string_view typeShortName, std::string_view objectName, const Engine::Object* context);
void LogDestroyed(std::string_view name, const Engine::Object* context);
void LogMadeFromTemplate(std::string_view typeShortName, std::string_view folder);
void WarnMadeFromScratch(std::string_view typeShortName);
std::string ShortName(const std::type_info& type);
}  // namespace Detail

template <class T, class K>
class AssetSingleton : public BaseAssetSingleton {
public:
    static constexpr const char* BasePath = SingletonBasePath;

    AssetSingleton() : m_IsAlive(true) {}

    static T* Instance() {
        if (m_Instance) return m_Instance.Get();
        std::string path = K().Path();
        T* found = nullptr;
        if (Engine::AssetStore* store = Engine::AssetStore::Current()) {
            found = store->Load<T>(path);
            if (!found) found = store->Load<T>(std::string(BasePath) + "/" + path);
            if (!found) {
                auto all = store->LoadAll<T>(BasePath);
                if (!all.empty()) found = all.front();
            }
        }
        if (!found) {
            if (Engine::World* world = Engine::World::TryCurrent()) {
                found = &world->Assets().Create<T>(Detail::ShortName(typeid(T)));
                Detail::WarnCreatedAtRunTime(found->TypeFullName());
            }
        }
        if (!found) {
            Detail::ErrorNotCreated(path, Detail::ShortName(typeid(T)));
            return nullptr;
        }
        m_Instance = found;
        // A singleton outlives scene loads: no scene refers to it, so the sweep must pass it by.
        found->SetKeepLoaded(true);
        if (found->UseProxy()) CreateProxyFor(*found);
        found->Initialize();
        return m_Instance.Get();
    }

    static BehaviourProxy* Proxy() {
        if (!m_Proxy) {
            if (T* instance = Instance()) CreateProxyFor(*instance);
        }
        return m_Proxy.Get();
    }

    static bool IsAlive() {
        T* instance = m_Instance.Get();
        return instance && static_cast<AssetSingleton*>(instance)->m_IsAlive;
    }

    void Initialize() override {}

protected:
    virtual void OnDisabled() {}
    virtual void OnDestroyed() {}

    void OnDisable() override {
        if (m_Instance.Get() == this) m_IsAlive = false;
        OnDisabled();
    }
    void OnDestroy() override {
        if (m_Instance.Get() == this) m_IsAlive = false;
        OnDestroyed();
    }

private:
    static void CreateProxyFor(T& instance) {
        if (m_Proxy) return;
        m_Proxy = Detail::CreateProxy(instance);
    }

    bool m_IsAlive;
    static inline Engine::Ref<T> m_Instance;
    static inline Engine::Ref<BehaviourProxy> m_Proxy;
};

template <class T>
class ComponentSingleton : public Engine::Component {
public:
    static T* Instance() {
        if (m_Instance) return m_Instance.Get();
        Engine::World* world = Engine::World::TryCurrent();
        if (!world) return nullptr;
        T* found = world->FindComponent<T>();
        if (!found) {
            Engine::SceneObject* prototype = nullptr;
            if (Engine::AssetStore* store = Engine::AssetStore::Current()) {
                auto templates = store->LoadAllTemplates<T>(SingletonTemplatesFolder);
                if (!templates.empty()) prototype = templates.front();
            }
            if (prototype) {
                Engine::Transform& t = prototype->GetTransform();
                Engine::SceneObject& made = Engine::Instantiate(*prototype, t.GetLocalPosition(), t.GetLocalRotation());
                found = made.GetComponent<T>();
                Detail::LogMadeFromTemplate(Detail::ShortName(typeid(T)), SingletonTemplatesFolder);
            } else {
                Engine::SceneObject& made = world->CreateSceneObject(Detail::ShortName(typeid(T)));
                found = &made.AddComponent<T>();
                Detail::WarnMadeFromScratch(Detail::ShortName(typeid(T)));
            }
        }
        if (found && !m_Instance) {
            m_Instance = found;
            found->InitializeSingleton();
        }
        return m_Instance.Get();
    }
    static bool IsAlive() { return static_cast<bool>(m_Instance); }

    static void RegisterFields(Engine::FieldList<ComponentSingleton>& f) {
        f.Add("m_KeepAcrossScenes", &ComponentSingleton::m_KeepAcrossScenes);
    }

protected:
    virtual void WakeInitialize() {}
    virtual void OnDestroyed() {}

    void OnCreate() override {
        T* self = static_cast<T*>(this);
        if (!m_Instance) {
            m_Instance = self;
            InitializeSingleton();
        } else if (m_Instance.Get() != self) {
            Detail::LogRedundant(Detail::ShortName(typeid(T)), GetSceneObject().GetName(), this);
            Engine::Object::Destroy(&GetSceneObject());
        }
    }
    void OnDestroy() override {
        Detail::LogDestroyed(GetName(), this);
        if (m_Instance.Get() == static_cast<T*>(this)) m_Instance.Reset();
        OnDestroyed();
    }

    bool m_KeepAcrossScenes = true;

private:
    void InitializeSingleton() {
        if (m_IsInitialized) return;
        m_IsInitialized = true;
        if (m_KeepAcrossScenes) GetSceneObject().KeepAcrossSceneLoads();
        WakeInitialize();
    }

    bool m_IsInitialized = false;
    static inline Engine::Ref<T> m_Instance;
};

}  // namespace Tovik::Framework::Singletons

namespace Tovik::Framework::RoutineExtensions {

class GlobalRoutineContainer final : public Engine::Component {};

class GlobalRoutine {
public:
    static Engine::RoutineHandle StartRoutine(Engine::Routine routine);
    static void InitializeContainer();
    // The host object's name.
    static constexpr const char* ContainerName = "Global Routine";

private:
    static inline Engine::Ref<GlobalRoutineContainer> m_Container;
};

}  // namespace Tovik::Framework::RoutineExtensions
