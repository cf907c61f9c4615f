/*
 * Runs one scene change at a time and announces each stage first on the reference concerned and
 * then on the loader. A request from a reference or a component is mapped to a loader mode and
 * reaches SceneLoader::Load, which records the pending scene and starts either a direct load or a
 * routine on the loader's proxy. The scene manager's signals complete the change: they turn the
 * pending reference into the current one and free the loader for the next request. Initialize must
 * therefore have connected those signals before a load starts.
 */
#include "framework/infrastructure/SceneLoading.h"

#include "engine/core/CoreTypes.h"
#include "framework/events/CustomAction.h"

namespace Tovik::Framework::SceneLoading {

using Engine::Log;

SceneLoader::LoadMode MapLoadMode(SceneReference::LoadMode mode, SceneLoader::LoadMode fallback) {
    // The two enums number their modes differently, so a cast would pick the wrong one:
    // Asynchronous is 2 in SceneReference, while 2 in SceneLoader is Synchronous_NoDeactivation.
    switch (mode) {
        case SceneReference::LoadMode::Synchronous: return SceneLoader::LoadMode::Synchronous;
        case SceneReference::LoadMode::Asynchronous: return SceneLoader::LoadMode::Asynchronous;
        case SceneReference::LoadMode::Synchronous_NoDeactivation: return SceneLoader::LoadMode::Synchronous_NoDeactivation;
        case SceneReference::LoadMode::ASynchronous_NoDeactivation: return SceneLoader::LoadMode::Asynchronous_NoDeactivation;
        default: return fallback;
    }
}

// ---- SceneReference ----

void SceneReference::LoadScene() {
    SceneLoader* loader = SceneLoader::Instance();
    if (!loader) return;
    loader->Load(this, MapLoadMode(m_LoadMode, loader->DefaultLoadMode()));
}

void SceneReference::AddEvents(Events::EventList list) {
    list.Add(&OnLoadingStart);
    list.Add(&OnBeforeLoadingEnd);
    list.Add(&OnLoadingEnd);
    list.Add(&OnProgress);
    list.Add(&OnUnloadingStart);
    list.Add(&OnUnloadingEnd);
}

void SceneReference::AddActions(Events::ActionList list) {
    list.Add(Events::MakeAction(SARVO_METHOD(this, SceneReference::LoadScene)));
}

// ---- SceneLoader ----

void SceneLoader::Initialize() {
    Engine::SceneManager* scenes = Engine::SceneManager::Current();
    // A repeated call with the same manager changes nothing, so a loaded scene is not handled
    // twice.
    if (!scenes || scenes == m_Subscribed) return;
    m_Subscribed = scenes;
    m_LoadedToken = scenes->SceneLoaded.Connect([this](Engine::Scene& s, Engine::LoadSceneMode m) { OnSceneLoaded(s, m); });
    m_UnloadedToken = scenes->SceneUnloaded.Connect([this](Engine::Scene& s) { OnSceneUnLoaded(s); });
}

void SceneLoader::OnDisabled() {
    // The handlers capture this, so they have to be disconnected before the loader goes away. The
    // stored pointer is followed only while it is still the current manager, since one that was
    // replaced may no longer exist.
    if (m_Subscribed && Engine::SceneManager::Current() == m_Subscribed) {
        m_Subscribed->SceneLoaded.Disconnect(m_LoadedToken);
        m_Subscribed->SceneUnloaded.Disconnect(m_UnloadedToken);
    }
    m_Subscribed = nullptr;
}

bool SceneLoader::IsSceneValid(const SceneReference* reference) const {
    if (!reference || Engine::Ref<SceneReference>(const_cast<SceneReference*>(reference)).IsEmpty()) return false;
    Engine::SceneManager* scenes = Engine::SceneManager::Current();
    // Without a scene manager the count is 0 and every index fails. With 3 scenes in the build, 0
    // to 2 pass and the initial index of -1 does not.
    int count = scenes ? scenes->SceneCountInBuildSettings() : 0;
    return reference->BuildIndex() >= 0 && reference->BuildIndex() < count;
}

void SceneLoader::Load(SceneReference* reference, LoadMode mode) {
    if (!IsSceneValid(reference)) {
        // A null reference is turned away without a log entry.
        if (reference)
            Log::Error(fmt::format("Build index {0} of SceneReference {1} does not exist in build settings. It can not be loaded",
                                   reference->BuildIndex(), reference->GetName()),
                       this);
        return;
    }
    if (SceneReference* loading = m_LoadingScene.Get()) {
        Log::Error(fmt::format("Another scene {0} is loading. Scene Loading system does not support loading scenes "
                               "simultaneously currently.The requested scene {1} can not be loaded right now. Load it "
                               "when the current loading scene is loaded completely.",
                               loading->BuildIndex(), reference->BuildIndex()),
                   this);
        return;
    }
    // Set before the first event goes out, so that a handler which calls Load again meets the
    // check above and is refused instead of starting a second load.
    m_LoadingScene = reference;
    if (SceneReference* current = m_CurrentScene.Get()) {
        if (m_LogLoading) Log::Information("Unloading start: " + current->GetName(), this);
        current->OnUnloadingStart.Invoke();
        OnUnloadingStart.Invoke(current);
    }
    reference->OnLoadingStart.Invoke();
    OnLoadingStart.Invoke(reference);
    Engine::SceneManager* scenes = Engine::SceneManager::Current();
    switch (mode) {
        case LoadMode::Asynchronous:
        case LoadMode::Asynchronous_NoDeactivation:
            // Proxy() makes the proxy on demand, even when UseProxy is off. Its host survives
            // scene loads, so the routine can carry on past the scene switch.
            if (Singletons::BehaviourProxy* proxy = Proxy())
                proxy->StartRoutine(LoadingRoutine(mode == LoadMode::Asynchronous));
            break;
        case LoadMode::Synchronous:
        case LoadMode::Synchronous_NoDeactivation:
            // No progress is reported on this path; the before-end events follow straight after
            // the load call.
            scenes->LoadScene(reference->BuildIndex());
            RaiseBeforeLoadingEnd(*reference);
            break;
    }
}

void SceneLoader::RaiseBeforeLoadingEnd(SceneReference& reference) {
    // A handler of the reference's own event may destroy the reference, so it is checked again
    // before the loader passes it on.
    Engine::Ref<SceneReference> keep(&reference);
    reference.OnBeforeLoadingEnd.Invoke();
    if (keep) OnBeforeLoadingEnd.Invoke(keep.Get());
}

Engine::Routine SceneLoader::LoadingRoutine(bool holdActivation) {
    // A local copy is needed because OnSceneLoaded empties m_LoadingScene, which can happen while
    // this routine waits if activation was not held back.
    Engine::Ref<SceneReference> loading = m_LoadingScene;
    Engine::SceneManager* scenes = Engine::SceneManager::Current();
    if (!loading || !scenes) co_return;
    std::shared_ptr<Engine::AsyncSceneLoad> load = scenes->LoadSceneAsync(loading->BuildIndex());
    load->SetAllowSceneActivation(!holdActivation);
    for (;;) {
        if (load->IsDone()) {
            co_await Engine::Wait::NextFrame();
            break;
        }
        float progress = load->Progress();
        if (loading) loading->RaiseOnLoadProgress(progress);
        OnLoadingProgress.Invoke(loading.Get(), progress);
        co_await Engine::Wait::NextFrame();
        // Progress is read again one frame after it was reported, so the threshold value itself
        // may go unreported: after a report of 0.4, a reading of 0.9 on the next frame leads
        // straight to the before-end events.
        if (load->Progress() >= MaxInActiveLoadingProgress) {
            if (loading) RaiseBeforeLoadingEnd(*loading);
            // Gives whatever the before-end handlers started one frame before activation is
            // allowed below.
            co_await Engine::Wait::NextFrame();
            break;
        }
    }
    load->SetAllowSceneActivation(true);
}

void SceneLoader::OnSceneLoaded(Engine::Scene& scene, Engine::LoadSceneMode) {
    SceneReference* loading = m_LoadingScene.Get();
    // Scenes are matched by build index, so a scene loaded by other code does not become current
    // unless it has the pending index.
    if (loading && scene.GetBuildIndex() == loading->BuildIndex()) {
        loading->OnLoadingEnd.Invoke();
        m_PreviousScene = m_CurrentScene;
        m_CurrentScene = m_LoadingScene;
    }
    // Sent for each loaded scene, with null when no load was pending. The pending scene is cleared
    // only afterwards, so a Load call from one of these handlers is still refused.
    OnLoadingEnd.Invoke(m_LoadingScene.Get());
    m_LoadingScene.Reset();
}

void SceneLoader::OnSceneUnLoaded(Engine::Scene& scene) {
    SceneReference* current = m_CurrentScene.Get();
    if (!current || scene.GetBuildIndex() != current->BuildIndex()) return;
    if (m_LogLoading) Log::Information("Unloading end: " + current->GetName(), this);
    current->OnUnloadingEnd.Invoke();
    OnUnloadingEnd.Invoke(current);
    m_CurrentScene.Reset();
}

void SceneLoader::AddEvents(Events::EventList list) {
    list.Add(&OnLoadingStart);
    list.Add(&OnBeforeLoadingEnd);
    list.Add(&OnLoadingEnd);
    list.Add(&OnLoadingProgress);
    list.Add(&OnUnloadingStart);
    list.Add(&OnUnloadingEnd);
}

// ---- LoadSceneByMode ----

void LoadSceneByMode::Load() {
    SceneLoader* loader = SceneLoader::Instance();
    if (!loader) return;
    // The component's mode overrides the one stored in the reference, and Default gives the
    // loader's default rather than the reference's mode. An empty m_Scene arrives as null and Load
    // drops it.
    loader->Load(m_Scene.Get(), MapLoadMode(m_LoadMode, loader->DefaultLoadMode()));
}

void LoadSceneByMode::AddActions(Events::ActionList list) {
    list.Add(Events::MakeAction(SARVO_METHOD(this, LoadSceneByMode::Load)));
}

void RegisterSceneLoadingTypes() {
    using Engine::TypeRegistry;
    // Bases are registered ahead of the types that name them: the core types first, then
    // BaseAssetSingleton before SceneLoader.
    Engine::RegisterCoreTypes();
    TypeRegistry::Register<Singletons::BaseAssetSingleton, Engine::DataAsset>("Tovik.Framework.Singletons.BaseAssetSingleton");
    TypeRegistry::Register<SceneReference, Engine::DataAsset>("Tovik.Framework.SceneLoading.SceneReference");
    TypeRegistry::Register<SceneLoader, Singletons::BaseAssetSingleton>("Tovik.Framework.SceneLoading.SceneLoader");
    TypeRegistry::Register<LoadSceneByMode, Engine::Component>("Tovik.Framework.SceneLoading.LoadSceneByMode");
}

}  // namespace Tovik::Framework::SceneLoading
