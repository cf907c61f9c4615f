#include "engine/assets/AssetStore.h"

#include "engine/core/Exceptions.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"

#include <algorithm>
#include <filesystem>
#include <unordered_map>

namespace fs = std::filesystem;

namespace Engine {
namespace {

AssetStore* g_Current = nullptr;

// ---- copying objects: fields go through JSON with references remapped ----

class CopyWriter final : public WriteContext {
public:
    std::vector<const Object*> objects;
    Json WriteReference(const Object* object) override {
        objects.push_back(object);
        return Json{{"$obj", objects.size() - 1}};
    }
};

class CopyReader final : public ReadContext {
public:
    CopyReader(const CopyWriter& writer, const std::unordered_map<const Object*, Object*>& map)
        : ReadContext("(copy)"), m_Writer(writer), m_Map(map) {}
    Object* ResolveReference(const Json& value) override {
        const Json* index = FindMember(value, "$obj");
        if (!index || !index->is_number_unsigned() || index->get<size_t>() >= m_Writer.objects.size())
            Fail("a reference made by the copier");
        const Object* original = m_Writer.objects[index->get<size_t>()];
        auto it = m_Map.find(original);
        return it != m_Map.end() ? it->second : const_cast<Object*>(original);
    }

private:
    const CopyWriter& m_Writer;
    const std::unordered_map<const Object*, Object*>& m_Map;
};

std::unique_ptr<SceneObject> CopyStructure(const SceneObject& source, std::unordered_map<const Object*, Object*>& map,
                                           std::vector<std::pair<const Component*, Component*>>& components) {
    auto copy = std::make_unique<SceneObject>(source.GetName());
    copy->SetTag(source.GetTag());
    copy->SetLayer(source.GetLayer());
    copy->SetHideFlags(source.GetHideFlags());
    if (!source.IsActiveSelf()) copy->SetActive(false);
    const Transform& st = source.GetTransform();
    Transform& ct = copy->GetTransform();
    ct.SetLocalPosition(st.GetLocalPosition());
    ct.SetLocalRotation(st.GetLocalRotation());
    ct.SetLocalScale(st.GetLocalScale());
    map[&source] = copy.get();
    map[&st] = &ct;
    for (Component* c : source.GetComponents()) {
        if (c == &st) continue;
        const TypeInfo& type = c->GetType();
        if (!type.createObject || type.kind != TypeKind::Component) {
            Log::Error(fmt::format("The component {} can't be copied: its type is not registered.", c->ToString()), c);
            continue;
        }
        Component* made = copy->AddComponent(type);
        if (!made) continue;
        made->SetName(c->GetName());
        if (!c->IsEnabled()) made->SetEnabled(false);
        map[c] = made;
        components.emplace_back(c, made);
    }
    for (const auto& child : source.Children()) copy->AddChild(CopyStructure(*child, map, components));
    return copy;
}

}  // namespace

std::unique_ptr<SceneObject> CloneDetached(const SceneObject& original) {
    std::unordered_map<const Object*, Object*> map;
    std::vector<std::pair<const Component*, Component*>> components;
    auto copy = CopyStructure(original, map, components);
    CopyWriter writer;
    CopyReader reader(writer, map);
    for (auto& [from, to] : components) {
        from->GetType().ForEachField([&](const FieldInfo& f) {
            Json value = f.write(from, writer);
            f.read(to, value, reader);
        });
    }
    return copy;
}

SceneObject& Instantiate(const SceneObject& original, const Vector3& position, const Quaternion& rotation,
                         SceneObject* parent) {
    auto copy = CloneDetached(original);
    Transform& t = copy->GetTransform();
    if (parent) {
        Transform& p = parent->GetTransform();
        t.SetLocalPosition(p.InverseTransformPoint(position));
        t.SetLocalRotation(Quaternion::Inverse(p.GetRotation()) * rotation);
        return parent->AddChild(std::move(copy));
    }
    t.SetLocalPosition(position);
    t.SetLocalRotation(rotation);
    return World::Current().ActiveScene().AddRoot(std::move(copy));
}

SceneObject& Instantiate(const SceneObject& original, SceneObject* parent) {
    auto copy = CloneDetached(original);
    if (parent) return parent->AddChild(std::move(copy));
    return World::Current().ActiveScene().AddRoot(std::move(copy));
}

// ---- reading objects from files ----

namespace {

// Reads the objects of one file in two passes: first every object and component (so references
// can point forwards), then every field.
class ObjectReader final : public ReadContext {
public:
    ObjectReader(AssetStore& store, std::string file) : ReadContext(std::move(file)), m_Store(store) {}

