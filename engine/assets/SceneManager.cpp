/*
 * Switches the world from one scene to another, by request and at the end of a frame. LoadScene
 * only notes a request and LoadSceneAsync queues one; OnEndOfFrame carries them out, while
 * LoadSceneNow does the work at once. All these ways meet in Switch, which replaces the active
 * scene, raises the events and sweeps assets. A scene is read completely before Switch is called,
 * so a LoadError while reading leaves the current scene running.
 */
#include "engine/assets/SceneManager.h"

#include "engine/assets/JsonFile.h"

namespace Engine {
namespace {
SceneManager* g_Current = nullptr;
constexpr int SceneManagerOrder = 1000;  // after every other system's end-of-frame work
}  // namespace

SceneManager::SceneManager(World& world, AssetStore& store) : m_World(world), m_Store(store) {
    m_World.AddSystem(*this, SceneManagerOrder);
    m_Previous = g_Current;
    g_Current = this;
}

SceneManager::~SceneManager() {
    m_World.RemoveSystem(*this);
    // When managers are destroyed in the reverse order of their making, each hands the place back
    // to the one before it. One that is not current leaves the place alone.
    if (g_Current == this) g_Current = m_Previous;
}

SceneManager* SceneManager::Current() { return g_Current; }

bool SceneManager::LoadBuildList(std::string_view buildFile) {
    std::string file = m_Store.Root() + "/" + std::string(buildFile);
    try {
        Json j = ReadJsonFile(file);
        // Assigned only after the whole list has been read and checked; on an error the earlier
        // list stays in use.
        m_BuildList = ReadJsonGuarded(file, [&] {
            ReadContext context(file);
            const Json* scenes = FindMember(j, "scenes");
            if (!j.is_object() || !scenes) context.Fail("expected an object: {\"scenes\": [\"path\", ...]}");
            std::vector<std::string> list;
            PathScope scope(context, "scenes");
            Serializer<std::vector<std::string>>::Read(*scenes, list, context);
            for (size_t i = 0; i < list.size(); ++i) {
                PathScope item(context, i);
                if (auto problem = CheckAssetPath(list[i]); !problem.empty()) context.Fail("a valid scene path, not " + problem);
            }
            return list;
        });
        return true;
    } catch (const LoadError& e) {
        Log::Error(fmt::format("The build's scene list was not read: {}", e.what()));
        return false;
    }
}

void SceneManager::SetBuildList(std::vector<std::string> scenePaths) { m_BuildList = std::move(scenePaths); }

int SceneManager::BuildIndexOf(std::string_view pathOrName) const {
    for (size_t i = 0; i < m_BuildList.size(); ++i) {
        const std::string& p = m_BuildList[i];
        // Scenes are found by full path or by the part after the last slash: "levels/Cave" answers
        // to "Cave" too. If several entries share a name, the first one wins.
        std::string_view name = std::string_view(p).substr(p.rfind('/') == std::string::npos ? 0 : p.rfind('/') + 1);
        if (p == pathOrName || name == pathOrName) return static_cast<int>(i);
    }
    return -1;
}

bool SceneManager::LoadScene(int buildIndex) {
    if (buildIndex < 0 || buildIndex >= SceneCountInBuildSettings()) {
        Log::Error(fmt::format("Scene with build index {} can't be loaded: the build has {} scenes.", buildIndex,
                               SceneCountInBuildSettings()));
        return false;
    }
    // There is one place for a request, so a later call in the same frame replaces an earlier one.
    // True means that the request was accepted, not that the scene has loaded.
    m_Pending = PendingLoad{m_BuildList[static_cast<size_t>(buildIndex)], buildIndex};
    return true;
}

bool SceneManager::LoadScene(std::string_view scenePath) {
    int index = BuildIndexOf(scenePath);
    // A scene outside the build list may be loaded by its path; its index is then -1.
    std::string path = index >= 0 ? m_BuildList[static_cast<size_t>(index)] : std::string(scenePath);
    if (auto problem = CheckAssetPath(path); !problem.empty()) {
        Log::Error(fmt::format("Scene \"{}\" can't be loaded: {}.", scenePath, problem));
        return false;
    }
    m_Pending = PendingLoad{path, index};
    return true;
}

std::shared_ptr<AsyncSceneLoad> SceneManager::LoadSceneAsync(int buildIndex) {
    auto load = std::make_shared<AsyncSceneLoad>();
    load->m_BuildIndex = buildIndex;
    if (buildIndex < 0 || buildIndex >= SceneCountInBuildSettings()) {
        Log::Error(fmt::format("Scene with build index {} can't be loaded: the build has {} scenes.", buildIndex,
                               SceneCountInBuildSettings()));
        // The caller gets an object in this case too, already done and failed. It is not queued,
        // and Completed is not raised for it.
        load->m_Done = load->m_Failed = true;
        return load;
    }
    m_Async.push_back(load);
    return load;
}

std::unique_ptr<Scene> SceneManager::Read(std::string_view path, int buildIndex) {
    try {
        return m_Store.ReadScene(path, buildIndex);
    } catch (const LoadError& e) {
        Log::Error(fmt::format("Scene \"{}\" was not loaded: {}", path, e.what()));
        return nullptr;
    }
}

bool SceneManager::LoadSceneNow(std::string_view scenePath, int buildIndex) {
    if (buildIndex < 0) buildIndex = BuildIndexOf(scenePath);
    auto scene = Read(scenePath, buildIndex);
    return scene && Switch(std::move(scene));
}

bool SceneManager::Switch(std::unique_ptr<Scene> scene) {
    std::unique_ptr<Scene> old = m_World.UnloadActiveScene();
    // The old scene still exists while handlers run, though the world has let go of it. One with
    // neither a build index nor a path is dropped without an event.
    if (old && (old->GetBuildIndex() >= 0 || !old->GetPath().empty())) SceneUnloaded.Raise(*old);
    // Destroyed before the new scene is activated, so the two are not active side by side.
    old.reset();
    Scene& active = m_World.ActivateScene(std::move(scene));
    SceneLoaded.Raise(active, LoadSceneMode::Single);
    // The sweep comes last, when the old scene is gone and the new one is in place; the store adds
    // its own roots to the visit.
    m_World.SweepAssets([this](const std::function<void(Object*)>& visit) { m_Store.VisitRoots(visit); });
    return true;
}

void SceneManager::OnEndOfFrame() {
    if (m_Pending) {
        // The request is taken out before loading starts. A SceneLoaded handler may call
        // LoadScene, and that new request then waits for the next call instead of being wiped.
        PendingLoad load = *m_Pending;
        m_Pending.reset();
        LoadSceneNow(load.path, load.buildIndex);
    }
    // One asynchronous load advances at a time, in the order asked.
    if (m_Async.empty()) return;
    // This shared pointer keeps the load alive after it is erased from the queue below.
    std::shared_ptr<AsyncSceneLoad> load = m_Async.front();
    const std::string& path = m_BuildList[static_cast<size_t>(load->m_BuildIndex)];
    auto fail = [&](const LoadError& e) {
        Log::Error(fmt::format("Scene \"{}\" was not loaded: {}", path, e.what()));
        load->m_Done = load->m_Failed = true;
        m_Async.erase(m_Async.begin());
        load->Completed.Raise(*load);
    };
    try {
        // Each call does one stage, so a load needs at least three: parse, build, activate. The
        // work is spread over frames while the old scene keeps running.
        switch (load->m_Stage) {
            case 0:
                load->m_Json = m_Store.ReadSceneJson(path);
                load->m_Stage = 1;
                load->m_Progress = 0.45f;
                return;
            case 1:
                load->m_Scene = m_Store.BuildScene(load->m_Json, path, load->m_BuildIndex);
                // Frees the parsed tree, which is not needed once the scene is built.
                load->m_Json = Json();
                load->m_Stage = 2;
                load->m_Progress = 0.9f;
                return;
            default:
                // A load held back here stays at the front, so those queued behind it wait as
                // well.
                if (!load->m_AllowActivation) return;
                m_Async.erase(m_Async.begin());
                // SceneLoaded is raised inside this call, when the load is not yet marked as done;
                // Completed follows once it is.
                Switch(std::move(load->m_Scene));
                load->m_Progress = 1.0f;
                load->m_Done = true;
                load->Completed.Raise(*load);
                return;
        }
    } catch (const LoadError& e) {
        fail(e);
    }
}

}  // namespace Engine
