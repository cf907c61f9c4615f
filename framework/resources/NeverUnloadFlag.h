#pragma once
// NeverUnloadFlag: a stored switch that keeps its asset in memory across scene changes, so an
// asset that no loaded scene refers to keeps its run-time value instead of being unloaded and read
// again from its stored data. NeverUnloadUtility applies it to the engine's per-object flag.
//
// The flag is applied (set or cleared) each time it is initialised, so it decides the asset's
// keep-loaded bit: a stored "keepLoaded" of the asset file is overruled when the flag is off.
#include "framework/resources/RuntimeDistinguishable.h"

#include "engine/core/DataAsset.h"
#include "engine/core/Object.h"
#include "engine/core/TypeRegistry.h"

namespace Tovik::Framework::ResourceCore {

class NeverUnloadUtility {
public:
    // The engine's object flag that exempts an asset from the sweep of assets nothing refers to.
    static constexpr int NeverUnloadHideFlag = Engine::DataAsset::DontUnloadUnusedAsset;  // 32

    // Sets or clears that flag on the container, keeping its other flag bits; changes it only
    // when it differs.
    static void SetNeverUnload(Engine::Object& container, bool neverUnload);
};

class NeverUnloadFlag {
public:
    // The holder's value; the holder always exists (it is part of the flag), off by default.
    bool Flag() const { return m_NeverUnload.Value(); }

    // Applies the flag to the container.
    void Initialize(Engine::Object& container);
    // Stores a new value and applies it, when it differs from Flag().
    void SetFlag(Engine::Object& container, bool value);

    static void RegisterFields(Engine::FieldList<NeverUnloadFlag>& f) {
        f.Add("m_NeverUnload", &NeverUnloadFlag::m_NeverUnload);
    }

private:
    RuntimeValueDistinguishing::DistinguishableBool m_NeverUnload;
};

}  // namespace Tovik::Framework::ResourceCore
