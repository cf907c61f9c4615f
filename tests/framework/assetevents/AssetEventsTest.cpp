// Asset events: shared firing, listeners dropped on each enable, stored wiring to the fire action
// (withdrawn when the asset goes), the float event, and the one-time list.
#include "framework/assetevents/AssetEvent.h"
#include "framework/assetevents/AssetEventTypes.h"
#include "framework/assetevents/FloatEvent.h"
#include "framework/assetevents/OneTimeListEvent.h"
#include "framework/events/EventRegisteror.h"

#include "engine/assets/AssetStore.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

namespace AE = Tovik::Framework::AssetEvents;
namespace GES = Tovik::Framework::GenericEventSystem;

// Points at the calls vector of the fixture now running: its constructor sets this and its
// destructor clears it. Note writes through it without a null check, so a listener or action from
// this file may only be called while a fixture is alive.
std::vector<std::string>* g_Calls = nullptr;
void Note(std::string call) { g_Calls->push_back(std::move(call)); }

// A component that listens to asset events and notes its calls as "Name.Method(args)".
class Listener final : public Engine::Component {
public:
    void Heard() { Note(GetSceneObject().GetName() + ".Heard()"); }
    // The braces print a float in its shortest form, so 2.5f is noted as "HeardScore(2.5)"; the
    // expected strings rely on that.
    void HeardScore(float score) { Note(fmt::format("{}.HeardScore({})", GetSceneObject().GetName(), score)); }
};

// A component whose own event scene data wires to an asset's action.
class Hitter final : public Engine::Component, public GES::IMultipleEvent {
public:
    // The position in this list is the index stored records use: OnHit is added first, so a record
    // with m_EventIndex 0 means OnHit.
    void AddEvents(GES::EventList list) override { list.Add(&OnHit); }
    GES::CustomEvent<> OnHit;
};

// The engine disables and enables a loaded asset; these stand for those moments here.
class CycledEvent final : public AE::AssetEvent<> {
public:
    void Disable() { OnDisable(); }
    void Enable() { OnEnable(); }
};

// Notes its run first and only then calls the optional follow-up, so whatever the follow-up does
// comes after this action's own entry in the log. An empty function is skipped.
class NotedAction final : public AE::OneTimeListEvent::OneTimeAction {
public:
    explicit NotedAction(std::string name, std::function<void()> then = {}) : m_Name(std::move(name)), m_Then(std::move(then)) {}
    void DoAction() override {
        Note(m_Name + ".DoAction()");
        if (m_Then) m_Then();
    }

private:
    std::string m_Name;
    std::function<void()> m_Then;
};

class AssetEventsTest : public ::testing::Test {
protected:
    AssetEventsTest() {
        // Runs in the fixture's constructor, before a test body can load or create its first
        // asset. The registration is repeated for each test in the same process.
        AE::RegisterAssetEventTypes();
        g_Calls = &calls;
    }
    // The body runs before the members are destroyed, so the pointer is already null while the
    // store and the world are torn down.
    ~AssetEventsTest() override { g_Calls = nullptr; }

    Listener& MakeListener(const std::string& name) { return world.CreateSceneObject(name).AddComponent<Listener>(); }
    // Built on first use, so tests that only create assets through world.Assets() never open the
    // resource directory. Later calls return the same store.
    Engine::AssetStore& Store() {
        if (!store) store = std::make_unique<Engine::AssetStore>(world, std::string(SARVO_SOURCE_DIR) + "/tests/data/resources");
        return *store;
    }
    // Joins the notes with single spaces in call order, so one comparison checks both which calls
    // were made and their order. No calls give an empty string.
    std::string Calls() const {
        std::string out;
        for (const auto& c : calls) out += (out.empty() ? "" : " ") + c;
        return out;
    }

    std::vector<std::string> calls;
    Engine::LogCapture log;
    Engine::World world;
    // Declared after the world it was built on, so it is destroyed first. The log and the calls
    // are declared before both and outlive them.
    std::unique_ptr<Engine::AssetStore> store;
};

TEST_F(AssetEventsTest, EveryListenerHearsAFiringNewestFirst) {
    auto* gameOver = Store().Load<AE::AssetEvent<>>("events/GameOver");
    ASSERT_NE(gameOver, nullptr);
    Listener& first = MakeListener("First");
    Listener& second = MakeListener("Second");
    gameOver->AddEventListener(SARVO_METHOD(&first, Listener::Heard));
    gameOver->AddEventListener(SARVO_METHOD(&second, Listener::Heard));

    gameOver->FireEvent();
    // Second subscribed last and is called first.
    EXPECT_EQ(Calls(), "Second.Heard() First.Heard()");

    // Unsubscribing one that is not there does nothing; the others stay.
    Listener& stranger = MakeListener("Stranger");
    // The same method on a different object must not match: a listener is identified by object and
    // method together, so First and Second both stay.
    gameOver->RemoveEventListener(SARVO_METHOD(&stranger, Listener::Heard));
    gameOver->RemoveEventListener(SARVO_METHOD(&second, Listener::Heard));
    calls.clear();
    gameOver->FireEvent();
    EXPECT_EQ(Calls(), "First.Heard()");
    // Covers the whole test, including the removal of the unknown listener: that leaves no log
    // entry at any level.
    EXPECT_TRUE(log.Entries().empty());
}

