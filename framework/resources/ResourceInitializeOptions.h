#pragma once
// The start-up rules of a storable resource, stored with it as m_InitializeOptions:
// when it is enabled it loads its persisted value if there is one (auto-load), or writes its
// start value at once if there is none (also auto-load); when it is disabled it saves (auto-save).
#include "engine/core/TypeRegistry.h"

namespace Tovik::Framework::ResourceCore::Initialization {

enum class StartValueMode { InitialValue = 0, CurrentValue = 1, SavedValue = 2 };

struct ResourceInitializeOptions {
    // The options of a new resource: auto-load on, auto-save on.
    ResourceInitializeOptions() = default;
    // SavedValue always loads; the other modes load as autoLoad says.
    ResourceInitializeOptions(StartValueMode mode, bool autoLoad, bool autoSave)
        : m_AutoLoad(mode == StartValueMode::SavedValue ? true : autoLoad), m_AutoSave(autoSave) {}

    bool InitialCanInit() const { return true; }
    bool InitialCanLoad(bool isStored) const { return isStored && m_AutoLoad; }
    bool InitialCanSave(bool isStored) const { return m_AutoLoad && !isStored; }

    bool m_AutoLoad = true;  // load when enabled; also write the start value when nothing is persisted
    bool m_AutoSave = true;  // save when disabled

    static void RegisterFields(Engine::FieldList<ResourceInitializeOptions>& f) {
        f.Add("m_AutoLoad", &ResourceInitializeOptions::m_AutoLoad)
            .Add("m_AutoSave", &ResourceInitializeOptions::m_AutoSave);
    }
};

}  // namespace Tovik::Framework::ResourceCore::Initialization