    std::unique_ptr<SceneObject> ReadObject(const Json& j) {
        if (!j.is_object()) Fail("expected an object: {\"name\": ..., \"components\": [...]}");
        if (FindMember(j, "template")) return ReadInstance(j);
        static const char* const keys[] = {"name", "id", "tag", "layer", "active", "position", "rotation",
                                           "scale", "components", "children"};
        CheckKeys(j, keys);
        auto object = std::make_unique<SceneObject>(ReadString(j, "name", "SceneObject"));
        ReadCommon(j, *object);
        if (const Json* components = FindMember(j, "components")) {
            PathScope scope(*this, "components");
            if (!components->is_array()) Fail("expected an array of components");
            for (size_t i = 0; i < components->size(); ++i) {
                PathScope item(*this, i);
                ReadComponent(components->at(i), *object);
            }
        }
        if (const Json* children = FindMember(j, "children")) {
            PathScope scope(*this, "children");
            if (!children->is_array()) Fail("expected an array of objects");
            for (size_t i = 0; i < children->size(); ++i) {
                PathScope item(*this, i);
                object->AddChild(ReadObject(children->at(i)));
            }
        }
        return object;
    }

    void ReadFields() {
        for (size_t i = 0; i < m_Pending.size(); ++i) {
            Pending& p = m_Pending[i];
            SetPathParts(p.path);
            if (!p.fields->is_object()) Fail("expected an object of fields");
            for (auto it = p.fields->begin(); it != p.fields->end(); ++it) {
                const FieldInfo* field = p.type->FindField(it.key());
                if (!field) {
                    PathScope scope(*this, it.key());
                    Fail("no field of that name in " + p.type->fullName);
                }
                field->read(p.target, it.value(), *this);
            }
        }
        SetPathParts({});
    }

    Object* ResolveReference(const Json& value) override {
        if (!value.is_object() || value.size() != 1)
            Fail("expected a reference: {\"ref\": id}, {\"asset\": path}, {\"template\": path} or null");
        if (const Json* ref = FindMember(value, "ref")) {
            if (!ref->is_string()) Fail("expected a reference id (a string)");
            std::string text = ref->get<std::string>();
            size_t slash = text.find('/');
            auto it = m_Ids.find(text.substr(0, slash));
            if (it == m_Ids.end()) Fail("no object or component with id '" + text.substr(0, slash) + "' in this file");
            if (slash == std::string::npos) return it->second;
            auto* object = dynamic_cast<SceneObject*>(it->second);
            SceneObject* found = object ? object->FindChild(std::string_view(text).substr(slash + 1)) : nullptr;
            if (!found) Fail("no object at '" + text + "' in this file");
            return found;
        }
        if (const Json* asset = FindMember(value, "asset")) {
            if (!asset->is_string()) Fail("expected an asset path (a string)");
            std::string path = asset->get<std::string>();
            if (auto problem = CheckAssetPath(path); !problem.empty()) Fail("a valid asset path, not " + problem);
            if (!fs::exists(m_Store.FilePath(path, ".asset.json"))) Fail("no asset at '" + path + "'");
            return &m_Store.LoadAssetOrThrow(path);
        }
        if (const Json* templ = FindMember(value, "template")) {
            if (!templ->is_string()) Fail("expected a template path (a string)");
            std::string path = templ->get<std::string>();
            if (auto problem = CheckAssetPath(path); !problem.empty()) Fail("a valid template path, not " + problem);
            if (!fs::exists(m_Store.FilePath(path, ".template.json"))) Fail("no template at '" + path + "'");
            return &m_Store.LoadTemplateOrThrow(path);
        }
        Fail("expected a reference: {\"ref\": id}, {\"asset\": path}, {\"template\": path} or null");
    }

private:
    struct Pending {
        Object* target;
        const TypeInfo* type;
        const Json* fields;
        std::vector<std::string> path;
    };

