// Counts heap allocations (this test program replaces the global operator new) to hold the
// library to its rule: updating never allocates, and a warm pool makes recyclable tweens without
// allocating.
#include "TweenTestUtil.h"

#include <cstdlib>
#include <new>

namespace {
long g_Allocations = 0;
}

void* operator new(std::size_t size) {
    ++g_Allocations;
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    ++g_Allocations;
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
// The nothrow forms too, so that every pointer our delete frees came from our new (aligned forms
// are left to the runtime: they pair with its own aligned delete).
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    ++g_Allocations;
    return std::malloc(size ? size : 1);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    ++g_Allocations;
    return std::malloc(size ? size : 1);
}
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

namespace Engine::TweenTest {
namespace {

class Allocations : public TweenFixture {
protected:
    // One round of what a game does: tweens of several kinds made, played to their end, some
    // killed early, a sequence with a callback, a delayed call.
    void Round() {
        for (int i = 0; i < 50; ++i) {
            FloatTween(values[i], 1.0f, 0.25f).SetRecyclable().SetLoops(2, LoopType::Yoyo).OnComplete([this] { ++completed; });
        }
        manager.Shake([this] { return position; }, [this](Vector3 v) { position = v; }, 0.25f, Vector3(1, 1, 1))
            .SetRecyclable();
        TweenHandle a = FloatTween(values[50], 1.0f, 0.25f).SetRecyclable();
        Sequence& s = manager.CreateSequence();
        s.Append(a).AppendCallback([this] { ++completed; }).SetRecyclable();
        manager.DelayedCall(0.25f, [this] { ++completed; }).SetRecyclable();
        TweenHandle early = FloatTween(values[51], 1.0f, 1.0f).SetRecyclable();
        Step(4);
        early.Kill();
        Step(60);
    }

    Value values[52];
    Vector3 position;
    int completed = 0;
};

TEST_F(Allocations, AWarmPoolMakesAndPlaysTweensWithoutAllocating) {
    manager.Prewarm(64, 4);
    for (int i = 0; i < 3; ++i) Round();  // warms the storage of shakes and sequences
    ASSERT_EQ(manager.ActiveCount(), 0u);
    const int completedBefore = completed;
    const long before = g_Allocations;
    Round();
    const long allocations = g_Allocations - before;
    EXPECT_EQ(allocations, 0);
    EXPECT_EQ(completed - completedBefore, 52);
    EXPECT_EQ(manager.ActiveCount(), 0u);
}

TEST_F(Allocations, UpdatingNeverAllocates) {
    for (int i = 0; i < 52; ++i) FloatTween(values[i], 1.0f, 0.5f).SetLoops(-1, LoopType::Yoyo).OnUpdate([] {});
    const long before = g_Allocations;
    Step(600);
    EXPECT_EQ(g_Allocations - before, 0);
}

}  // namespace
}  // namespace Engine::TweenTest
