// One-time gates (in memory, and saved in stored settings across two runs on one SQLite file),
// conditions (one, several with "and"/"or", absent versus empty lists, 2D contacts) and the
// routine mark.
#include "ExtensionsFixture.h"

#include "framework/extensions/ConditionalAction.h"
#include "framework/extensions/EnterCollision2DEvent.h"
#include "framework/extensions/OneTimeAction.h"
#include "framework/extensions/RoutineAction.h"
#include "framework/resources/BoolResource.h"

#include "engine/physics/Physics2DComponents.h"
#include "engine/storage/StoredSettings.h"

#include "testing/ParamName.h"
#include "testing/TempFolder.h"

#include <memory>
#include <optional>

namespace ExtensionsTests {
namespace {

namespace PRS = Tovik::Framework::PrimaryResourceSystem;
namespace RC = Tovik::Framework::ResourceCore;

// Both outcomes of a gate go into one log without times, so a single string shows the order of
// passed and refused tries. It takes the shared base type, so it serves the in-memory gate and the
// saved one alike.
void ListenToGate(Notes& notes, EXT::OneTimeGate& gate) {
    notes.Listen(gate.OnDone, "done");
    notes.Listen(gate.OnCouldntDo, "couldn't");
}

// The four tries read as: the first passes and marks the gate, the second is refused, the third
// passes after MarkUndone, the fourth is refused again. The gate is already marked by the third
// try when MarkDone is called, so marking twice is harmless, and neither mark call writes anything
// to the log.
TEST_F(ExtensionsTest, OneTimeActionDoesOnceUntilMarkedUndone) {
    auto& gate = Make<EXT::OneTimeAction>();
    ListenToGate(notes, gate);
    gate.TryToDo();
    gate.TryToDo();
    gate.MarkUndone();
    gate.TryToDo();
    gate.MarkDone();
    gate.TryToDo();
    EXPECT_EQ(notes.Text(), "done couldn't done couldn't");

    auto& manual = Make<EXT::OneTimeAction>();
    // With automatic marking off, a successful try leaves the gate open, so the second try passes
    // as well.
    manual.m_AutoMarkDone = false;
    notes.Clear();
    ListenToGate(notes, manual);
    manual.TryToDo();
    manual.TryToDo();
    EXPECT_EQ(notes.Text(), "done done");
}

// One run of the game: stored settings opened on the data folder's file, a world with the saved
// flag (a BoolResource under a fixed key, loaded when enabled) and a gate on it.
struct GameRun {
    // The order matters: the settings become current before the world exists, because the flag
    // reads its stored value from them when it is enabled. The key is set before the resource is
    // added for the same reason, since a resource loaded without its key could not find its value.
    explicit GameRun(const std::string& file) : settings(file) {
        Engine::StoredSettings::SetCurrent(&settings);
        world.MakeCurrent();
        auto resource = std::make_unique<PRS::BoolResource>();
        resource->SetName("TutorialShown");
        resource->SetKey(RC::UniqueID(kKey));
        // The pointer is taken before the unique_ptr is moved away. Moving hands over ownership
        // but leaves the object where it is, so it stays usable for as long as the world keeps the
        // asset.
        flag = resource.get();
        world.Assets().Add(std::move(resource), {});
        gate = &world.CreateSceneObject("Tutorial").AddComponent<EXT::PermanentOneTimeAction>();
        gate->m_IsDone = flag;
        ListenToGate(notes, *gate);
    }
    // The current settings were set to the address of a member, so the pointer is cleared before
    // that member is destroyed and the next run sets its own.
    ~GameRun() { Engine::StoredSettings::SetCurrent(nullptr); }

