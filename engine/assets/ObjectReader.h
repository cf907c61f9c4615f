#pragma once
// Internal to engine/assets: reads the objects of one scene, template or data asset file for the
// asset store. Objects and components are made first, every field after (so references within the
// file can point forwards); references to other files load them through the store.
#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace Engine {

class AssetStore;

class ObjectReader final : public ReadContext {
public:
    ObjectReader(AssetStore& store, std::string file) : ReadContext(std::move(file)), m_Store(store) {}

    // An object or a template instance, with its components and children; fields wait for ReadFields.
    std::unique_ptr<SceneObject> ReadObject(const Json& j);
    // Reads the fields of everything ReadObject made.
    void ReadFields();
    // Reads a "fields" object into `target` at once.
    void ReadFieldsOf(Object& target, const TypeInfo& type, const Json& fields);

    Object* ResolveReference(const Json& value) override;

    // Fails unless an asset path is valid and its file exists under the store's folder; `kind`
    // ("asset", "template") names it in the message.
    void RequireFile(const std::string& path, std::string_view extension, std::string_view kind);

    template <size_t N>
    void CheckKeys(const Json& j, const char* const (&keys)[N]) {
        CheckKeys(j, keys, N);
    }

    // Calls `read` on each element of the array under `key` (when there is one), at its place.
    template <class F>
    void ForEachOf(const Json& j, const char* key, std::string_view notAnArray, F&& read) {
        const Json* array = FindMember(j, key);
        if (!array) return;
        PathScope scope(*this, key);
        if (!array->is_array()) Fail(notAnArray);
        for (size_t i = 0; i < array->size(); ++i) {
            PathScope item(*this, i);
            read((*array)[i]);
        }
    }

private:
    struct Pending {
        Object* target;
        const TypeInfo* type;
        const Json* fields;
        std::vector<std::string> path;
    };

    void CheckKeys(const Json& j, const char* const* keys, size_t count);
    std::string ReadString(const Json& j, const char* key, std::string fallback);
    void RegisterId(const Json& j, Object& object);
    void ReadCommon(const Json& j, SceneObject& object);
    void ReadComponent(const Json& j, SceneObject& object);
    std::unique_ptr<SceneObject> ReadInstance(const Json& j);
    void ReadOverride(const Json& j, SceneObject& root);

    AssetStore& m_Store;
    std::unordered_map<std::string, Object*> m_Ids;
    std::vector<Pending> m_Pending;
};

}  // namespace Engine
