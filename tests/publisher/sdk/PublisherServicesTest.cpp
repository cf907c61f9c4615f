// The publisher's services as the game starts them: the set-up and its objects, the launch events
// across runs, the level records and every event they send to the real event log, the banner
// background, the ATT answer, the social service, and configuration assets that are missing.
#include "PublisherFixture.h"

#include "engine/core/SceneObject.h"
#include "engine/services/RecordingServices.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UITransform.h"
#include "publisher/internal/AnalyticsServiceManager.h"
#include "publisher/internal/AttributionManager.h"
#include "publisher/internal/BrontelInternal.h"
#include "publisher/sdk/BrontelSDK.h"
#include "publisher/sdk/Level.h"

#include <filesystem>
#include <optional>
#include <tuple>

namespace PublisherTests {
namespace {

using namespace Brontel::HalcyoSDK;
using Brontel::Internal::BrontelInternal;
using Engine::LogLevel;
using Json = nlohmann::json;

// (service, event, name or ""), the shape of one event for comparing sequences.
using Shape = std::tuple<std::string, std::string, std::string>;
// Reduces the events from index `from` on to comparable tuples, so a sequence can be checked in
// one comparison with its order. An event without a name gets "", which is why the expected lists
// below use "" for initialize and start lines.
std::vector<Shape> Shapes(const std::vector<Json>& events, size_t from = 0) {
    std::vector<Shape> out;
    for (size_t i = from; i < events.size(); ++i)
        out.emplace_back(events[i]["service"], events[i]["event"], events[i].value("name", std::string()));
    return out;
}
// Keeps an event that carries no value apart from one whose value is 0: the first gives nullopt,
// the second 0.0. The launch events need that difference, as FirstAppLaunch has no value and
// AppLaunch has one.
std::optional<double> ValueOf(const Json& event) {
    if (!event.contains("value")) return std::nullopt;
    return event["value"].get<double>();
}

// Counts matches instead of looking one up, because a lookup that returns a single object could
// not reveal a duplicate. The comparison adds 0 or 1 per object.
size_t CountNamed(Engine::World& world, std::string_view name) {
    size_t n = 0;
    world.ForEachSceneObject([&](Engine::SceneObject& o) { n += o.GetName() == name; });
    return n;
}

TEST_F(PublisherTest, StartUpMakesItsObjectsOnceAndTheyOutliveSceneLoads) {
    Engine::World& world = run->world;
    SDKSetup::SetupSDK(world);
    SDKSetup::SetupSDK(world);  // finds the services running

    EXPECT_EQ(CountNamed(world, SDKSetup::MainObjectName), 1u);
    // These objects are checked after both set-up calls, so a second set made by the repeated call
    // would show as a count of 2.
    for (const char* name : {SDKSetup::MainObjectName, Brontel::Internal::Analytics::AttributionObjectName,
                             SDKSetup::AnalyticsServiceObjectName, BannerBackgroundTemplate}) {
        SCOPED_TRACE(name);
        ASSERT_EQ(CountNamed(world, name), 1u);
    }
    ASSERT_NE(BrontelSDK::Instance(), nullptr);
    EXPECT_EQ(&BrontelSDK::Instance()->GetSceneObject(), world.Find(SDKSetup::MainObjectName));
    ASSERT_NE(BrontelSDK::Advertisement(), nullptr);
    ASSERT_NE(BrontelSDK::Analytics(), nullptr);
    ASSERT_NE(BrontelSDK::CrossPromo(), nullptr);
    ASSERT_NE(BrontelInternal::CrossPromo(), nullptr);
    // The internal cross-promotion component sits on the same scene object as the SDK instance
    // checked above, so it shares that object's lifetime.
    EXPECT_EQ(&BrontelInternal::CrossPromo()->GetSceneObject(), world.Find(SDKSetup::MainObjectName));
    // The dispatcher found the attribution object.
    EXPECT_EQ(BrontelInternal::Analytics().Managers().size(), 2u);

    // Replaces the active scene and runs frames before looking again, so the lookups below see the
    // world after it has worked in the new scene, not just after the call.
    world.ActivateScene(std::make_unique<Engine::Scene>("Next"));
    world.RunFrames(2);
    EXPECT_NE(BrontelSDK::Instance(), nullptr);
    EXPECT_NE(world.Find(Brontel::Internal::Analytics::AttributionObjectName), nullptr);
    EXPECT_NE(world.Find(SDKSetup::AnalyticsServiceObjectName), nullptr);
    EXPECT_NE(BrontelSDK::Advertisement()->BannerBackground(), nullptr);
    EXPECT_NE(BrontelInternal::ConfigurationObject(), nullptr) << "the configuration stays loaded";
    // Adds both counts so that either level fails the test. Information lines are allowed, and the
    // captured messages are printed to show which line broke it.
    EXPECT_EQ(log.Count(LogLevel::Error) + log.Count(LogLevel::Warning), 0u) << testing::PrintToString(log.Messages());
}

// The launch count and the first-launch flag live in the stored settings, which belong to the
// fixture and not to a run. NewRun therefore acts as a restart: the objects are new, while the
// counters and the event log file carry on.
TEST_F(PublisherTest, TheFirstRunSendsFirstAppLaunchOnceAndTheThirdCountsThreeLaunches) {
    SDKSetup::SetupSDK(run->world);
    // The order is part of the check: analytics and attribution start before any launch event is
    // sent, and the social service comes last. A reordered set-up fails here even if the same
    // events are written.
    const std::vector<Shape> first = {
        {"analytics", "initialize", ""},     {"attribution", "initialize", ""}, {"attribution", "start", ""},
        {"analytics", "design", "FirstAppLaunch"}, {"attribution", "event", "install"},
        {"analytics", "design", "AppLaunch"}, {"attribution", "event", "session"},
        {"social", "initialize", ""},        {"social", "activate_app", ""},
    };
    std::vector<Json> events = Events();
    EXPECT_EQ(Shapes(events), first);
    // Stops the test on a wrong count, since the fixed indexes below (3 for FirstAppLaunch, 5 for
    // AppLaunch) would otherwise read the wrong event or run past the end.
    ASSERT_EQ(events.size(), first.size());
    EXPECT_FALSE(events[3].contains("value"));
    EXPECT_EQ(ValueOf(events[5]), 1.0);
    EXPECT_EQ(events[1]["developerKeySet"], true);
    EXPECT_EQ(events[1]["appIdSet"], true);

    // The loop variable is also the value AppLaunch must carry in that run, 2 and then 3.
    for (int launch = 2; launch <= 3; ++launch) {
        SCOPED_TRACE(launch);
        // Taken before the old run is torn down, so an event written while closing it would also
        // appear in the comparison. After the nine events of the first run this is 9, and the
        // second run's AppLaunch is at index 9 + 4 = 13.
        const size_t before = Events().size();
        NewRun();
        SDKSetup::SetupSDK(run->world);
        events = Events();
        // Differs from the first run's list by one line: FirstAppLaunch is gone. The attribution
        // "install" event is still expected on later launches, so it must not be tied to the
        // first-launch flag.
        const std::vector<Shape> later = {
            {"analytics", "initialize", ""},     {"attribution", "initialize", ""}, {"attribution", "start", ""},
            {"attribution", "event", "install"}, {"analytics", "design", "AppLaunch"},
            {"attribution", "event", "session"}, {"social", "initialize", ""},       {"social", "activate_app", ""},
        };
        EXPECT_EQ(Shapes(events, before), later);
        ASSERT_GT(events.size(), before + 4);
        EXPECT_EQ(ValueOf(events[before + 4]), static_cast<double>(launch));
    }
    EXPECT_EQ(settings.GetInt(Brontel::Internal::Analytics::SessionCountKey), 3);
    // The fallback passed here is 1, so reading 0 shows that the flag was really stored and is not
    // just missing.
    EXPECT_EQ(settings.GetInt(Brontel::Internal::Analytics::FirstLaunchKey, 1), 0);
}

TEST_F(PublisherTest, LevelNamesArePaddedDigitsAndTheNumberAndItsTextShareARecord) {
    // Text made of digits is padded with zeros to four places and never cut, so "3" becomes 0003
    // and 12345 stays whole. A sign or a letter makes it plain text, which is kept as it is: "-2"
    // and "7a" get no padding.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"3", "Level_0003"}, {"12345", "Level_12345"}, {"Boss", "Level_Boss"}, {"", "Level_0000"}, {"-2", "Level_-2"},
        {"0042", "Level_0042"}, {"7a", "Level_7a"},
    };
    for (const auto& [text, formatted] : cases) EXPECT_EQ(Analytics::Level::Format(text), formatted) << text;

