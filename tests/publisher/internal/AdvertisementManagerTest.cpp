// The internal advertisement manager: every operation's path without a backend (the game's
// case), and the interstitial pacing over a backend on a clock the test sets.
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/services/RecordingServices.h"
#include "publisher/internal/AdvertisementManager.h"
#include "publisher/internal/BrontelInternal.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace {

using namespace Brontel::Internal;
using namespace Brontel::Internal::Advertisement;
using Engine::LogCapture;
using Engine::LogLevel;

// A backend that shows whatever it is asked and closes when the test says.
class HeldBackend final : public AdvertisementBase {
public:
    void Initialize() override { ++initializes; }
    bool IsInterstitialAvailable() override { return true; }
    bool IsRewardedVideoAvailable() override { return true; }
    void ShowInterstitial(BoolCallback onShown) override {
        ++interstitialsShown;
        open = std::move(onShown);
    }
    void ShowRewardedVideo(BoolCallback onRewardedFinished) override {
        ++videosShown;
        open = std::move(onRewardedFinished);
    }
    void ShowBanner(Callback onShown) override { onShown(); }
    void HideBanner(Callback onHidden) override { hideGotCallback = static_cast<bool>(onHidden); }
    void ShowTestSuite() override {}

    void Close(bool result) {
        ASSERT_TRUE(open) << "no ad is open";
        BoolCallback callback = std::move(open);
        open = nullptr;
        callback(result);
    }

    int initializes = 0, interstitialsShown = 0, videosShown = 0;
    bool hideGotCallback = true;
    BoolCallback open;
};

class AdvertisementManagerTest : public ::testing::Test {
protected:
    AdvertisementManagerTest() {
        BrontelInternal::Reset();
        services.Install();
        manager().SetClock([this] { return start + std::chrono::milliseconds(static_cast<int64_t>(seconds * 1000)); });
    }
    ~AdvertisementManagerTest() override { BrontelInternal::Reset(); }

    static AdvertisementManager& manager() { return BrontelInternal::Advertisement(); }
    HeldBackend& UseBackend() {
        auto backend = std::make_unique<HeldBackend>();
        HeldBackend& held = *backend;
        manager().SetAdvertisement(std::move(backend));
        return held;
    }
    // Asks for an interstitial at `at` seconds; the answer when it came at once. An ad that is
    // shown answers when it closes, after this has returned, so the answer lives in the fixture.
    std::optional<bool> InterstitialAt(double at) {
        seconds = at;
        answer.reset();
        manager().ShowInterstitial([this](bool shown) { answer = shown; });
        return answer;
    }
    std::optional<bool> answer;  // of the last interstitial asked for

    Engine::World world;  // no asset store: the constants are the defaults (30 s)
    Engine::RecordingServices services;
    LogCapture log;
    const std::chrono::system_clock::time_point start = std::chrono::system_clock::time_point() + std::chrono::hours(24 * 365 * 50);
    double seconds = 0;
};

