// Raising an event with eight listeners allocates nothing. This file replaces the global
// operator new for the whole test program; it counts only while g_Counting is set.
#include "EventsFixture.h"

#include "framework/events/CustomAction.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
std::atomic<bool> g_Counting{false};
std::atomic<long> g_Allocations{0};

void* Allocate(std::size_t size) {
    if (g_Counting.load(std::memory_order_relaxed)) g_Allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}
}  // namespace

void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

namespace EventsTests {
namespace {

using GES::CustomAction;
using GES::CustomEvent;

using AllocationTest = EventsTest;

long AllocationsDuring(const std::function<void()>& work) {
    g_Allocations = 0;
    g_Counting = true;
    work();
    g_Counting = false;
    return g_Allocations.load();
}

TEST_F(AllocationTest, TheCounterSeesAnAllocation) {
    EXPECT_GE(AllocationsDuring([] { delete new int(1); }), 1);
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
        Counter* counter = counters[i].get();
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
