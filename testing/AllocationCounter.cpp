// The replacement global operator new/delete that count allocations (see AllocationCounter.h).
#include "testing/AllocationCounter.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

// Relaxed order is enough for both totals: each addition is atomic, so none is lost, and no other
// data is published through them.
std::atomic<uint64_t> g_Allocations{0};
std::atomic<uint64_t> g_Deallocations{0};
thread_local uint64_t t_Allocations = 0;  // trivial type: no TLS initialisation guard

inline void Count() noexcept {
    g_Allocations.fetch_add(1, std::memory_order_relaxed);
    ++t_Allocations;
}

// Shared by the plain forms of operator new: returns memory or throws, and counts once per
// success, however many tries it took.
inline void* Allocate(std::size_t size) {
    // malloc(0) may return null, which would look like a failure here, while operator new must
    // give a non-null pointer even for size 0.
    if (size == 0) size = 1;
    for (;;) {
        if (void* p = std::malloc(size)) {
            Count();
            return p;
        }
        // The standard's protocol for a failed allocation: the installed handler may free some
        // memory, after which the loop tries again, or it may throw and so leave the loop. The
        // handler is fetched anew each time because it may have installed another one.
        std::new_handler handler = std::get_new_handler();
        if (!handler) throw std::bad_alloc();
        handler();
    }
}

inline void* AllocateAligned(std::size_t size, std::align_val_t alignment) {
    std::size_t align = static_cast<std::size_t>(alignment);
    // posix_memalign wants a power of two that is also a multiple of the pointer size. With 8-byte
    // pointers a request for 4 is raised to 8, which still satisfies it; 64 stays 64.
    if (align < sizeof(void*)) align = sizeof(void*);
    if (size == 0) size = 1;
    for (;;) {
        void* p = nullptr;
        if (posix_memalign(&p, align, size) == 0) {
            Count();
            return p;
        }
        std::new_handler handler = std::get_new_handler();
        if (!handler) throw std::bad_alloc();
        handler();
    }
}

// Serves plain and aligned memory alike, since free also takes what posix_memalign returned.
// Deleting null is allowed and is not counted.
inline void Free(void* p) noexcept {
    if (!p) return;
    g_Deallocations.fetch_add(1, std::memory_order_relaxed);
    std::free(p);
}

}  // namespace

namespace Bench {
uint64_t AllocationCount() { return g_Allocations.load(std::memory_order_relaxed); }
uint64_t ThreadAllocationCount() { return t_Allocations; }
uint64_t DeallocationCount() { return g_Deallocations.load(std::memory_order_relaxed); }
}  // namespace Bench

// ---- allocation ----
void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
void* operator new(std::size_t size, std::align_val_t a) { return AllocateAligned(size, a); }
void* operator new[](std::size_t size, std::align_val_t a) { return AllocateAligned(size, a); }

// The nothrow forms reuse the throwing path and turn its exception into null, including one thrown
// by the new-handler. A failed request adds nothing to the counts.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return Allocate(size);
    } catch (...) {
        return nullptr;
    }
}

bool Bench::CountingIsInUse() {
    const uint64_t before = AllocationCount();
    // The volatile pointer keeps the compiler from removing the new and delete as a pair without
    // effect, which would leave the count unchanged. The comparison is exact and the total covers
    // all threads, so an allocation by another thread in between gives false; call this while no
    // other thread allocates.
    int* volatile p = new int(1);
    delete p;
    return AllocationCount() == before + 1;
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return Allocate(size);
    } catch (...) {
        return nullptr;
    }
}
void* operator new(std::size_t size, std::align_val_t a, const std::nothrow_t&) noexcept {
    try {
        return AllocateAligned(size, a);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, std::align_val_t a, const std::nothrow_t&) noexcept {
    try {
        return AllocateAligned(size, a);
    } catch (...) {
        return nullptr;
    }
}

// ---- deallocation ----
void operator delete(void* p) noexcept { Free(p); }
// The forms differ only in their signatures: size, alignment and the nothrow tag are ignored, as
// free needs just the pointer. Each form has to end in Free, because the memory came from malloc
// or posix_memalign and the deallocation count is kept there.
void operator delete[](void* p) noexcept { Free(p); }
void operator delete(void* p, std::size_t) noexcept { Free(p); }
void operator delete[](void* p, std::size_t) noexcept { Free(p); }
void operator delete(void* p, std::align_val_t) noexcept { Free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { Free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { Free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { Free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { Free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { Free(p); }
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept { Free(p); }
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept { Free(p); }