TEST_F(AssetEventsTest, AfterADisableAndEnableNobodyIsCalledUntilSubscribedAgain) {
    // Created directly in the world's assets, because the test needs its own subclass to reach the
    // enable and disable hooks.
    auto& levelEnd = world.Assets().Create<CycledEvent>("LevelEnd");
    Listener& listener = MakeListener("Listener");
    levelEnd.AddEventListener(SARVO_METHOD(&listener, Listener::Heard));
    std::vector<GES::IMultipleEventHandler*> ended;
    // A local receiver for the end notice. It keeps a pointer to the vector above, so both must
    // outlive the subscription.
    struct EndNote {
        std::vector<GES::IMultipleEventHandler*>* out;
        void Ended(GES::IMultipleEventHandler* holder) { out->push_back(holder); }
    } endNote{&ended};
    levelEnd.AddOnDestroy(GES::MakeCallable(SARVO_METHOD(&endNote, EndNote::Ended)));

    levelEnd.Disable();
    // Disabling alone sends the notice, and it passes the asset itself as the holder that is going
    // away.
    EXPECT_EQ(ended, std::vector<GES::IMultipleEventHandler*>{&levelEnd});
    levelEnd.Enable();
    levelEnd.FireEvent();
    // The listener subscribed before the cycle is gone, so this firing reaches nobody.
    EXPECT_EQ(Calls(), "");

    levelEnd.AddEventListener(SARVO_METHOD(&listener, Listener::Heard));
    levelEnd.FireEvent();
    EXPECT_EQ(Calls(), "Listener.Heard()");

    // The note goes with this test; the world disables the asset later, when it ends.
    levelEnd.RemoveOnDestroy(GES::MakeCallable(SARVO_METHOD(&endNote, EndNote::Ended)));
    levelEnd.Disable();
    // Still one entry, from the first disable. The callable given to RemoveOnDestroy was built
    // anew, so removal goes by equality; had it missed, the second disable would have made this 2.
    EXPECT_EQ(ended.size(), 1u);
}

TEST_F(AssetEventsTest, StoredWiringToActionZeroFiresTheAssetAndIsWithdrawnWhenItGoes) {
    auto* gameOver = Store().Load<AE::AssetEvent<>>("events/GameOver");
    ASSERT_NE(gameOver, nullptr);
    Listener& listener = MakeListener("Listener");
    gameOver->AddEventListener(SARVO_METHOD(&listener, Listener::Heard));
    Engine::SceneObject& wall = world.CreateSceneObject("Wall");
    Hitter& hitter = wall.AddComponent<Hitter>();
    auto& registeror = wall.AddComponent<GES::WakeeEventRegisteror>();
    GES::RegisterData record;
    // Action 0 of the asset is its FireEvent and event 0 of the hitter is OnHit, so this record
    // reads "when OnHit is raised, fire the asset".
    record.m_Action = gameOver;
    record.m_ActionIndex = 0;
    record.m_Event = &hitter;
    record.m_EventIndex = 0;
    registeror.Registers().push_back(record);
    // The test runs no frame, so the wiring is made by this direct call, after the record has been
    // added.
    registeror.RegisterEvents();

    hitter.OnHit.Invoke();
    hitter.OnHit.Invoke();
    // Each Invoke passes from OnHit through the stored action to the asset and on to its listener,
    // so two raises give two notes.
    EXPECT_EQ(Calls(), "Listener.Heard() Listener.Heard()");

    world.Assets().Unload(*gameOver);
    // Unloading the asset is what took its action out of OnHit; the hitter did nothing itself.
    // Without this the event would keep a call into an asset that is gone.
    EXPECT_EQ(hitter.OnHit.ListenerCount(), 0u);
    hitter.OnHit.Invoke();  // nothing left to call
    EXPECT_EQ(calls.size(), 2u);
    EXPECT_EQ(log.Count(Engine::LogLevel::Error), 0u);
}

