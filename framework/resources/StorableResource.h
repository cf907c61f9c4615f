#pragma once
// StorableResource: a resource whose value persists in stored settings under its key (m_Key).
//
// Enabling runs, in order: Initialize(); the start-up rules of m_InitializeOptions (Load() when an
// entry exists and auto-load is on; then, with IsStored read again, Save() when auto-load is on and
// nothing is stored yet); then m_NeverUnload is applied once more.
// Disabling first calls the destruction callbacks with the resource (so stored wiring to its
// actions is withdrawn), then saves when auto-save is on.
//
// Actions (AddActions order): 0 Save(), 1 Load(); subclasses append after these.
#include "framework/events/DestroyCallbackList.h"
#include "framework/events/IMultipleEventHandler.h"
#include "framework/resources/BaseResource.h"
#include "framework/resources/NeverUnloadFlag.h"
#include "framework/resources/ResourceInitializeOptions.h"
#include "framework/resources/ResourceInterfaces.h"
#include "framework/resources/UniqueID.h"

#include <cstddef>
#include <string>

namespace Tovik::Framework::ResourceCore {

class StorableResource : public BaseResource,
                         public virtual IStorableResource,
                         public GenericEventSystem::IMultipleEventHandler {
public:
    // A resource made in code gets a new random key; one read from a file gets the file's key.
    StorableResource();

    // Applies m_NeverUnload to this asset.
    void Initialize() override;
    void AddOnDestroy(const GenericEventSystem::DestroyCallback& callback) override { m_OnDestroy.Add(callback); }
    void RemoveOnDestroy(const GenericEventSystem::DestroyCallback& callback) override { m_OnDestroy.Remove(callback); }
    // True when stored settings hold an entry (of any kind) under StorageId().
    bool IsStored() const override;
    // m_Key's identifier text.
    std::string StorageId() const override { return m_Key.ID(); }
    void Save() override = 0;
    void Load() override = 0;
    void AddActions(GenericEventSystem::ActionList list) override;

    // The hash of the key text: resources with the same key hash alike (and share one entry).
    size_t GetHashCode() const { return m_Key.GetHashCode(); }

    const UniqueID& Key() const { return m_Key; }
    void SetKey(UniqueID key) { m_Key = std::move(key); }
    const Initialization::ResourceInitializeOptions& InitializeOptions() const { return m_InitializeOptions; }
    void SetInitializeOptions(const Initialization::ResourceInitializeOptions& options) { m_InitializeOptions = options; }
    bool NeverUnload() const { return m_NeverUnload.Flag(); }
    // Stores the flag and applies it to this asset at once.
    void SetNeverUnload(bool value) { m_NeverUnload.SetFlag(*this, value); }

    static void RegisterFields(Engine::FieldList<StorableResource>& f) {
        f.Add("m_NeverUnload", &StorableResource::m_NeverUnload)
            .Add("m_Key", &StorableResource::m_Key)
            .Add("m_InitializeOptions", &StorableResource::m_InitializeOptions);
    }

protected:
    // The enable and disable handlers (see the top of this file).
    void OnEnable() override;
    void OnDisable() override;

    // For Save()/Load(): the key, or empty after logging the invalid-key error of the operation.
    std::string KeyForSave() const;
    std::string KeyForLoad() const;

    NeverUnloadFlag m_NeverUnload;
    UniqueID m_Key;
    Initialization::ResourceInitializeOptions m_InitializeOptions;
    GenericEventSystem::DestroyCallbackList m_OnDestroy;
};

}  // namespace Tovik::Framework::ResourceCore
