#pragma once
// LocalServices: every outside service (OutsideServices.h) implemented on this machine, without a
// network: each call becomes one ServiceEvent handed to a sink. EventLogServices writes the events
// to a file, RecordingServices keeps them for tests, and the null services of Services.h drop them.
//
// Contents: ServiceEvent, IServiceEventSink, LocalServices.
//
// What each call sends (service, event, fields). Keys are never sent, only whether they were given.
//   analytics    initialize            {}                              IsInitialized() becomes true
//                progression           {status, level, score?}
//                design                {name, value?}
//                ad                    {action, type, network, placement}
//                custom                {name, params}
//   attribution  initialize            {developerKeySet, appIdSet}
//                start                 {}                              IsStarted() becomes true
//                event                 {name, params}
//   social       initialize            {succeeded}                     then onDone
//                activate_app          {}
//                app_event             {name, value?, params}
//   ads          initialize            {appKeySet}                     IsInitialized() becomes true
//                load_interstitial, load_rewarded_video   {}
//                show_interstitial     {shown}                         then onClosed(shown)
//                show_rewarded_video   {rewarded}                      then onClosed(rewarded)
//                show_banner           {shown}                         then onShown(shown)
//                hide_banner, show_test_suite             {}
//   crosspromo   initialize, show_interstitial, show_gdpr   {}         then the callback
//                request_square, hide_square                {}
//                show_square           {x, y, scale, rotation}
// Queries (IsInterstitialReady, GetGdprValue ...) send nothing. params is an object of the
// caller's parameters.
//
// Behaviour without a network: ads are ready only when SetAdsReady(true) was called and the
// mediation was initialised (so offline, by default, there is never an ad: every show calls back
// false, which is the path the publisher layer takes when no ad can be had). A shown ad closes at
// once with SetAdResult's value (true by default). The social service starts when
// SetSocialStartSucceeds (true by default) says so. GDPR answers are true. Callbacks run at once,
// after the event was sent, unless SetDeferCallbacks(true): they then wait for
// RunPendingCallbacks(). Conversion data never comes on its own (AttributionListener() gives the
// listener to a test that wants to deliver some).
#include "engine/services/OutsideServices.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

struct ServiceEvent {
    double time = 0;        // seconds since the services started
    std::string service;    // "analytics", "attribution", "social", "ads", "crosspromo"
    std::string event;
    nlohmann::json fields = nlohmann::json::object();

    // {"time": ..., "service": ..., "event": ..., <fields>} on one line, without a line break.
    std::string ToJsonLine() const;
};

class IServiceEventSink {
public:
    virtual void Write(const ServiceEvent& event) = 0;

protected:
    ~IServiceEventSink() = default;
};

class LocalServices {
public:
    // `clock` gives seconds since start; empty: a steady clock from this object's creation.
    LocalServices(IServiceEventSink& sink, std::function<double()> clock = {});
    // Uninstalls itself where it is current.
    virtual ~LocalServices();
    LocalServices(const LocalServices&) = delete;
    LocalServices& operator=(const LocalServices&) = delete;

    IAnalyticsService& Analytics();
    IInstallAttribution& Attribution();
    ISocialAppEvents& SocialAppEvents();
    IAdMediation& AdMediation();
    ICrossPromotion& CrossPromotion();

    // Makes these the current services (Services.h) / puts back the null ones where these are.
    void Install();
    void Uninstall();

    void SetAdsReady(bool ready) { m_AdsReady = ready; }
    bool AdsReady() const { return m_AdsReady; }
    void SetAdResult(bool result) { m_AdResult = result; }
    void SetSocialStartSucceeds(bool succeeds) { m_SocialStartSucceeds = succeeds; }
    void SetDeferCallbacks(bool defer) { m_DeferCallbacks = defer; }
    size_t PendingCallbacks() const { return m_Pending.size(); }
    // Runs the callbacks held back, in the order they were made (and those they make in turn).
    void RunPendingCallbacks();
    IAttributionListener* AttributionListener() const { return m_AttributionListener; }

    // Every flag back to its start value; pending callbacks are dropped.
    void ResetState();

protected:
    // The keys and ids the callers passed in; kept in memory only, never sent (RecordingServices
    // shows them to tests).
    struct GivenKeys {
        std::string attributionDeveloperKey, attributionAppId, adsAppKey;
    };
    const GivenKeys& Keys() const { return m_GivenKeys; }
    double Now() const;

private:
    class AnalyticsImpl;
    class AttributionImpl;
    class SocialImpl;
    class AdsImpl;
    class CrossPromoImpl;
    friend class AnalyticsImpl;
    friend class AttributionImpl;
    friend class SocialImpl;
    friend class AdsImpl;
    friend class CrossPromoImpl;

    void Send(std::string_view service, std::string_view event, nlohmann::json fields = nlohmann::json::object());
    void Deliver(std::function<void()> callback);

    IServiceEventSink& m_Sink;
    std::function<double()> m_Clock;
    double m_Start = 0;
    std::unique_ptr<AnalyticsImpl> m_Analytics;
    std::unique_ptr<AttributionImpl> m_Attribution;
    std::unique_ptr<SocialImpl> m_Social;
    std::unique_ptr<AdsImpl> m_Ads;
    std::unique_ptr<CrossPromoImpl> m_CrossPromo;

    bool m_AdsReady = false;
    bool m_AdResult = true;
    bool m_SocialStartSucceeds = true;
    bool m_DeferCallbacks = false;
    std::vector<std::function<void()>> m_Pending;
    IAttributionListener* m_AttributionListener = nullptr;
    GivenKeys m_GivenKeys;
};

}  // namespace Engine
