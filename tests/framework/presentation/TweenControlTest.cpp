// The tween controls as scene files set them up (tests/data/tweens), on the virtual clock: an
// occurrence driving an animation's tween on its events and commands and pausing the animations it
// competes with, the fader and the outline colour tween building their own tweens, and the error
// of a command that comes before the tween exists.
#include "framework/presentation/CanvasGroupFader.h"
#include "framework/presentation/TweenOccurrence.h"

#include "engine/assets/AssetStore.h"
#include "engine/assets/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/TweenWorldSystem.h"
#include "framework/events/CustomAction.h"
#include "framework/events/EventTypes.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

namespace GES = Tovik::Framework::GenericEventSystem;
namespace TE = Tovik::Framework::TweenExtensions;
using Engine::TweenAnimation;
using TE::TweenOccurrence;

constexpr double kFrame = 1.0 / 60.0;

// What the scenes' wiring starts from: 0 OnSignal, 1 OnValue(float), 2 OnIndex(int).
class Signal final : public Engine::Component, public GES::IMultipleEvent {
public:
    GES::CustomEvent<> OnSignal;
    GES::CustomEvent<float> OnValue;
    GES::CustomEvent<int> OnIndex;
    void AddEvents(GES::EventList list) override {
        list.Add(&OnSignal);
        list.Add(&OnValue);
        list.Add(&OnIndex);
    }
};

// Writes down a control's events, found by their positions: "Start Play Update Complete Kill", a
// run of updates written once, a waypoint change with its index ("Waypoint1").
class Moments {
public:
    explicit Moments(TE::TweenControl& control) {
        static const char* const names[] = {"Start", "Play", "Pause", "Update", "Rewind", "Complete", "StepComplete", "Kill"};
        std::vector<GES::BaseEvent*> events;
        control.AddEvents(GES::EventList(events));
        for (size_t i = 0; i < events.size(); ++i) {
            auto& listener = *m_Listeners.emplace_back(std::make_unique<Listener>(Listener{this, i < 8 ? names[i] : "Waypoint"}));
            if (auto* plain = dynamic_cast<GES::CustomEvent<>*>(events[i])) plain->AddListener(SARVO_METHOD(&listener, Listener::Heard));
            if (auto* indexed = dynamic_cast<GES::CustomEvent<int>*>(events[i])) {
                indexed->AddListener(SARVO_METHOD(&listener, Listener::HeardIndex));
            }
        }
    }
    std::string Text() const { return fmt::format("{}", fmt::join(m_Heard, " ")); }
    void Clear() { m_Heard.clear(); }

private:
    struct Listener {
        Moments* moments;
        std::string name;
        void Heard() { moments->Hear(name); }
        void HeardIndex(int index) { moments->Hear(name + std::to_string(index)); }
    };
    void Hear(const std::string& what) {
        if (what == "Update" && !m_Heard.empty() && m_Heard.back() == what) return;
        m_Heard.push_back(what);
    }
    std::vector<std::unique_ptr<Listener>> m_Listeners;
    std::vector<std::string> m_Heard;
};

class TweenControlTest : public ::testing::Test {
protected:
    TweenControlTest() {
        TE::RegisterTweenControlTypes();
        GES::RegisterEventTypes();
        Engine::TypeRegistry::Register<Signal, Engine::Component>("Tests.Tweens.Signal");
    }
    ~TweenControlTest() override { Engine::Time::SetTimeScale(1.0f); }

    // Loads the scene and runs one frame, the one before which the occurrences connect their events.
    void Load(const char* scene) {
        ASSERT_TRUE(scenes.LoadSceneNow(scene));
        signal = world.FindComponent<Signal>();
        ASSERT_NE(signal, nullptr);
    }
    template <class T>
    T& Get(const char* object) {
        Engine::SceneObject* found = world.Find(object);
        T* component = found ? found->GetComponent<T>() : nullptr;
        EXPECT_NE(component, nullptr) << object;
        return *component;
    }
    std::vector<TweenAnimation*> Animations(const char* object) {
        std::vector<TweenAnimation*> found;
        world.Find(object)->GetComponents(found);
        return found;
    }
    // "1" for each animation whose tween plays, "0" for the others.
    static std::string Playing(const std::vector<TweenAnimation*>& animations) {
        std::string out;
        for (TweenAnimation* a : animations) out += a->GetTween().IsPlaying() ? '1' : '0';
        return out;
    }
    float ScaleOf(const char* object) { return world.Find(object)->GetTransform().GetLocalScale().x; }