    SDKSetup::SetupSDK(run->world);
    Analytics::ILevel& byNumber = AnalyticsManager::GetLevel(3);
    EXPECT_EQ(&AnalyticsManager::GetLevel("3"), &byNumber);
    EXPECT_NE(&AnalyticsManager::GetLevel("03"), &byNumber) << "records are kept by text, not by value";
    // Three lookups leave two records, because the number 3 and the text "3" share one. The record
    // made first stays at the front.
    EXPECT_EQ(AnalyticsManager::Levels().size(), 2u);
    EXPECT_EQ(AnalyticsManager::Levels().front()->FormattedLevelNumber(), "Level_0003");
}

TEST_F(PublisherTest, EveryLevelOperationReachesTheEventLogWithItsNameAndValue) {
    SDKSetup::SetupSDK(run->world);
    // Set-up has already written its own events, so the comparison below starts after them.
    const size_t before = Events().size();
    log.Clear();

    Analytics::ILevel& level = AnalyticsManager::GetLevel(3);
    // These frames pass before the level starts and must not count towards its time. Timing from
    // program start would give 120 frames, or 2 s, where 1.5 s is expected.
    run->world.RunFrames(30);
    level.ProgressionStart();
    run->world.RunFrames(90);  // 1.5 s
    // The calls are chained, and their events must come out in call order. ProgressionComplete and
    // EarnMoney write two events each and the others one. Reset sends 0 under the plain level
    // name, the same name that Score uses.
    level.ProgressionComplete().Score(12).Progression(40).EarnMoney(5, 20).Reset().Skip();
    level.CustomEvent("boss").CustomEvent("boss", 2.5f);
    // No frame has run since the completion, so the failure reports 1.5 s again. This also shows
    // that completing a level does not clear its start time.
    level.ProgressionFailed();

    const std::vector<Json> events = Events();
    // One row per event, for both kinds. The value is compared with "score" for a progression and
    // with "value" for a design event, and nullopt means that the field must be absent, not zero.
    struct Expected {
        const char* event;
        const char* name;  // the design event's name, or the progression's status
        std::optional<double> value;
    };
    const std::vector<Expected> expected = {
        {"progression", "start", std::nullopt},
        {"progression", "complete", 0},
        {"design", "Time:Level_0003", 1.5},
        {"design", "Level_0003", 12},
        {"design", "Progression:Level_0003", 40},
        {"design", "ClaimableMoney:Level_0003", 5},
        {"design", "TotalMoney:Level_0003", 20},
        {"design", "Level_0003", 0},
        {"design", "Skip:Level_0003", 0},
        {"design", "Level_0003:boss", std::nullopt},
        {"design", "Level_0003:boss", 2.5},
        {"progression", "fail", 0},
        {"design", "Time:Level_0003", 1.5},
    };
    // Counts the events before indexing, so a missing or extra one stops the test here with the
    // whole log printed, instead of shifting each later comparison by one.
    ASSERT_EQ(events.size(), before + expected.size()) << EventLogText();
    for (size_t i = 0; i < expected.size(); ++i) {
        const Json& e = events[before + i];
        SCOPED_TRACE(e.dump());
        EXPECT_EQ(e["service"], "analytics");
        EXPECT_EQ(e["event"], expected[i].event);
        if (std::string(expected[i].event) == "progression") {
            EXPECT_EQ(e["status"], expected[i].name);
            EXPECT_EQ(e["level"], "Level_0003");
            if (expected[i].value) EXPECT_EQ(e["score"], *expected[i].value); else EXPECT_FALSE(e.contains("score"));
        } else {
            EXPECT_EQ(e["name"], expected[i].name);
            if (expected[i].value) {
                ASSERT_TRUE(e.contains("value"));
                // Compared with a tolerance because the time is built up from frame steps, 90 of
                // them for 1.5 s, and need not be exact in floating point.
                EXPECT_NEAR(e["value"].get<double>(), *expected[i].value, 1e-4);
            } else {
                EXPECT_FALSE(e.contains("value"));
            }
        }
    }
    // The attribution service takes no level events: each one is a line in the log instead.
    EXPECT_TRUE(log.ContainsFragment(LogLevel::Information, "LevelStarted is not supported"));
    EXPECT_TRUE(log.ContainsFragment(LogLevel::Information, "LevelPassed is not supported"));
    EXPECT_TRUE(log.ContainsFragment(LogLevel::Information, "LevelFailed is not supported"));
}

// The record is first asked for after the 45 frames, so 45 / 60 = 0.75 s can only be counted from
// program start. Timing from the record's creation would give 0.
TEST_F(PublisherTest, ARecordNeverStartedTimesItsCompletionFromProgramStart) {
    SDKSetup::SetupSDK(run->world);
    run->world.RunFrames(45);
    AnalyticsManager::GetLevel("Boss").ProgressionComplete();
    const std::vector<Json> events = Events();
    // Guards the `size() - 2` below, which is unsigned and would wrap round with fewer than two
    // events. The progression event comes second to last because the time is sent after it.
    ASSERT_GE(events.size(), 2u);
    EXPECT_EQ(events.back()["name"], "Time:Level_Boss");
    EXPECT_NEAR(events.back()["value"].get<double>(), 0.75, 1e-4);
    EXPECT_EQ(events[events.size() - 2]["level"], "Level_Boss");
}

// An answer goes out twice: as the number 1 or 0 to analytics, and as the unchanged text to
// attribution. "True" is therefore recorded as 0 in the first event and as "True" in the second.
TEST_F(PublisherTest, TheAttAnswerCountsAsYesOnlyForLowercaseTrue) {
    SDKSetup::SetupSDK(run->world);
    for (const auto& [answer, value] : std::vector<std::pair<std::string, double>>{
             {"true", 1}, {"True", 0}, {"TRUE", 0}, {"false", 0}, {"", 0}}) {
        SCOPED_TRACE(answer);
        // Cleared on each pass because the whole message list is compared below, and lines from
        // the set-up or an earlier answer would make it longer.
        log.Clear();
        const size_t before = Events().size();
        BrontelInternal::Analytics().SendAttResult(answer);
        const std::vector<Json> events = Events();
        ASSERT_EQ(events.size(), before + 2);
        EXPECT_EQ(events[before]["name"], "att_optin");
        EXPECT_EQ(ValueOf(events[before]), value);
        EXPECT_EQ(events[before + 1]["service"], "attribution");
        EXPECT_EQ(events[before + 1]["params"]["value"], answer);
        EXPECT_EQ(log.Messages(), std::vector<std::string>{"Attribution: tracking authorisation answer " + answer});
    }
}

// Uses a manager of its own and never calls SetupSDK, so the event log starts empty and holds just
// what this object sends through the run's installed services.
TEST_F(PublisherTest, TheAnalyticsServiceDropsLevelAndNamedEventsUntilInitialisedButNotAdsOrLaunches) {
    Brontel::Internal::Analytics::AnalyticsServiceManager manager;
    manager.LevelStarted("Level_0001");
    manager.LevelPassed("Level_0001", 3);
    manager.LevelFailed("Level_0001", 3);
    manager.CustomEvent("x");
    manager.CustomEvent("x", 1);
    manager.SendAttResult("true");
    EXPECT_TRUE(Events().empty()) << EventLogText();
    // These three go through before Initialize. The argument "0.02" must not turn up in the event,
    // since the comparison below covers the whole object and lists no such field.
    manager.InterstitialShowed("0.02");
    manager.RewardVideoValidated("");
    manager.BannerLoaded("");
    manager.ApplicationSession();
    const std::vector<Json> events = Events();
    ASSERT_EQ(events.size(), 4u);
    const char* types[] = {"interstitial", "rewarded_video", "banner"};
    for (size_t i = 0; i < 3; ++i) {
        // Comparing whole events works because the fixture's clock always returns 0, which fixes
        // the "time" field.
        EXPECT_EQ(events[i], Json({{"time", 0.0}, {"service", "analytics"}, {"event", "ad"}, {"action", "shown"},
                                   {"type", types[i]}, {"network", "default"}, {"placement", "default"}}));
    }
    EXPECT_EQ(events[3]["name"], "AppLaunch");
    // The same call that was dropped above is repeated after Initialize and now writes its
    // progression event, so initialisation is what opens the gate.
    manager.Initialize();
    manager.LevelStarted("Level_0001");
    EXPECT_EQ(Events().back()["event"], "progression");
}

TEST_F(PublisherTest, TheBannerBackgroundFollowsBannerDisplayedAndOnlyAChangeTouchesIt) {
    SDKSetup::SetupSDK(run->world);
    AdvertisementManager& ads = *BrontelSDK::Advertisement();
    Engine::SceneObject* background = ads.BannerBackground();
    ASSERT_NE(background, nullptr);
    EXPECT_FALSE(background->IsActiveSelf());
    auto* image = background->GetChild(0).GetComponent<Engine::UIImage>();
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->GetComponent<Engine::UITransform>()->GetSizeDelta(), Engine::Vector2(0, 200))
        << "the height is the constants' banner height; the width stays";

