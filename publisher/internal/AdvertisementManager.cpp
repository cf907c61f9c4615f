/*
 * Stands between callers and one replaceable backend, forwarding each operation when the slot is
 * filled and answering by itself when it is not. Full-screen requests wrap the caller's callback
 * so that the close also records a time, which ShowInterstitial reads to space out interstitials.
 * Those wrappers hold a plain this, so the manager must outlive any ad still open.
 */
#include "publisher/internal/AdvertisementManager.h"

#include "engine/log/Log.h"
#include "publisher/internal/BrontelInternal.h"

namespace Brontel::Internal::Advertisement {

namespace {
// Seconds from `from` to `to`, through doubles: the minimum date is too far back for a count of
// the clock's ticks.
double SecondsBetween(AdvertisementManager::DateTime from, AdvertisementManager::DateTime to) {
    using Seconds = std::chrono::duration<double>;
    // Each side becomes seconds before the subtraction. With nanosecond ticks the minimum date is
    // about -9.2e9 s, so a present of 1.7e9 s gives roughly 1.09e10 s, far beyond a usual delay,
    // whereas the same difference in 64-bit ticks would overflow.
    return std::chrono::duration_cast<Seconds>(to.time_since_epoch()).count() -
           std::chrono::duration_cast<Seconds>(from.time_since_epoch()).count();
}
}  // namespace

AdvertisementManager::AdvertisementManager() = default;
AdvertisementManager::~AdvertisementManager() = default;

void AdvertisementManager::SetAdvertisement(std::unique_ptr<AdvertisementBase> backend) {
    // Destroys the previous backend. The time of the last close is kept, so a running delay
    // carries over to the new one.
    _advertisement = std::move(backend);
}

AdvertisementManager::DateTime AdvertisementManager::Now() const {
    return m_Clock ? m_Clock() : std::chrono::system_clock::now();
}

void AdvertisementManager::Initialize() {
    if (_advertisement)
        _advertisement->Initialize();
    else
        Engine::Log::Information(NotPresentMessage);
}

bool AdvertisementManager::IsInterstitialAvailable() {
    if (_advertisement) return _advertisement->IsInterstitialAvailable();
    Engine::Log::Information(NotPresentMessage);
    return false;
}

bool AdvertisementManager::IsRewardedVideoAvailable() {
    if (_advertisement) return _advertisement->IsRewardedVideoAvailable();
    Engine::Log::Information(NotPresentMessage);
    return false;
}

void AdvertisementManager::ShowBanner(Callback onShown) {
    if (!_advertisement) {
        if (onShown) onShown();
        Engine::Log::Information(NotPresentMessage);
        return;
    }
    _advertisement->ShowBanner([onShown = std::move(onShown)] {
        BrontelInternal::Analytics().BannerLoaded("");
        if (onShown) onShown();
    });
}

void AdvertisementManager::HideBanner(Callback) {
    if (_advertisement) _advertisement->HideBanner(nullptr);
}

void AdvertisementManager::ShowInterstitial(BoolCallback onShown) {
    if (!_advertisement) {
        if (onShown) onShown(false);
        Engine::Log::Information(NotPresentMessage);
        return;
    }
    const double sinceLast = SecondsBetween(_lastInterstitialShowed, Now());
    // The comparison is strict: with a delay of 30, a request after 29.9 s is refused and one
    // after exactly 30 s goes through. A refusal leaves the recorded time alone, so repeated
    // requests do not extend the wait.
    if (sinceLast < static_cast<double>(BrontelInternal::ConfigurationConstants().InterstitialDelay)) {
        if (onShown) onShown(false);
        return;
    }
    _advertisement->ShowInterstitial([this, onShown = std::move(onShown)](bool result) {
        if (onShown) onShown(result);
        // Recorded after the caller's callback, so an interstitial requested from inside onShown
        // is still measured against the earlier close.
        _lastInterstitialShowed = Now();
    });
}

void AdvertisementManager::ShowRewardedVideo(BoolCallback onRewardedFinished) {
    if (!_advertisement) {
        if (onRewardedFinished) onRewardedFinished(false);
        Engine::Log::Information(NoPresentMessage);
        return;
    }
    _advertisement->ShowRewardedVideo([this, onRewardedFinished = std::move(onRewardedFinished)](bool result) {
        if (onRewardedFinished) onRewardedFinished(result);
        // Rewarded videos do not check the delay but do restart it. With a delay of 30, a video
        // closing 20 s after the last ad holds interstitials back until 50 s after that ad.
        _lastInterstitialShowed = Now();
    });
}

void AdvertisementManager::ShowTestSuite() {
    if (_advertisement)
        _advertisement->ShowTestSuite();
    else
        Engine::Log::Information(NoPresentMessage);
}

}  // namespace Brontel::Internal::Advertisement
