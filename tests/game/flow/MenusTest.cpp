// The game's menus as a player meets them: the shipped Level01 headless through the app, on its
// virtual clock, with taps at the buttons' places on the screen and the back key through the app's
// input. Settings that persist are read back by a second app over the same data folder.
#include "../autoplay/Level01Run.h"

#include "engine/assets/AssetStore.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioMixer.h"
#include "engine/core/Time.h"
#include "engine/services/Haptics.h"
#include "engine/ui/UITransform.h"
#include "framework/assetevents/AssetEvent.h"
#include "framework/pages/PageManager.h"
#include "framework/resources/IntResource.h"
#include "framework/spawning/Spawner.h"
#include "game/autoplay/Autopilot.h"
#include "game/ending/EndingManager.h"
#include "game/environment/Decoration.h"
#include "game/flow/LevelList.h"
#include "game/haptics/VibrationController.h"
#include "testing/AllocationCounter.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace {

using Tovik::Framework::AssetEvents::AssetEvent;
using Tovik::Framework::UI::Paging::Page;
using Tovik::Framework::UI::Paging::PageManager;
using Tovik::Sarvo::VibrationController;
using Tovik::Sarvo::LevelSystem::LevelList;

// One app over a data folder, run a frame at a time; what a player does is given per frame.
class MenusApp {
public:
    MenusApp(const Testing::TempFolder& data, long frames) : m_App(Level01Run::Options(frames, data)) {
        started = m_App.Start();
        m_App.GetWorld().ActiveSceneChanged.Connect([this](Engine::Scene&) { loads.push_back(m_App.FramesRun() + 1); });
        m_App.BeforeFrame = [this] {
            const auto step = script.find(m_App.FramesRun());
            if (step != script.end()) step->second();
            for (const Release& r : m_Releases)
                if (r.frame == m_App.FramesRun()) m_App.PointerInput().PointerUp(r.at, kFinger);
        };
    }

    // A tap (down now, up at the next frame) at the middle of the object named `path` ("Sound/Switch").
    void Tap(const std::string& path) {
        Engine::SceneObject* target = Find(path);
        ASSERT_NE(target, nullptr) << path;
        const Engine::Rect r = target->GetComponent<Engine::UITransform>()->GetScreenRect();
        const Engine::Vector2 at(r.x + r.width / 2, r.y + r.height / 2);
        m_App.PointerInput().PointerDown(at, kFinger);
        m_Releases.push_back({m_App.FramesRun() + 1, at});
    }
    // The drag that starts the run.
    void StartRun() {
        const float w = static_cast<float>(Engine::Screen::Width()), h = static_cast<float>(Engine::Screen::Height());
        const Engine::Vector2 down(w * 0.5f, h * 0.6f), dragged(w * 0.5f, h * 0.3f);
        m_App.PointerInput().PointerDown(down, 0);
        m_App.PointerInput().PointerMove(dragged, 0);
        m_App.PointerInput().PointerUp(dragged, 0);
    }
    void Fire(const char* event) { Engine::AssetStore::Current()->Load<AssetEvent<>>(event)->FireEvent(); }

    Engine::SceneObject* Find(const std::string& path) {
        const size_t slash = path.find('/');
        const std::string first = path.substr(0, slash);
        Engine::SceneObject* found = nullptr;
        m_App.GetWorld().ForEachSceneObject([&](Engine::SceneObject& o) {
            if (!found && o.GetName() == first) found = &o;
        });
        if (!found || slash == std::string::npos) return found;
        Engine::Transform* child = found->GetTransform().Find(path.substr(slash + 1));
        return child ? &child->GetSceneObject() : nullptr;
    }
    std::string CurrentPage() {
        const PageManager* manager = m_App.GetWorld().FindComponent<PageManager>();
        const Page* page = manager ? manager->CurrentPage() : nullptr;
        return page ? page->GetSceneObject().GetName() : "";
    }
    bool Shows(const std::string& path) {
        const Engine::SceneObject* o = Find(path);
        return o && o->IsActiveInHierarchy();
    }
    float PlayerZ() {
        const auto* player = m_App.GetWorld().FindComponent<Level01Run::PlayerController>();
        return player ? player->GetTransform().GetPosition().z : -1e9f;
    }
    void Run() { m_App.Run(); }
    Engine::Application& App() { return m_App; }