    log.Clear();
    int done = 0;
    ads.ShowBanner([&] { ++done; });
    EXPECT_EQ(done, 1) << "without a backend the banner request still calls back";
    EXPECT_TRUE(ads.BannerDisplayed());
    EXPECT_TRUE(background->IsActiveSelf());
    // Compares the full list, so the banner request may log this one line and nothing else.
    EXPECT_EQ(log.Messages(), std::vector<std::string>{"Advertisement configuration not present"});
    ads.HideBanner();
    EXPECT_FALSE(ads.BannerDisplayed());
    EXPECT_FALSE(background->IsActiveSelf());

    // Activates the object behind the manager's back, so that it no longer matches the manager's
    // value of false. Setting false again must leave it active, which shows that the setter acts
    // on a change of its value and does not force the object back in line.
    background->SetActive(true);
    ads.SetBannerDisplayed(false);
    EXPECT_TRUE(background->IsActiveSelf()) << "setting the value it has changes nothing";
    // Going to true and back to false is a real change, so this time the object is switched off.
    ads.SetBannerDisplayed(true);
    ads.SetBannerDisplayed(false);
    EXPECT_FALSE(background->IsActiveSelf());
}

// The shared counter must still be 0 at the end. Code that waits for one of these callbacks before
// going on would not be resumed by the placeholder.
TEST_F(PublisherTest, TheCrossPromotionPlaceholderAnswersTrueAndCallsNoCallback) {
    SDKSetup::SetupSDK(run->world);
    CrossPromoManager& promo = *BrontelSDK::CrossPromo();
    log.Clear();
    int callbacks = 0;
    promo.Initialize([&] { ++callbacks; });
    promo.ShowInterstitial([&] { ++callbacks; });
    promo.ShowGdpr([&] { ++callbacks; });
    promo.ShowSquare();
    promo.ShowSquare(promo.DefaultSquarePosition, 1.5f, 10);
    promo.HideSquare();
    EXPECT_TRUE(promo.GetGdprValue());
    // Checked before CheckGdprCountry, which does log: the calls above, GetGdprValue among them,
    // must be silent although both getters answer true.
    EXPECT_TRUE(log.Entries().empty());
    EXPECT_TRUE(promo.CheckGdprCountry());
    EXPECT_EQ(log.Messages(), std::vector<std::string>{"Cross Promo sdk is not imported, will return default value: true"});
    EXPECT_EQ(callbacks, 0);
    EXPECT_EQ(promo.DefaultSquarePosition, Engine::Vector2(400, 600));
}

