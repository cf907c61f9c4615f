/*
 * Ties a resource's stored value to its asset's life: enabling prepares it and then loads or first
 * saves it, disabling withdraws its listeners and may save. Subclasses supply Save() and Load(),
 * and get their key through KeyForSave() and KeyForLoad(), where an empty result means the error
 * is already logged.
 */
#include "framework/resources/StorableResource.h"

#include "framework/events/CustomAction.h"
#include "framework/resources/ResourceLoader.h"

#include "engine/log/Log.h"
#include "engine/storage/StoredSettings.h"

namespace Tovik::Framework::ResourceCore {

namespace GES = GenericEventSystem;
using PrimaryResourceSystem::ResourceLoader;

StorableResource::StorableResource() : m_Key(UniqueID::NewID()) {}

void StorableResource::Initialize() { m_NeverUnload.Initialize(*this); }

bool StorableResource::IsStored() const { return Engine::StoredSettings::Current().HasKey(StorageId()); }

void StorableResource::AddActions(GES::ActionList list) {
    list.Add(GES::MakeAction(SARVO_METHOD(this, StorableResource::Save)));
    list.Add(GES::MakeAction(SARVO_METHOD(this, StorableResource::Load)));
}

void StorableResource::OnEnable() {
    Initialize();
    if (m_InitializeOptions.InitialCanLoad(IsStored())) Load();
    // With auto-load on and no entry, the line above skips and this one saves; after a load the
    // entry exists, so nothing is written back.
    if (m_InitializeOptions.InitialCanSave(IsStored())) Save();
    // Subclass code has run by now, so the flag is applied last.
    m_NeverUnload.Initialize(*this);
}

void StorableResource::OnDisable() {
    m_OnDestroy.Invoke(this);
    if (m_InitializeOptions.m_AutoSave) Save();
}

std::string StorableResource::KeyForSave() const {
    std::string key = StorageId();
    if (key.empty()) Engine::Log::Error(ResourceLoader::GetInvalidKeySaveMessage(*this), this);
    return key;
}

std::string StorableResource::KeyForLoad() const {
    std::string key = StorageId();
    if (key.empty()) Engine::Log::Error(ResourceLoader::GetInvalidKeyLoadMessage(*this), this);
    return key;
}

}  // namespace Tovik::Framework::ResourceCore