    template <size_t N>
    void CheckKeys(const Json& j, const char* const (&keys)[N]) {
        for (auto it = j.begin(); it != j.end(); ++it) {
            if (std::none_of(std::begin(keys), std::end(keys), [&](const char* k) { return it.key() == k; })) {
                PathScope scope(*this, it.key());
                Fail("no such key here");
            }
        }
    }

    std::string ReadString(const Json& j, const char* key, std::string fallback) {
        const Json* v = FindMember(j, key);
        if (!v) return fallback;
        std::string out;
        PathScope scope(*this, key);
        Serializer<std::string>::Read(*v, out, *this);
        return out;
    }

    void RegisterId(const Json& j, Object& object) {
        const Json* id = FindMember(j, "id");
        if (!id) return;
        PathScope scope(*this, "id");
        if (!id->is_string() || id->get<std::string>().empty()) Fail("expected an id (a non-empty string)");
        std::string text = id->get<std::string>();
        if (text.find('/') != std::string::npos) Fail("expected an id without '/'");
        if (!m_Ids.emplace(text, &object).second) Fail("an id used once in the file; '" + text + "' is used again");
    }

    void ReadCommon(const Json& j, SceneObject& object) {
        RegisterId(j, object);
        if (const Json* v = FindMember(j, "tag")) {
            std::string tag;
            PathScope scope(*this, "tag");
            Serializer<std::string>::Read(*v, tag, *this);
            object.SetTag(tag);
        }
        if (const Json* v = FindMember(j, "layer")) {
            int layer = 0;
            PathScope scope(*this, "layer");
            Serializer<int>::Read(*v, layer, *this);
            if (layer < 0 || layer > 31) Fail("expected a layer from 0 to 31");
            object.SetLayer(layer);
        }
        if (const Json* v = FindMember(j, "active")) {
            bool active = true;
            PathScope scope(*this, "active");
            Serializer<bool>::Read(*v, active, *this);
            object.SetActive(active);
        }
        Transform& t = object.GetTransform();
        if (const Json* v = FindMember(j, "position")) {
            Vector3 p;
            PathScope scope(*this, "position");
            Serializer<Vector3>::Read(*v, p, *this);
            t.SetLocalPosition(p);
        }
        if (const Json* v = FindMember(j, "rotation")) {
            Quaternion r;
            PathScope scope(*this, "rotation");
            Serializer<Quaternion>::Read(*v, r, *this);
            t.SetLocalRotation(r);
        }
        if (const Json* v = FindMember(j, "scale")) {
            Vector3 s;
            PathScope scope(*this, "scale");
            Serializer<Vector3>::Read(*v, s, *this);
            t.SetLocalScale(s);
        }
    }

    void ReadComponent(const Json& j, SceneObject& object) {
        if (!j.is_object()) Fail("expected a component: {\"type\": ..., \"fields\": {...}}");
        static const char* const keys[] = {"type", "id", "enabled", "fields"};
        CheckKeys(j, keys);
        const Json* typeName = FindMember(j, "type");
        const TypeInfo* type = nullptr;
        {
            PathScope scope(*this, "type");
            if (!typeName || !typeName->is_string()) Fail("expected the component's type name (a string)");
            type = TypeRegistry::Find(typeName->get<std::string>());
            if (!type || type->kind != TypeKind::Component)
                Fail("a component type; there is none named '" + typeName->get<std::string>() + "'");
            if (type->IsAbstract()) Fail("a concrete component type; '" + type->fullName + "' is abstract");
        }
        Component* component = object.AddComponent(*type);
        if (!component) Fail("a component type that can be made");
        RegisterId(j, *component);
        if (const Json* v = FindMember(j, "enabled")) {
            bool enabled = true;
            PathScope scope(*this, "enabled");
            Serializer<bool>::Read(*v, enabled, *this);
            component->SetEnabled(enabled);
        }
        if (const Json* fields = FindMember(j, "fields")) {
            PathScope scope(*this, "fields");
            m_Pending.push_back({component, type, fields, PathParts()});
        }
    }