    bool started = false;
    std::map<long, std::function<void()>> script;  // by the frame before which it runs
    std::vector<long> loads;                        // frames whose end brought a scene

private:
    static constexpr int kFinger = 3;
    struct Release {
        long frame;
        Engine::Vector2 at;
    };
    Engine::Application m_App;
    std::vector<Release> m_Releases;
};

// The settings page's switches: what each silences, read from the part it drives.
struct SettingCase {
    const char* row;
    std::function<bool()> isOn;  // what the switch drives is on now
    std::function<void()> reset;  // undo the in-process effect, so a second app must read it back
};

float MusicVolume() {
    return Engine::AssetStore::Current()->Load<Engine::AudioMixerGroup>("sounds/mixer/Music")->GetVolume();
}

const std::vector<SettingCase>& SettingCases() {
    static const std::vector<SettingCase> cases{
        {"Sound", [] { return Engine::AudioListener::GetVolume() > 0; }, [] { Engine::AudioListener::SetVolume(1); }},
        {"Music", [] { return MusicVolume() > 0; }, [] {}},
        {"Vibration",
         [] {
             Engine::RecordingHaptics recorder;
             Engine::IHapticsBackend& before = Engine::Haptics::Backend();
             Engine::Haptics::SetBackend(&recorder);
             VibrationController::DestroyWall();
             Engine::Haptics::SetBackend(&before);
             return !recorder.calls.empty();
         },
         [] { VibrationController::SetEnabled(true); }},
    };
    return cases;
}

TEST(MenusTest, EachSettingSwitchesOffAndStaysOffInTheNextRun) {
    for (const SettingCase& c : SettingCases()) {
        SCOPED_TRACE(c.row);
        const std::string row = c.row;
        Testing::TempFolder data("sarvo-menus-settings");
        bool onAtStart = false, onAfterTap = true;
        std::string pageOpen;
        bool showsOff = false;
        {
            MenusApp app(data, 90);
            ASSERT_TRUE(app.started);
            app.script[5] = [&] {
                onAtStart = c.isOn();
                app.Tap("Settings Button");
            };
            app.script[40] = [&] {
                pageOpen = app.CurrentPage();
                app.Tap(row + "/Switch");
            };
            app.script[60] = [&] {
                onAfterTap = c.isOn();
                showsOff = app.Shows(row + "/Switch/Off") && !app.Shows(row + "/Switch/On");
                app.Tap("Back Button");
            };
            app.script[89] = [&] { EXPECT_EQ(app.CurrentPage(), "Waiting"); };
            app.Run();
        }
        EXPECT_TRUE(onAtStart);
        EXPECT_EQ(pageOpen, "Settings");
        EXPECT_FALSE(onAfterTap);
        EXPECT_TRUE(showsOff);
        c.reset();
        // Started again with the same data: off, and shown off; a tap turns it on again, and the
        // back key leaves the page as its button does.
        bool offInSecondRun = false, onAgain = false;
        std::string afterBackKey;
        {
            MenusApp app(data, 80);
            ASSERT_TRUE(app.started);
            app.script[3] = [&] {
                offInSecondRun = !c.isOn() && app.Shows(row + "/Switch/Off");
                app.Tap("Settings Button");
            };
            app.script[30] = [&] { app.Tap(row + "/Switch"); };
            app.script[39] = [&] { onAgain = c.isOn() && app.Shows(row + "/Switch/On"); };
            app.script[50] = [&] { app.App().PointerInput().BackKey(); };  // both slides are over
            app.script[79] = [&] { afterBackKey = app.CurrentPage(); };
            app.Run();
        }
        EXPECT_TRUE(offInSecondRun);
        EXPECT_TRUE(onAgain);
        EXPECT_EQ(afterBackKey, "Waiting");
        c.reset();
    }
}