TEST_F(AssetEventsTest, FloatEventPassesItsValueAndAParameterlessActionDropsIt) {
    auto* tileScore = Store().Load<AE::Primary::FloatEvent>("events/TileScore");
    ASSERT_NE(tileScore, nullptr);
    // The text is the asset's name, here the last part of its path, followed by its full dotted
    // type name in brackets.
    EXPECT_EQ(tileScore->ToString(), "TileScore (Tovik.Framework.AssetEvents.Primary.FloatEvent)");
    Listener& meter = MakeListener("Meter");
    Listener& banner = MakeListener("Banner");
    Listener& sound = MakeListener("Sound");
    tileScore->AddEventListener(SARVO_METHOD(&meter, Listener::HeardScore));
    tileScore->AddEventListener(SARVO_METHOD(&banner, Listener::HeardScore));
    // Wired as stored data wires it: through the asset's event 0 and an action of fewer parameters.
    std::vector<GES::BaseEvent*> events;
    tileScore->AddEvents(GES::EventList(events));
    // Asserted before events[0] is used, so a missing event ends the test and is not read out of
    // range.
    ASSERT_EQ(events.size(), 1u);
    auto parameterless = GES::MakeAction(SARVO_METHOD(&sound, Listener::Heard));
    events[0]->AddListener(*parameterless);

    tileScore->FireEvent(2.5f);
    // Sound was added last and is called first, so listeners added through the event and through
    // AddEventListener share one order. Its method takes no parameter, and the 2.5 is dropped for
    // it alone.
    EXPECT_EQ(Calls(), "Sound.Heard() Banner.HeardScore(2.5) Meter.HeardScore(2.5)");
}

TEST_F(AssetEventsTest, ActionZeroIsTheAssetsOwnFireEvent) {
    auto& plain = world.Assets().Create<AE::AssetEvent<>>("Plain");
    auto& score = world.Assets().Create<AE::Primary::FloatEvent>("Score");
    auto& once = world.Assets().Create<AE::OneTimeListEvent>("Once");
    // The three assets have different types, so the vector names the common handler interface for
    // the loop.
    for (GES::IMultipleEventHandler* holder : std::vector<GES::IMultipleEventHandler*>{&plain, &score, &once}) {
        std::vector<std::unique_ptr<GES::BaseAction>> actions;
        holder->AddActions(GES::ActionList(actions));
        ASSERT_EQ(actions.size(), 1u);
        EXPECT_EQ(actions[0]->ActionName(), "FireEvent");
    }
    std::vector<std::unique_ptr<GES::BaseAction>> scoreActions;
    score.AddActions(GES::ActionList(scoreActions));
    // Compares addresses: a parameter list is identified by the one object that Of returns for
    // those types.
    EXPECT_EQ(scoreActions[0]->ArgTypes(), &GES::ArgTypeList::Of<float>());

    // The one-time list's action plays its one-time actions too.
    once.AddOneTimeAction(std::make_shared<NotedAction>("A"), false);
    std::vector<std::unique_ptr<GES::BaseAction>> onceActions;
    once.AddActions(GES::ActionList(onceActions));
    // Stands in for another object's event: raising it takes the path of stored wiring and not a
    // direct FireEvent call.
    GES::CustomEvent<> trigger;
    trigger.AddListener(*onceActions[0]);
    trigger.Invoke();
    EXPECT_EQ(Calls(), "A.DoAction()");
}

TEST_F(AssetEventsTest, OneTimeActionsRunOnceNewestFirstAfterTheListeners) {
    auto& once = world.Assets().Create<AE::OneTimeListEvent>("Once");
    Listener& listener = MakeListener("Listener");
    once.AddEventListener(SARVO_METHOD(&listener, Listener::Heard));
    once.AddOneTimeAction(nullptr, true);  // ignored, and marks nothing
    EXPECT_FALSE(once.IsKeptLoaded());
    once.AddOneTimeAction(std::make_shared<NotedAction>("A"), false);
    // B adds C while the walk runs: C waits for the next firing.
    once.AddOneTimeAction(std::make_shared<NotedAction>("B", [&] { once.AddOneTimeAction(std::make_shared<NotedAction>("C"), false); }),
                          true);
    // B was added with true and A with false; one action that asks for it is enough to set the
    // mark.
    EXPECT_TRUE(once.IsKeptLoaded());

    once.FireEvent();
    // The ordinary listener comes first, then the list from its newest entry: B, then A. C, added
    // during B's run, is absent.
    EXPECT_EQ(Calls(), "Listener.Heard() B.DoAction() A.DoAction()");
    // Firing clears the mark. C was added with false, so it does not set it again.
    EXPECT_FALSE(once.IsKeptLoaded());
    calls.clear();
    once.FireEvent();
    EXPECT_EQ(Calls(), "Listener.Heard() C.DoAction()");
    calls.clear();
    once.FireEvent();
    // C ran in the previous firing and was removed by it, so only the lasting listener remains.
    EXPECT_EQ(Calls(), "Listener.Heard()");

    // Initialize (each enable) drops listeners, the list and the mark.
    once.AddOneTimeAction(std::make_shared<NotedAction>("D"), true);
    once.Initialize();
    EXPECT_EQ(once.OneTimeActionCount(), 0u);
    EXPECT_FALSE(once.IsKeptLoaded());
    calls.clear();
    once.FireEvent();
    // Neither the listener nor D is called, although D never had its run: Initialize discards
    // pending actions without playing them.
    EXPECT_EQ(Calls(), "");
}

}  // namespace