    static constexpr const char* kKey = "0c7d1f3a-5b2e-4c88-9a61-2f4e8d9b7a10";
    Engine::StoredSettings settings;
    Notes notes;
    Engine::World world;  // after the settings and notes: it goes first, saving as its assets disable
    PRS::BoolResource* flag = nullptr;
    EXT::PermanentOneTimeAction* gate = nullptr;
};

// Three runs share one file, each in its own block so that its world and settings are gone before
// the next run opens the file. The stored number goes from 1 after the first run to 0 after the
// second, and the third leaves it alone.
TEST(PermanentOneTimeActionTest, TheDoneMarkIsSavedAtOnceAndHoldsInTheNextRun) {
    Testing::TempFolder folder("sarvo-gates");
    ASSERT_FALSE(folder.Path().empty());
    const std::string file = folder.Path() + "/settings.db";
    {
        GameRun first(file);
        ASSERT_TRUE(first.settings.IsPersistent());
        first.gate->TryToDo();
        first.gate->TryToDo();
        EXPECT_EQ(first.notes.Text(), "done couldn't");
        // Saved at once: a second store on the same file sees it while this run is still going.
        Engine::StoredSettings reader(file);
        // The default of -1 tells a key that was never written from a stored 0, so this passes
        // only if the mark really reached the file.
        EXPECT_EQ(reader.GetInt(GameRun::kKey, -1), 1);
    }
    {
        GameRun second(file);
        // Checked before any try in this run, so the true value can only have come from the file.
        EXPECT_TRUE(second.flag->GetValue());
        second.gate->TryToDo();
        // Undoing the mark comes after the refused try and raises nothing itself, which is why the
        // log below holds a single "couldn't". The 0 is in the file at once, just as the 1 was.
        second.gate->MarkUndone();
        Engine::StoredSettings reader(file);
        EXPECT_EQ(reader.GetInt(GameRun::kKey, -1), 0);
        EXPECT_EQ(second.notes.Text(), "couldn't");
    }
    {
        GameRun third(file);
        // The flag starts false from the 0 stored by the second run. Without automatic marking
        // both tries pass and the flag is still false at the end.
        third.gate->m_AutoMarkDone = false;
        third.gate->TryToDo();
        third.gate->TryToDo();
        EXPECT_EQ(third.notes.Text(), "done done");
        EXPECT_FALSE(third.flag->GetValue());
    }
}

// With no flag resource there is nowhere to keep the mark, so MarkDone has no effect and the try
// after it passes like the first.
TEST_F(ExtensionsTest, PermanentOneTimeActionWithoutAResourceAlwaysDoes) {
    auto& gate = Make<EXT::PermanentOneTimeAction>();
    ListenToGate(notes, gate);
    gate.TryToDo();
    gate.MarkDone();
    gate.TryToDo();
    EXPECT_EQ(notes.Text(), "done done");
}

// The four tries meet no condition, a false one, a true one and a destroyed one. Only the false
// condition fails.
TEST_F(ExtensionsTest, ConditionalActionSucceedsWithoutAConditionAndFollowsOne) {
    auto& action = Make<EXT::ConditionalAction>();
    notes.Listen(action.OnSucceeded, "succeeded");
    notes.Listen(action.OnFailed, "failed");
    action.TryToDo();
    Flag& flag = Make<Flag>("Flag");
    action.m_Condition = &flag;
    action.TryToDo();
    flag.value = true;
    action.TryToDo();
    Engine::Object::Destroy(&flag.GetSceneObject());
    // A frame runs between the destruction and the next try, so the action meets a reference whose
    // object has really gone.
    world.Frame(kStep);
    action.TryToDo();  // a condition that is gone counts as none
    EXPECT_EQ(notes.Text(), "succeeded failed succeeded succeeded");
}

// An absent list (nullopt) and an empty vector are different inputs: the first leaves m_Conditions
// without a value and succeeds, the second gives it a value with no entries and fails.
struct MultiCase {
    const char* name;
    bool andGate;
    std::optional<std::vector<int>> conditions;  // 1 true, 0 false, -1 an empty entry
    const char* heard;
};
void PrintTo(const MultiCase& c, std::ostream* os) { *os << c.name; }

class MultiConditionTest : public ExtensionsTest, public ::testing::WithParamInterface<MultiCase> {};

// Besides the outcome, this checks that there is no early exit. With {0, 1} and the "and" gate the
// result is settled by the first flag, yet the second must still be asked once.
TEST_P(MultiConditionTest, CombinesEveryConditionAsked) {
    const MultiCase& c = GetParam();
    auto& action = Make<EXT::MultiConditionalAction>();
    action.m_AndGate = c.andGate;
    notes.Listen(action.OnSucceeded, "succeeded");
    notes.Listen(action.OnFailed, "failed");
    std::vector<Flag*> flags;
    if (c.conditions) {
        // Gives the list a value even if no entry follows, which is what makes the empty case
        // differ from the absent one.
        action.m_Conditions.emplace();
        for (int v : *c.conditions) {
            if (v < 0) {
                // An empty entry has no Flag behind it, so it is left out of the flags whose
                // questions are counted.
                action.m_Conditions->emplace_back(nullptr);
                continue;
            }
            Flag& flag = Make<Flag>("Flag");
            flag.value = v == 1;
            flags.push_back(&flag);
            action.m_Conditions->emplace_back(&flag);
        }
    }
    action.TryToDo();
    EXPECT_EQ(notes.Text(), c.heard);
    for (const Flag* flag : flags) EXPECT_EQ(flag->asked, 1) << "every condition is asked, once";
}

// Empty entries neither help nor hurt: {1, -1} passes the "and" gate and {-1, 1} the "or" gate on
// the strength of the real flag. A list of only {-1} fails with "or" because nothing in it was
// true, and an empty list fails even with "and".
INSTANTIATE_TEST_SUITE_P(
    Conditions, MultiConditionTest,
    ::testing::Values(MultiCase{"AbsentSucceeds", false, std::nullopt, "succeeded"},
                      MultiCase{"EmptyFails", true, std::vector<int>{}, "failed"},
                      MultiCase{"AndAllTrue", true, std::vector<int>{1, 1}, "succeeded"},
                      MultiCase{"AndOneFalse", true, std::vector<int>{0, 1}, "failed"},
                      MultiCase{"OrOneTrue", false, std::vector<int>{0, 1}, "succeeded"},
                      MultiCase{"OrAllFalse", false, std::vector<int>{0, 0}, "failed"},
                      MultiCase{"OrPassesOverAnEmptyEntry", false, std::vector<int>{-1, 1}, "succeeded"},
                      MultiCase{"AndPassesOverAnEmptyEntry", true, std::vector<int>{1, -1}, "succeeded"},
                      MultiCase{"OrOfOnlyEmptyEntriesFails", false, std::vector<int>{-1}, "failed"}),
    Testing::ByName());

// Unlike the multiple condition action, this one stops asking early. The null entry is passed
// over, the first flag answers false and ends the check, so the second is never reached and no
// contact is handed on.
TEST_F(ExtensionsTest, EnterCollision2DStopsAtTheFirstFalseCondition) {
    auto& enter = Make<EXT::EnterCollision2DEvent>();
    std::vector<const Engine::Contact2D*> contacts;
    // Keeps the pointers it is given instead of copies, so the test can check that listeners
    // receive the very contact passed to the hook.
    struct Sink {
        std::vector<const Engine::Contact2D*>* out;
        void Take(const Engine::Contact2D* contact) { out->push_back(contact); }
    } sink{&contacts};
    enter.OnEnter.AddListener(SARVO_METHOD(&sink, Sink::Take));
    Flag& first = Make<Flag>("First");
    Flag& second = Make<Flag>("Second");
    enter.m_Conditions = std::vector<EXT::Condition>{nullptr, &first, &second};
    Engine::Contact2D contact;
    contact.pointCount = 1;

    // The hook is called directly, so no bodies, colliders or physics step are needed to deliver a
    // contact.
    Engine::ComponentHooks::ContactEnter2D(enter, contact);
    EXPECT_TRUE(contacts.empty());
    EXPECT_EQ(first.asked, 1);
    EXPECT_EQ(second.asked, 0) << "later conditions are not asked";

    first.value = second.value = true;
    Engine::ComponentHooks::ContactEnter2D(enter, contact);
    ASSERT_EQ(contacts.size(), 1u);
    EXPECT_EQ(contacts[0], &contact);

    // With the list absent there is nothing to satisfy and the contact passes, bringing the total
    // to two.
    enter.m_Conditions.reset();
    Engine::ComponentHooks::ContactEnter2D(enter, contact);
    EXPECT_EQ(contacts.size(), 2u);
}

// Ending a routine that isn't running and starting one that is are both silent, so six start and
// end calls, counting the repeats, leave just one "start" and one "end". The gate's tries in
// between read the state at that moment: idle before the start, running after it.
TEST_F(ExtensionsTest, RoutineActionRaisesOnlyOnChangesAndServesAsACondition) {
    auto& routine = Make<EXT::RoutineAction>();
    notes.Listen(routine.OnStart, "start");
    notes.Listen(routine.OnEnd, "end");
    auto& gate = Make<EXT::ConditionalAction>();
    gate.m_Condition = &routine;
    notes.Listen(gate.OnSucceeded, "running");
    notes.Listen(gate.OnFailed, "idle");

    routine.EndRoutine();
    gate.TryToDo();
    routine.StartRoutine();
    routine.StartRoutine();
    gate.TryToDo();
    routine.EndRoutine();
    routine.EndRoutine();
    EXPECT_EQ(notes.Text(), "idle start running end");
    EXPECT_FALSE(routine.IsRunning());
}

}  // namespace
}  // namespace ExtensionsTests