// The back key during the run opens the pause page and stops time once it is in; resuming (by
// its button or by the back key again) lets the run go on; restarting from it reloads the level
// at once with time running.
TEST(MenusTest, BackKeyPausesTheRunUntilResumedOrRestarted) {
    enum class Leave { ResumeButton, BackKey, RestartButton };
    for (Leave leave : {Leave::ResumeButton, Leave::BackKey, Leave::RestartButton}) {
        SCOPED_TRACE(static_cast<int>(leave));
        Testing::TempFolder data("sarvo-menus-pause");
        MenusApp app(data, 200);
        ASSERT_TRUE(app.started);
        float zPaused = 0, zStill = 0, zResumed = 0, scalePaused = 1;
        std::string pausedPage, afterPage;
        app.script[10] = [&] { app.StartRun(); };
        app.script[60] = [&] { app.App().PointerInput().BackKey(); };
        app.script[100] = [&] {
            pausedPage = app.CurrentPage();
            scalePaused = Engine::Time::TimeScale();
            zPaused = app.PlayerZ();
        };
        app.script[130] = [&] {
            zStill = app.PlayerZ();
            if (leave == Leave::ResumeButton) app.Tap("Resume Button");
            if (leave == Leave::BackKey) app.App().PointerInput().BackKey();
            if (leave == Leave::RestartButton) app.Tap("Restart Button");
        };
        app.script[180] = [&] {
            afterPage = app.CurrentPage();
            zResumed = app.PlayerZ();
        };
        app.Run();
        EXPECT_EQ(pausedPage, "Pause");
        EXPECT_EQ(scalePaused, 0.0f);
        EXPECT_EQ(zStill, zPaused) << "the character moved while paused";
        EXPECT_EQ(Engine::Time::TimeScale(), 1.0f);
        if (leave == Leave::RestartButton) {
            ASSERT_EQ(app.loads.size(), 1u);
            EXPECT_LE(app.loads[0], 133) << "the restart waited";  // the tap is released at 131
            EXPECT_EQ(afterPage, "Waiting");
        } else {
            EXPECT_TRUE(app.loads.empty());
            EXPECT_EQ(afterPage, "Running");
            EXPECT_GT(zResumed, zStill + 1) << "the run did not go on";
        }
        Engine::Time::SetTimeScale(1);
    }
}

// At the end of a run its page comes up, and its button changes the level at once; the level
// manager's own pause then changes nothing more.
TEST(MenusTest, EndPagesChangeTheLevelAtOnceAndOnlyOnce) {
    struct Case {
        const char* event;
        const char* page;
        const char* button;
        int indexAfter;
        const char* levelShown;
    };
    for (const Case& c : {Case{"events/GameOver", "Game Over", "Retry Button", 0, "LEVEL 1"},
                          Case{"events/LevelEnd", "Level Complete", "Next Button", 1, "LEVEL 2"}}) {
        SCOPED_TRACE(c.event);
        Testing::TempFolder data("sarvo-menus-end");
        MenusApp app(data, 60 * 9);
        ASSERT_TRUE(app.started);
        std::string shown, levelText;
        app.script[10] = [&] { app.StartRun(); };
        app.script[30] = [&] { app.Fire(c.event); };
        app.script[60] = [&] {
            shown = app.CurrentPage();
            app.Tap(c.button);
        };
        app.script[80] = [&] {
            const Engine::SceneObject* label = app.Find("Level Number/Text");
            levelText = label ? label->GetComponent<Engine::UIText>()->GetText() : "";
        };
        app.Run();
        EXPECT_EQ(shown, c.page);
        // At the tap's release (frame 61), not after the manager's pause, and never again.
        ASSERT_EQ(app.loads.size(), 1u);
        EXPECT_LE(app.loads[0], 63);
        EXPECT_EQ(levelText, c.levelShown);
        EXPECT_EQ(Engine::AssetStore::Current()->Load<LevelList>("levels/LevelList")->LevelIndex(), c.indexAfter);
    }
}