    std::unique_ptr<SceneObject> ReadInstance(const Json& j) {
        static const char* const keys[] = {"template", "name", "id", "tag", "layer", "active",
                                           "position", "rotation", "scale", "overrides"};
        CheckKeys(j, keys);
        std::string path;
        {
            PathScope scope(*this, "template");
            Serializer<std::string>::Read(*FindMember(j, "template"), path, *this);
            if (auto problem = CheckAssetPath(path); !problem.empty()) Fail("a valid template path, not " + problem);
            if (!fs::exists(m_Store.FilePath(path, ".template.json"))) Fail("no template at '" + path + "'");
        }
        SceneObject& prototype = m_Store.LoadTemplateOrThrow(path);
        auto object = CloneDetached(prototype);
        if (const Json* name = FindMember(j, "name")) {
            PathScope scope(*this, "name");
            std::string text;
            Serializer<std::string>::Read(*name, text, *this);
            object->SetName(text);
        }
        ReadCommon(j, *object);
        if (const Json* overrides = FindMember(j, "overrides")) {
            PathScope scope(*this, "overrides");
            if (!overrides->is_array()) Fail("expected an array of overrides");
            for (size_t i = 0; i < overrides->size(); ++i) {
                PathScope item(*this, i);
                ReadOverride(overrides->at(i), *object);
            }
        }
        return object;
    }

    void ReadOverride(const Json& j, SceneObject& root) {
        if (!j.is_object()) Fail("expected an override: {\"path\": ..., \"component\": ..., \"fields\": {...}}");
        static const char* const keys[] = {"path", "component", "index", "active", "fields"};
        CheckKeys(j, keys);
        SceneObject* target = &root;
        if (const Json* path = FindMember(j, "path")) {
            PathScope scope(*this, "path");
            if (!path->is_string()) Fail("expected a path of child names");
            std::string text = path->get<std::string>();
            if (!text.empty()) target = root.FindChild(text);
            if (!target) Fail("a child of the template named '" + text + "'");
        }
        if (const Json* v = FindMember(j, "active")) {
            bool active = true;
            PathScope scope(*this, "active");
            Serializer<bool>::Read(*v, active, *this);
            target->SetActive(active);
        }
        const Json* fields = FindMember(j, "fields");
        const Json* typeName = FindMember(j, "component");
        if (!fields && !typeName) return;
        Component* component = nullptr;
        int index = 0;
        if (const Json* v = FindMember(j, "index")) {
            PathScope scope(*this, "index");
            Serializer<int>::Read(*v, index, *this);
        }
        {
            PathScope scope(*this, "component");
            if (!typeName || !typeName->is_string()) Fail("expected the type name of the component to change");
            const TypeInfo* type = TypeRegistry::Find(typeName->get<std::string>());
            if (!type) Fail("a component type; there is none named '" + typeName->get<std::string>() + "'");
            int seen = 0;
            for (Component* c : target->GetComponents())
                if (c->GetType().IsA(*type) && seen++ == index) {
                    component = c;
                    break;
                }
            if (!component) Fail("a component of type '" + type->fullName + "' on '" + target->GetName() + "'");
        }
        if (fields) {
            PathScope scope(*this, "fields");
            m_Pending.push_back({component, &component->GetType(), fields, PathParts()});
        }
    }

