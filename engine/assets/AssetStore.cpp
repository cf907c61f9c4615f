/*
 * Turns asset paths into loaded objects, reading each JSON file on first ask and answering later
 * asks from memory. LoadAsset and LoadTemplate check the path, log failures and return null; the
 * OrThrow forms do the reading and let a LoadError travel up, so a bad file also fails the file
 * that refers to it. Finished data assets are handed to the world, while template prototypes stay
 * in m_Templates. Scenes are not cached: ReadScene parses and builds a new one at each call.
 */
#include "engine/assets/AssetStore.h"

#include "engine/assets/ObjectReader.h"
#include "engine/core/TypeRegistry.h"

#include <algorithm>
#include <filesystem>

namespace fs = std::filesystem;

namespace Engine {
namespace {

// Head of a chain of stores linked through m_Previous.
AssetStore* g_Current = nullptr;

}  // namespace

// Drops one trailing slash, so "assets/" and "assets" give the same file names, then makes this
// store the current one.
AssetStore::AssetStore(World& world, std::string rootFolder) : m_World(world), m_Root(std::move(rootFolder)) {
    if (!m_Root.empty() && m_Root.back() == '/') m_Root.pop_back();
    m_Previous = g_Current;
    g_Current = this;
}

AssetStore::~AssetStore() {
    // A store that is no longer the current one leaves g_Current alone when it goes.
    if (g_Current == this) g_Current = m_Previous;
}

AssetStore* AssetStore::Current() { return g_Current; }

// With root "assets", the path "levels/Start" and ".scene.json" give
// "assets/levels/Start.scene.json".
std::string AssetStore::FilePath(std::string_view assetPath, std::string_view extension) const {
    return m_Root + "/" + std::string(assetPath) + std::string(extension);
}

// Looks among finished assets, then among those still being read, then on disk. The second lookup
// is what ends a cycle: if A refers to B and B back to A, B gets A's address while A's fields are
// still being filled, so a caller reading fields must not rely on the asset's contents yet.
DataAsset& AssetStore::LoadAssetOrThrow(std::string_view path) {
    if (DataAsset* loaded = m_World.Assets().Find(path)) return *loaded;
    if (auto it = m_AssetsBeingRead.find(path); it != m_AssetsBeingRead.end()) return *it->second;
    std::string file = FilePath(path, ".asset.json");
    Json j = ReadJsonFile(file);
    return ReadJsonGuarded(file, [&]() -> DataAsset& { return ReadAsset(j, path, file); });
}

// Everything that can be checked without the fields comes first; the asset reaches the world only
// after its fields have been read.
DataAsset& AssetStore::ReadAsset(const Json& j, std::string_view path, const std::string& file) {
    ObjectReader reader(*this, file);
    if (!j.is_object()) reader.Fail("expected an object: {\"type\": ..., \"fields\": {...}}");
    static const char* const keys[] = {"type", "fields", "keepLoaded"};
    reader.CheckKeys(j, keys);
    const Json* typeName = FindMember(j, "type");
    const TypeInfo* type = nullptr;
    {
        PathScope scope(reader, "type");
        if (!typeName || !typeName->is_string()) reader.Fail("expected the asset's type name (a string)");
        const std::string& typeText = typeName->get_ref<const std::string&>();
        type = TypeRegistry::Find(typeText);
        if (!type || type->kind != TypeKind::DataAsset)
            reader.Fail("a data asset type; there is none named '" + typeText + "'");
        if (type->IsAbstract()) reader.Fail("a concrete data asset type; '" + type->fullName + "' is abstract");
    }
    std::unique_ptr<Object> made = type->createObject();
    auto* asset = dynamic_cast<DataAsset*>(made.get());
    if (!asset) reader.Fail("a data asset type");
    // The name is the last part of the path: "ui/Bar" gives "Bar", and a path without a slash is
    // used whole.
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
    // The map holds a bare pointer to an object that `made` still owns, so the entry has to go
    // before a failure destroys the object.
    try {
        if (const Json* fields = FindMember(j, "fields")) {
            PathScope scope(reader, "fields");
            reader.ReadFieldsOf(*asset, *type, *fields);
        }
    } catch (...) {
        m_AssetsBeingRead.erase(std::string(path));
        throw;
    }
    m_AssetsBeingRead.erase(std::string(path));
    // Ownership passes from the Object pointer to the DataAsset one; without the release both
    // would delete the same object.
    made.release();
    return m_World.Assets().Add(std::unique_ptr<DataAsset>(asset), std::string(path));
}

DataAsset* AssetStore::LoadAsset(std::string_view path, bool logMissing) {
    if (auto problem = CheckAssetPath(path); !problem.empty()) {
        Log::Error(fmt::format("The asset \"{}\" was not loaded: {}.", path, problem));
        return nullptr;
    }
    // Asked before the disk, so an asset already in the world needs no file lookup.
    if (DataAsset* loaded = m_World.Assets().Find(path)) return loaded;
    // A lookup that failed is logged whatever logMissing says; a file that is just not there is
    // logged only on request.
    if (std::string problem; !FileExists(FilePath(path, ".asset.json"), problem)) {
        if (!problem.empty())
            Log::Error(fmt::format("The asset \"{}\" was not loaded: {}: {}.", path, FilePath(path, ".asset.json"), problem));
        else if (logMissing)
            Log::Error(fmt::format("The asset \"{}\" was not loaded: there is no file {}.", path, FilePath(path, ".asset.json")));
        return nullptr;
    }
    try {
        return &LoadAssetOrThrow(path);
    } catch (const LoadError& e) {
        Log::Error(fmt::format("The asset \"{}\" was not loaded: {}", path, e.what()));
        return nullptr;
    }
}

// Unlike data assets, templates may not form cycles, because a prototype can be found only once it
// is complete. If A contains B and B contains A, m_Loading holds both files when A is asked for
// again, and the load is refused.
SceneObject& AssetStore::LoadTemplateOrThrow(std::string_view path) {
    if (auto it = m_Templates.find(path); it != m_Templates.end()) return *it->second;
    std::string file = FilePath(path, ".template.json");
    if (std::find(m_Loading.begin(), m_Loading.end(), file) != m_Loading.end())
        throw LoadError(file, "", "the template refers to itself through its own contents");
    Json j = ReadJsonFile(file);
    // Pushed after the file has been parsed and just before the try, so a parse failure leaves no
    // entry behind and the handler has one to pop.
    m_Loading.push_back(file);
    try {
        std::unique_ptr<SceneObject> root = ReadJsonGuarded(file, [&] {
            ObjectReader reader(*this, file);
            std::unique_ptr<SceneObject> read = reader.ReadObject(j);
            // Fields are read once the whole tree stands, so a reference can name an object that
            // comes later in the file.
            reader.ReadFields();
            return read;
        });
        m_Loading.pop_back();
        SceneObject& ref = *root;
        // The map owns the prototype through a pointer, so the returned reference stays good as
        // more templates are added.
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
    if (std::string problem; !FileExists(FilePath(path, ".template.json"), problem)) {
        if (!problem.empty())
            Log::Error(fmt::format("The template \"{}\" was not loaded: {}: {}.", path, FilePath(path, ".template.json"), problem));
        else if (logMissing)
            Log::Error(fmt::format("The template \"{}\" was not loaded: there is no file {}.", path, FilePath(path, ".template.json")));
        return nullptr;
    }
    try {
        return &LoadTemplateOrThrow(path);
    } catch (const LoadError& e) {
        Log::Error(fmt::format("The template \"{}\" was not loaded: {}", path, e.what()));
        return nullptr;
    }
}

// Returns asset paths ready for the load methods: relative to the root and without the extension.
// A refused folder name or a folder that does not exist gives an empty list.
std::vector<std::string> AssetStore::ListFiles(std::string_view folder, std::string_view extension) const {
    std::vector<std::string> out;
    if (!folder.empty() && !CheckAssetPath(folder).empty()) return out;
    fs::path base = folder.empty() ? fs::path(m_Root) : fs::path(m_Root) / std::string(folder);
    std::error_code ec;
    if (!fs::is_directory(base, ec)) return out;
    for (fs::recursive_directory_iterator it(base, ec), end; it != end && !ec; it.increment(ec)) {
        // The error is cleared because the loop condition would otherwise end the whole walk at
        // one unreadable entry.
        if (!it->is_regular_file(ec) || ec) {
            ec.clear();
            continue;
        }
        // Relative to the root rather than to the folder being listed, since asset paths start at
        // the root.
        std::string rel = fs::relative(it->path(), m_Root, ec).generic_string();
        // The length test comes first to keep the subtraction from wrapping. "ui/Bar.asset.json"
        // has 17 characters and the extension 11, so the first 6, "ui/Bar", are kept.
        if (rel.size() > extension.size() && rel.compare(rel.size() - extension.size(), extension.size(), extension) == 0)
            out.push_back(rel.substr(0, rel.size() - extension.size()));
    }
    // Directory iteration has no set order; sorting makes the load order repeatable.
    std::sort(out.begin(), out.end());
    return out;
}

// Files that fail to load are logged by LoadAsset and left out, so one bad file does not stop the
// rest.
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

// Throws on a bad path instead of logging, which leaves the reporting to whoever asked for the
// scene.
Json AssetStore::ReadSceneJson(std::string_view scenePath) {
    if (auto problem = CheckAssetPath(scenePath); !problem.empty())
        throw LoadError(std::string(scenePath), "", "expected a valid scene path, not " + problem);
    return ReadJsonFile(FilePath(scenePath, ".scene.json"));
}

// The path is not opened here; it names the file in errors and gives the scene its name, so it
// should be the one the JSON was read from.
std::unique_ptr<Scene> AssetStore::BuildScene(const Json& j, std::string_view scenePath, int buildIndex) {
    std::string file = FilePath(scenePath, ".scene.json");
    return ReadJsonGuarded(file, [&] { return ReadSceneObjects(j, scenePath, buildIndex, file); });
}

std::unique_ptr<Scene> AssetStore::ReadSceneObjects(const Json& j, std::string_view scenePath, int buildIndex,
                                                    const std::string& file) {
    ObjectReader reader(*this, file);
    if (!j.is_object()) reader.Fail("expected an object: {\"objects\": [...]}");
    static const char* const keys[] = {"objects"};
    reader.CheckKeys(j, keys);
    std::string name(scenePath.substr(scenePath.rfind('/') == std::string_view::npos ? 0 : scenePath.rfind('/') + 1));
    auto scene = std::make_unique<Scene>(name, std::string(scenePath), buildIndex);
    // All roots join the scene before ReadFields runs, so references can cross from one root to
    // another.
    reader.ForEachOf(j, "objects", "expected an array of objects",
                     [&](const Json& o) { scene->AddRoot(reader.ReadObject(o)); });
    reader.ReadFields();
    return scene;
}

std::unique_ptr<Scene> AssetStore::ReadScene(std::string_view scenePath, int buildIndex) {
    return BuildScene(ReadSceneJson(scenePath), scenePath, buildIndex);
}

// Walks each finished prototype depth first and reports the references held in its components'
// fields. Field types without references are skipped by hasRefs.
void AssetStore::VisitRoots(const std::function<void(Object*)>& visit) const {
    std::function<void(const SceneObject&)> walk = [&](const SceneObject& o) {
        for (Component* c : o.GetComponents())
            c->GetType().ForEachField([&](const FieldInfo& f) {
                if (f.hasRefs) f.visitRefs(c, visit);
            });
        for (const auto& child : o.Children()) walk(*child);
    };
    for (const auto& [path, root] : m_Templates) walk(*root);
}

}  // namespace Engine
