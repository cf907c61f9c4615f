#pragma once
// ResourceLoader: a component that loads a listed set of storable resources (scene data calls it,
// typically at start-up), and the home of the JSON persistence of custom storable data.
//
// LoadDeterminedResources(): for each entry of m_Resources in order, a resource with an entry in
// stored settings loads it; one without is initialised and saves its start value. An entry that is
// not a storable resource (or is empty) is logged as an error and ends the pass.
// LoadDeterminedResourcesAsync(): the same as a routine, waiting one frame after the 1st, the
// (k·m_ResourceLoadPerFrame + 1)th resources: with 100, it handles 1, then 100, then 100 ... per
// frame. Start it on the loader: loader.StartRoutine(loader.LoadDeterminedResourcesAsync()).
// m_ResourceLoadPerFrame below 1 is not supported (it counts as 1).
//
// JSON path (shared operations): SaveStorable writes the compact JSON of the storable's
// GetStorageData() as a string entry under its StorageId; LoadStorable reads it back into that same
// object (overwriting only the members present) and hands it to SetStorageData. An empty key logs
// an error; a missing or empty entry logs an information message and changes nothing; malformed JSON
// logs the failure and a conversion error, and SetStorageData is not called.
//
// Actions (AddActions order): 0 LoadDeterminedResources(), 1 SaveStorable(ICustomStorable*),
// 2 LoadStorable(ICustomStorable*); a null storable does nothing. When destroyed it calls its
// destruction callbacks with itself.
#include "framework/events/DestroyCallbackList.h"
#include "framework/events/IMultipleEventHandler.h"
#include "framework/resources/ResourceInterfaces.h"

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/TypeRegistry.h"

#include <string>
#include <string_view>
#include <vector>

namespace Tovik::Framework::PrimaryResourceSystem {

class ResourceLoader : public Engine::Component, public GenericEventSystem::IMultipleEventHandler {
public:
    enum class LoadResult { Succeeded = 0, KeyNotFound = 1, InvalidKey = 2 };

    static constexpr const char* InvalidKeySaveMessage = "The local key of {0} is empty or null! It's value won't be saved.";
    static constexpr const char* InvalidKeyLoadMessage = "The local key of {0} is empty or null! It's value won't be loaded.";
    // {0} the key, {1} the storable's text form.
    static constexpr const char* KeyNotFoundMessage =
        "The key \"{0}\" of object \"{1}\" does not exist in stored settings, so the object keeps its default value.";
    // {0} the text read, {1} the storable's text form.
    static constexpr const char* JsonConversionMessage =
        "The data string \"{0}\" for object \"{1}\" couldn't convert from json to object.";
    // {0} the entry's position, {1} the entry's text form (or "null"), {2} the loader.
    static constexpr const char* NotStorableMessage =
        "The entry {0} ({1}) of the resource list of {2} is not a storable resource; it and the entries after it "
        "were not loaded.";

    void LoadDeterminedResources();
    Engine::Routine LoadDeterminedResourcesAsync();

    // Shared operations.
    static void SaveStorable(ResourceCore::ICustomStorable& storable);
    static void LoadStorable(ResourceCore::ICustomStorable& storable);
    // Writes the data's JSON under the key unless the key is empty; returns whether it was not.
    static bool SaveToStoredSettings(const ResourceCore::StorageObject& data, std::string_view key);
    // Reads the string entry under the key into the data (see the top of this file); `text` is
    // what was read. Throws Engine::EngineException with the reader's reason when the text is not
    // JSON of the data's fields; what was read before the fault stays read.
    static LoadResult LoadFromStoredSettings(const ResourceCore::StorageObject& data, std::string_view key);
    static LoadResult LoadFromStoredSettings(const ResourceCore::StorageObject& data, std::string_view key,
                                             std::string& text);
    // The invalid-key errors, with the data's text form (its name and type).
    static std::string GetInvalidKeySaveMessage(const ResourceCore::IStorageData& data);
    static std::string GetInvalidKeyLoadMessage(const ResourceCore::IStorageData& data);

    void AddActions(GenericEventSystem::ActionList list) override;
    void AddOnDestroy(const GenericEventSystem::DestroyCallback& callback) override { m_OnDestroy.Add(callback); }
    void RemoveOnDestroy(const GenericEventSystem::DestroyCallback& callback) override { m_OnDestroy.Remove(callback); }

    int ResourceLoadPerFrame() const { return m_ResourceLoadPerFrame; }
    void SetResourceLoadPerFrame(int count) { m_ResourceLoadPerFrame = count; }
    const std::vector<Engine::Ref<Engine::Object>>& Resources() const { return m_Resources; }
    void SetResources(std::vector<Engine::Ref<Engine::Object>> resources) { m_Resources = std::move(resources); }

    static void RegisterFields(Engine::FieldList<ResourceLoader>& f) {
        f.Add("m_ResourceLoadPerFrame", &ResourceLoader::m_ResourceLoadPerFrame)
            .Add("m_Resources", &ResourceLoader::m_Resources);
    }

protected:
    void OnDestroy() override { m_OnDestroy.Invoke(this); }

private:
    // The action forms of the shared operations.
    void SaveStorableAction(ResourceCore::ICustomStorable* storable);
    void LoadStorableAction(ResourceCore::ICustomStorable* storable);
    // Handles entry `index`; false (after logging) when it is not a storable resource.
    bool HandleResource(size_t index);

    int m_ResourceLoadPerFrame = 100;
    std::vector<Engine::Ref<Engine::Object>> m_Resources;
    GenericEventSystem::DestroyCallbackList m_OnDestroy;
};

// The text form of stored data in messages: "Name (Full.Type)" for engine objects.
std::string StorageDataText(const ResourceCore::IStorageData& data);

}  // namespace Tovik::Framework::PrimaryResourceSystem
