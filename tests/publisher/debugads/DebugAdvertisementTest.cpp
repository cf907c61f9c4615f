// The debug advertisement backend over the real DebugInterstitial template: the close button held
// back 3 s (7 s for a rewarded video) while its fill grows, the label, the copy that goes when it
// closes with the caller told the result, the banner through the facade, and the log lines.
#include "engine/app/Application.h"
#include "engine/assets/AssetStore.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/services/RecordingServices.h"
#include "engine/ui/Canvas.h"
#include "publisher/debugads/DebugAdsTypes.h"
#include "publisher/debugads/DebugAdvertisementManager.h"
#include "publisher/internal/BrontelInternal.h"
#include "publisher/sdk/BrontelSDK.h"
#include "publisher/sdk/SDKSetup.h"
#include "publisher/sdk/SdkTypes.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

using namespace Brontel::Internal::DebugAds;
using Brontel::HalcyoSDK::BrontelSDK;
using Brontel::HalcyoSDK::SDKSetup;
using Brontel::Internal::BrontelInternal;
using Engine::LogLevel;

// The tests run the debug backend behind the shared Advertisement object, so requests go in
// through it or the facade, and the resulting copy is looked up in the world.
class DebugAdvertisementTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        Engine::RegisterEngineTypes();
        Brontel::HalcyoSDK::RegisterSdkTypes();
        RegisterDebugAdsTypes();
    }
    DebugAdvertisementTest() : store(world, std::string(SARVO_SOURCE_DIR) + "/assets") {
        world.MakeCurrent();
        SDKSetup::Reset();
        services.Install();
        SDKSetup::SetupSDK(world);
        // Replaces the backend after SetupSDK; the log is then cleared so that set-up lines don't
        // count in the exact lists compared later.
        BrontelInternal::Advertisement().SetAdvertisement(std::make_unique<DebugAdvertisementManager>());
        log.Clear();
    }
    ~DebugAdvertisementTest() override { SDKSetup::Reset(); }

    // Looks in the current world, which the constructor sets, and gives null once the copy is
    // gone; the tests use that to see it close.
    static DebugInterstitial* Shown() { return Engine::World::Current().FindComponent<DebugInterstitial>(); }

    Engine::World world;
    Engine::AssetStore store;
    Engine::RecordingServices services;
    Engine::LogCapture log;
};

