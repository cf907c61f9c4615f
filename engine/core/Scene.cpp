/*
 * Builds scenes with distinct handles and takes ownership of root objects, pointing a root's whole
 * subtree at the scene before the world refreshes its liveness.
 */
#include "engine/core/Scene.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

namespace Engine {
namespace {
uint64_t g_NextSceneHandle = 1;
}

Scene::Scene(std::string name, std::string path, int buildIndex)
    : m_Name(std::move(name)), m_Path(std::move(path)), m_BuildIndex(buildIndex), m_Handle(g_NextSceneHandle++) {}

Scene::~Scene() = default;

SceneObject& Scene::CreateObject(std::string name) { return AddRoot(std::make_unique<SceneObject>(std::move(name))); }

SceneObject& Scene::AddRoot(std::unique_ptr<SceneObject> object) {
    // Taken first, because the move into m_Roots leaves `object` empty.
    SceneObject& ref = *object;
    object->m_Parent = nullptr;
    m_Roots.push_back(std::move(object));
    ref.SetSceneRecursive(this);
    if (m_World) m_World->RefreshLiveness(ref);
    return ref;
}

}  // namespace Engine
