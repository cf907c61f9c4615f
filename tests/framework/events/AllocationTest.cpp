// Raising an event with eight listeners allocates nothing. The test program links the counting
// operator new; only this thread's allocations during the work are counted.
#include "EventsFixture.h"

#include "framework/events/CustomAction.h"

#include "testing/AllocationCounter.h"

namespace EventsTests {
namespace {

using GES::CustomAction;
using GES::CustomEvent;

using AllocationTest = EventsTest;

long AllocationsDuring(const std::function<void()>& work) {
    Bench::AllocationScope scope;
    work();
    return static_cast<long>(scope.Count());
}

TEST_F(AllocationTest, TheCounterSeesAnAllocation) {
    // Through a volatile pointer, so the compiler cannot drop the pair of calls.
    EXPECT_GE(AllocationsDuring([] {
                  int* volatile p = new int(1);
                  delete p;
              }),
              1);
}

TEST_F(AllocationTest, RaisingWithEightListenersAllocatesNothing) {
    struct Counter : Engine::Object {
        using Engine::Object::Object;
        void Count(int v) { total += v; }
        void CountBoth(int v, Dog* dog) { total += v + (dog ? 1 : 0); }
        void Pet(int v, Animal* animal) { total += animal ? 1 : 0; }
        void Tick() { ++total; }
        long total = 0;
    };
    std::vector<std::unique_ptr<Counter>> counters;
    for (int i = 0; i < 8; ++i) counters.push_back(std::make_unique<Counter>("Counter" + std::to_string(i)));

    // Plain actions of the event's own signature, converters, and base-class conversions.
    CustomEvent<int, Dog*> event;
    for (int i = 0; i < 8; ++i) {
        Counter* counter = counters[static_cast<size_t>(i)].get();
        switch (i % 4) {
            case 0:
                event.AddListener(*GES::MakeAction(SARVO_METHOD(counter, Counter::CountBoth)));
                break;
            case 1:
                event.AddListener(*GES::MakeAction(SARVO_METHOD(counter, Counter::Count)));
                break;
            case 2:
                event.AddListener(*GES::MakeAction(SARVO_METHOD(counter, Counter::Pet)));
                break;
            default:
                event.AddListener(*GES::MakeAction(SARVO_METHOD(counter, Counter::Tick)));
                break;
        }
    }
    ASSERT_EQ(event.ListenerCount(), 8u);
    Dog rex("Rex");
    CustomEvent<> plainEvent;
    for (auto& counter : counters) plainEvent.AddListener(SARVO_METHOD(counter.get(), Counter::Tick));

    long allocations = AllocationsDuring([&] {
        for (int raise = 0; raise < 100; ++raise) {
            event.Invoke(2, &rex);
            plainEvent.Invoke();
        }
    });
    EXPECT_EQ(allocations, 0);
    long total = 0;
    for (auto& counter : counters) total += counter->total;
    EXPECT_EQ(total, 100 * (2 * 3 + 2 * 2 + 2 * 1 + 2 * 1) + 100 * 8);
}

}  // namespace
}  // namespace EventsTests
