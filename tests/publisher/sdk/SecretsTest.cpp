// Keys and secrets of the configuration reach their outside service only: a run that uses every
// path of the publisher (set-up, level reports, ads, ATT, conversion data) leaves none of them in
// a log line or in the event log.
#include "PublisherFixture.h"

#include "engine/log/Log.h"
#include "publisher/internal/BrontelCustomConstants.h"
#include "publisher/internal/BrontelInternal.h"
#include "publisher/sdk/AnalyticsManager.h"
#include "publisher/sdk/BrontelSDK.h"

#include <functional>

namespace PublisherTests {
namespace {

using namespace Brontel::HalcyoSDK;
using Brontel::Internal::BrontelInternal;
using Json = nlohmann::json;

// Every text of the configuration file that could be a key or an identifier.
std::vector<std::string> ConfigurationTexts() {
    std::ifstream in(kAssets + "/publisher/BrontelSettings.asset.json");
    const Json file = Json::parse(in);
    std::vector<std::string> out;
    std::function<void(const Json&)> walk = [&](const Json& j) {
        if (j.is_string() && j.get<std::string>().size() >= 8) out.push_back(j.get<std::string>());
        if (j.is_structured())
            for (const Json& child : j) walk(child);
    };
    walk(file["fields"]);
    return out;
}

TEST_F(PublisherTest, NoKeyOrIdentifierReachesALogLineOrTheEventLog) {
    std::vector<std::string> secrets = ConfigurationTexts();
    ASSERT_GE(secrets.size(), 10u) << "the configuration file was read";
    const std::string customKey = "custom-attribution-key-4f2d9b";
    secrets.push_back(customKey);
    auto* constants = run->store.Load<BrontelCustomConstants>("publisher/BrontelConstants");
    ASSERT_NE(constants, nullptr);
    constants->AttributionCustomKey = customKey;

    SDKSetup::SetupSDK(run->world);
    Analytics::ILevel& level = AnalyticsManager::GetLevel(1);
    level.ProgressionStart();
    level.ProgressionFailed().Progression(50).Score(4).EarnMoney(3, 3);
    level.ProgressionStart();
    level.ProgressionComplete().Score(9).CustomEvent("boss", 1);
    AdvertisementManager& ads = *BrontelSDK::Advertisement();
    ads.Initialize();
    ads.ShowBanner();
    ads.ShowInterstitial({});
    ads.ShowRewardedVideo({});
    ads.ShowTestSuite();
    BrontelInternal::Analytics().SendAttResult("true");
    BrontelInternal::Analytics().InterstitialShowed("0.0123");
    ASSERT_NE(run->services->AttributionListener(), nullptr);
    run->services->AttributionListener()->OnConversionData("{\"campaign\":\"spring\"}");
    run->services->AttributionListener()->OnConversionDataFailed("offline");

    const std::string eventLog = EventLogText();
    ASSERT_FALSE(eventLog.empty());
    ASSERT_GT(log.Entries().size(), 5u);
    for (const std::string& secret : secrets) {
        SCOPED_TRACE(secret);
        EXPECT_EQ(eventLog.find(secret), std::string::npos);
        for (const Engine::LogEntry& entry : log.Entries()) {
            EXPECT_EQ(entry.message.find(secret), std::string::npos) << entry.message;
            EXPECT_EQ(entry.contextText.find(secret), std::string::npos) << entry.contextText;
        }
    }
}

}  // namespace
}  // namespace PublisherTests
