// InlineFunction: stores callables inline, moves them, destroys them once.
#include "engine/tween/InlineFunction.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace Engine {
namespace {

// Checks that a wrapper owns the callable it is given: it can be called, tested for emptiness,
// moved and reset, and it ends the callable's life once. Triple and Counted supply callables;
// Counted also points at a counter held by the test, which must outlive it. Moving a Counted nulls
// the source's pointer, so however often the wrapper moves its content, only the last holder adds
// to the count.
struct Counted {
    explicit Counted(int* counter) : destroyed(counter) {}
    Counted(Counted&& o) noexcept : destroyed(o.destroyed) { o.destroyed = nullptr; }
    ~Counted() {
        if (destroyed) ++*destroyed;
    }
    int operator()(int x) const { return x * 2; }
    int* destroyed;
};

int Triple(int x) { return x * 3; }

TEST(InlineFunction, CallsWhatItHolds) {
    int base = 10;
    InlineFunction<int(int)> f = [&base](int x) { return base + x; };
    EXPECT_TRUE(f);
    EXPECT_EQ(f(5), 15);
    InlineFunction<int(int)> g = &Triple;
    EXPECT_EQ(g(5), 15);
    // A null function pointer must leave the wrapper empty, so that testing it tells a caller not
    // to call.
    int (*null)(int) = nullptr;
    InlineFunction<int(int)> h = null;
    EXPECT_FALSE(h);
    InlineFunction<void()> empty;
    EXPECT_FALSE(empty);
    InlineFunction<void()> fromNull = nullptr;
    EXPECT_FALSE(fromNull);
}

TEST(InlineFunction, MutableStateStaysWithTheHolder) {
    InlineFunction<int()> counter = [n = 0]() mutable { return ++n; };
    EXPECT_EQ(counter(), 1);
    EXPECT_EQ(counter(), 2);
    // The move carries the captured n = 2 along, so the next call gives 3.
    InlineFunction<int()> moved = std::move(counter);
    EXPECT_FALSE(counter);  // NOLINT: moved-from is empty by contract
    EXPECT_EQ(moved(), 3);
}

TEST(InlineFunction, DestroysItsCallableExactlyOnce) {
    int destroyed = 0;
    {
        InlineFunction<int(int)> f = Counted(&destroyed);
        EXPECT_EQ(f(4), 8);
        InlineFunction<int(int)> g = std::move(f);
        EXPECT_EQ(destroyed, 0);
        g = nullptr;
        EXPECT_EQ(destroyed, 1);
        // The temporary is moved into g and its own destructor adds nothing, so the count stays 1
        // until g leaves the scope.
        g = Counted(&destroyed);
    }
    EXPECT_EQ(destroyed, 2);
}

TEST(InlineFunction, HoldsNonTrivialCaptures) {
    auto shared = std::make_shared<std::string>("held");
    // Watches the string without keeping it alive, so expired() shows when the last wrapper lets
    // go of its capture.
    std::weak_ptr<std::string> watch = shared;
    InlineFunction<size_t()> f = [s = std::move(shared)] { return s->size(); };
    EXPECT_EQ(f(), 4u);
    InlineFunction<size_t()> g = std::move(f);
    EXPECT_FALSE(watch.expired());
    g.Reset();
    EXPECT_TRUE(watch.expired());
}

TEST(InlineFunction, SizeIsCapacityPlusOnePointer) {
    // 48 bytes of storage plus one 8-byte pointer make 56.
    static_assert(sizeof(InlineFunction<void(), 48>) == 56);
    static_assert(sizeof(InlineFunction<void(), 16>) == 24);
    // A capture of exactly the capacity fits.
    struct Big {
        char bytes[48];
    };
    InlineFunction<int(), 48> f = [b = Big{{7}}] { return static_cast<int>(b.bytes[0]); };
    EXPECT_EQ(f(), 7);
}

}  // namespace
}  // namespace Engine
