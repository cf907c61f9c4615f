// The exact texts of the event model: refusals, a listener's exception in the log, and its context.
#include "EventsFixture.h"

#include "framework/events/ActionNotSupportedException.h"
#include "framework/events/CustomAction.h"

#include "engine/log/Log.h"

namespace EventsTests {
namespace {

using Engine::LogLevel;
using GES::ActionNotSupportedException;
using GES::CustomAction;
using GES::CustomEvent;

using MessagesTest = EventsTest;

// Returns the text of the refusal thrown by f, so a test can compare it as a plain string. If
// nothing is thrown, the result is "no exception" and the comparison fails with both texts shown;
// an exception of another type is not caught here and fails the test itself.
template <class F>
std::string ThrownMessage(F&& f) {
    try {
        f();
    } catch (const ActionNotSupportedException& e) {
        return e.what();
    }
    return "no exception";
}

TEST_F(MessagesTest, RefusalsNameTheEventsTypesAndTheAction) {
    CustomEvent<float, int> event;
    // One int parameter does not fit an event whose first argument is a float, so the action is
    // refused. It was never added, yet removing it throws as well instead of being ignored.
    CustomAction<int> action(SARVO_METHOD(&a, Listener::TakeInt));
    EXPECT_EQ(ThrownMessage([&] { event.AddListener(action); }),
              "CustomEvent of type [float, int] does not support registering action: TakeInt(int) of " + a.ToString());
    EXPECT_EQ(
        ThrownMessage([&] { event.RemoveListener(action); }),
        "CustomEvent of type [float, int] does not support unregistering action: TakeInt(int) of " + a.ToString());
}

TEST_F(MessagesTest, TheParameterlessEventsTypesAreVoid) {
    CustomEvent<> event;
    // An event without arguments has no value to give the int parameter. The message writes its
    // empty type list as [void], not as empty brackets.
    CustomAction<int> action(SARVO_METHOD(&a, Listener::TakeInt));
    EXPECT_EQ(ThrownMessage([&] { event.AddListener(action); }),
              "CustomEvent of type [void] does not support registering action: TakeInt(int) of " + a.ToString());
}

TEST_F(MessagesTest, TheDefaultMessageOfTheRefusal) {
    EXPECT_STREQ(ActionNotSupportedException().what(),
                 "BaseAction type is not supported to be added to or removed from the BaseEvent type");
}

TEST_F(MessagesTest, AListenersExceptionWithArguments) {
    Engine::LogCapture capture;
    CustomEvent<int, float> event;
    event.AddListener(*GES::MakeAction(SARVO_METHOD(&a, Listener::ThrowInt)));
    // The guard logs the listener's exception instead of letting it leave Invoke. The entry lists
    // the arguments of the raise, so 3 and 1.5f appear as {3, 1.5}.
    event.Invoke(3, 1.5f);
    ASSERT_EQ(capture.Entries().size(), 1u);
    const Engine::LogEntry& entry = capture.Entries()[0];
    EXPECT_EQ(entry.level, LogLevel::Error);
    EXPECT_EQ(entry.message,
              "Exception was caught by generic event system while invoking event. Event type: TypedCallable<int, "
              "float>, Problematic action: method `ThrowInt` of `" +
                  a.ToString() + "` with event arguments {3, 1.5}.\n===Exception: std::runtime_error: listener failed");
    // The listener's object becomes the entry's context, so the log can point to it.
    EXPECT_EQ(entry.contextText, a.ToString());
}

TEST_F(MessagesTest, AListenersExceptionWithoutArgumentsAndWithoutContext) {
    Engine::LogCapture capture;
    Plain plain;
    CustomEvent<> event;
    // Plain is named in the log by its type, EventsTests::Plain, and not by a ToString text, and
    // the entry's context text stays empty.
    event.AddListener(SARVO_METHOD(&plain, Plain::Throw));
    event.Invoke();
    ASSERT_EQ(capture.Entries().size(), 1u);
    EXPECT_EQ(capture.Entries()[0].message,
              "Exception was caught by generic event system while invoking event. Event type: TypedCallable<>, "
              "Problematic action: method `Throw` of `EventsTests::Plain` with no event arguments.\n"
              "===Exception: std::logic_error: plain failed");
    EXPECT_EQ(capture.Entries()[0].contextText, "");
}

TEST_F(MessagesTest, AnEmptyObjectArgumentIsWrittenAsNull) {
    Engine::LogCapture capture;
    Dog rex("Rex");
    CustomEvent<int, Dog*, Dog*> event;
    event.AddListener(*GES::MakeAction(SARVO_METHOD(&a, Listener::ThrowInt)));
    // The two Dog* arguments cover both cases of one parameter type: a live object is written with
    // its ToString text and a null pointer as null.
    event.Invoke(1, &rex, nullptr);
    EXPECT_TRUE(capture.ContainsFragment(LogLevel::Error, "with event arguments {1, " + rex.ToString() + ", null}."));
}

}  // namespace
}  // namespace EventsTests