TEST_F(PublisherTest, ASocialServiceThatFailsToStartIsLoggedAndOneRunningIsOnlyActivated) {
    // Must come before the set-up, which is where the social service is started.
    run->services->SetSocialStartSucceeds(false);
    SDKSetup::SetupSDK(run->world);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, Brontel::Internal::Analytics::SocialStartFailedMessage));
    std::vector<Json> events = Events();
    ASSERT_FALSE(events.empty());
    // The failed start is the last event of the set-up, so no activate_app follows it.
    EXPECT_EQ(events.back(), Json({{"time", 0.0}, {"service", "social"}, {"event", "initialize"}, {"succeeded", false}}));

    NewRun();
    // NewRun has built a new services object, so the outcome is set again on that one.
    run->services->SetSocialStartSucceeds(true);
    // Starts the service ahead of the set-up, which then finds it running. The count is taken
    // after this call so that its own initialize event is not mistaken for a second start.
    run->services->SocialAppEvents().Initialize({});
    const size_t before = Events().size();
    SDKSetup::SetupSDK(run->world);
    events = Events();
    EXPECT_EQ(events.back()["event"], "activate_app");
    for (size_t i = before; i < events.size(); ++i)
        EXPECT_FALSE(events[i]["service"] == "social" && events[i]["event"] == "initialize") << events[i].dump();
}

