// The raise path's hold on entries removed while it runs: they are kept until the outermost raise
// ends, so the listener being called can still be named when it throws.
#include "EventsFixture.h"

#include "engine/log/Log.h"
#include "testing/ParamName.h"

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

// An entry removed during a raise is released when the outermost raise ends, however it ends: with
// the guard on (the exception is logged) or off (the exception leaves Invoke), from the outer raise
// or a nested one. Afterwards a removal outside any raise releases at once.
struct EndOfRaise {
    const char* name;
    bool guard;
    bool nested;
};

class RaiseEndTest : public EventsTest, public ::testing::WithParamInterface<EndOfRaise> {};

TEST_P(RaiseEndTest, ReleasesWhatWasRemovedDuringIt) {
    Engine::LogCapture log;
    GES::SystemSettings::m_CatchExceptions = GetParam().guard;
    CustomEvent<> event;
    auto entry = event.GetCustomAction(GES::TypedCallable<>(SARVO_METHOD(&a, Listener::Hook)));
    std::weak_ptr<const void> watch = entry;
    event.AddListener(std::move(entry));
    int depth = 0;
    a.hook = [&] {
        if (GetParam().nested && ++depth == 1) {
            event.Invoke();
            return;
        }
        event.RemoveListener(SARVO_METHOD(&a, Listener::Hook));
        throw std::runtime_error("removed, then thrown");
    };
    if (GetParam().guard) {
        EXPECT_NO_THROW(event.Invoke());
    } else {
        EXPECT_THROW(event.Invoke(), std::runtime_error);
    }
    EXPECT_TRUE(watch.expired());
    EXPECT_EQ(event.ListenerCount(), 0u);

    auto later = event.GetCustomAction(GES::TypedCallable<>(SARVO_METHOD(&b, Listener::Plain)));
    std::weak_ptr<const void> watchLater = later;
    event.AddListener(std::move(later));
    event.RemoveListener(SARVO_METHOD(&b, Listener::Plain));
    EXPECT_TRUE(watchLater.expired());  // no raise is under way any more
}

INSTANTIATE_TEST_SUITE_P(Ends, RaiseEndTest,
                         ::testing::Values(EndOfRaise{"GuardOn", true, false}, EndOfRaise{"GuardOff", false, false},
                                           EndOfRaise{"GuardOnNested", true, true},
                                           EndOfRaise{"GuardOffNested", false, true}),
                         ::Testing::ByName());

}  // namespace
}  // namespace EventsTests
