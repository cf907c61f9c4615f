// Counts heap allocations (the test program links the counting operator new) to hold the
// library to its rule: updating never allocates, and a warm pool makes recyclable tweens without
// allocating.
#include "TweenTestUtil.h"

#include "testing/AllocationCounter.h"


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
    const uint64_t before = Bench::AllocationCount();
    Round();
    const uint64_t allocations = Bench::AllocationCount() - before;
    EXPECT_EQ(allocations, 0);
    EXPECT_EQ(completed - completedBefore, 52);
    EXPECT_EQ(manager.ActiveCount(), 0u);
}

TEST_F(Allocations, UpdatingNeverAllocates) {
    for (int i = 0; i < 52; ++i) FloatTween(values[i], 1.0f, 0.5f).SetLoops(-1, LoopType::Yoyo).OnUpdate([] {});
    const uint64_t before = Bench::AllocationCount();
    Step(600);
    EXPECT_EQ(Bench::AllocationCount() - before, 0);
}

}  // namespace
}  // namespace Engine::TweenTest
