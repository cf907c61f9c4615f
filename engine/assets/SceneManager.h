#pragma once
// Scene management: the build's scene list and single-scene loads.
//
// - LoadScene(index) is synchronous: the switch takes effect at the end of the frame.
// - LoadSceneAsync(index) reads the file at the end of this frame, builds the scene at the end of
//   the next (progress 0.45, then 0.9), and waits there while activation is held back; at the end
//   of the first frame in which activation is allowed, it switches (progress 1, done).
// A switch: the active scene's objects are disabled and destroyed, `SceneUnloaded` is raised for
// it, the new scene's objects come alive, `SceneLoaded` is raised, and unreferenced data assets
// are swept. A scene file that is refused leaves the current scene as it is, with one error.
#include "engine/assets/AssetStore.h"
#include "engine/core/Signal.h"
#include "engine/core/World.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Engine {

enum class LoadSceneMode { Single = 0, Additive = 1 };

class AsyncSceneLoad {
public:
    float Progress() const { return m_Progress; }
    bool IsDone() const { return m_Done; }
    bool Failed() const { return m_Failed; }
    bool AllowSceneActivation() const { return m_AllowActivation; }
    void SetAllowSceneActivation(bool allow) { m_AllowActivation = allow; }
    int BuildIndex() const { return m_BuildIndex; }
    Signal<AsyncSceneLoad&> Completed;

private:
    friend class SceneManager;
    int m_BuildIndex = -1;
    int m_Stage = 0;
    float m_Progress = 0;
    bool m_Done = false;
    bool m_Failed = false;
    bool m_AllowActivation = true;
    Json m_Json;
    std::unique_ptr<Scene> m_Scene;
};

class SceneManager final : public IWorldSystem {
public:
    SceneManager(World& world, AssetStore& store);
    ~SceneManager() override;

    static SceneManager* Current();

    // The build's scene list, by index. Paths are asset paths of scene files ("levels/Level01").
    bool LoadBuildList(std::string_view buildFile = "build.json");
    void SetBuildList(std::vector<std::string> scenePaths);
    int SceneCountInBuildSettings() const { return static_cast<int>(m_BuildList.size()); }
    const std::vector<std::string>& BuildList() const { return m_BuildList; }
    // The build index of a scene path or name, or -1.
    int BuildIndexOf(std::string_view pathOrName) const;

    // Synchronous single load, taking effect at the end of the frame. False (with an error) for an
    // index outside the list.
    bool LoadScene(int buildIndex);
    // A scene by path, in the build list or not (its build index is then -1).
    bool LoadScene(std::string_view scenePath);
    std::shared_ptr<AsyncSceneLoad> LoadSceneAsync(int buildIndex);
    // Loads a scene now, outside the frame (start-up and tests). False when refused.
    bool LoadSceneNow(std::string_view scenePath, int buildIndex = -1);

    Scene& GetActiveScene() { return m_World.ActiveScene(); }

    Signal<Scene&, LoadSceneMode> SceneLoaded;
    Signal<Scene&> SceneUnloaded;

    void OnEndOfFrame() override;

private:
    bool Switch(std::unique_ptr<Scene> scene);
    std::unique_ptr<Scene> Read(std::string_view path, int buildIndex);

    World& m_World;
    AssetStore& m_Store;
    std::vector<std::string> m_BuildList;
    struct PendingLoad {
        std::string path;
        int buildIndex;
    };
    std::optional<PendingLoad> m_Pending;
    std::vector<std::shared_ptr<AsyncSceneLoad>> m_Async;
    SceneManager* m_Previous = nullptr;
};

}  // namespace Engine
