/*
 * Keeps the loaded data assets and runs their hooks around loading and unloading. Add stores an
 * asset before enabling it, Unload takes a single one through disable, destroy and removal, and
 * UnloadAll does this in passes over the whole list when the store is destroyed.
 */
#include "engine/core/DataAsset.h"

#include "engine/core/World.h"

#include <algorithm>

namespace Engine {

void DataAsset::OnDestroyRequested() {
    SetDestroying();
    if (World* world = World::TryCurrent()) world->RequestDestroy(*this);
}

LoadedAssets::~LoadedAssets() { UnloadAll(); }

DataAsset& LoadedAssets::Add(std::unique_ptr<DataAsset> asset, std::string path) {
    DataAsset& ref = *asset;
    // Path and list entry come before OnEnable, so the hook can already find the asset by its
    // path.
    ref.m_AssetPath = std::move(path);
    m_Assets.push_back(std::move(asset));
    ref.m_Enabled = true;
    ref.OnEnable();
    return ref;
}

DataAsset* LoadedAssets::Find(std::string_view path) const {
    // Assets made in memory have an empty path, so it can't identify one.
    if (path.empty()) return nullptr;
    for (const auto& a : m_Assets)
        if (a->m_AssetPath == path) return a.get();
    return nullptr;
}

void LoadedAssets::Unload(DataAsset& asset) {
    auto it = std::find_if(m_Assets.begin(), m_Assets.end(), [&](const auto& a) { return a.get() == &asset; });
    if (it == m_Assets.end()) return;
    if (asset.m_Enabled) {
        // Cleared before the hook, so a nested Unload doesn't run OnDisable twice.
        asset.m_Enabled = false;
        asset.OnDisable();
    }
    asset.OnDestroy();
    // Find again: the hooks may have loaded or unloaded others.
    it = std::find_if(m_Assets.begin(), m_Assets.end(), [&](const auto& a) { return a.get() == &asset; });
    if (it != m_Assets.end()) m_Assets.erase(it);
}

void LoadedAssets::UnloadAll() {
    // Disable every asset first (they may still talk to each other while disabling), then drop them.
    for (size_t i = 0; i < m_Assets.size(); ++i) {
        DataAsset& a = *m_Assets[i];
        if (a.m_Enabled) {
            a.m_Enabled = false;
            a.OnDisable();
        }
    }
    for (size_t i = 0; i < m_Assets.size(); ++i) m_Assets[i]->OnDestroy();
    m_Assets.clear();
}

}  // namespace Engine