    Engine::LogCapture log;
    Engine::World world;
    Engine::TweenWorldSystem tweens{world};
    Engine::AssetStore store{world, std::string(SARVO_SOURCE_DIR) + "/tests/data/tweens"};
    Engine::SceneManager scenes{world, store};
    Signal* signal = nullptr;
};

TEST_F(TweenControlTest, PlayPausesTheSameKindOnTheSameTargetUntilTheDrivenTweenHasEnded) {
    Load("scenes/Occurrence");
    auto& occurrence = Get<TweenOccurrence>("Box");
    Moments moments(occurrence);
    // Box: grow (scale to 2 in 1 s, paused), hold (scale, endless), slide (move), far (scale of Far).
    std::vector<TweenAnimation*> box = Animations("Box");
    ASSERT_EQ(box.size(), 4u);
    world.Frame(kFrame);
    EXPECT_EQ(Playing(box), "0111");

    signal->OnSignal.Invoke();  // wired to the occurrence's Play
    EXPECT_EQ(Playing(box), "1011");
    world.RunFrames(30, kFrame);
    EXPECT_NEAR(ScaleOf("Box"), 1.5f, 1e-3f);
    world.RunFrames(28, kFrame);
    EXPECT_EQ(Playing(box), "1011");
    int frames = 0;
    while (box[0]->GetTween() && frames++ < 5) world.Frame(kFrame);
    EXPECT_FLOAT_EQ(ScaleOf("Box"), 2.0f);
    EXPECT_EQ(Playing(box), "0011");  // the end is seen in the next frame
    world.Frame(kFrame);
    EXPECT_EQ(Playing(box), "0111");
    EXPECT_FLOAT_EQ(ScaleOf("Box"), 1.0f);  // hold plays on, setting its own scale again
    EXPECT_EQ(moments.Text(), "Start Play Update StepComplete Complete Kill");
    ASSERT_NE(TweenOccurrence::RoutineHost(), nullptr);
    EXPECT_EQ(TweenOccurrence::RoutineHost()->GetSceneObject().GetName(), "Tween_Occurance_Routines");
}

TEST_F(TweenControlTest, PlayOnAPlayingTweenDoesNothingAndRestartRestartsAndPausesOthersAgain) {
    Load("scenes/Occurrence");
    auto& occurrence = Get<TweenOccurrence>("Box");
    std::vector<TweenAnimation*> box = Animations("Box");
    world.Frame(kFrame);
    occurrence.Play();
    world.RunFrames(30, kFrame);
    Moments moments(occurrence);
    box[1]->GetTween().Play();  // hold plays again meanwhile

    occurrence.Play();
    EXPECT_EQ(Playing(box), "1111");
    occurrence.Restart();
    EXPECT_EQ(Playing(box), "1011");
    EXPECT_FLOAT_EQ(ScaleOf("Box"), 1.0f);
    world.RunFrames(30, kFrame);
    EXPECT_NEAR(ScaleOf("Box"), 1.5f, 1e-3f);
    EXPECT_EQ(moments.Text(), "Update Rewind Update");
}

TEST_F(TweenControlTest, AnEndlessDrivenTweenKeepsTheOthersPausedUntilItIsKilled) {
    Load("scenes/Occurrence");
    auto& occurrence = Get<TweenOccurrence>("Looper");
    std::vector<TweenAnimation*> looper = Animations("Looper");  // pulse (endless yoyo), steady
    world.Frame(kFrame);
    occurrence.Play();
    world.RunFrames(180, kFrame);
    EXPECT_EQ(Playing(looper), "10");
    occurrence.Kill();
    world.Frame(kFrame);
    EXPECT_EQ(Playing(looper), "01");
}