// The reward of a level is paid a moment after its end; a player who taps Next before that still
// has it in the next level.
TEST(MenusTest, NextBeforeTheRewardIsPaidKeepsTheReward) {
    const auto play = [](bool tapNextAtOnce) {
        Testing::TempFolder data("sarvo-menus-reward");
        MenusApp app(data, 60 * 60);
        EXPECT_TRUE(app.started);
        Tovik::Sarvo::Autoplay::Autopilot pilot(app.App().GetWorld(), Tovik::Sarvo::Autoplay::Autopilot::Mode::Play, {});
        bool tapped = false, rewardGiven = false;
        const auto coins = [] {
            return Engine::AssetStore::Current()->Load<Tovik::Framework::PrimaryResourceSystem::IntResource>("resources/Coins")->GetValue();
        };
        int total = -1;
        app.App().BeforeFrame = [&, inner = app.App().BeforeFrame] {
            inner();
            if (!app.loads.empty()) {
                if (total < 0) total = coins();
                app.App().RequestStop();
                return;
            }
            const auto* ending = app.App().GetWorld().FindComponent<Tovik::Sarvo::Ending::EndingManager>();
            rewardGiven = ending && ending->IsRewardGiven();
            if (!tapNextAtOnce && rewardGiven && total < 0) total = coins();
            if (tapNextAtOnce && !tapped && app.CurrentPage() == "Level Complete" && !app.App().GetWorld().FindComponent<PageManager>()->SwitchingInPage()) {
                tapped = true;
                EXPECT_FALSE(rewardGiven) << "the tap came after the payout";
                app.Tap("Next Button");
            }
            pilot.Update(app.App().PointerInput(), Engine::Vector2(static_cast<float>(Engine::Screen::Width()),
                                                                  static_cast<float>(Engine::Screen::Height())));
        };
        app.Run();
        EXPECT_EQ(tapped, tapNextAtOnce);
        return total;
    };
    const int paid = play(false), early = play(true);
    EXPECT_GT(paid, 0);
    EXPECT_EQ(early, paid);
}

// Idle on the waiting page or with the settings page open, the level and its menus allocate
// nothing per frame. The crowd beside the track stops spawning first: a spectator's first
// appearance wires its cheer, which allocates (the frames between spawns do not: see
// DecorationTest).
TEST(MenusTest, IdleMenusDoNotAllocate) {
    if (!Bench::CountingIsInUse()) GTEST_SKIP() << "the counting operator new is not in use";
    Testing::TempFolder data("sarvo-menus-idle");
    MenusApp app(data, 300);
    ASSERT_TRUE(app.started);
    std::vector<uint64_t> counts;
    uint64_t start = 0;
    app.script[1] = [&] {
        auto* crowd = app.App().GetWorld().FindComponent<
            Tovik::Framework::Spawning::StagingSpawner<Tovik::Sarvo::Environment::Spectator>>();
        ASSERT_NE(crowd, nullptr);
        crowd->StopSpawning();
    };
    app.script[60] = [&] { start = Bench::ThreadAllocationCount(); };
    app.script[120] = [&] {
        counts.push_back(Bench::ThreadAllocationCount() - start);
        app.Tap("Settings Button");
    };
    app.script[200] = [&] { start = Bench::ThreadAllocationCount(); };
    app.script[260] = [&] { counts.push_back(Bench::ThreadAllocationCount() - start); };
    app.Run();
    EXPECT_EQ(app.CurrentPage(), "Settings");
    EXPECT_EQ(counts, (std::vector<uint64_t>{0, 0}));
}

}  // namespace