    AssetStore& m_Store;
    std::unordered_map<std::string, Object*> m_Ids;
    std::vector<Pending> m_Pending;
};

}  // namespace

// ---- the store ----

AssetStore::AssetStore(World& world, std::string rootFolder) : m_World(world), m_Root(std::move(rootFolder)) {
    if (!m_Root.empty() && m_Root.back() == '/') m_Root.pop_back();
    m_Previous = g_Current;
    g_Current = this;
}

AssetStore::~AssetStore() {
    if (g_Current == this) g_Current = m_Previous;
}

AssetStore* AssetStore::Current() { return g_Current; }

std::string AssetStore::FilePath(std::string_view assetPath, std::string_view extension) const {
    return m_Root + "/" + std::string(assetPath) + std::string(extension);
}

DataAsset& AssetStore::LoadAssetOrThrow(std::string_view path) {
    if (DataAsset* loaded = m_World.Assets().Find(path)) return *loaded;
    if (auto it = m_AssetsBeingRead.find(path); it != m_AssetsBeingRead.end()) return *it->second;
    std::string file = FilePath(path, ".asset.json");
    Json j = ReadJsonFile(file);
    ObjectReader reader(*this, file);
    if (!j.is_object()) reader.Fail("expected an object: {\"type\": ..., \"fields\": {...}}");
    for (auto it = j.begin(); it != j.end(); ++it)
        if (it.key() != "type" && it.key() != "fields" && it.key() != "keepLoaded") {
            PathScope scope(reader, it.key());
            reader.Fail("no such key here");
        }
    const Json* typeName = FindMember(j, "type");
    const TypeInfo* type = nullptr;
    {
        PathScope scope(reader, "type");
        if (!typeName || !typeName->is_string()) reader.Fail("expected the asset's type name (a string)");
        type = TypeRegistry::Find(typeName->get<std::string>());
        if (!type || type->kind != TypeKind::DataAsset)
            reader.Fail("a data asset type; there is none named '" + typeName->get<std::string>() + "'");
        if (type->IsAbstract()) reader.Fail("a concrete data asset type; '" + type->fullName + "' is abstract");
    }
    std::unique_ptr<Object> made = type->createObject();
    auto* asset = dynamic_cast<DataAsset*>(made.get());
    if (!asset) reader.Fail("a data asset type");
    std::string name(path.substr(path.rfind('/') == std::string_view::npos ? 0 : path.rfind('/') + 1));
    asset->SetName(name);
    if (const Json* keep = FindMember(j, "keepLoaded")) {
        PathScope scope(reader, "keepLoaded");
        bool value = false;
        Serializer<bool>::Read(*keep, value, reader);
        asset->SetKeepLoaded(value);
    }
    // Seen while its fields are read, so assets that refer to each other resolve.
    m_AssetsBeingRead.emplace(std::string(path), asset);
    try {
        if (const Json* fields = FindMember(j, "fields")) {
            PathScope scope(reader, "fields");
            if (!fields->is_object()) reader.Fail("expected an object of fields");
            for (auto it = fields->begin(); it != fields->end(); ++it) {
                const FieldInfo* field = type->FindField(it.key());
                if (!field) {
                    PathScope f(reader, it.key());
                    reader.Fail("no field of that name in " + type->fullName);
                }
                field->read(asset, it.value(), reader);
            }
        }
    } catch (...) {
        m_AssetsBeingRead.erase(std::string(path));
        throw;
    }
    m_AssetsBeingRead.erase(std::string(path));
    made.release();
    return m_World.Assets().Add(std::unique_ptr<DataAsset>(asset), std::string(path));
}

DataAsset* AssetStore::LoadAsset(std::string_view path, bool logMissing) {
    if (auto problem = CheckAssetPath(path); !problem.empty()) {
        Log::Error(fmt::format("The asset \"{}\" was not loaded: {}.", path, problem));
        return nullptr;
    }
    if (DataAsset* loaded = m_World.Assets().Find(path)) return loaded;
    if (!fs::exists(FilePath(path, ".asset.json"))) {
        if (logMissing) Log::Error(fmt::format("The asset \"{}\" was not loaded: there is no file {}.", path, FilePath(path, ".asset.json")));
        return nullptr;
    }
    try {
        return &LoadAssetOrThrow(path);
    } catch (const LoadError& e) {
        Log::Error(fmt::format("The asset \"{}\" was not loaded: {}", path, e.what()));
        return nullptr;
    }
}

SceneObject& AssetStore::LoadTemplateOrThrow(std::string_view path) {
    if (auto it = m_Templates.find(path); it != m_Templates.end()) return *it->second;
    std::string file = FilePath(path, ".template.json");
    if (std::find(m_Loading.begin(), m_Loading.end(), file) != m_Loading.end())
        throw LoadError(file, "", "the template refers to itself through its own contents");
    Json j = ReadJsonFile(file);
    m_Loading.push_back(file);
    try {
        ObjectReader reader(*this, file);
        std::unique_ptr<SceneObject> root = reader.ReadObject(j);
        reader.ReadFields();
        m_Loading.pop_back();
        SceneObject& ref = *root;
        m_Templates.emplace(std::string(path), std::move(root));
        return ref;
    } catch (...) {
        m_Loading.pop_back();
        throw;
    }
}

SceneObject* AssetStore::LoadTemplate(std::string_view path, bool logMissing) {
    if (auto problem = CheckAssetPath(path); !problem.empty()) {
        Log::Error(fmt::format("The template \"{}\" was not loaded: {}.", path, problem));
        return nullptr;
    }
    if (auto it = m_Templates.find(path); it != m_Templates.end()) return it->second.get();
    if (!fs::exists(FilePath(path, ".template.json"))) {
        if (logMissing) Log::Error(fmt::format("The template \"{}\" was not loaded: there is no file {}.", path, FilePath(path, ".template.json")));
        return nullptr;
    }
    try {
        return &LoadTemplateOrThrow(path);
    } catch (const LoadError& e) {
        Log::Error(fmt::format("The template \"{}\" was not loaded: {}", path, e.what()));
        return nullptr;
    }
}

std::vector<std::string> AssetStore::ListFiles(std::string_view folder, std::string_view extension) const {
    std::vector<std::string> out;
    if (!folder.empty() && !CheckAssetPath(folder).empty()) return out;
    fs::path base = folder.empty() ? fs::path(m_Root) : fs::path(m_Root) / std::string(folder);
    std::error_code ec;
    if (!fs::is_directory(base, ec)) return out;
    for (fs::recursive_directory_iterator it(base, ec), end; it != end && !ec; it.increment(ec)) {
        if (!it->is_regular_file()) continue;
        std::string rel = fs::relative(it->path(), m_Root, ec).generic_string();
        if (rel.size() > extension.size() && rel.compare(rel.size() - extension.size(), extension.size(), extension) == 0)
            out.push_back(rel.substr(0, rel.size() - extension.size()));
    }
    std::sort(out.begin(), out.end());
    return out;
}

std::vector<DataAsset*> AssetStore::LoadAllAssets(std::string_view folder) {
    std::vector<DataAsset*> out;
    for (const std::string& path : ListFiles(folder, ".asset.json"))
        if (DataAsset* a = LoadAsset(path)) out.push_back(a);
    return out;
}

std::vector<SceneObject*> AssetStore::LoadAllTemplateObjects(std::string_view folder) {
    std::vector<SceneObject*> out;
    for (const std::string& path : ListFiles(folder, ".template.json"))
        if (SceneObject* t = LoadTemplate(path)) out.push_back(t);
    return out;
}

Json AssetStore::ReadSceneJson(std::string_view scenePath) {
    if (auto problem = CheckAssetPath(scenePath); !problem.empty())
        throw LoadError(std::string(scenePath), "", "expected a valid scene path, not " + problem);
    return ReadJsonFile(FilePath(scenePath, ".scene.json"));
}

std::unique_ptr<Scene> AssetStore::BuildScene(const Json& j, std::string_view scenePath, int buildIndex) {
    std::string file = FilePath(scenePath, ".scene.json");
    ObjectReader reader(*this, file);
    if (!j.is_object()) reader.Fail("expected an object: {\"objects\": [...]}");
    for (auto it = j.begin(); it != j.end(); ++it)
        if (it.key() != "objects") {
            PathScope scope(reader, it.key());
            reader.Fail("no such key here");
        }
    std::string name(scenePath.substr(scenePath.rfind('/') == std::string_view::npos ? 0 : scenePath.rfind('/') + 1));
    auto scene = std::make_unique<Scene>(name, std::string(scenePath), buildIndex);
    if (const Json* objects = FindMember(j, "objects")) {
        PathScope scope(reader, "objects");
        if (!objects->is_array()) reader.Fail("expected an array of objects");
        for (size_t i = 0; i < objects->size(); ++i) {
            PathScope item(reader, i);
            scene->AddRoot(reader.ReadObject(objects->at(i)));
        }
    }
    reader.ReadFields();
    return scene;
}

std::unique_ptr<Scene> AssetStore::ReadScene(std::string_view scenePath, int buildIndex) {
    return BuildScene(ReadSceneJson(scenePath), scenePath, buildIndex);
}

void AssetStore::VisitRoots(const std::function<void(Object*)>& visit) const {
    std::function<void(const SceneObject&)> walk = [&](const SceneObject& o) {
        for (Component* c : o.GetComponents())
            c->GetType().ForEachField([&](const FieldInfo& f) {
                if (f.visitRefs) f.visitRefs(c, visit);
            });
        for (const auto& child : o.Children()) walk(*child);
    };
    for (const auto& [path, root] : m_Templates) walk(*root);
}

}  // namespace Engine
