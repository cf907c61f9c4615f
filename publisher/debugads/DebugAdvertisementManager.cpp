/*
 * Answers ad requests without a network. Banner calls set a flag on the SDK facade and call back
 * at once. Both full-screen kinds go through Show, which copies a template, sets it up and leaves
 * a handler on its close signal. The caller hears the result from that handler, or false before
 * Show returns when no copy can be put up.
 */
#include "publisher/debugads/DebugAdvertisementManager.h"

#include "engine/assets/AssetStore.h"
#include "engine/assets/Instantiate.h"
#include "engine/core/SceneObject.h"
#include "engine/log/Log.h"
#include "publisher/internal/BrontelInternal.h"
#include "publisher/sdk/BrontelSDK.h"

#include <memory>

namespace Brontel::Internal::DebugAds {

using HalcyoSDK::BrontelSDK;

void DebugAdvertisementManager::Initialize() { Engine::Log::Information(NothingToInitializeMessage); }

void DebugAdvertisementManager::ShowBanner(Advertisement::Callback onShown) {
    // The facade may be absent. The callback runs regardless, so a caller waiting on it is not
    // left hanging.
    if (auto* facade = BrontelSDK::Advertisement()) facade->SetBannerDisplayed(true);
    if (onShown) onShown();
}

void DebugAdvertisementManager::HideBanner(Advertisement::Callback onHidden) {
    if (auto* facade = BrontelSDK::Advertisement()) facade->SetBannerDisplayed(false);
    if (onHidden) onHidden();
}

void DebugAdvertisementManager::ShowTestSuite() { Engine::Log::Warning(NoMediationTestMessage); }

void DebugAdvertisementManager::ShowInterstitial(Advertisement::BoolCallback onShown) {
    Show(InterstitialHideTimer, InterstitialDebugType::Interstitial, std::move(onShown));
}

void DebugAdvertisementManager::ShowRewardedVideo(Advertisement::BoolCallback onRewardedFinished) {
    Show(RewardedVideoHideTimer, InterstitialDebugType::RewardedVideo, std::move(onRewardedFinished));
}

void DebugAdvertisementManager::Show(float timer, InterstitialDebugType type, Advertisement::BoolCallback onClosed) {
    Engine::AssetStore* store = Engine::AssetStore::Current();
    const Engine::SceneObject* prototype =
        store ? store->LoadTemplate(BrontelInternal::ResourcePath(DebugInterstitialTemplate)) : nullptr;
    DebugInterstitial* interstitial = nullptr;
    Engine::SceneObject* copy = nullptr;
    if (prototype) {
        copy = &Engine::Instantiate(*prototype);
        interstitial = copy->GetComponentInChildren<DebugInterstitial>(true);
    }
    // Covers three cases: no asset store, no template, or a copy without the component. Only in
    // the last is copy non-null, and that fresh object would otherwise stay in the scene.
    if (!interstitial) {
        // The template is part of the publisher's assets; without it no ad can be put up.
        Engine::Object::Destroy(copy);
        if (onClosed) onClosed(false);
        return;
    }
    interstitial->Initialize(timer, type);
    // The connection removes itself at the first close; the token is known only after Connect.
    auto token = std::make_shared<uint64_t>(0);
    // The handler runs long after this function has returned, so it keeps Refs and resolves them
    // when needed instead of holding raw pointers.
    Engine::Ref<Engine::SceneObject> owner(copy);
    Engine::Ref<DebugInterstitial> shown(interstitial);
    *token = interstitial->OnInterstitialClosed.Connect(
        [token, owner, shown, onClosed = std::move(onClosed)](bool success) {
            // The caller is told first, while this code has not yet destroyed the copy. The Refs
            // are resolved only afterwards, since onClosed is free to tear down the scene itself.
            if (onClosed) onClosed(success);
            if (DebugInterstitial* closed = shown.Get()) closed->OnInterstitialClosed.Disconnect(*token);
            Engine::Object::Destroy(owner.Get());
        });
}

}  // namespace Brontel::Internal::DebugAds
