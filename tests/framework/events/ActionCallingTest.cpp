// Direct calls of stored actions: resolution by record and by container, the exact class rule,
// checkCast, and nested calls.
#include "WiringFixture.h"

#include "framework/events/ActionCallUtility.h"

#include "engine/core/Exceptions.h"
#include "engine/log/Log.h"

#include <functional>
#include "testing/ParamName.h"

namespace WiringTests {
namespace {

using GES::ActionRegisterData;
using GES::ActionCalling::ActionCallUtility;

// Fills in a record by hand without checking it, so the cases below can also store an index out of
// range or a holder that offers no actions.
ActionRegisterData Stored(Engine::Object* holder, int index) {
    ActionRegisterData data;
    data.m_Action = holder;
    data.m_ActionIndex = index;
    return data;
}

class ActionCallingTest : public WiringTest {
protected:
    // Offers three actions, as the calls below show: 0 TakeInt, 1 TakeFloat, 2 Ping. Index 3 is
    // thus the first one past the end.
    Receiver& receiver = Make<Receiver>("Receiver");
};

TEST_F(ActionCallingTest, AStoredParameterlessActionIsCalledOncePerCallWithTheHoldersCurrentState) {
    const ActionRegisterData ping = Stored(&receiver, 2);
    ActionCallUtility::Call(ping, false);
    // The record was made before this change, yet the second call reports 5: it stores the holder
    // and an index, and the holder's state is read when the action runs.
    receiver.state = 5;
    ActionCallUtility::Call(ping, true);
    EXPECT_EQ(Calls(), "Receiver.Ping(0) Receiver.Ping(5)");
    EXPECT_TRUE(ActionCallUtility::InitizeActionList().empty());  // the shared list is left clear
}

TEST_F(ActionCallingTest, ArgumentsReachTheActionOfTheirTypes) {
    // The last argument is checkCast and is not passed on; 0 is the action's index and 4 its
    // argument.
    ActionCallUtility::Call(&receiver, 0, 4, false);
    ActionCallUtility::Call<float>(Stored(&receiver, 1), 2.5f, false);
    EXPECT_EQ(Calls(), "Receiver.TakeInt(4) Receiver.TakeFloat(2.5)");
}

// Calls that do nothing and log nothing, whatever checkCast says.
struct SilentCase {
    const char* name;
    std::function<void(Receiver&, bool checkCast)> call;
    int resolutions;  // AddActions calls per call
};
// Found by gtest when it prints a parameter, so a failure shows the case's name and not the raw
// bytes of the struct.
void PrintTo(const SilentCase& c, std::ostream* os) { *os << c.name; }

// The first three are turned away before the holder is asked for its actions. An index past the
// end is known only once the list has been filled, so that case costs one AddActions per call.
const SilentCase kSilentCases[] = {
    {"EmptyRecord", [](Receiver&, bool check) { ActionCallUtility::Call(ActionRegisterData{}, check); }, 0},
    {"NullContainer", [](Receiver&, bool check) { ActionCallUtility::Call(nullptr, 0, check); }, 0},
    {"NegativeIndex", [](Receiver& r, bool check) { ActionCallUtility::Call(Stored(&r, -1), check); }, 0},
    {"IndexPastTheEnd", [](Receiver& r, bool check) { ActionCallUtility::Call(Stored(&r, 3), check); }, 1},
};

class SilentCallTest : public ActionCallingTest, public ::testing::WithParamInterface<SilentCase> {};

TEST_P(SilentCallTest, DoesNothing) {
    Engine::LogCapture log;
    for (bool checkCast : {false, true}) GetParam().call(receiver, checkCast);
    // The loop calls once for each value of checkCast, so the case past the end gives 2 * 1 = 2
    // and the others 0.
    EXPECT_EQ(receiver.addActionsCalls, 2 * GetParam().resolutions);
    EXPECT_EQ(Calls(), "");
    EXPECT_TRUE(log.Entries().empty());
}

INSTANTIATE_TEST_SUITE_P(ActionCalling, SilentCallTest, ::testing::ValuesIn(kSilentCases),
                         ::Testing::ByName());

// Calls whose holder or action class does not match: nothing with checkCast, a cast error without.
struct MismatchCase {
    const char* name;
    std::function<void(Receiver&, Engine::Object& bystander, bool checkCast)> call;
};
void PrintTo(const MismatchCase& c, std::ostream* os) { *os << c.name; }

// Classes must match exactly: an int is not converted for the float action, and a second argument
// is not dropped to fit TakeInt. The bystander is a valid object that offers no actions, so there
// the holder itself fails the cast.
const MismatchCase kMismatches[] = {
    {"ParameterlessCallOfAOneParameterAction",
     [](Receiver& r, Engine::Object&, bool check) { ActionCallUtility::Call(Stored(&r, 0), check); }},
    {"IntCallOfAFloatAction",
     [](Receiver& r, Engine::Object&, bool check) { ActionCallUtility::Call(&r, 1, 1, check); }},
    {"ArgumentsAreNotDropped",
     [](Receiver& r, Engine::Object&, bool check) { ActionCallUtility::Call(&r, 0, 1, 2.0f, check); }},
    {"HolderThatIsNoHandler",
     [](Receiver&, Engine::Object& bystander, bool check) { ActionCallUtility::Call(Stored(&bystander, 0), check); }},
};

class MismatchTest : public ActionCallingTest, public ::testing::WithParamInterface<MismatchCase> {};

TEST_P(MismatchTest, IsSilentWithCheckCastAndAnInvalidCastWithout) {
    Bystander& bystander = Make<Bystander>("Bystander");
    GetParam().call(receiver, bystander, true);
    // The throw must not leave actions in the shared list, where the next call would find them;
    // the last check of this test reads it.
    EXPECT_THROW(GetParam().call(receiver, bystander, false), Engine::InvalidCastException);
    EXPECT_EQ(Calls(), "");
    EXPECT_TRUE(ActionCallUtility::InitizeActionList().empty());
}

INSTANTIATE_TEST_SUITE_P(ActionCalling, MismatchTest, ::testing::ValuesIn(kMismatches),
                         ::Testing::ByName());

TEST_F(ActionCallingTest, AnActionThatCallsAnotherStoredActionRunsBoth) {
    Relay& first = Make<Relay>("First");
    Relay& second = Make<Relay>("Second");
    first.m_Next = Stored(&second, 0);
    second.m_Next = Stored(&receiver, 2);
    // Each Forward starts a call while the one before it is still running, so the shared list is
    // filled again before the outer call has returned. The outer call must not depend on its
    // contents from then on. The log runs from the outermost call inwards.
    ActionCallUtility::Call(Stored(&first, 0), false);
    EXPECT_EQ(Calls(), "First.Forward() Second.Forward() Receiver.Ping(0)");
}

TEST_F(ActionCallingTest, AnExceptionOfTheCalledMethodReachesTheCaller) {
    struct Thrower : Engine::Component, GES::IMultipleEventHandler {
        void Fail() { throw std::runtime_error("failed"); }
        void AddActions(ActionList list) override { list.Add(GES::MakeAction(SARVO_METHOD(this, Thrower::Fail))); }
        void AddOnDestroy(const DestroyCallback&) override {}
        void RemoveOnDestroy(const DestroyCallback&) override {}
    };
    Thrower& thrower = Make<Thrower>("Thrower");
    // checkCast is true here: it silences a mismatch of classes, not an exception from the method
    // that was called.
    EXPECT_THROW(ActionCallUtility::Call(&thrower, 0, true), std::runtime_error);
    EXPECT_TRUE(ActionCallUtility::InitizeActionList().empty());
}

}  // namespace
}  // namespace WiringTests
