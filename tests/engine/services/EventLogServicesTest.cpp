// The event-log backend: one valid JSON object per line in <folder>/services.jsonl with "time",
// "service", "event" and the event's fields; appends across runs; never writes keys; survives a
// folder that cannot be written with one warning.
#include "engine/log/Log.h"
#include "engine/services/EventLogServices.h"
#include "engine/services/Services.h"
#include "engine/storage/SafeFile.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using namespace Engine;
using Json = nlohmann::json;
namespace fs = std::filesystem;

// Gives each test an empty folder of its own and a clock it sets by hand. The Services registry is
// static and would carry an installed backend into the next test, so it is reset both before and
// after.
class EventLogServicesTest : public ::testing::Test {
protected:
    EventLogServicesTest() {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // The process id and the test name together keep test processes that run at the same time
        // out of each other's folders.
        root = fs::temp_directory_path() /
               ("sarvo-services-" + std::to_string(::getpid()) + "-" + std::string(info->name()));
        // Process ids are reused, so a folder left by an earlier run may have this very name. Old
        // lines in it would upset the line counts, because the log appends.
        fs::remove_all(root);
        fs::create_directories(root);
        Services::Reset();
    }
    ~EventLogServicesTest() override {
        Services::Reset();
        std::error_code ec;
        // The overload with an error code reports a failed removal without throwing, since an
        // exception leaving a destructor would end the whole test program.
        fs::remove_all(root, ec);
    }