// The two files fail in different ways: the first is well-formed JSON with text where a number
// belongs, the second breaks off before its braces are closed. The error for the first must name
// the field as well as the file.
TEST_F(PublisherTest, AConfigurationFileThatIsRefusedNamesItsPlaceAndTheDefaultsStandIn) {
    Testing::TempFolder assets("sarvo-bad-assets");
    // Creates the folder first, because an output stream does not make missing directories. The
    // streams below are temporaries, closed at the end of their statements, so both files are
    // complete before NewRun opens the store.
    std::filesystem::create_directories(assets.Path() + "/publisher");
    std::ofstream(assets.Path() + "/publisher/BrontelConstants.asset.json")
        << R"({"type": "BrontelCustomConstants", "fields": {"InterstitialDelay": "thirty"}})";
    std::ofstream(assets.Path() + "/publisher/BrontelSettings.asset.json")
        << R"({"type": "Brontel.Internal.Configuration.GameInfos", "fields": {"AndroidConfiguration": {"AttributionDevKey": 4)";
    NewRun(assets.Path());
    SDKSetup::SetupSDK(run->world);
    EXPECT_TRUE(log.ContainsFragment(LogLevel::Error, "BrontelConstants.asset.json")) << testing::PrintToString(log.Messages());
    EXPECT_TRUE(log.ContainsFragment(LogLevel::Error, "InterstitialDelay"));
    EXPECT_TRUE(log.ContainsFragment(LogLevel::Error, "BrontelSettings.asset.json"));
    EXPECT_EQ(BrontelInternal::ConfigurationConstants().InterstitialDelay, 30);
    // The two configurations fall back differently: the constants are still there with default
    // values, while the configuration object is null, so callers have to check it.
    EXPECT_EQ(BrontelInternal::ConfigurationObject(), nullptr);
    EXPECT_NE(BrontelSDK::Instance(), nullptr) << "the services start all the same";
}

