/*
 * Passes the game's ad calls to the internal advertisement manager and keeps a background object
 * in step with the banner. OnCreate makes the background hidden; ShowBanner's callback and
 * HideBanner then switch it through SetBannerDisplayed, which holds the one flag for its state.
 */
#include "publisher/sdk/AdvertisementManager.h"

#include "engine/assets/AssetStore.h"
#include "engine/assets/Instantiate.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UITransform.h"
#include "publisher/internal/BrontelInternal.h"

#include <vector>

namespace Brontel::HalcyoSDK {

using Internal::BrontelInternal;

void AdvertisementManager::OnCreate() {
    Engine::AssetStore* store = Engine::AssetStore::Current();
    const Engine::SceneObject* prototype =
        store ? store->LoadTemplate(BrontelInternal::ResourcePath(BannerBackgroundTemplate)) : nullptr;
    // With no store or no template, m_BannerBackground stays empty; banners still work and only
    // the flag changes.
    if (!prototype) return;
    Engine::SceneObject& background = Engine::Instantiate(*prototype);
    background.SetName(BannerBackgroundTemplate);
    background.KeepAcrossSceneLoads();
    m_BannerBackground = &background;
    std::vector<Engine::UIImage*> images;
    // The search starts at the children, so an image on the background object itself is not
    // resized, and it stops at the first child that yields one.
    for (const auto& child : background.Children()) {
        child->GetComponentsInChildren(images, true);
        if (!images.empty()) break;
    }
    if (!images.empty())
        if (auto* rect = images.front()->GetComponent<Engine::UITransform>()) {
            // Only y is replaced: a size of (1080, 50) with BannerHeight 200 becomes (1080, 200).
            const Engine::Vector2 size = rect->GetSizeDelta();
            rect->SetSizeDelta(
                Engine::Vector2(size.x, static_cast<float>(BrontelInternal::ConfigurationConstants().BannerHeight)));
        }
    // Matches the initial false of _bannerDisplayed; SetBannerDisplayed(false) would return early
    // and could not hide a background left visible here.
    background.SetActive(false);
}

void AdvertisementManager::SetBannerDisplayed(bool displayed) {
    if (displayed == _bannerDisplayed) return;
    _bannerDisplayed = displayed;
    if (Engine::SceneObject* background = m_BannerBackground.Get()) background->SetActive(displayed);
}

void AdvertisementManager::Initialize() { BrontelInternal::Advertisement().Initialize(); }
bool AdvertisementManager::IsInterstitialAvailable() { return BrontelInternal::Advertisement().IsInterstitialAvailable(); }
bool AdvertisementManager::IsRewardedVideoAvailable() { return BrontelInternal::Advertisement().IsRewardedVideoAvailable(); }
void AdvertisementManager::ShowInterstitial(BoolCallback onDone) {
    BrontelInternal::Advertisement().ShowInterstitial(std::move(onDone));
}
void AdvertisementManager::ShowRewardedVideo(BoolCallback rewardedFinished) {
    BrontelInternal::Advertisement().ShowRewardedVideo(std::move(rewardedFinished));
}
void AdvertisementManager::ShowTestSuite() { BrontelInternal::Advertisement().ShowTestSuite(); }

void AdvertisementManager::ShowBanner(Callback onDone) {
    // The callback may run after this component is gone, so it holds a Ref instead of this. The
    // Ref is read after onDone, which covers an onDone that destroys the component; on a first
    // show, onDone still sees BannerDisplayed() as false.
    Engine::Ref<AdvertisementManager> self(this);
    BrontelInternal::Advertisement().ShowBanner([self, onDone = std::move(onDone)] {
        if (onDone) onDone();
        if (AdvertisementManager* facade = self.Get()) facade->SetBannerDisplayed(true);
    });
}

void AdvertisementManager::ShowBanner(const Engine::Color&, Callback onDone) { ShowBanner(std::move(onDone)); }

void AdvertisementManager::HideBanner() {
    BrontelInternal::Advertisement().HideBanner(nullptr);
    SetBannerDisplayed(false);
}

}  // namespace Brontel::HalcyoSDK