TEST_F(DebugAdvertisementTest, TheCloseButtonWaitsItsTimerWhileTheFillGrowsAndClosingTellsTheCaller) {
    struct Case {
        bool rewarded;
        float timer;
        const char* label;
    };
    const Case cases[] = {
        {false, 3, "This is an interstitial debug UI for Editor Preview Purpose\n Hide Timer : 3s"},
        {true, 7, "This is a rewarded video debug UI for Editor Preview Purpose \n Hide Timer : 7s"},
    };
    auto& ads = BrontelInternal::Advertisement();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Far apart, so the pacing lets every interstitial through.
        ads.SetClock([] { return std::chrono::system_clock::now() + std::chrono::hours(24); });
        // Empty until the callback runs, which tells "not told yet" apart from a result of false.
        std::optional<bool> result;
        if (c.rewarded)
            ads.ShowRewardedVideo([&](bool r) { result = r; });
        else
            ads.ShowInterstitial([&](bool r) { result = r; });
        // No frame has run since the request: the copy, its label and its timer must be ready as
        // soon as the call returns.
        DebugInterstitial* ad = Shown();
        ASSERT_NE(ad, nullptr);
        ASSERT_NE(ad->Text(), nullptr);
        EXPECT_EQ(ad->Text()->GetText(), c.label);
        EXPECT_EQ(ad->GetComponent<Engine::Canvas>()->GetSortingOrder(), 10);
        HideButton* hide = ad->GetHideButton();
        ASSERT_TRUE(hide && hide->Button() && hide->HideImage());
        EXPECT_EQ(hide->HideTimer, c.timer);
        EXPECT_EQ(hide->HideImage()->GetFillAmount(), 0);

        // Frames of 0.1 s: the fill follows elapsed / timer and the button stays unclickable.
        float lastFill = 0;
        // Adding 0.5 rounds to the nearest frame instead of truncating. A 3 s timer gives 30, so
        // the loop runs 29 frames and stops at 2.9 s, one frame short of the timer; 7 s gives 70
        // and 69 frames.
        const int framesToTimer = static_cast<int>(c.timer * 10 + 0.5f);
        for (int i = 1; i < framesToTimer; ++i) {
            world.Frame(0.1);
            EXPECT_FALSE(hide->Button()->IsInteractable()) << "frame " << i;
            // Compared with the button's own elapsed time rather than i * 0.1, so summed rounding
            // in the frame times can't upset the check.
            EXPECT_NEAR(hide->HideImage()->GetFillAmount(), hide->Elapsed() / c.timer, 1e-5);
            EXPECT_GT(hide->HideImage()->GetFillAmount(), lastFill);
            lastFill = hide->HideImage()->GetFillAmount();
        }
        // Goes from 2.9 to 3.2 s in the first case, past the timer with frames to spare, and the
        // fill must stop at 1 instead of growing on to 1.07.
        world.RunFrames(3, 0.1);
        EXPECT_TRUE(hide->Button()->IsInteractable());
        EXPECT_NEAR(hide->HideImage()->GetFillAmount(), 1, 1e-4);
        EXPECT_FALSE(result.has_value()) << "nothing is told before the close";

        // Raises the click event directly. The caller is told within the call, while the copy
        // itself is checked to be gone after the next frame.
        hide->Button()->OnClick.Raise();
        EXPECT_EQ(result, true);
        world.Frame(0.1);
        EXPECT_EQ(Shown(), nullptr) << "the copy goes when it closes";
    }
}

TEST_F(DebugAdvertisementTest, AFailedCloseIsPassedOnOnceAndTheCopyGoes) {
    int calls = 0;
    std::optional<bool> result;
    BrontelInternal::Advertisement().ShowInterstitial([&](bool r) {
        ++calls;
        result = r;
    });
    DebugInterstitial* ad = Shown();
    ASSERT_NE(ad, nullptr);
    // Failing already reports false and ends the listening, so the close that follows leaves the
    // call count at 1.
    ad->MarkInterstitialAsFail();
    ad->CloseInterstitial();  // the copy no longer listens
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(result, false);
    world.Frame(0.1);
    EXPECT_EQ(Shown(), nullptr);
}

TEST_F(DebugAdvertisementTest, TheDebugBackendDrivesTheFacadesBannerAndLogsItsLines) {
    auto& ads = BrontelInternal::Advertisement();
    ads.Initialize();
    EXPECT_TRUE(ads.IsInterstitialAvailable());
    EXPECT_TRUE(ads.IsRewardedVideoAvailable());
    ads.ShowTestSuite();
    // Both lists are compared whole and before the banner is touched, so lines from banner calls
    // don't enter them.
    EXPECT_EQ(log.Messages(LogLevel::Information), std::vector<std::string>{NothingToInitializeMessage});
    EXPECT_EQ(log.Messages(LogLevel::Warning), std::vector<std::string>{NoMediationTestMessage});

    Brontel::HalcyoSDK::AdvertisementManager& facade = *BrontelSDK::Advertisement();
    int shown = 0;
    facade.ShowBanner([&] { ++shown; });
    EXPECT_EQ(shown, 1);
    EXPECT_TRUE(facade.BannerDisplayed());
    EXPECT_TRUE(facade.BannerBackground()->IsActiveSelf());
    // The count of 1 also shows that initializing and the test suite call reported no ad of their
    // own.
    EXPECT_EQ(services.Count("analytics", "ad"), 1u) << "a banner shown by a backend is reported";
    facade.HideBanner();
    EXPECT_FALSE(facade.BannerDisplayed());
    EXPECT_FALSE(facade.BannerBackground()->IsActiveSelf());
}

}  // namespace