TEST_F(TweenControlTest, ThePauseOthersRoutineOutlivesTheOccurrenceAndItsCallbacksGoQuiet) {
    Load("scenes/Occurrence");
    auto* occurrence = &Get<TweenOccurrence>("Looper");
    std::vector<TweenAnimation*> looper = Animations("Looper");
    world.Frame(kFrame);
    occurrence->Play();
    Engine::Object::Destroy(occurrence);
    world.RunFrames(30, kFrame);  // the pulse's callbacks still fire, into an occurrence that is gone
    EXPECT_EQ(Playing(looper), "10");
    looper[0]->GetTween().Kill();
    world.Frame(kFrame);
    EXPECT_EQ(Playing(looper), "01");
}

TEST_F(TweenControlTest, APathTweenGoesToAWaypointOnAnIntEventWithoutPlaying) {
    Load("scenes/Occurrence");
    auto& walking = Get<TweenOccurrence>("Walker");
    Moments moments(walking);
    world.Frame(kFrame);
    signal->OnIndex.Invoke(1);  // wired to GotoWaypoint: the first waypoint after the start point
    Engine::Transform& walker = world.Find("Walker")->GetTransform();
    EXPECT_EQ(walker.GetPosition(), Engine::Vector3(0, 0, 4));
    walking.Goto(1.5f);  // three quarters of the 8 m path
    EXPECT_NEAR(walker.GetPosition().x, 2.0f, 1e-4f);
    world.RunFrames(10, kFrame);
    EXPECT_NEAR(walker.GetPosition().x, 2.0f, 1e-4f);
    EXPECT_FALSE(walking.ABSAnimation()->GetTween().IsPlaying());
    EXPECT_NE(moments.Text().find("Waypoint1"), std::string::npos) << moments.Text();
}

TEST_F(TweenControlTest, EveryCommandBeforeTheTweenExistsThrowsNamingTheAnimationAndTheCommand) {
    Load("scenes/Occurrence");
    auto& early = Get<TweenOccurrence>("Empty");  // its path animation has no waypoints, so no tween
    struct Case {
        const char* command;
        void (*call)(TweenOccurrence&);
    };
    const Case cases[] = {
        {"Play", [](TweenOccurrence& o) { o.Play(); }},
        {"Pause", [](TweenOccurrence& o) { o.Pause(); }},
        {"TogglePause", [](TweenOccurrence& o) { o.TogglePause(); }},
        {"PlayForward", [](TweenOccurrence& o) { o.PlayForward(); }},
        {"PlayBackwards", [](TweenOccurrence& o) { o.PlayBackwards(); }},
        {"Flip", [](TweenOccurrence& o) { o.Flip(); }},
        {"Rewind", [](TweenOccurrence& o) { o.Rewind(); }},
        {"Rewind", [](TweenOccurrence& o) { o.RewindNoDelay(); }},
        {"Restart", [](TweenOccurrence& o) { o.Restart(); }},
        {"Restart", [](TweenOccurrence& o) { o.RestartNoDelay(); }},
        {"Complete", [](TweenOccurrence& o) { o.Complete(); }},
        {"Kill", [](TweenOccurrence& o) { o.Kill(); }},
        {"Kill", [](TweenOccurrence& o) { o.KillAndComplete(); }},
        {"Restart", [](TweenOccurrence& o) { o.RestartIfPaused(); }},
        {"Restart", [](TweenOccurrence& o) { o.RestartIfPausedNoDelay(); }},
        {"Goto", [](TweenOccurrence& o) { o.Goto(0.5f); }},
        {"fullPosition", [](TweenOccurrence& o) { o.GotoFullPosition(0.5f); }},
        {"GotoWaypoint", [](TweenOccurrence& o) { o.GotoWaypoint(1); }},
    };
    for (const Case& c : cases) {
        try {
            c.call(early);
            ADD_FAILURE() << c.command << " did not throw";
        } catch (const Engine::InvalidOperationException& e) {
            EXPECT_NE(dynamic_cast<const TweenOccurrence::NullTweenException*>(&e), nullptr);
            EXPECT_EQ(std::string(e.what()),
                      fmt::format("The tween of Empty (Engine.PathAnimation) is not created yet. You can not call {} on "
                                  "it. You're may be calling it in Wake phase which the tween is created at.",
                                  c.command));
        }
    }
    EXPECT_EQ(TweenOccurrence::NullTweenException().what(),
              std::string("Operation is not valid due to the current state of the object."));

    // Through the wiring the refusal is logged and the other listener still plays.
    std::vector<TweenAnimation*> box = Animations("Box");
    signal->OnSignal.Invoke();
    EXPECT_TRUE(box[0]->GetTween().IsPlaying());
    std::vector<std::string> logged = log.Messages(Engine::LogLevel::Error);
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_NE(logged[0].find("You can not call Play on it."), std::string::npos) << logged[0];
}

