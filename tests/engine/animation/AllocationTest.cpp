// Counts heap allocations (this test program replaces the global operator new) to hold the
// Animator to its rule: once bound, frames, parameter calls by name (known or already warned
// about), transitions and cross-fades allocate nothing.
#include "AnimationFixture.h"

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

namespace AnimationTests {
namespace {

TEST_F(AnimationTest, SteadyStateFramesDoNotAllocate) {
    SpawnCharacter();
    animator->SetTrigger("NoSuchTrigger");  // warned once, here
    Frames(5);

    const long before = g_Allocations;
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
    const long during = g_Allocations - before;
    EXPECT_EQ(during, 0) << "allocations in 304 frames of a bound Animator";
    EXPECT_TRUE(animator->IsInState("Idle"));
}

}  // namespace
}  // namespace AnimationTests
