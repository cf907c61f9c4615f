// The straight state machine on the virtual clock: a scripted sequence wired in a scene file
// (tests/data/sequencing), completion by the first of several events of any arguments, stopping in
// the last and an earlier state, a one-frame switch that outlives a stop, states that all complete
// at once, and the ends of a machine's and a watched holder's lives.
#include "framework/events/CustomAction.h"
#include "framework/events/CustomEvent.h"
#include "framework/events/IMultipleEvent.h"
#include "framework/extensions/ActionHolder.h"
#include "framework/sequencing/SequencingTypes.h"
#include "framework/sequencing/SudoStraightStateMachine.h"

#include "engine/assets/AssetStore.h"
#include "engine/assets/SceneManager.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace SequencingTests {
namespace {

namespace GES = Tovik::Framework::GenericEventSystem;
namespace SEQ = Tovik::Framework::GenericEventSystem::Sequencing;
using Machine = SEQ::SudoStraightStateMachine;

// Shared by every Probe, so calls on different probes end up in one ordered list. An entry does
// not say which probe wrote it.
std::vector<std::string> g_Heard;

// Joins the notes with spaces and empties the list, so each expectation covers only what happened
// since the last call. Asking twice in a row gives "" the second time.
std::string Heard() {
    std::string out;
    for (const auto& h : g_Heard) out += (out.empty() ? "" : " ") + h;
    g_Heard.clear();
    return out;
}

// Actions 0 A, 1 B, 2 C, 3 Started, 4 Stopped, 5 Ended write their names down; events 0 E and
// 1 F(int) are raised by the tests.
class Probe : public GES::Extensions::ActionHolderComponent, public GES::IMultipleEvent {
public:
    void A() { g_Heard.push_back("A"); }
    void B() { g_Heard.push_back("B"); }
    void C() { g_Heard.push_back("C"); }
    void Started() { g_Heard.push_back("start"); }
    void Stopped() { g_Heard.push_back("stop"); }
    void Ended() { g_Heard.push_back("end"); }

    // The order of these lines gives the indexes that Call puts into its records, so moving one
    // would make a state run a different action.
    void AddActions(GES::ActionList list) override {
        list.Add(GES::MakeAction(SARVO_METHOD(this, Probe::A)));
        list.Add(GES::MakeAction(SARVO_METHOD(this, Probe::B)));
        list.Add(GES::MakeAction(SARVO_METHOD(this, Probe::C)));
        list.Add(GES::MakeAction(SARVO_METHOD(this, Probe::Started)));
        list.Add(GES::MakeAction(SARVO_METHOD(this, Probe::Stopped)));
        list.Add(GES::MakeAction(SARVO_METHOD(this, Probe::Ended)));
    }
    void AddEvents(GES::EventList list) override {
        list.Add(&E);
        list.Add(&F);
    }

    // One event without arguments and one with an int, so the tests can check that either kind
    // completes a state.
    GES::CustomEvent<> E;
    GES::CustomEvent<int> F;
};

class StateMachineTest : public ::testing::Test {
protected:
    // StateMachineSceneTest inherits this, so it runs once for each of the two suites and the same
    // registrations may be made twice in one process.
    static void SetUpTestSuite() {
        SEQ::RegisterSequencingTypes();
        Engine::TypeRegistry::Register<Probe, Engine::Component>("Tests.Sequencing.Probe");
    }
    // The list is global and outlives a test, so leftovers of the previous one are dropped here.
    void SetUp() override { g_Heard.clear(); }

    static GES::ActionRegisterData Call(Probe& probe, int action) {
        GES::ActionRegisterData record;
        record.m_Action = Engine::Ref<Engine::Object>(&probe);
        record.m_ActionIndex = action;
        return record;
    }
    static GES::EventRegisterData On(Probe& probe, int event) {
        GES::EventRegisterData record;
        record.m_Event = Engine::Ref<Engine::Object>(&probe);
        record.m_EventIndex = event;
        return record;
    }
    // A state is its actions, its completion events and whether it completes by itself. Auto has
    // no events and needs none; Wait stays until its one event is raised.
    Machine::State Auto(int action) { return {{Call(probe, action)}, {}, true}; }
    Machine::State Wait(int action, Probe& source, int event = 0) { return {{Call(probe, action)}, {On(source, event)}, false}; }

