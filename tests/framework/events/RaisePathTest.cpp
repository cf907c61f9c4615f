// The raise path's hold on entries removed while it runs: they are kept until the outermost raise
// ends, so the listener being called can still be named when it throws.
#include "EventsFixture.h"

#include "engine/log/Log.h"

namespace EventsTests {
namespace {

using GES::CustomEvent;

using RaisePathTest = EventsTest;

TEST_F(RaisePathTest, AListenerThatClearsTheListAndThrowsIsLoggedAndEndsTheRaise) {
    Engine::LogCapture log;
    CustomEvent<> event;
    event.AddListener(SARVO_METHOD(&b, Listener::Plain));
    event.AddListener(SARVO_METHOD(&a, Listener::Hook));
    a.hook = [&] {
        event.RemoveAllListeners();
        throw std::runtime_error("cleared");
    };
    event.Invoke();
    EXPECT_EQ(Calls(), "A.Hook()");  // B's index is gone: the walk skips it
    EXPECT_EQ(event.ListenerCount(), 0u);
    EXPECT_TRUE(log.ContainsFragment(Engine::LogLevel::Error, "method `Hook` of `A "));
}

TEST_F(RaisePathTest, AnEntryRemovedInANestedRaiseOutlivesTheOuterCall) {
    Engine::LogCapture log;
    CustomEvent<> event;
    event.AddListener(SARVO_METHOD(&b, Listener::Plain));
    event.AddListener(SARVO_METHOD(&a, Listener::Hook));
    int depth = 0;
    a.hook = [&] {
        if (++depth == 1) {
            event.Invoke();  // the inner raise removes A, then the outer call goes on and throws
            throw std::runtime_error("outer");
        }
        event.RemoveListener(SARVO_METHOD(&a, Listener::Hook));
    };
    event.Invoke();
    // Outer A, inner A (removes itself), inner B; the outer raise then goes on to B.
    EXPECT_EQ(Calls(), "A.Hook() A.Hook() B.Plain() B.Plain()");
    EXPECT_EQ(log.Count(Engine::LogLevel::Error), 1u);
    EXPECT_TRUE(log.ContainsFragment(Engine::LogLevel::Error, "method `Hook` of `A "));
    calls.clear();
    event.Invoke();
    EXPECT_EQ(Calls(), "B.Plain()");
}

}  // namespace
}  // namespace EventsTests
