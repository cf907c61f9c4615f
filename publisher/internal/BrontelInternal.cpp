#include "publisher/internal/BrontelInternal.h"

#include "engine/assets/AssetStore.h"
#include "engine/core/World.h"

#include <memory>

namespace Brontel::Internal {

namespace {

// Loaded by path from the current store and kept loaded: the sweep after a scene load knows
// nothing of statics.
template <class T>
T* LoadKept(std::string_view name) {
    Engine::AssetStore* store = Engine::AssetStore::Current();
    if (!store) return nullptr;
    T* asset = store->Load<T>(BrontelInternal::ResourcePath(name));
    if (asset) asset->SetKeepLoaded(true);
    return asset;
}

struct State {
    // Declared in the order they are made.
    Analytics::AnalyticsManager analytics;
    Advertisement::AdvertisementManager advertisement;
    Engine::Ref<Configuration::GameInfos> configuration;
    Engine::Ref<BrontelCustomConstants> constants;
    // The stand-in for a missing constants asset when no world holds assets.
    std::unique_ptr<BrontelCustomConstants> defaults;
    Engine::Ref<CrossPromo::CrossPromoManager> crossPromo;

    State() : configuration(LoadKept<Configuration::GameInfos>(SettingsAssetName)) {
        constants = LoadKept<BrontelCustomConstants>(ConstantsAssetName);
        if (constants) return;
        if (Engine::World* world = Engine::World::TryCurrent()) {
            BrontelCustomConstants& fresh = world->Assets().Create<BrontelCustomConstants>(ConstantsAssetName);
            fresh.SetKeepLoaded(true);
            constants = &fresh;
        } else {
            defaults = std::make_unique<BrontelCustomConstants>();
        }
    }
};

// Made on first use and never destroyed at exit (only Reset drops it), so that a late caller
// never meets a destroyed holder.
State*& Current() {
    static State* state = nullptr;
    return state;
}

State& Get() {
    State*& state = Current();
    if (!state) state = new State();
    return *state;
}

}  // namespace

std::string BrontelInternal::ResourcePath(std::string_view name) { return "publisher/" + std::string(name); }

Configuration::GameInfos* BrontelInternal::ConfigurationObject() { return Get().configuration.Get(); }

BrontelCustomConstants& BrontelInternal::ConfigurationConstants() {
    State& state = Get();
    if (BrontelCustomConstants* constants = state.constants.Get()) return *constants;
    // The world that held the asset has gone: the defaults stand in from now on.
    if (!state.defaults) state.defaults = std::make_unique<BrontelCustomConstants>();
    return *state.defaults;
}

Advertisement::AdvertisementManager& BrontelInternal::Advertisement() { return Get().advertisement; }
Analytics::AnalyticsManager& BrontelInternal::Analytics() { return Get().analytics; }
CrossPromo::CrossPromoManager* BrontelInternal::CrossPromo() { return Get().crossPromo.Get(); }
void BrontelInternal::SetCrossPromo(CrossPromo::CrossPromoManager* crossPromo) { Get().crossPromo = crossPromo; }

void BrontelInternal::Reset() {
    State*& state = Current();
    delete state;
    state = nullptr;
}

}  // namespace Brontel::Internal