    EventLogServices::Options OptionsIn(const fs::path& folder) {
        EventLogServices::Options o;
        o.folder = folder.string();
        // The lambda reads the fixture's field at each call, so setting `clock` between two events
        // changes the time of the second, even though the options were handed over long before.
        o.clock = [this] { return clock; };
        return o;
    }
    // Returns the lines without their line ends. A file that cannot be opened gives an empty list,
    // so callers check the size before they index.
    static std::vector<std::string> Lines(const std::string& path) {
        std::ifstream in(path);
        std::vector<std::string> out;
        for (std::string line; std::getline(in, line);) out.push_back(line);
        return out;
    }
    // Gives the raw content, so a search also covers text that a parsed field would not show. A
    // missing file reads as an empty string.
    static std::string Text(const std::string& path) {
        std::ifstream in(path);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    fs::path root;
    double clock = 0;
};

TEST_F(EventLogServicesTest, EachEventIsOneJsonLineWithTimeServiceEventAndFields) {
    const fs::path folder = root / "data" / "sarvo";  // made when missing
    EventLogServices services(OptionsIn(folder));
    EXPECT_EQ(services.FilePath(), (folder / "services.jsonl").string());

    // The clock is set twice: the first event must carry 0.5 and the later ones 1.25, which shows
    // that the time is taken per event and not once at construction.
    clock = 0.5;
    services.Analytics().Initialize();
    clock = 1.25;
    services.Analytics().ProgressionEvent(ProgressionStatus::Start, "Level_0003", std::nullopt);
    services.Analytics().ProgressionEvent(ProgressionStatus::Fail, "Level_0003", 12);
    services.Analytics().DesignEvent("AppLaunch", 3.0f);
    services.Analytics().DesignEvent("FirstAppLaunch", std::nullopt);
    services.Analytics().AdEvent(AdAction::Shown, AdType::Interstitial, "default", "default");
    services.Analytics().CustomEvent("shop", {{"item", std::string("hat")}, {"price", int64_t{3}}, {"sale", true}});
    services.SocialAppEvents().ActivateApp();
    services.SocialAppEvents().LogAppEvent("level", 2.0f, {{"where", std::string("start")}});
    services.CrossPromotion().ShowSquare(Vector2(400, 600), 1.5f, 0);

    // The file is read while `services` is still alive, so the lines must have reached it by now
    // and not only when the object is destroyed.
    const std::vector<std::string> lines = Lines(services.FilePath());
    ASSERT_EQ(lines.size(), 10u);
    EXPECT_EQ(services.LinesWritten(), 10u);
    std::vector<Json> events;
    for (const std::string& line : lines) {
        // With exceptions turned off, a broken line gives a discarded value instead of a throw,
        // and the assertion can then print the line itself.
        Json j = Json::parse(line, nullptr, false);
        ASSERT_FALSE(j.is_discarded()) << line;
        ASSERT_TRUE(j.is_object()) << line;
        // `contains` comes first because indexing a non-const object with a missing key would
        // insert that key with a null value.
        ASSERT_TRUE(j.contains("time") && j["time"].is_number()) << line;
        ASSERT_TRUE(j.contains("service") && j["service"].is_string()) << line;
        ASSERT_TRUE(j.contains("event") && j["event"].is_string()) << line;
        events.push_back(j);
    }
    // Comparing whole objects also catches fields that should not be there. The next comparison
    // relies on this: an event without a score must have no score field at all.
    EXPECT_EQ(events[0], Json({{"time", 0.5}, {"service", "analytics"}, {"event", "initialize"}}));
    EXPECT_EQ(events[1], Json({{"time", 1.25}, {"service", "analytics"}, {"event", "progression"},
                               {"status", "start"}, {"level", "Level_0003"}}));
    EXPECT_EQ(events[2]["status"], "fail");
    EXPECT_EQ(events[2]["score"], 12);
    EXPECT_EQ(events[3]["event"], "design");
    EXPECT_EQ(events[3]["name"], "AppLaunch");
    EXPECT_EQ(events[3]["value"], 3.0);
    // An absent optional value leaves the field out; it is not written as null or 0.
    EXPECT_FALSE(events[4].contains("value"));
    EXPECT_EQ(events[5], Json({{"time", 1.25}, {"service", "analytics"}, {"event", "ad"}, {"action", "shown"},
                               {"type", "interstitial"}, {"network", "default"}, {"placement", "default"}}));
    EXPECT_EQ(events[6]["params"], Json({{"item", "hat"}, {"price", 3}, {"sale", true}}));
    EXPECT_EQ(events[7]["service"], "social");
    EXPECT_EQ(events[7]["event"], "activate_app");
    EXPECT_EQ(events[8]["value"], 2.0);
    EXPECT_EQ(events[9]["service"], "crosspromo");
    EXPECT_EQ(events[9]["x"], 400.0);
    EXPECT_EQ(events[9]["scale"], 1.5);
}

TEST_F(EventLogServicesTest, KeysAreNeverWritten) {
    EventLogServices services(OptionsIn(root));
    // The markers in these arguments are strings that would not turn up in the log by chance, so
    // finding one means that an argument was copied into it.
    services.Attribution().Initialize("dev-key-SECRET", "app-id-4711", nullptr);
    services.AdMediation().Initialize("mediation-key-SECRET");
    const std::string text = Text(services.FilePath());
    EXPECT_EQ(text.find("SECRET"), std::string::npos) << text;
    EXPECT_EQ(text.find("4711"), std::string::npos) << text;
    const std::vector<std::string> lines = Lines(services.FilePath());
    // The searches above would also pass on an empty file. Two lines prove that both calls were
    // logged.
    ASSERT_EQ(lines.size(), 2u);
    // The log records only whether a key was given, as a boolean, which still shows a forgotten
    // key without giving the key away.
    EXPECT_EQ(Json::parse(lines[0])["developerKeySet"], true);
    EXPECT_EQ(Json::parse(lines[1])["appKeySet"], true);
}

TEST_F(EventLogServicesTest, ALaterRunAppendsToTheSameFile) {
    {
        // The inner scope destroys the first instance before the second one opens the same file,
        // as when the program is closed and started again.
        EventLogServices first(OptionsIn(root));
        first.Analytics().DesignEvent("AppLaunch", 1.0f);
    }
    {
        EventLogServices second(OptionsIn(root));
        second.Analytics().DesignEvent("AppLaunch", 2.0f);
        const std::vector<std::string> lines = Lines(second.FilePath());
        // Had the second instance truncated the file, only its own line would be left. The values
        // 1 and 2 also show that the older line stays first.
        ASSERT_EQ(lines.size(), 2u);
        EXPECT_EQ(Json::parse(lines[0])["value"], 1.0);
        EXPECT_EQ(Json::parse(lines[1])["value"], 2.0);
    }
}

TEST_F(EventLogServicesTest, AnUnwritableFolderGivesOneWarningAndNoCrash) {
    // A folder under a regular file can never be made, even by root.
    { std::ofstream(root / "plain-file") << "x"; }
    // The capture starts before the services are made, so a warning counts whether it comes from
    // the constructor or from a later write.
    LogCapture logs;
    EventLogServices services(OptionsIn(root / "plain-file" / "data"));
    // After this, the static accessors in Services lead to this backend, so the loop below takes
    // the route that game code uses.
    services.Install();
    for (int i = 0; i < 5; ++i) {
        Services::Analytics().DesignEvent("AppLaunch", static_cast<float>(i));
        Services::AdMediation().ShowBanner([](bool) {});
    }
    EXPECT_FALSE(services.IsWritable());
    EXPECT_EQ(services.LinesWritten(), 0u);
    // Ten calls from two different services failed to write, yet there is one warning: it is given
    // once for the backend, not per event or per service.
    ASSERT_EQ(logs.Count(LogLevel::Warning), 1u);
    EXPECT_TRUE(logs.ContainsFragment(LogLevel::Warning, "services.jsonl"));
    EXPECT_EQ(logs.Count(LogLevel::Error), 0u);
}

TEST_F(EventLogServicesTest, OfflineThereAreNoAdsUnlessTheSettingSaysSo) {
    EventLogServices offline(OptionsIn(root / "offline"));
    // Initialising alone does not make ads available; `adsReady` was left unset, so both queries
    // must still answer no.
    offline.AdMediation().Initialize("key");
    EXPECT_FALSE(offline.AdMediation().IsInterstitialReady());
    EXPECT_FALSE(offline.AdMediation().IsRewardedVideoReady());
    int calls = 0;
    // Starts as the opposite of the expected answer, so the later check for false proves that the
    // callback really delivered a value.
    bool result = true;
    offline.AdMediation().ShowInterstitial([&](bool shown) { ++calls, result = shown; });
    EXPECT_EQ(calls, 1) << "called back at once";
    EXPECT_FALSE(result);

    // A folder of its own keeps the line count at the end free of the events written by `offline`.
    EventLogServices::Options options = OptionsIn(root / "online");
    options.adsReady = true;
    EventLogServices ready(options);
    EXPECT_FALSE(ready.AdMediation().IsInterstitialReady()) << "not before the mediation is initialised";
    ready.AdMediation().Initialize("key");
    EXPECT_TRUE(ready.AdMediation().IsInterstitialReady());
    EXPECT_TRUE(ready.AdMediation().IsRewardedVideoReady());
    ready.AdMediation().ShowRewardedVideo([&](bool rewarded) { ++calls, result = rewarded; });
    EXPECT_EQ(calls, 2);
    EXPECT_TRUE(result);
    const std::vector<std::string> lines = Lines(ready.FilePath());
    // The two lines are the initialisation and the rewarded video. The readiness queries in
    // between must not write anything.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(Json::parse(lines[1])["event"], "show_rewarded_video");
    EXPECT_EQ(Json::parse(lines[1])["rewarded"], true);
}

TEST_F(EventLogServicesTest, TheDefaultFolderIsTheGamesDataFolder) {
    EventLogServices services;  // writes nothing until an event comes
    // Only the path is compared. No event is sent, so the test leaves the real data folder without
    // a new line.
    EXPECT_EQ(services.FilePath(), (fs::path(DefaultDataDirectory()) / "services.jsonl").string());
    EXPECT_EQ(services.LinesWritten(), 0u);
}

TEST_F(EventLogServicesTest, TimeDefaultsToSecondsSinceTheServicesWereMade) {
    // No clock is set here, so the built-in one is used.
    EventLogServices::Options options;
    options.folder = root.string();
    EventLogServices services(options);
    services.Analytics().Initialize();
    const std::vector<std::string> lines = Lines(services.FilePath());
    ASSERT_EQ(lines.size(), 1u);
    const double t = Json::parse(lines[0])["time"].get<double>();
    // The upper bound is loose enough for a slow machine, but a time counted from the 1970 epoch
    // would be far above it.
    EXPECT_GE(t, 0.0);
    EXPECT_LT(t, 5.0);
}

}  // namespace
