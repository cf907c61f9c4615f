#pragma once
// Scene: a set of root scene objects. The world has one active scene (replaced by single-scene
// loads) and one persistent scene for objects kept across loads. A scene that is not attached to a
// world (being built by a loader) is inert.
#include <memory>
#include <string>
#include <vector>

namespace Engine {

class SceneObject;
class World;

class Scene {
public:
    Scene(std::string name, std::string path = {}, int buildIndex = -1);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& GetName() const { return m_Name; }
    const std::string& GetPath() const { return m_Path; }
    int GetBuildIndex() const { return m_BuildIndex; }
    // Unique per scene made in this process; 0 is never used.
    uint64_t GetHandle() const { return m_Handle; }
    bool IsLoaded() const { return m_World != nullptr; }
    World* GetWorld() const { return m_World; }

    // A new root object (live at once when the scene is loaded).
    SceneObject& CreateObject(std::string name);
    // Takes a root object made elsewhere (its hooks run when the scene is live).
    SceneObject& AddRoot(std::unique_ptr<SceneObject> object);
    const std::vector<std::unique_ptr<SceneObject>>& Roots() const { return m_Roots; }
    size_t RootCount() const { return m_Roots.size(); }

private:
    friend class World;
    friend class SceneObject;
    std::string m_Name, m_Path;
    int m_BuildIndex;
    uint64_t m_Handle;
    World* m_World = nullptr;
    std::vector<std::unique_ptr<SceneObject>> m_Roots;
};

}  // namespace Engine
