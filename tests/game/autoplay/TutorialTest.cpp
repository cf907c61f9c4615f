// Level01's tutorial as the shipped scene plays it on the virtual clock: which hint shows at which
// moment of the first run, and that it shows once for a data folder, across scene loads and runs.
#include "Level01Run.h"

#include "engine/assets/AssetStore.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/UIText.h"
#include "framework/assetevents/AssetEvent.h"
#include "framework/resources/IntResource.h"
#include "game/autoplay/Autopilot.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Tovik::Framework::AssetEvents::AssetEvent;
using Tovik::Framework::PrimaryResourceSystem::IntResource;
using Tovik::Sarvo::Autoplay::Autopilot;
using Tovik::Sarvo::PlayerControlling::PlayerController;
using Tovik::Sarvo::PlayerControlling::PlayerMovementState;

const std::string kBend = "Drag down to bend back";
const std::string kStand = "Let go to stand up";
const std::string kJump = "Bend back in the yellow zone, let go to jump";

// The text of the tutorial hint on the screen, "" for none: a label of the tutorial's canvas
// ("Hints") that is active in the hierarchy. More than one at a time is reported as such.
std::string ShownHint(const Engine::World& world) {
    std::string shown;
    world.ForEachSceneObject([&](Engine::SceneObject& o) {
        const auto* text = o.GetComponent<Engine::UIText>();
        if (!text || !o.IsActiveInHierarchy()) return;
        const Engine::Transform* hint = o.GetTransform().GetParent();
        const Engine::Transform* canvas = hint ? hint->GetParent() : nullptr;
        if (!canvas || canvas->GetSceneObject().GetName() != "Hints") return;
        shown += shown.empty() ? text->GetText() : " + " + text->GetText();
    });
    return shown;
}

// The moments of the first run the hints answer to, as frame numbers (-1: not reached).
struct Moments {
    long firstBend = -1;       // the character first bends back
    long firstBar = -1;        // the spring count first changes: the first bar passed or hit
    long letGo = -1;           // the first release after that
    long jumpZone = -1;        // the character first stands in a jump zone
    long jumped = -1;          // its first jump
};

TEST(TutorialTest, EachHintShowsFromItsMomentUntilThePlayerDoesWhatItSays) {
    Testing::TempFolder data("sarvo-tutorial-hints");
    Engine::Application app(Level01Run::Options(1200, data));
    ASSERT_TRUE(app.Start());
    Autopilot pilot(app.GetWorld(), Autopilot::Mode::Play);
    auto* springs = dynamic_cast<IntResource*>(app.GetWorld().Assets().Find("resources/Springs"));
    ASSERT_NE(springs, nullptr);

    std::vector<std::string> shown;  // by frame, from frame 1
    Moments at;
    int lastSprings = springs->GetValue();
    app.BeforeFrame = [&] {
        pilot.Update(app.PointerInput(), Engine::Vector2(Engine::Screen::Width(), Engine::Screen::Height()));
    };
    app.AfterFrame = [&] {
        shown.push_back(ShownHint(app.GetWorld()));
        const auto frame = static_cast<long>(shown.size());
        auto* player = app.GetWorld().FindComponent<PlayerController>();
        if (!player) return;
        if (at.firstBend < 0 && player->IsBendingBack()) at.firstBend = frame;
        if (at.firstBend >= 0 && at.firstBar < 0 && springs->GetValue() != lastSprings) at.firstBar = frame;
        lastSprings = springs->GetValue();
        if (at.firstBar >= 0 && at.letGo < 0 && !player->IsBendingBack()) at.letGo = frame;
        if (at.letGo >= 0 && at.jumpZone < 0 && player->CanPlayerJump()) at.jumpZone = frame;
        if (at.jumpZone >= 0 && at.jumped < 0 && player->Movement()->State() == PlayerMovementState::Jump)
            at.jumped = frame;
    };
    app.Run();

    ASSERT_GT(at.firstBend, 1);
    ASSERT_GT(at.firstBar, at.firstBend);
    ASSERT_GT(at.letGo, at.firstBar);
    ASSERT_GT(at.jumpZone, at.letGo);
    ASSERT_GT(at.jumped, at.jumpZone);
    ASSERT_LT(at.jumped + 60, static_cast<long>(shown.size()));
    // Each hint follows its moment within a frame (a state of the sequence may take over on the
    // frame after the event that ends the one before).
    struct Phase {
        long from, to;  // frames [from, to)
        const std::string& text;
        const char* what;
    };
    const std::string none;
    for (const Phase& p : {Phase{1, at.firstBend, kBend, "before the first drag"},
                           Phase{at.firstBend + 2, at.firstBar, none, "after the first bend"},
                           Phase{at.firstBar + 2, at.letGo, kStand, "after the first bar"},
                           Phase{at.letGo + 2, at.jumpZone, none, "after letting go"},
                           Phase{at.jumpZone + 2, at.jumped, kJump, "at the first jump zone"},
                           Phase{at.jumped + 2, static_cast<long>(shown.size()) + 1, none, "after the jump"}}) {
        SCOPED_TRACE(p.what);
        ASSERT_LT(p.from, p.to);
        long wrong = 0, first = -1;
        for (long f = p.from; f < p.to; ++f)
            if (shown[static_cast<size_t>(f - 1)] != p.text && wrong++ == 0) first = f;
        EXPECT_EQ(wrong, 0) << "frame " << first << " shows '" << shown[static_cast<size_t>(first - 1)] << "'";
    }
}

TEST(TutorialTest, TheTutorialRunsOnceForADataFolderAcrossReloadsAndRuns) {
    Testing::TempFolder data("sarvo-tutorial-once");
    // A fresh folder: the first hint, until a game over restarts the level (3 s later); the
    // restarted level shows nothing.
    std::vector<std::string> shown;
    {
        Engine::Application app(Level01Run::Options(10 + 180 + 30, data));
        ASSERT_TRUE(app.Start());
        app.BeforeFrame = [&] {
            if (app.FramesRun() == 10) Engine::AssetStore::Current()->Load<AssetEvent<>>("events/GameOver")->FireEvent();
        };
        app.AfterFrame = [&] { shown.push_back(ShownHint(app.GetWorld())); };
        app.Run();
    }
    ASSERT_EQ(shown.size(), 220u);
    EXPECT_EQ(std::vector<std::string>(shown.begin(), shown.begin() + 10), std::vector<std::string>(10, kBend));
    EXPECT_EQ(std::vector<std::string>(shown.begin() + 10 + 180, shown.end()), std::vector<std::string>(30, ""))
        << "after the reload";
    // A second run over the same folder.
    shown.clear();
    {
        Engine::Application app(Level01Run::Options(30, data));
        ASSERT_TRUE(app.Start());
        app.AfterFrame = [&] { shown.push_back(ShownHint(app.GetWorld())); };
        app.Run();
    }
    EXPECT_EQ(shown, std::vector<std::string>(30, "")) << "the second run";
    // Another folder starts over.
    Testing::TempFolder other("sarvo-tutorial-other");
    shown.clear();
    {
        Engine::Application app(Level01Run::Options(5, other));
        ASSERT_TRUE(app.Start());
        app.AfterFrame = [&] { shown.push_back(ShownHint(app.GetWorld())); };
        app.Run();
    }
    EXPECT_EQ(shown, std::vector<std::string>(5, kBend));
}

}  // namespace
