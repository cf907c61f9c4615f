#pragma once
// The named-asset store: loads data assets and templates by path from the assets folder, and
// makes scene objects from templates.
//
// Files (JSON) under the root folder:
//   <path>.asset.json     one data asset:   {"type": "Full.Type.Name", "keepLoaded": false, "fields": {...}}
//   <path>.template.json  one root object (the same form as an object of a scene file)
//   <path>.scene.json     a scene:          {"objects": [ object, ... ]}
//   build.json            the build's scene list: {"scenes": ["levels/Start", "levels/Level01"]}
// An object:  {"name": "Bar", "id": "bar", "tag": "Untagged", "layer": 0, "active": true,
//              "position": [x, y, z], "rotation": [x, y, z, w] or {"euler": [x, y, z]}, "scale": [x, y, z],
//              "components": [{"type": "Full.Type.Name", "id": "zone", "enabled": true, "fields": {...}}],
//              "children": [ object, ... ]}
// or a template instance:
//             {"template": "templates/LimboBar", "id": "bar1", "name": ..., "active": ...,
//              "position": ..., "rotation": ..., "scale": ...,
//              "overrides": [{"path": "Bar/Zone", "component": "Full.Type.Name", "index": 0,
//                             "active": true, "fields": {...}}]}
// References in fields: {"ref": "id"} or {"ref": "id/Child/Path"} (an object or component of the
// same file; an object stands for its first component of the field's type), {"asset": "path"},
// {"template": "path"}, or null.
//
// A file with any mistake is refused whole with one LoadError naming the file, the JSON path and
// what was expected; nothing of it is kept.
//
// Loaded assets live in the world's LoadedAssets; template prototypes stay in the store, inert
// (no hooks run on them), for the life of the store. The objects of a file are read by
// ObjectReader; copies of objects (Instantiate, CloneDetached) are made in Instantiate.h.
#include "engine/assets/Instantiate.h"
#include "engine/assets/JsonFile.h"
#include "engine/core/DataAsset.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Engine {

class AssetStore {
public:
    AssetStore(World& world, std::string rootFolder);
    ~AssetStore();
    AssetStore(const AssetStore&) = delete;
    AssetStore& operator=(const AssetStore&) = delete;

    // The store game code uses (the last one made, until it goes).
    static AssetStore* Current();

    const std::string& Root() const { return m_Root; }
    World& GetWorld() { return m_World; }
    // The file a path names, for messages and tests.
    std::string FilePath(std::string_view assetPath, std::string_view extension) const;

    // A data asset by path (loaded on first ask). Null, with the error logged, when the file is
    // missing or refused, or when it is not a T. A missing file is logged only when `logMissing`.
    template <class T>
    T* Load(std::string_view path, bool logMissing = false) {
        return dynamic_cast<T*>(LoadAsset(path, logMissing));
    }
    DataAsset* LoadAsset(std::string_view path, bool logMissing = false);
    // Every data asset of type T under a folder ("" for all), in path order.
    template <class T>
    std::vector<T*> LoadAll(std::string_view folder) {
        std::vector<T*> out;
        for (DataAsset* a : LoadAllAssets(folder))
            if (auto* t = dynamic_cast<T*>(a)) out.push_back(t);
        return out;
    }
    std::vector<DataAsset*> LoadAllAssets(std::string_view folder);

    // A template's prototype by path (loaded on first ask), or null with the error logged.
    SceneObject* LoadTemplate(std::string_view path, bool logMissing = true);
    // Every template under a folder whose root has a component of type T, in path order.
    template <class T>
    std::vector<SceneObject*> LoadAllTemplates(std::string_view folder) {
        std::vector<SceneObject*> out;
        for (SceneObject* t : LoadAllTemplateObjects(folder))
            if (t->GetComponent<T>()) out.push_back(t);
        return out;
    }
    std::vector<SceneObject*> LoadAllTemplateObjects(std::string_view folder);

    // Builds a scene from its file, inert (not yet attached to the world). Throws LoadError.
    std::unique_ptr<Scene> ReadScene(std::string_view scenePath, int buildIndex);
    // The text of a scene file, parsed (for loads spread over frames). Throws LoadError.
    Json ReadSceneJson(std::string_view scenePath);
    std::unique_ptr<Scene> BuildScene(const Json& json, std::string_view scenePath, int buildIndex);

    // Visits what the store keeps alive (the prototypes' references), for the asset sweep.
    void VisitRoots(const std::function<void(Object*)>& visit) const;

    // Internal: asset loading that throws (used while reading other files).
    DataAsset& LoadAssetOrThrow(std::string_view path);
    SceneObject& LoadTemplateOrThrow(std::string_view path);

private:
    DataAsset& ReadAsset(const Json& j, std::string_view path, const std::string& file);
    std::unique_ptr<Scene> ReadSceneObjects(const Json& j, std::string_view scenePath, int buildIndex,
                                            const std::string& file);
    std::vector<std::string> ListFiles(std::string_view folder, std::string_view extension) const;

    World& m_World;
    std::string m_Root;
    std::map<std::string, std::unique_ptr<SceneObject>, std::less<>> m_Templates;
    std::vector<std::string> m_Loading;  // files being read, to refuse reference cycles of templates
    std::map<std::string, DataAsset*, std::less<>> m_AssetsBeingRead;
    AssetStore* m_Previous = nullptr;
};

}  // namespace Engine
