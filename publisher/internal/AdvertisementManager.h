#pragma once
// AdvertisementManager (internal): the advertisement operations the facade forwards, over a slot
// for a backend (SetAdvertisement). Nothing in the game fills the slot, so every operation takes
// its "not present" path: it logs NotPresentMessage (the rewarded video and the test suite log
// NoPresentMessage, in its own spelling) and answers false or calls back with false; a banner
// request still calls back; HideBanner does nothing.
//
// With a backend:
// - ShowBanner: the backend's, calling back through a report of BannerLoaded (no impression data)
//   to the analytics dispatcher, then onShown. HideBanner: the backend's, without a callback.
// - Interstitial pacing: an interstitial asked for less than BrontelCustomConstants'
//   InterstitialDelay seconds after the last ad closed is refused (onShown(false), nothing shown);
//   otherwise the backend shows it and the close, whatever its result, restarts the delay. A
//   rewarded video's close restarts it too. The first interstitial of a run is never held back;
//   the time of the last close is kept in memory only.
// - Times are the wall clock's (SetClock replaces it, for tests), in seconds with fraction.
#include "publisher/internal/AdvertisementBase.h"

#include <chrono>
#include <functional>
#include <memory>

namespace Brontel::Internal::Advertisement {

inline constexpr const char* NotPresentMessage = "Advertisement configuration not present";
inline constexpr const char* NoPresentMessage = "Advertisement configuration no present";

class AdvertisementManager final : public AdvertisementBase {
public:
    using DateTime = std::chrono::system_clock::time_point;
    using Clock = std::function<DateTime()>;

    AdvertisementManager();
    ~AdvertisementManager() override;

    void Initialize() override;
    bool IsInterstitialAvailable() override;
    void ShowInterstitial(BoolCallback onShown) override;
    bool IsRewardedVideoAvailable() override;
    void ShowRewardedVideo(BoolCallback onRewardedFinished) override;
    void ShowBanner(Callback onShown) override;
    void HideBanner(Callback onHidden) override;
    void ShowTestSuite() override;

    // The backend (owned); null for none.
    void SetAdvertisement(std::unique_ptr<AdvertisementBase> backend);
    AdvertisementBase* GetAdvertisement() const { return _advertisement.get(); }
    // Empty: the wall clock.
    void SetClock(Clock clock) { m_Clock = std::move(clock); }
    DateTime Now() const;
    // When the last ad closed; the minimum date before any did.
    DateTime LastInterstitialShowed() const { return _lastInterstitialShowed; }

private:
    std::unique_ptr<AdvertisementBase> _advertisement;
    DateTime _lastInterstitialShowed = DateTime::min();
    Clock m_Clock;
};

}  // namespace Brontel::Internal::Advertisement