TEST_F(TweenControlTest, AFaderFadesOnItsEventIsKilledAtTheEndAndTheNextPlayStartsFromTheCurrentAlpha) {
    Load("scenes/Faders");
    auto& fader = Get<TE::CanvasGroupFader>("Panel");  // from the current alpha to 0 in 1 s
    auto& group = Get<Engine::CanvasGroup>("Panel");
    Moments moments(fader);
    fader.Pause();  // never played: nothing is built
    fader.Rewind();
    world.RunFrames(5, kFrame);
    EXPECT_FALSE(fader.BuiltTween());
    EXPECT_EQ(moments.Text(), "");

    signal->OnSignal.Invoke();  // wired to Play
    world.RunFrames(30, kFrame);
    EXPECT_NEAR(group.GetAlpha(), 0.5f, 1e-3f);
    world.RunFrames(31, kFrame);
    EXPECT_FLOAT_EQ(group.GetAlpha(), 0.0f);
    EXPECT_FALSE(fader.BuiltTween());
    EXPECT_EQ(moments.Text(), "Start Play Update StepComplete Complete Kill");

    group.SetAlpha(0.8f);
    fader.Play();
    ASSERT_TRUE(fader.BuiltTween());
    world.RunFrames(30, kFrame);
    EXPECT_NEAR(group.GetAlpha(), 0.4f, 1e-3f);
}

TEST_F(TweenControlTest, TheFadersCommandsActOnTheTweenOnceBuilt) {
    Load("scenes/Faders");
    auto& fader = Get<TE::CanvasGroupFader>("Panel");
    auto& group = Get<Engine::CanvasGroup>("Panel");
    fader.TogglePause();  // none yet: builds and plays
    world.RunFrames(15, kFrame);
    fader.TogglePause();
    EXPECT_FALSE(fader.BuiltTween().IsPlaying());
    signal->OnValue.Invoke(0.75f);  // wired to Goto: without playing
    EXPECT_NEAR(group.GetAlpha(), 0.25f, 1e-4f);
    world.RunFrames(10, kFrame);
    EXPECT_NEAR(group.GetAlpha(), 0.25f, 1e-4f);
    fader.Restart();
    EXPECT_FLOAT_EQ(group.GetAlpha(), 1.0f);  // the start value read when it was built
    world.RunFrames(30, kFrame);
    EXPECT_NEAR(group.GetAlpha(), 0.5f, 1e-3f);
    fader.KillAndComplete();
    EXPECT_FLOAT_EQ(group.GetAlpha(), 0.0f);
    EXPECT_FALSE(fader.BuiltTween());
}

TEST_F(TweenControlTest, TheOutlineTweenYoyosItsColourOnRealTimeUnderItsId) {
    Load("scenes/Faders");
    auto& glow = Get<TE::OutlineColorTweener>("Label");  // red to blue in 2 s, twice as a yoyo
    auto& outline = Get<Engine::UIOutline>("Label");
    Moments moments(glow);
    Engine::Time::SetTimeScale(0.0f);  // it ignores the time scale
    glow.Play();
    EXPECT_TRUE(Engine::Tweens::IsTweening(Engine::TweenId::FromName("glow"), true));
    std::vector<float> red;
    for (int second = 1; second <= 4; ++second) {
        world.RunFrames(60, kFrame);
        red.push_back(outline.GetEffectColor().r);
    }
    EXPECT_NEAR(red[0], 0.5f, 2e-3f);
    EXPECT_NEAR(red[1], 0.0f, 2e-3f);
    EXPECT_NEAR(red[2], 0.5f, 2e-3f);
    world.Frame(kFrame);
    EXPECT_EQ(outline.GetEffectColor(), Engine::Color(1, 0, 0, 1));
    EXPECT_FALSE(glow.BuiltTween());
    EXPECT_EQ(moments.Text(), "Start Play Update StepComplete Update StepComplete Complete Kill");
}

}  // namespace