    // A machine made inactive, so that it starts only when asked; its events write to the probe.
    Machine& Make(std::vector<Machine::State> states, bool switchOnNextFrame = true) {
        Engine::SceneObject& object = world.CreateSceneObject("Machine");
        // Adding the component to an active object would enable it before the settings below are
        // made. Inactive first, the machine gets its flags, states and listeners, and the
        // activation at the end finds m_AutoStart already false.
        object.SetActive(false);
        Machine& machine = object.AddComponent<Machine>();
        machine.m_AutoStart = false;
        machine.m_SwitchOnNextFrame = switchOnNextFrame;
        machine.m_States = std::move(states);
        machine.OnStart.AddListener(SARVO_METHOD(&probe, Probe::Started));
        machine.OnStop.AddListener(SARVO_METHOD(&probe, Probe::Stopped));
        machine.OnEnd.AddListener(SARVO_METHOD(&probe, Probe::Ended));
        object.SetActive(true);
        return machine;
    }
    void Frame() { world.Frame(1.0 / 60); }

    Engine::LogCapture log;
    Engine::World world;
    // Both probes are made in the world, so they must be declared after it. Their object names
    // differ from the "Probe" and "Other" that the scene tests look up with Find.
    Probe& probe = world.CreateSceneObject("OwnProbe").AddComponent<Probe>();
    Probe& other = world.CreateSceneObject("OwnOther").AddComponent<Probe>();
};

class StateMachineSceneTest : public StateMachineTest {
protected:
    // The name is that of an object in the scene, not of a scene: each call loads scenes/Machines
    // again and returns the machine found on that object.
    Machine& Load(const char* name) {
        EXPECT_TRUE(scenes.LoadSceneNow("scenes/Machines")) << (log.Entries().empty() ? "" : log.Entries()[0].message);
        return *world.Find(name)->GetComponent<Machine>();
    }
    Probe& ScenePart(const char* name) { return *world.Find(name)->GetComponent<Probe>(); }
    Engine::AssetStore store{world, std::string(SARVO_SOURCE_DIR) + "/tests/data/sequencing"};
    Engine::SceneManager scenes{world, store};
};

TEST_F(StateMachineSceneTest, AScriptedSequenceRunsItsStatesOnTheirFrames) {
    Machine& script = Load("Script");
    Probe& source = ScenePart("Probe");
    std::vector<SEQ::StraightStateMachineIsInState*> readers;
    // The two readers are told apart only by their order on the object: the first follows the
    // second state of the script, the second has no machine set.
    world.Find("Script")->GetComponents(readers);
    ASSERT_EQ(readers.size(), 2u);
    SEQ::StraightStateMachineIsInState& inSecond = *readers[0];
    SEQ::StraightStateMachineIsInState& anyState = *readers[1];

    EXPECT_EQ(Heard(), "A start") << "enabled in the scene: the first state's actions, then OnStart";
    EXPECT_TRUE(script.IsRunning());
    EXPECT_FALSE(inSecond.GetValue());
    source.E.Invoke();  // not watched yet: the first state completes by itself
    Frame();
    EXPECT_EQ(Heard(), "B") << "one frame later";
    EXPECT_TRUE(inSecond.GetValue());
    // Two idle frames show that the second state does not move on with time as the first one did.
    Frame();
    Frame();
    EXPECT_EQ(Heard(), "") << "waits for E";
    source.E.Invoke();
    EXPECT_EQ(Heard(), "C") << "at once";
    EXPECT_FALSE(inSecond.GetValue());
    EXPECT_TRUE(script.IsRunning());
    Frame();
    EXPECT_EQ(Heard(), "end");
    EXPECT_FALSE(script.IsRunning());
    // One past the last of the three states, indexes 0 to 2, which is how an ended machine stands.
    EXPECT_EQ(script.CurrentStateIndex(), 3);
    EXPECT_FALSE(script.GetValue());
    source.E.Invoke();
    Frame();
    EXPECT_EQ(Heard(), "") << "the watch was withdrawn";
    EXPECT_TRUE(anyState.GetValue()) << "no machine: always";
    EXPECT_TRUE(log.Entries().empty());
}

TEST_F(StateMachineSceneTest, TheFirstOfTwoCompletionEventsCompletesTheStateAndUnwatchableOnesAreSkipped) {
    // Each pass loads the scene again and looks its parts up anew, so both events get their turn
    // at completing the first state.
    for (bool plainFirst : {true, false}) {
        Machine& twoWays = Load("TwoWays");
        Probe& source = ScenePart("Probe");
        Probe& second = ScenePart("Other");
        // That machine starts with the scene and writes to the same list, so it is switched off
        // and its notes are dropped before the real check begins.
        world.Find("Script")->SetActive(false);  // the scene's other machine
        g_Heard.clear();
        twoWays.StartMachine();
        EXPECT_EQ(Heard(), "A");
        if (plainFirst) source.E.Invoke();
        else second.F.Invoke(7);  // an event with an argument completes it as well
        EXPECT_EQ(Heard(), "C") << plainFirst << ": the empty action holder is skipped";
        EXPECT_EQ(twoWays.CurrentStateIndex(), 1);
        // Both events are raised again, the one that completed the state and the one that did not.
        // A watch left on either would push the index past 1.
        source.E.Invoke();
        second.F.Invoke(8);
        Frame();
        EXPECT_EQ(twoWays.CurrentStateIndex(), 1) << plainFirst << ": nothing watched now";
        EXPECT_TRUE(twoWays.IsRunning());
        EXPECT_EQ(Heard(), "");
    }
    EXPECT_TRUE(log.Entries().empty()) << "unwatchable records say nothing";
}

TEST_F(StateMachineTest, StoppingRaisesOnEndOnlyInTheLastStateAndStartingAgainBeginsAtTheFirst) {
    struct Case {
        int completions;  // raises of E before the stop
        const char* heard;
        int indexAfter;
    };
    // With no raise the stop comes in state 0 of 2, so only "stop" is heard and the index stays 0.
    // One raise leads to state 1, the last, where the stop also raises OnEnd and moves the index
    // to 2.
    const Case cases[] = {{0, "stop", 0}, {1, "stop end", 2}};
    for (const Case& c : cases) {
        // Both states wait for the same event, yet one raise completes only one of them: the watch
        // made for the second state while E is being raised must not react to that same raise.
        Machine& machine = Make({Wait(0, other), Wait(1, other)});
        machine.StartMachine();
        for (int i = 0; i < c.completions; ++i) other.E.Invoke();
        g_Heard.clear();
        machine.StopMachine();
        EXPECT_EQ(Heard(), c.heard);
        EXPECT_EQ(machine.CurrentStateIndex(), c.indexAfter);
        EXPECT_FALSE(machine.IsRunning());
        other.E.Invoke();
        machine.StopMachine();
        EXPECT_EQ(Heard(), "") << "nothing watched, and a stopped machine does not stop again";
        EXPECT_EQ(machine.CurrentStateIndex(), c.indexAfter);
        // Starts over from the first state whether the stop left the index at 0 or at 2.
        machine.StartMachine();
        EXPECT_EQ(Heard(), "A start");
        EXPECT_EQ(machine.CurrentStateIndex(), 0);
        machine.StartMachine();
        EXPECT_EQ(Heard(), "") << "already running";
        // This machine stays in the world during the next pass, which raises the same event.
        // Stopping it withdraws its watch, so it cannot add notes there.
        machine.StopMachine();
        g_Heard.clear();
    }
}

TEST_F(StateMachineTest, AOneFrameSwitchOutlivesAStopUnlessTheIndexMoved) {
    Machine& machine = Make({Auto(0), Wait(1, other)});
    machine.StartMachine();
    // The first state has already asked for its switch on the next frame, and the stop leaves that
    // request in place.
    machine.StopMachine();
    EXPECT_EQ(Heard(), "A start stop");
    Frame();
    EXPECT_EQ(Heard(), "B") << "the switch asked for before the stop";
    EXPECT_EQ(machine.CurrentStateIndex(), 1);
    EXPECT_FALSE(machine.IsRunning()) << "the switch does not look at the running flag";
    other.E.Invoke();
    EXPECT_EQ(Heard(), "end") << "its watch was made by the switch";

    // Started twice within the frame: two switches from state 0, of which the second is stale.
    Machine& twice = Make({Auto(0), Wait(1, other)});
    twice.StartMachine();
    twice.StopMachine();
    twice.StartMachine();
    EXPECT_EQ(Heard(), "A start stop A start");
    // The first switch moves the index from 0 to 1 and B is heard. The second was also asked for
    // in state 0, finds the index at 1 and does nothing; otherwise the machine would run past its
    // last state.
    Frame();
    EXPECT_EQ(Heard(), "B");
    Frame();
    EXPECT_EQ(twice.CurrentStateIndex(), 1);
}

TEST_F(StateMachineTest, StatesThatCompleteAtOnceRunTheWholeListBeforeOnStart) {
    // With the one-frame wait off, the whole chain runs inside StartMachine. OnStart is raised
    // only after the first state has been entered, and by then all three states are done, so "end"
    // comes before "start".
    Machine& atOnce = Make({Auto(0), Auto(1), Auto(2)}, false);
    atOnce.StartMachine();
    EXPECT_EQ(Heard(), "A B C end start");
    EXPECT_FALSE(atOnce.IsRunning());
    EXPECT_EQ(atOnce.CurrentStateIndex(), 3);

    // An inactive object cannot wait a frame: its auto-completing states switch at once too.
    Machine& hidden = Make({Auto(0), Auto(1)});
    hidden.GetSceneObject().SetActive(false);
    hidden.StartMachine();
    EXPECT_EQ(Heard(), "A B end start");

    // Without states the machine ends within the start itself, so the later stop finds nothing
    // running and raises neither event.
    Machine& empty = Make({});
    empty.StartMachine();
    EXPECT_EQ(Heard(), "end start");
    EXPECT_FALSE(empty.IsRunning());
    empty.StopMachine();
    EXPECT_EQ(Heard(), "");
}

TEST_F(StateMachineTest, EnablingStartsDisablingStopsAndEndsOfLifeLeaveNothingBehind) {
    Machine& machine = Make({Wait(0, other), Wait(1, other)});
    machine.m_AutoStart = true;
    // Disabling a machine that is not running is silent, so only the enable after it is heard.
    machine.SetEnabled(false);
    machine.SetEnabled(true);
    EXPECT_EQ(Heard(), "A start");
    machine.SetEnabled(false);
    EXPECT_EQ(Heard(), "stop");
    // Without m_AutoStop, disabling leaves the machine running and its watch in place, which the
    // next step needs.
    machine.m_AutoStop = false;
    machine.SetEnabled(true);
    machine.SetEnabled(false);
    EXPECT_EQ(Heard(), "A start");
    EXPECT_TRUE(machine.IsRunning());

    // The watched holder goes: stopping later must not reach for its event.
    Engine::Object::Destroy(&other.GetSceneObject());
    // The destroyed object is gone once the frame has run. The reference other must not be used
    // after this, which is why the next machine watches probe.
    Frame();
    machine.StopMachine();
    EXPECT_EQ(Heard(), "stop");

    // The machine goes while it watches: the event no longer reaches it.
    Machine& watching = Make({Wait(0, probe), Wait(1, probe)});
    // With m_AutoStop off, no stop on disable withdraws the watch, so the end of the machine
    // itself has to do it.
    watching.m_AutoStop = false;
    watching.StartMachine();
    Engine::Ref<Machine> gone(&watching);
    Engine::Object::Destroy(&watching.GetSceneObject());
    Frame();
    // An assertion, since raising E proves something only once the machine is really gone.
    ASSERT_FALSE(gone);
    g_Heard.clear();
    probe.E.Invoke();
    EXPECT_EQ(Heard(), "");
}

}  // namespace
}  // namespace SequencingTests
