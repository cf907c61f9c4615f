/*
 * Loads a list of storable resources and keeps custom storable data as JSON text in stored
 * settings. The immediate and the frame-spread pass share one step, HandleResource(), whose false
 * result ends either pass. The JSON operations use no loader state: they move data between a
 * storable's view and the entry named by its StorageId(), and log an empty key, a missing entry or
 * a failed read for the caller. The actions expose the immediate pass and both JSON operations to
 * stored wiring.
 */
#include "framework/resources/ResourceLoader.h"

#include "framework/events/CustomAction.h"
#include "framework/events/TypeName.h"

#include "engine/core/Exceptions.h"
#include "engine/log/Log.h"
#include "engine/storage/FieldsJson.h"
#include "engine/storage/StoredSettings.h"

#include <fmt/format.h>

#include <algorithm>

namespace Tovik::Framework::PrimaryResourceSystem {

namespace GES = GenericEventSystem;
using Engine::Log;
using Engine::StoredSettings;
using ResourceCore::ICustomStorable;
using ResourceCore::IStorableResource;
using ResourceCore::IStorageData;
using ResourceCore::StorageObject;

namespace {

// Cross-casts from the interface to the engine object behind it. A storable that is a plain class
// gives null, so its log messages carry no context object.
const Engine::Object* AsObject(const IStorageData& data) { return dynamic_cast<const Engine::Object*>(&data); }

}  // namespace

std::string StorageDataText(const IStorageData& data) {
    if (const Engine::Object* object = AsObject(data)) return object->ToString();
    // IStorageData is polymorphic, so typeid on the reference names the object's real class, not
    // the interface.
    return GES::DemangledName(typeid(data));
}

void ResourceLoader::LoadDeterminedResources() {
    for (size_t i = 0; i < m_Resources.size(); ++i)
        if (!HandleResource(i)) return;
}

Engine::Routine ResourceLoader::LoadDeterminedResourcesAsync() {
    int handled = 0;
    for (size_t i = 0; i < m_Resources.size(); ++i) {
        if (!HandleResource(i)) co_return;
        // The count is tested before it is raised, so the first resource already ends a frame:
        // with 3 per frame, the waits follow resources 1, 4 and 7. The max() keeps the divisor at
        // 1 or more, since a remainder by zero is undefined.
        if (handled % std::max(1, m_ResourceLoadPerFrame) == 0) co_await Engine::Wait::NextFrame();
        ++handled;
    }
}

bool ResourceLoader::HandleResource(size_t index) {
    Engine::Object* object = m_Resources[index].Get();
    // A dynamic_cast of null gives null, so an empty entry and an object of the wrong type both
    // take the error path below.
    auto* resource = dynamic_cast<IStorableResource*>(object);
    if (!resource) {
        Log::Error(fmt::format(fmt::runtime(NotStorableMessage), index, object ? object->ToString() : "null", ToString()),
                   this);
        return false;
    }
    if (resource->IsStored()) {
        resource->Load();
    } else {
        // Initialize() must come before Save(), so that the entry written holds the prepared start
        // value. Once that entry exists, later passes take the Load() branch instead.
        resource->Initialize();
        resource->Save();
    }
    return true;
}

void ResourceLoader::SaveStorable(ICustomStorable& storable) {
    StorageObject data = storable.GetStorageData();
    if (!SaveToStoredSettings(data, storable.StorageId())) Log::Error(GetInvalidKeySaveMessage(storable), AsObject(storable));
}

void ResourceLoader::LoadStorable(ICustomStorable& storable) {
    StorageObject data = storable.GetStorageData();
    std::string key = storable.StorageId();
    // Declared outside the try block so that the handler can still quote the text that failed to
    // convert.
    std::string text;
    try {
        switch (LoadFromStoredSettings(data, key, text)) {
            case LoadResult::Succeeded:
                // The read filled the viewed object in place; this hands the same view back so the
                // storable can take over the result.
                storable.SetStorageData(data);
                break;
            case LoadResult::KeyNotFound:
                Log::Information(fmt::format(fmt::runtime(KeyNotFoundMessage), key, StorageDataText(storable)),
                                 AsObject(storable));
                break;
            case LoadResult::InvalidKey:
                Log::Error(GetInvalidKeyLoadMessage(storable), AsObject(storable));
                break;
        }
    } catch (const std::exception& failure) {
        Log::Exception(failure, AsObject(storable));
        Log::Error(fmt::format(fmt::runtime(JsonConversionMessage), text, StorageDataText(storable)), AsObject(storable));
    }
}

bool ResourceLoader::SaveToStoredSettings(const StorageObject& data, std::string_view key) {
    // An empty view is written as empty text, which a later load reports as KeyNotFound.
    std::string text = data.IsEmpty() ? std::string() : Engine::WriteFieldsJson(*data.Type(), data.Address());
    if (key.empty()) return false;
    StoredSettings::Current().SetString(key, text);
    return true;
}

ResourceLoader::LoadResult ResourceLoader::LoadFromStoredSettings(const StorageObject& data, std::string_view key) {
    std::string text;
    return LoadFromStoredSettings(data, key, text);
}

ResourceLoader::LoadResult ResourceLoader::LoadFromStoredSettings(const StorageObject& data, std::string_view key,
                                                                  std::string& text) {
    // Clearing first keeps a caller's old text from surviving the InvalidKey return.
    text.clear();
    if (key.empty()) return LoadResult::InvalidKey;
    text = StoredSettings::Current().GetString(key, "");
    if (text.empty()) return LoadResult::KeyNotFound;
    // Tested only once there is text to read, so an empty view without an entry gives KeyNotFound
    // rather than an exception.
    if (data.IsEmpty()) throw Engine::ArgumentNullException("data");
    std::string error;
    if (!Engine::ReadFieldsJson(*data.Type(), data.Address(), text, error)) throw Engine::EngineException(error);
    return LoadResult::Succeeded;
}

std::string ResourceLoader::GetInvalidKeySaveMessage(const IStorageData& data) {
    return fmt::format(fmt::runtime(InvalidKeySaveMessage), StorageDataText(data));
}

std::string ResourceLoader::GetInvalidKeyLoadMessage(const IStorageData& data) {
    return fmt::format(fmt::runtime(InvalidKeyLoadMessage), StorageDataText(data));
}

void ResourceLoader::AddActions(GES::ActionList list) {
    list.Add(GES::MakeAction(SARVO_METHOD(this, ResourceLoader::LoadDeterminedResources)));
    list.Add(std::make_unique<GES::CustomAction<ICustomStorable*>>(this, &ResourceLoader::SaveStorableAction, "SaveStorable"));
    list.Add(std::make_unique<GES::CustomAction<ICustomStorable*>>(this, &ResourceLoader::LoadStorableAction, "LoadStorable"));
}

void ResourceLoader::SaveStorableAction(ICustomStorable* storable) {
    if (storable) SaveStorable(*storable);
}

void ResourceLoader::LoadStorableAction(ICustomStorable* storable) {
    if (storable) LoadStorable(*storable);
}

}  // namespace Tovik::Framework::PrimaryResourceSystem
