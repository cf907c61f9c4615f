#pragma once
// Heap-allocation counting for benchmarks. Linking bench_common replaces the global operator
// new/delete (every form: plain, array, sized, aligned, nothrow) with versions that count each
// allocation, so a benchmark can report allocations per iteration:
//
//     const uint64_t before = Bench::AllocationCount();
//     for (auto _ : state) world.Frame(1.0 / 60.0);
//     state.counters["allocs_per_frame"] = double(Bench::AllocationCount() - before) / state.iterations();
//
// Only operator new is counted (malloc called directly by C code is not).
#include <cstdint>

// SARVO_UNDER_ASAN: built with AddressSanitizer (GCC says so with __SANITIZE_ADDRESS__, clang only
// through __has_feature), where coroutine frames always go to the heap.
#if defined(__SANITIZE_ADDRESS__)
#define SARVO_UNDER_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define SARVO_UNDER_ASAN 1
#endif
#endif

namespace Bench {

// Allocations made through operator new by every thread since the program started.
uint64_t AllocationCount();
// The same for the calling thread only.
uint64_t ThreadAllocationCount();
// Deallocations through operator delete (of a non-null pointer), every thread.
uint64_t DeallocationCount();
// True when the counting operators are the ones in use (an allocation made now is counted); a
// program whose figures rely on them checks this first.
bool CountingIsInUse();

// Counts the calling thread's allocations from construction on.
class AllocationScope {
public:
    AllocationScope() : m_Start(ThreadAllocationCount()) {}
    uint64_t Count() const { return ThreadAllocationCount() - m_Start; }

private:
    uint64_t m_Start;
};

}  // namespace Bench
