#pragma once
// The outside services that the publisher layer (publisher/, Brontel) reaches, as interfaces: an
// analytics service, an install-attribution service, a social network's app-events service, an ad
// mediation backend and a cross-promotion service. Services.h holds the current implementations;
// LocalServices.h, EventLogServices.h and RecordingServices.h implement them without a network.
//
// Contents: ServiceValue, ServiceParameter(s), ProgressionStatus, AdAction, AdType (with names),
// IAnalyticsService, IAttributionListener, IInstallAttribution, ISocialAppEvents, IAdMediation,
// ICrossPromotion.
//
// Common rules
// - Main thread only; callbacks come on the main thread too, at once or later (an implementation
//   says which). A callback may call the service again.
// - Keys and identifiers (the attribution developer key and app id, the mediation app key) are
//   passed in by the caller, who takes them from its configuration; implementations never write
//   them to a log or a file.
#include "engine/math/Vector.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace Engine {

// A parameter of an event: a flag, a whole number, a number or a text.
using ServiceValue = std::variant<bool, int64_t, double, std::string>;
struct ServiceParameter {
    std::string key;
    ServiceValue value;
};
using ServiceParameters = std::vector<ServiceParameter>;

enum class ProgressionStatus { Start = 0, Complete = 1, Fail = 2 };
enum class AdAction { Shown = 0, Clicked = 1, FailedShow = 2, RewardReceived = 3 };
enum class AdType { Interstitial = 0, RewardedVideo = 1, Banner = 2 };

// "start" "complete" "fail"; "shown" "clicked" "failed_show" "reward_received";
// "interstitial" "rewarded_video" "banner".
std::string_view ToString(ProgressionStatus status);
std::string_view ToString(AdAction action);
std::string_view ToString(AdType type);

// Analytics (what the publisher's AnalyticsServiceManager sends).
class IAnalyticsService {
public:
    virtual ~IAnalyticsService() = default;
    virtual void Initialize() = 0;
    virtual bool IsInitialized() const = 0;
    // A level progression: start (no score), complete or fail (with a score).
    virtual void ProgressionEvent(ProgressionStatus status, std::string_view level, std::optional<int> score) = 0;
    // The same for a level given by number (sent as its decimal text).
    void ProgressionEvent(ProgressionStatus status, int levelNumber, std::optional<int> score) {
        ProgressionEvent(status, std::string_view(std::to_string(levelNumber)), score);
    }
    // A named (design) event, with or without a value ("FirstAppLaunch", "AppLaunch" 3, "att_optin" 1).
    virtual void DesignEvent(std::string_view name, std::optional<float> value) = 0;
    // An advertisement event (the publisher sends action shown, network "default", placement "default").
    virtual void AdEvent(AdAction action, AdType type, std::string_view network, std::string_view placement) = 0;
    // Any other event with parameters.
    virtual void CustomEvent(std::string_view name, const ServiceParameters& parameters) = 0;
};

// Receives the attribution service's conversion data (what the install is attributed to).
class IAttributionListener {
public:
    virtual void OnConversionData(const std::string& json) = 0;
    virtual void OnConversionDataFailed(const std::string& error) = 0;

protected:
    ~IAttributionListener() = default;
};

// Install attribution (what the publisher's AttributionManager sends). Event and parameter names are
// the caller's.
class IInstallAttribution {
public:
    virtual ~IInstallAttribution() = default;
    // `listener` (not owned; may be null) receives the conversion data once started.
    virtual void Initialize(std::string_view developerKey, std::string_view appId, IAttributionListener* listener) = 0;
    virtual void Start() = 0;
    virtual bool IsStarted() const = 0;
    virtual void LogEvent(std::string_view name, const ServiceParameters& parameters) = 0;
};

// A social network's app events (the publisher dispatcher's app activation).
class ISocialAppEvents {
public:
    virtual ~ISocialAppEvents() = default;
    virtual bool IsInitialized() const = 0;
    // Starts the service; `onDone` runs when that ends, whether or not it succeeded (ask
    // IsInitialized in it).
    virtual void Initialize(std::function<void()> onDone) = 0;
    // Reports that the app was activated (opened or brought to the front).
    virtual void ActivateApp() = 0;
    virtual void LogAppEvent(std::string_view name, std::optional<float> valueToSum,
                             const ServiceParameters& parameters) = 0;
};

// An ad mediation backend (what an advertisement backend of the publisher would wrap).
class IAdMediation {
public:
    using ResultCallback = std::function<void(bool)>;
    virtual ~IAdMediation() = default;
    virtual void Initialize(std::string_view appKey) = 0;
    virtual bool IsInitialized() const = 0;

    virtual void LoadInterstitial() = 0;
    virtual bool IsInterstitialReady() = 0;
    // `onClosed(shown)`: true when an ad was shown and closed, false when none could be shown.
    virtual void ShowInterstitial(ResultCallback onClosed) = 0;

    virtual void LoadRewardedVideo() = 0;
    virtual bool IsRewardedVideoReady() = 0;
    // `onClosed(rewarded)`: true when the video was watched to its reward.
    virtual void ShowRewardedVideo(ResultCallback onClosed) = 0;

    // `onShown(loaded)`: whether a banner is now shown.
    virtual void ShowBanner(ResultCallback onShown) = 0;
    virtual void HideBanner() = 0;
    // The mediation's integration test screen.
    virtual void ShowTestSuite() = 0;
};

// A cross-promotion service (the publisher's placeholder shows what it offers).
class ICrossPromotion {
public:
    virtual ~ICrossPromotion() = default;
    virtual void Initialize(std::function<void()> onDone) = 0;
    virtual void ShowInterstitial(std::function<void()> onClosed) = 0;
    virtual void ShowGdpr(std::function<void()> onClosed) = 0;
    virtual bool GetGdprValue() = 0;
    virtual bool CheckGdprCountry() = 0;
    virtual void RequestSquare() = 0;
    // The promotion square at a screen position (canvas units), scale and rotation (degrees).
    virtual void ShowSquare(const Vector2& position, float scale, float rotation) = 0;
    virtual void HideSquare() = 0;
};

}  // namespace Engine
