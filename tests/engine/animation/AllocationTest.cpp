// Counts heap allocations (the test program links the counting operator new) to hold the
// Animator to its rule: once bound, frames, parameter calls by name (known or already warned
// about), transitions and cross-fades allocate nothing.
#include "AnimationFixture.h"

#include "testing/AllocationCounter.h"



namespace AnimationTests {
namespace {

TEST_F(AnimationTest, SteadyStateFramesDoNotAllocate) {
    SpawnCharacter();
    animator->SetTrigger("NoSuchTrigger");  // warned once, here
    Frames(5);

    const uint64_t before = Bench::AllocationCount();
    for (int round = 0; round < 4; ++round) {
        animator->SetTrigger("Run");
        Frames(3);
        animator->SetBool("Jump", true);
        Frames(10);
        animator->SetBool("Jump", false);
        Frames(3);
        animator->SetTrigger("Collision");
        Frames(40);
        animator->SetTrigger("Idle");  // a cross-fade
        Frames(20);
        animator->SetTrigger("NoSuchTrigger");
        (void)animator->GetBool("Jump");
        (void)animator->IsInState("Idle");
    }
    const uint64_t during = Bench::AllocationCount() - before;
    EXPECT_EQ(during, 0) << "allocations in 304 frames of a bound Animator";
    EXPECT_TRUE(animator->IsInState("Idle"));
}

}  // namespace
}  // namespace AnimationTests