TEST_F(AdvertisementManagerTest, WithoutABackendEveryOperationTakesTheNotPresentPath) {
    struct Case {
        const char* operation;
        std::function<std::optional<bool>()> call;  // the answer or callback value, if any
        std::optional<bool> expected;
        const char* message;  // null: nothing logged
    };
    std::vector<std::string> order;  // the callback runs before the line is logged
    const std::vector<Case> cases = {
        {"Initialize", [] { manager().Initialize(); return std::optional<bool>(); }, std::nullopt, NotPresentMessage},
        {"IsInterstitialAvailable", [] { return std::optional<bool>(manager().IsInterstitialAvailable()); }, false,
         NotPresentMessage},
        {"IsRewardedVideoAvailable", [] { return std::optional<bool>(manager().IsRewardedVideoAvailable()); }, false,
         NotPresentMessage},
        {"ShowInterstitial",
         [&] {
             std::optional<bool> got;
             manager().ShowInterstitial([&](bool v) { got = v; order.push_back("callback:" + std::to_string(log.Count(LogLevel::Information))); });
             return got;
         },
         false, NotPresentMessage},
        {"ShowRewardedVideo",
         [&] {
             std::optional<bool> got;
             manager().ShowRewardedVideo([&](bool v) { got = v; order.push_back("callback:" + std::to_string(log.Count(LogLevel::Information))); });
             return got;
         },
         false, NoPresentMessage},
        {"ShowBanner",
         [&] {
             std::optional<bool> got;
             manager().ShowBanner([&] { got = true; order.push_back("callback:" + std::to_string(log.Count(LogLevel::Information))); });
             return got;
         },
         true, NotPresentMessage},
        {"HideBanner",
         [] {
             std::optional<bool> got;
             manager().HideBanner([&got] { got = true; });
             return got;
         },
         std::nullopt, nullptr},
        {"ShowTestSuite", [] { manager().ShowTestSuite(); return std::optional<bool>(); }, std::nullopt, NoPresentMessage},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.operation);
        log.Clear();
        order.clear();
        EXPECT_EQ(c.call(), c.expected);
        if (c.message) {
            EXPECT_EQ(log.Messages(), std::vector<std::string>{c.message});
            // A callback ran before its line was logged.
            for (const std::string& o : order) EXPECT_EQ(o, "callback:0");
        } else {
            EXPECT_TRUE(log.Entries().empty());
        }
    }
    // A banner request reports nothing to the analytics without a backend.
    EXPECT_EQ(services.Count("analytics", "ad"), 0u);
}

TEST_F(AdvertisementManagerTest, AnInterstitialWaitsTheDelayAfterTheLastAdClosed) {
    HeldBackend& backend = UseBackend();

    // The first of a run is never held back.
    EXPECT_FALSE(InterstitialAt(100).has_value());
    ASSERT_EQ(backend.interstitialsShown, 1);
    // The delay counts from the close, not from the request: it closes 15 s later.
    seconds = 115;
    backend.Close(false);
    EXPECT_EQ(InterstitialAt(125), false) << "10 s after the close";
    EXPECT_EQ(InterstitialAt(144.9), false) << "29.9 s after the close";
    EXPECT_EQ(backend.interstitialsShown, 1) << "a refused interstitial is not asked of the backend";
    EXPECT_FALSE(InterstitialAt(145).has_value()) << "30 s after the close";
    EXPECT_EQ(backend.interstitialsShown, 2);
    bool closedWith = false;
    seconds = 146;
    backend.open = [inner = std::move(backend.open), &closedWith](bool r) { closedWith = r; inner(r); };
    backend.Close(true);
    EXPECT_TRUE(closedWith) << "the backend's result reaches the caller";

    // A rewarded video restarts the delay when it closes.
    seconds = 200;
    std::optional<bool> rewarded;
    manager().ShowRewardedVideo([&](bool r) { rewarded = r; });
    EXPECT_EQ(backend.videosShown, 1);
    seconds = 210;
    backend.Close(true);
    EXPECT_EQ(rewarded, true);
    EXPECT_EQ(InterstitialAt(215), false) << "a video closed 5 s ago holds the interstitial back";
    EXPECT_FALSE(InterstitialAt(240).has_value());
    EXPECT_EQ(backend.interstitialsShown, 3);
}

TEST_F(AdvertisementManagerTest, WithABackendTheBannerIsReportedAndHideTakesNoCallback) {
    HeldBackend& backend = UseBackend();
    manager().Initialize();
    EXPECT_EQ(backend.initializes, 1);
    int shown = 0;
    manager().ShowBanner([&] {
        ++shown;
        // The report comes first.
        EXPECT_EQ(services.Count("analytics", "ad"), 1u);
    });
    EXPECT_EQ(shown, 1);
    ASSERT_EQ(services.Count("analytics", "ad"), 1u);
    EXPECT_EQ(services.Last()->fields["type"], "banner");
    manager().HideBanner([] { FAIL() << "HideBanner passes no callback on"; });
    EXPECT_FALSE(backend.hideGotCallback);
    EXPECT_TRUE(log.Entries().empty());
}

}  // namespace
