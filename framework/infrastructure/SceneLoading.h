#pragma once
// Scene loading through one loader, so the whole game can follow a load: SceneReference names a
// scene of the build by index with a preferred mode; SceneLoader (a data-asset singleton) loads one
// scene at a time and raises events on itself and on the references involved; LoadSceneByMode is
// the component form for scene wiring. Every load replaces the loaded scene.
//
// The two "_NoDeactivation" modes load like their plain counterparts while the current scene
// stays active and running until the switch (as every load here does), and never hold the new
// scene back from activation: the asynchronous one switches as soon as the scene is read, after
// raising the progress and before-end events; the synchronous one is the synchronous load.
#include "engine/assets/SceneManager.h"
#include "framework/events/CustomEvent.h"
#include "framework/events/DestroyCallbackList.h"
#include "framework/events/IMultipleEvent.h"
#include "framework/events/IMultipleEventHandler.h"
#include "framework/infrastructure/Singletons.h"

namespace Tovik::Framework::SceneLoading {

namespace Events = Tovik::Framework::GenericEventSystem;

class SceneReference final : public Engine::DataAsset,
                             public Events::IMultipleEvent,
                             public Events::IMultipleEventHandler {
public:
    enum class LoadMode : int {
        Default = 0,
        Synchronous = 1,
        Asynchronous = 2,
        Synchronous_NoDeactivation = 3,
        ASynchronous_NoDeactivation = 4,
    };

    int BuildIndex() const { return m_BuildIndex; }
    LoadMode LoadingMode() const { return m_LoadMode; }

    // Loads this scene in its own mode.
    void LoadScene();
    void RaiseOnLoadProgress(float progress) { OnProgress.Invoke(progress); }

    void AddEvents(Events::EventList list) override;
    void AddActions(Events::ActionList list) override;
    void AddOnDestroy(const Events::DestroyCallback& callback) override { m_OnDestroy.Add(callback); }
    void RemoveOnDestroy(const Events::DestroyCallback& callback) override { m_OnDestroy.Remove(callback); }

    Events::CustomEvent<> OnLoadingStart;
    Events::CustomEvent<> OnBeforeLoadingEnd;
    Events::CustomEvent<> OnLoadingEnd;
    Events::CustomEvent<float> OnProgress;
    Events::CustomEvent<> OnUnloadingStart;
    Events::CustomEvent<> OnUnloadingEnd;

    static void RegisterFields(Engine::FieldList<SceneReference>& f) {
        f.Add("m_BuildIndex", &SceneReference::m_BuildIndex).Add("m_LoadMode", &SceneReference::m_LoadMode);
    }

protected:
    void OnDisable() override { m_OnDestroy.Invoke(this); }

private:
    int m_BuildIndex = -1;
    LoadMode m_LoadMode = LoadMode::Default;
    Events::DestroyCallbackList m_OnDestroy;
};

class SceneLoader;

struct SceneLoaderPathPlugin final : Singletons::AssetPathPlugin {
    std::string Path() const override { return "sceneLoader"; }
};

class SceneLoader final : public Singletons::AssetSingleton<SceneLoader, SceneLoaderPathPlugin>,
                          public Events::IMultipleEvent {
public:
    using PathPlugin = SceneLoaderPathPlugin;
    enum class LoadMode : int {
        Synchronous = 0,
        Asynchronous = 1,
        Synchronous_NoDeactivation = 2,
        Asynchronous_NoDeactivation = 3,
    };
    static constexpr float MaxInActiveLoadingProgress = 0.9f;

    void Load(SceneReference* reference, LoadMode mode);
    bool IsSceneValid(const SceneReference* reference) const;
    void Initialize() override;

    SceneReference* PreviousScene() const { return m_PreviousScene.Get(); }
    SceneReference* CurrentScene() const { return m_CurrentScene.Get(); }
    SceneReference* LoadingScene() const { return m_LoadingScene.Get(); }
    LoadMode DefaultLoadMode() const { return m_DefaultLoadMode; }

    void AddEvents(Events::EventList list) override;

    Events::CustomEvent<SceneReference*> OnLoadingStart;
    Events::CustomEvent<SceneReference*> OnBeforeLoadingEnd;
    Events::CustomEvent<SceneReference*> OnLoadingEnd;
    Events::CustomEvent<SceneReference*, float> OnLoadingProgress;
    Events::CustomEvent<SceneReference*> OnUnloadingStart;
    Events::CustomEvent<SceneReference*> OnUnloadingEnd;

    static void RegisterFields(Engine::FieldList<SceneLoader>& f) {
        f.Add("m_DefaultLoadMode", &SceneLoader::m_DefaultLoadMode).Add("m_LogLoading", &SceneLoader::m_LogLoading);
    }

protected:
    void OnDisabled() override;

private:
    void OnSceneLoaded(Engine::Scene& scene, Engine::LoadSceneMode mode);
    void OnSceneUnLoaded(Engine::Scene& scene);
    Engine::Routine LoadingRoutine(bool holdActivation);
    void RaiseBeforeLoadingEnd(SceneReference& reference);

    LoadMode m_DefaultLoadMode = LoadMode::Asynchronous;
    bool m_LogLoading = false;
    Engine::Ref<SceneReference> m_PreviousScene, m_CurrentScene, m_LoadingScene;
    Engine::SceneManager* m_Subscribed = nullptr;
    uint64_t m_LoadedToken = 0, m_UnloadedToken = 0;
};

class LoadSceneByMode final : public Engine::Component, public Events::IMultipleEventHandler {
public:
    void Load();
    void AddActions(Events::ActionList list) override;
    void AddOnDestroy(const Events::DestroyCallback& callback) override { m_OnDestroy.Add(callback); }
    void RemoveOnDestroy(const Events::DestroyCallback& callback) override { m_OnDestroy.Remove(callback); }

    static void RegisterFields(Engine::FieldList<LoadSceneByMode>& f) {
        f.Add("m_Scene", &LoadSceneByMode::m_Scene).Add("m_LoadMode", &LoadSceneByMode::m_LoadMode);
    }

protected:
    void OnDestroy() override { m_OnDestroy.Invoke(this); }

private:
    Engine::Ref<SceneReference> m_Scene;
    SceneReference::LoadMode m_LoadMode = SceneReference::LoadMode::Asynchronous;
    Events::DestroyCallbackList m_OnDestroy;
};

// Maps a reference's (or component's) mode to the loader's; Default and unknown values give the
// loader's default.
SceneLoader::LoadMode MapLoadMode(SceneReference::LoadMode mode, SceneLoader::LoadMode fallback);

void RegisterSceneLoadingTypes();

}  // namespace Tovik::Framework::SceneLoading
