#pragma once
// DataAsset: a shared object loaded from assets/ (or made in memory) that lives while the engine
// keeps it loaded. OnEnable runs when it is first loaded; OnDisable when it is unloaded and when
// the program ends; OnDestroy right after the last OnDisable.
//
// After each scene load, assets that nothing loaded refers to are swept (unloaded), except those
// marked to stay loaded.
#include "engine/core/Object.h"

#include <string>

namespace Engine {

class LoadedAssets;

class DataAsset : public Object {
public:
    DataAsset() = default;
    ~DataAsset() override = default;

    // The store path ("resources/Coins"), empty for assets made in memory.
    const std::string& GetAssetPath() const { return m_AssetPath; }
    // The hide flag that exempts an asset from the sweep (kept with the object's other flags).
    static constexpr int DontUnloadUnusedAsset = 32;
    bool IsKeptLoaded() const { return (GetHideFlags() & DontUnloadUnusedAsset) != 0; }
    void SetKeepLoaded(bool keep) {
        SetHideFlags(keep ? (GetHideFlags() | DontUnloadUnusedAsset) : (GetHideFlags() & ~DontUnloadUnusedAsset));
    }
    bool IsEnabledAsset() const { return m_Enabled; }

protected:
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    void OnDestroyRequested() override;

private:
    friend class LoadedAssets;
    std::string m_AssetPath;
    bool m_Enabled = false;
};

}  // namespace Engine
