// The services registry and the recorder: callers reach a null implementation until one is set;
// RecordingServices records what is sent and lets a test steer callbacks, ads and the social start.
#include "engine/services/RecordingServices.h"
#include "engine/services/Services.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>

namespace {

using namespace Engine;
using Json = nlohmann::json;

// Exercises a static service registry and the recorder that can be installed into it. The fixture
// calls Services::Reset() before and after each test, because a service set by one test would
// otherwise still be there for the next. Some tests reach services through the registry, with
// nothing set or after Install(); others call a RecordingServices directly, never install it, and
// read back its events, keys and pending callbacks.
class ServicesTest : public ::testing::Test {
protected:
    ServicesTest() { Services::Reset(); }
    ~ServicesTest() override { Services::Reset(); }
};

TEST_F(ServicesTest, TheNullServicesAreAlwaysThereAndDoNoHarm) {
    IAnalyticsService& analytics = Services::Analytics();
    EXPECT_FALSE(analytics.IsInitialized());
    analytics.Initialize();
    EXPECT_TRUE(Services::Analytics().IsInitialized());
    analytics.ProgressionEvent(ProgressionStatus::Start, "Level_0001", std::nullopt);
    analytics.DesignEvent("AppLaunch", 1.0f);

    // The result starts as true so that the expected false can only have come from the callback.
    // The counter then runs on through the test: 1 after the interstitial, 2 after the social
    // start, 3 after cross promotion, so each callback must have run before its call returned.
    int calls = 0;
    bool result = true;
    Services::AdMediation().ShowInterstitial([&](bool shown) { ++calls, result = shown; });
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(result);
    EXPECT_FALSE(Services::AdMediation().IsRewardedVideoReady());
    Services::AdMediation().ShowBanner(nullptr);  // an empty callback is allowed
    Services::AdMediation().HideBanner();

    Services::SocialAppEvents().Initialize([&] { ++calls; });
    EXPECT_EQ(calls, 2);
    EXPECT_TRUE(Services::SocialAppEvents().IsInitialized());

    EXPECT_TRUE(Services::CrossPromotion().GetGdprValue());
    EXPECT_TRUE(Services::CrossPromotion().CheckGdprCountry());
    Services::CrossPromotion().Initialize([&] { ++calls; });
    EXPECT_EQ(calls, 3);

    Services::Attribution().Initialize("k", "id", nullptr);
    Services::Attribution().Start();
    EXPECT_TRUE(Services::Attribution().IsStarted());

    // Reset must also clear what the null services remember: analytics was initialized and
    // attribution started above, and both have to read false again.
    Services::Reset();
    EXPECT_FALSE(Services::Analytics().IsInitialized());
    EXPECT_FALSE(Services::Attribution().IsStarted());
}

TEST_F(ServicesTest, InstalledRecorderReceivesTheCallsAndUninstallsItselfWhenItGoes) {
    {
        // The inner scope destroys the recorder before the last checks, which look at what the
        // registry holds once it is gone.
        RecordingServices recorder;
        recorder.Install();
        EXPECT_EQ(&Services::Analytics(), &recorder.Analytics());
        EXPECT_EQ(&Services::CrossPromotion(), &recorder.CrossPromotion());
        recorder.SetTime(2.5);
        Services::Analytics().ProgressionEvent(ProgressionStatus::Complete, 3, 12);
        Services::Analytics().ProgressionEvent(ProgressionStatus::Start, "Level_0003", std::nullopt);
        // This is an ASSERT because the lines below index the first event and dereference Last(),
        // which need the events to exist.
        ASSERT_EQ(recorder.Events().size(), 2u);
        const ServiceEvent& e = recorder.Events()[0];
        EXPECT_DOUBLE_EQ(e.time, 2.5);
        EXPECT_EQ(e.service, "analytics");
        EXPECT_EQ(e.event, "progression");
        // A level passed as the number 3 is recorded as the text "3", while the score stays a
        // number. The second event has no score, and its key is left out rather than written as
        // null.
        EXPECT_EQ(e.fields, Json({{"status", "complete"}, {"level", "3"}, {"score", 12}}));
        EXPECT_FALSE(recorder.Last()->fields.contains("score"));
        EXPECT_EQ(recorder.Count("analytics", "progression"), 2u);
        EXPECT_EQ(recorder.EventsOf("ads").size(), 0u);
    }
    EXPECT_FALSE(Services::Analytics().IsInitialized()) << "back to the null one";
    Services::Analytics().DesignEvent("after", std::nullopt);  // reaches nothing that is gone
}

TEST_F(ServicesTest, AnotherImplementationSetByHandIsNotRemovedByTheRecorder) {
    RecordingServices mine;
    {
        // This recorder dies first, when the analytics slot already points at mine. Its destructor
        // may therefore release only slots that still hold its own services.
        RecordingServices other;
        other.Install();
        Services::SetAnalytics(&mine.Analytics());
    }
    EXPECT_EQ(&Services::Analytics(), &mine.Analytics());
    EXPECT_NE(&Services::AdMediation(), nullptr);
    // Lets go of mine while it is still alive; the fixture's final Reset runs only after the
    // locals of the test body are destroyed.
    Services::SetAnalytics(nullptr);
}

TEST_F(ServicesTest, DeferredCallbacksWaitForTheTest) {
    RecordingServices recorder;
    recorder.AdMediation().Initialize("key");
    recorder.SetAdsReady(true);
    recorder.SetDeferCallbacks(true);
    std::string order;
    recorder.AdMediation().ShowRewardedVideo([&](bool rewarded) {
        order += rewarded ? "R" : "r";
        recorder.AdMediation().ShowInterstitial([&](bool shown) { order += shown ? "I" : "i"; });
    });
    // The rewarded video took its result when it was shown, so this change does not turn its "R"
    // into "r". The interstitial is shown later, from inside that callback, and so reports false
    // as "i".
    recorder.SetAdResult(false);
    recorder.CrossPromotion().ShowGdpr([&] { order += "G"; });
    EXPECT_EQ(order, "");
    EXPECT_EQ(recorder.PendingCallbacks(), 2u);
    // The queue holds the rewarded callback and then the GDPR one. Running the first appends the
    // interstitial's callback behind the second, and the same call goes on to run that too, which
    // leaves nothing pending.
    recorder.RunPendingCallbacks();
    EXPECT_EQ(order, "RGi") << "in order, including a callback queued by a callback";
    EXPECT_EQ(recorder.PendingCallbacks(), 0u);
    EXPECT_EQ(recorder.Count("ads", "show_rewarded_video"), 1u);
    EXPECT_EQ(recorder.Count("ads", "show_interstitial"), 1u);
}

TEST_F(ServicesTest, SocialStartCanFail) {
    RecordingServices recorder;
    recorder.SetSocialStartSucceeds(false);
    // Starts as true so that false proves the callback ran: a failed start still calls back, and
    // the service already reads as not initialized by then.
    bool initializedInCallback = true;
    recorder.SocialAppEvents().Initialize([&] { initializedInCallback = recorder.SocialAppEvents().IsInitialized(); });
    EXPECT_FALSE(initializedInCallback);
    EXPECT_EQ(recorder.Last()->fields, Json({{"succeeded", false}}));
}

// Keeps the latest message in one string; the "failed: " prefix lets a test tell an error from
// conversion data.
class Listener final : public IAttributionListener {
public:
    void OnConversionData(const std::string& json) override { data = json; }
    void OnConversionDataFailed(const std::string& error) override { data = "failed: " + error; }
    std::string data;
};

TEST_F(ServicesTest, AttributionKeysStayInMemoryAndTheListenerIsKept) {
    RecordingServices recorder;
    Listener listener;
    recorder.Attribution().Initialize("dev-key", "app-id", &listener);
    recorder.Attribution().Start();
    recorder.Attribution().LogEvent("af_ad_view", {{"placement", std::string("interstitial")}, {"revenue", 0.25}});
    EXPECT_EQ(recorder.Keys().attributionDeveloperKey, "dev-key");
    EXPECT_EQ(recorder.Keys().attributionAppId, "app-id");
    EXPECT_EQ(recorder.AttributionListener(), &listener);
    // Initialize, Start and LogEvent each record one event, so index 2 below is the LogEvent.
    ASSERT_EQ(recorder.Events().size(), 3u);
    // The developer key can be read through Keys() but must not show up in the text of any event,
    // including the one recorded by Initialize.
    for (const ServiceEvent& e : recorder.Events()) EXPECT_EQ(e.ToJsonLine().find("dev-key"), std::string::npos);
    EXPECT_EQ(recorder.Events()[2].fields["params"], Json({{"placement", "interstitial"}, {"revenue", 0.25}}));
    recorder.AttributionListener()->OnConversionData("{}");
    EXPECT_EQ(listener.data, "{}");
}

TEST_F(ServicesTest, AJsonLineKeepsItsOwnFieldsFirst) {
    ServiceEvent e;
    e.time = 1;
    e.service = "analytics";
    e.event = "custom";
    // The "event" field collides with the event's own name. The own value "custom" wins and
    // "spoof" is dropped, while "name" has no rival and lands beside time and service at the top
    // level.
    e.fields = {{"event", "spoof"}, {"name", "x"}};
    const Json line = Json::parse(e.ToJsonLine());
    EXPECT_EQ(line, Json({{"time", 1.0}, {"service", "analytics"}, {"event", "custom"}, {"name", "x"}}));
    EXPECT_EQ(e.ToJsonLine().find('\n'), std::string::npos);
}

TEST_F(ServicesTest, EnumNames) {
    EXPECT_EQ(ToString(ProgressionStatus::Fail), "fail");
    EXPECT_EQ(ToString(AdAction::RewardReceived), "reward_received");
    EXPECT_EQ(ToString(AdType::RewardedVideo), "rewarded_video");
}

}  // namespace
