// The listener list of events: order, duplicates, converters, refusals, the base-class rule,
// exceptions in listeners and changes to the list while it is raised.
#include "EventsFixture.h"

#include "framework/events/ActionNotSupportedException.h"
#include "framework/events/CustomAction.h"

#include "engine/log/Log.h"

#include <memory>
#include "testing/ParamName.h"

namespace EventsTests {
namespace {

using GES::ActionNotSupportedException;
using GES::CustomAction;
using GES::CustomEvent;

using EventsCoreTest = EventsTest;

TEST_F(EventsCoreTest, RaisingAnEventThatNeverHadAListenerDoesNothing) {
    CustomEvent<int> event;
    event.Invoke(1);
    CustomAction<int> action(SARVO_METHOD(&a, Listener::TakeInt));
    event.RemoveListener(action);  // removing from an event without a list does nothing
    EXPECT_FALSE(event.HasActionList());
    EXPECT_EQ(Calls(), "");
}

TEST_F(EventsCoreTest, TheListIsMadeOnTheFirstListenerWithTheInitialCapacity) {
    CustomEvent<> event;
    EXPECT_FALSE(event.HasActionList());
    event.AddListener(SARVO_METHOD(&a, Listener::Plain));
    EXPECT_TRUE(event.HasActionList());
    EXPECT_EQ(event.ActionListCapacity(), 2u);
    event.RemoveAllListeners();
    EXPECT_TRUE(event.HasActionList());
    EXPECT_EQ(event.ListenerCount(), 0u);
}

TEST_F(EventsCoreTest, InitialEventSizeIsClampedToOneAndAbove) {
    GES::SystemSettings::SetInitialEventSize(0);
    EXPECT_EQ(GES::SystemSettings::InitialEventSize(), 1);
    GES::SystemSettings::SetInitialEventSize(-5);
    EXPECT_EQ(GES::SystemSettings::InitialEventSize(), 1);
    GES::SystemSettings::SetInitialEventSize(7);
    CustomEvent<> event;
    event.AddListener(SARVO_METHOD(&a, Listener::Plain));
    EXPECT_EQ(event.ActionListCapacity(), 7u);
}

TEST_F(EventsCoreTest, ListenersAddedAsABCAreCalledCBA) {
    CustomEvent<int> event;
    for (Listener* l : {&a, &b, &c}) event.AddListener(SARVO_METHOD(l, Listener::TakeInt));
    event.Invoke(4);
    EXPECT_EQ(Calls(), "C.TakeInt(4) B.TakeInt(4) A.TakeInt(4)");
}

TEST_F(EventsCoreTest, TheSameActionTwiceIsCalledTwiceAndOneDetachRemovesBoth) {
    CustomEvent<int> event;
    CustomAction<int> action(SARVO_METHOD(&a, Listener::TakeInt));
    event.AddListener(action);
    event.AddListener(action);
    event.AddListener(SARVO_METHOD(&b, Listener::TakeInt));
    event.Invoke(1);
    EXPECT_EQ(Calls(), "B.TakeInt(1) A.TakeInt(1) A.TakeInt(1)");
    event.RemoveListener(action);
    EXPECT_EQ(event.ListenerCount(), 1u);
    calls.clear();
    event.Invoke(2);
    EXPECT_EQ(Calls(), "B.TakeInt(2)");
}

TEST_F(EventsCoreTest, AParameterlessActionOnATwoArgumentEventDropsTheValues) {
    CustomEvent<int, float> event;
    CustomAction<> action(SARVO_METHOD(&a, Listener::Plain));
    event.AddListener(action);
    event.Invoke(1, 2.5f);
    event.Invoke(3, 4.5f);
    EXPECT_EQ(Calls(), "A.Plain() A.Plain()");
    CustomAction<> fresh(SARVO_METHOD(&a, Listener::Plain));
    event.RemoveListener(fresh);
    EXPECT_EQ(event.ListenerCount(), 0u);
}

TEST_F(EventsCoreTest, AShorterActionReceivesTheLeadingArguments) {
    CustomEvent<int, float, int> event;
    CustomAction<int, float> two(SARVO_METHOD(&a, Listener::TakeIntFloat));
    CustomAction<int> one(SARVO_METHOD(&b, Listener::TakeInt));
    event.AddListener(two);
    event.AddListener(one);
    event.Invoke(7, 1.5f, 9);
    EXPECT_EQ(Calls(), "B.TakeInt(7) A.TakeIntFloat(7, 1.5)");
}

TEST_F(EventsCoreTest, AnActionWhoseParameterDiffersFromTheFirstArgumentIsRefused) {
    CustomEvent<float, int> event;
    event.AddListener(SARVO_METHOD(&b, Listener::TakeFloatInt));
    CustomAction<int> action(SARVO_METHOD(&a, Listener::TakeInt));
    EXPECT_THROW(event.AddListener(action), ActionNotSupportedException);
    EXPECT_EQ(event.ListenerCount(), 1u);
    EXPECT_THROW(event.RemoveListener(action), ActionNotSupportedException);
    EXPECT_EQ(event.ListenerCount(), 1u);
}

// Actions with more parameters than the event has arguments.
struct RefusalCase {
    const char* name;
    std::function<void(Listener&)> attach;
    std::function<void(Listener&)> detach;
};
void PrintTo(const RefusalCase& c, std::ostream* os) { *os << c.name; }

const RefusalCase kRefusals[] = {
    {"ThreeParametersOnTwoArguments",
     [](Listener& l) {
         CustomEvent<int, float> event;
         CustomAction<int, float, int> action(SARVO_METHOD(&l, Listener::TakeThree));
         event.AddListener(action);
     },
     [](Listener& l) {
         CustomEvent<int, float> event;
         CustomAction<int, float, int> action(SARVO_METHOD(&l, Listener::TakeThree));
         event.RemoveListener(action);
     }},
    {"OneParameterOnParameterless",
     [](Listener& l) {
         CustomEvent<> event;
         CustomAction<int> action(SARVO_METHOD(&l, Listener::TakeInt));
         event.AddListener(action);
     },
     [](Listener& l) {
         CustomEvent<> event;
         CustomAction<int> action(SARVO_METHOD(&l, Listener::TakeInt));
         event.RemoveListener(action);
     }},
    {"TwoParametersOnParameterless",
     [](Listener& l) {
         CustomEvent<> event;
         CustomAction<int, float> action(SARVO_METHOD(&l, Listener::TakeIntFloat));
         event.AddListener(action);
     },
     [](Listener& l) {
         CustomEvent<> event;
         CustomAction<int, float> action(SARVO_METHOD(&l, Listener::TakeIntFloat));
         event.RemoveListener(action);
     }},
    {"MutableReferenceOnValue",
     [](Listener& l) {
         CustomEvent<int> event;
         CustomAction<int&> action(SARVO_METHOD(&l, Listener::TakeMutableInt));
         event.AddListener(action);
     },
     [](Listener& l) {
         CustomEvent<int> event;
         CustomAction<int&> action(SARVO_METHOD(&l, Listener::TakeMutableInt));
         event.RemoveListener(action);
     }},
};

class RefusalTest : public EventsTest, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(RefusalTest, AttachAndDetachAreRefused) {
    EXPECT_THROW(GetParam().attach(a), ActionNotSupportedException);
    EXPECT_THROW(GetParam().detach(a), ActionNotSupportedException);
}

INSTANTIATE_TEST_SUITE_P(Events, RefusalTest, ::testing::ValuesIn(kRefusals),
                         ::Testing::ByName());

TEST_F(EventsCoreTest, AnActionTakingABaseClassReceivesTheDerivedObject) {
    Dog rex("Rex");
    CustomEvent<Dog*> event;
    CustomAction<Animal*> pet(SARVO_METHOD(&a, Listener::TakeAnimal));
    CustomAction<IBarker*> hear(SARVO_METHOD(&b, Listener::TakeBarker));
    event.AddListener(pet);
    event.AddListener(hear);
    event.Invoke(&rex);
    event.Invoke(nullptr);
    EXPECT_EQ(Calls(), "B.TakeBarker(Rex barks) A.TakeAnimal(Rex) B.TakeBarker(null) A.TakeAnimal(null)");
    event.RemoveListener(pet);
    event.RemoveListener(hear);
    EXPECT_EQ(event.ListenerCount(), 0u);
}

TEST_F(EventsCoreTest, AShorterActionTakingABaseClassReceivesTheDerivedObject) {
    Dog rex("Rex");
    CustomEvent<Dog*, int> event;
    CustomAction<Animal*> pet(SARVO_METHOD(&a, Listener::TakeAnimal));
    event.AddListener(pet);
    event.Invoke(&rex, 3);
    EXPECT_EQ(a.lastAnimal, static_cast<Animal*>(&rex));
}

TEST_F(EventsCoreTest, DetachingAParameterlessActionLeavesTheOneParameterConverter) {
    CustomEvent<int, float> event;
    CustomAction<int> one(SARVO_METHOD(&a, Listener::TakeInt));
    CustomAction<> none(SARVO_METHOD(&a, Listener::Plain));
    event.AddListener(one);
    event.AddListener(none);
    event.RemoveListener(none);
    ASSERT_EQ(event.ListenerCount(), 1u);
    event.Invoke(5, 1.0f);
    EXPECT_EQ(Calls(), "A.TakeInt(5)");
}

TEST_F(EventsCoreTest, ADetachedConverterOfAnotherTargetStays) {
    CustomEvent<int, float> event;
    event.AddListener(*GES::MakeAction(SARVO_METHOD(&a, Listener::TakeInt)));
    event.AddListener(*GES::MakeAction(SARVO_METHOD(&b, Listener::TakeInt)));
    event.RemoveListener(*GES::MakeAction(SARVO_METHOD(&a, Listener::TakeInt)));
    event.Invoke(5, 1.0f);
    EXPECT_EQ(Calls(), "B.TakeInt(5)");
}

TEST_F(EventsCoreTest, AThrowingListenerIsLoggedAndTheOthersStillRun) {
    Engine::LogCapture capture;
    CustomEvent<int> event;
    event.AddListener(SARVO_METHOD(&a, Listener::TakeInt));
    event.AddListener(SARVO_METHOD(&b, Listener::ThrowInt));
    event.AddListener(SARVO_METHOD(&c, Listener::TakeInt));
    EXPECT_NO_THROW(event.Invoke(3));
    EXPECT_EQ(Calls(), "C.TakeInt(3) B.ThrowInt(3) A.TakeInt(3)");
    ASSERT_EQ(capture.Count(Engine::LogLevel::Error), 1u);
    EXPECT_TRUE(capture.ContainsFragment(Engine::LogLevel::Error, "method `ThrowInt`"));
}

TEST_F(EventsCoreTest, WithoutTheGuardAThrowingListenerStopsTheRaise) {
    Engine::LogCapture capture;
    GES::SystemSettings::m_CatchExceptions = false;
    CustomEvent<int> event;
    event.AddListener(SARVO_METHOD(&a, Listener::TakeInt));
    event.AddListener(SARVO_METHOD(&b, Listener::ThrowInt));
    event.AddListener(SARVO_METHOD(&c, Listener::TakeInt));
    EXPECT_THROW(event.Invoke(3), std::runtime_error);
    EXPECT_EQ(Calls(), "C.TakeInt(3) B.ThrowInt(3)");
    EXPECT_EQ(capture.Count(Engine::LogLevel::Error), 0u);
}

TEST_F(EventsCoreTest, AListenerThatDetachesItselfLeavesTheRestOfTheRaise) {
    CustomEvent<> event;
    event.AddListener(SARVO_METHOD(&a, Listener::Plain));
    event.AddListener(SARVO_METHOD(&b, Listener::Hook));
    event.AddListener(SARVO_METHOD(&c, Listener::Plain));
    b.hook = [&] { event.RemoveListener(SARVO_METHOD(&b, Listener::Hook)); };
    event.Invoke();
    EXPECT_EQ(Calls(), "C.Plain() B.Hook() A.Plain()");
    calls.clear();
    event.Invoke();
    EXPECT_EQ(Calls(), "C.Plain() A.Plain()");
}

TEST_F(EventsCoreTest, AListenerThatDetachesItselfAndThrowsIsStillLogged) {
    Engine::LogCapture capture;
    CustomEvent<> event;
    event.AddListener(SARVO_METHOD(&a, Listener::Plain));
    event.AddListener(SARVO_METHOD(&b, Listener::Hook));
    b.hook = [&] {
        event.RemoveAllListeners();
        throw std::runtime_error("gone");
    };
    event.Invoke();
    EXPECT_EQ(Calls(), "B.Hook()");  // the list was cleared below the walk
    EXPECT_TRUE(capture.ContainsFragment(Engine::LogLevel::Error, "method `Hook` of `B ("));
}

TEST_F(EventsCoreTest, AListenerAttachedDuringARaiseIsFirstCalledAtTheNext) {
    CustomEvent<> event;
    event.AddListener(SARVO_METHOD(&a, Listener::Plain));
    event.AddListener(SARVO_METHOD(&b, Listener::Hook));
    b.hook = [&] {
        event.AddListener(SARVO_METHOD(&c, Listener::Plain));
        b.hook = nullptr;
    };
    event.Invoke();
    EXPECT_EQ(Calls(), "B.Hook() A.Plain()");
    calls.clear();
    event.Invoke();
    EXPECT_EQ(Calls(), "C.Plain() B.Hook() A.Plain()");
}

TEST_F(EventsCoreTest, AListenerMayRaiseTheSameEventAgain) {
    CustomEvent<> event;
    event.AddListener(SARVO_METHOD(&a, Listener::Plain));
    event.AddListener(SARVO_METHOD(&b, Listener::Hook));
    b.hook = [&] {
        b.hook = nullptr;
        event.Invoke();
    };
    event.Invoke();
    EXPECT_EQ(Calls(), "B.Hook() B.Hook() A.Plain() A.Plain()");
}

TEST_F(EventsCoreTest, AnEmptyCallableOfTheEventsOwnCountIsKeptAndSkipped) {
    CustomEvent<int> event;
    CustomAction<int> empty{GES::TypedCallable<int>()};
    event.AddListener(empty);
    event.AddListener(SARVO_METHOD(&a, Listener::TakeInt));
    EXPECT_EQ(event.ListenerCount(), 2u);
    event.Invoke(1);
    EXPECT_EQ(Calls(), "A.TakeInt(1)");
    event.RemoveListener(empty);  // two empty callables are equal
    EXPECT_EQ(event.ListenerCount(), 1u);
}

TEST_F(EventsCoreTest, AnEmptyCallableWithFewerParametersFailsAsANullArgument) {
    CustomEvent<int, float> event;
    CustomAction<int> empty{GES::TypedCallable<int>()};
    try {
        event.AddListener(empty);
        FAIL() << "no exception";
    } catch (const Engine::ArgumentNullException& e) {
        EXPECT_EQ(std::string(e.what()),
                  "Value cannot be null. Parameter name: The internal action of ActionConverter1Args<int, float> can "
                  "not be null");
    }
    EXPECT_FALSE(event.HasActionList());
}

TEST_F(EventsCoreTest, ValuesAndReferencesOfTheSameTypeFit) {
    Dog rex("Rex");
    CustomEvent<std::string, Dog&> event;
    event.AddListener(SARVO_METHOD(&a, Listener::TakeText));
    CustomAction<const std::string&, Dog&> both(SARVO_METHOD(&b, Listener::TakeTextDog));
    event.AddListener(both);
    event.Invoke("hello", rex);
    EXPECT_EQ(Calls(), "B.TakeTextDog(hello, Rex) A.TakeText(hello)");
}

TEST_F(EventsCoreTest, AConstMethodCanListen) {
    CustomEvent<int> event;
    const Listener& constant = a;
    event.AddListener(SARVO_METHOD(&constant, Listener::ConstMethod));
    event.Invoke(2);
    EXPECT_EQ(Calls(), "A.ConstMethod(2)");
}

TEST_F(EventsCoreTest, SixArgumentsReachASixParameterAndAFiveParameterListener) {
    struct Six : Engine::Object {
        using Engine::Object::Object;
        void All(int a, int b, int c, int d, int e, int f) {
            Note(fmt::format("All {0}{1}{2}{3}{4}{5}", a, b, c, d, e, f));
        }
        void Five(int a, int b, int c, int d, int e) { Note(fmt::format("Five {0}{1}{2}{3}{4}", a, b, c, d, e)); }
    } six("Six");
    CustomEvent<int, int, int, int, int, int> event;
    event.AddListener(*GES::MakeAction(SARVO_METHOD(&six, Six::All)));
    event.AddListener(*GES::MakeAction(SARVO_METHOD(&six, Six::Five)));
    event.Invoke(1, 2, 3, 4, 5, 6);
    EXPECT_EQ(Calls(), "Five 12345 All 123456");
}

}  // namespace
}  // namespace EventsTests