TEST_F(PublisherTest, WithoutConfigurationAssetsTheDefaultsStandInAndAttributionStaysOff) {
    Testing::TempFolder empty("sarvo-no-assets");
    NewRun(empty.Path());
    SDKSetup::SetupSDK(run->world);
    EXPECT_EQ(BrontelInternal::ConfigurationObject(), nullptr);
    const BrontelCustomConstants& constants = BrontelInternal::ConfigurationConstants();
    EXPECT_EQ(constants.InterstitialDelay, 30);
    EXPECT_EQ(constants.BannerHeight, 200);
    EXPECT_EQ(constants.AttributionCustomKey, "");
    EXPECT_TRUE(log.Contains(LogLevel::Warning, Brontel::Internal::Analytics::AttributionConfigurationMissingMessage));
    // Searches the entire log, which is possible because the fixture's first run was never set up
    // and wrote no events.
    for (const Json& e : Events()) EXPECT_NE(e["service"], "attribution") << e.dump();
    EXPECT_EQ(BrontelSDK::Advertisement()->BannerBackground(), nullptr);
    // The services go on without the banner.
    BrontelSDK::Advertisement()->ShowBanner();
    // The displayed state changes even though there is no background object to switch on, so it
    // must not be read as proof that one exists.
    EXPECT_TRUE(BrontelSDK::Advertisement()->BannerDisplayed());
}

// The custom key, when set, replaces the configuration's developer key on its way to the service.
TEST_F(PublisherTest, TheAttributionServiceGetsTheCustomKeyWhenSetElseTheConfigurations) {
    for (const std::string custom : {"", "custom-attribution-key"}) {
        SCOPED_TRACE(custom);
        // A new run gives each pass a fresh store, so the key written into the constants on one
        // pass does not reach the next. It also has to come before the recording services are
        // installed, because starting a run installs the event log services.
        NewRun();
        Engine::RecordingServices recording;
        recording.Install();
        auto* constants = run->store.Load<BrontelCustomConstants>("publisher/BrontelConstants");
        ASSERT_NE(constants, nullptr);
        // Changes the loaded object in place, before the set-up. This relies on the set-up reading
        // the same object from the store and not a fresh copy of the file.
        constants->AttributionCustomKey = custom;
        SDKSetup::SetupSDK(run->world);
        const auto* configuration = BrontelInternal::ConfigurationObject();
        ASSERT_NE(configuration, nullptr);
        const auto& android = configuration->AndroidConfiguration;
        EXPECT_EQ(recording.Keys().attributionDeveloperKey, custom.empty() ? android.AttributionDevKey : custom);
        // The app id has no custom counterpart here: it comes from the configuration on both
        // passes.
        EXPECT_EQ(recording.Keys().attributionAppId, android.AttributionAppId);
        EXPECT_EQ(recording.Count("attribution", "start"), 1u);
        // The recording services are local to this pass, so they are taken out before they are
        // destroyed. The run outlives them and is torn down later.
        recording.Uninstall();
    }
}

}  // namespace
}  // namespace PublisherTests
