/*
 * Runs coroutines as routines that pause on waits and are resumed by the scheduler's frame and
 * step passes. Start puts a routine in a record and runs it to its first wait; an awaiter notes in
 * that record what it waits for, and Due decides at each later pass whether to resume it. A
 * routine awaiting another shares its record with it, and the record's current handle is the
 * innermost one. Finish and Stop both lead to Release, which frees the record for reuse and
 * destroys the frame.
 */
#include "engine/core/Routine.h"

#include "engine/core/Component.h"
#include "engine/log/Log.h"

namespace Engine {

// ---- routine frames ----
//
// Freed frames are kept per thread in size classes of 64 bytes (up to 2 KB; larger frames go to the
// heap directly) and handed out again for the next frame of that class. The cache only grows to
// the most frames alive at once. Under AddressSanitizer every frame goes to the heap, so a frame
// used after its end is still caught.
namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kCacheFrames = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kCacheFrames = false;
#else
constexpr bool kCacheFrames = true;
#endif
#else
constexpr bool kCacheFrames = true;
#endif

constexpr std::size_t kFrameGranule = 64;
constexpr std::size_t kFrameClasses = 32;

struct FreeFrame {
    FreeFrame* next;
};

// Plain thread storage, never destroyed, so frames freed late in a thread's exit still find it;
// the guard hands the cached frames back to the heap when the thread ends and sends any frame
// freed after that straight to the heap.
struct FrameCache {
    FreeFrame* heads[kFrameClasses];
    bool closed;
};
thread_local FrameCache t_Frames{};

struct FrameCacheGuard {
    ~FrameCacheGuard() {
        t_Frames.closed = true;
        for (FreeFrame*& head : t_Frames.heads)
            while (head) ::operator delete(std::exchange(head, head->next));
    }
};
thread_local FrameCacheGuard t_FramesGuard;

// Rounds up to whole granules, counting classes from 0: 64 bytes gives class 0, 65 gives 1, 2048
// gives 31, and 2049 gives 32, which is past the cache.
std::size_t FrameClass(std::size_t size) { return (size + kFrameGranule - 1) / kFrameGranule - 1; }

}  // namespace

void* Routine::promise_type::operator new(std::size_t size) {
    const std::size_t c = FrameClass(size);
    if (!kCacheFrames || c >= kFrameClasses) return ::operator new(size);
    (void)&t_FramesGuard;  // odr-use: the guard is made with the first cached frame of the thread
    if (FreeFrame* frame = t_Frames.heads[c]) {
        t_Frames.heads[c] = frame->next;
        return frame;
    }
    // Allocates the full class size, not the requested one, since a larger frame of the same class
    // may get this block later.
    return ::operator new((c + 1) * kFrameGranule);
}

void Routine::promise_type::operator delete(void* frame, std::size_t size) noexcept {
    const std::size_t c = FrameClass(size);
    if (!kCacheFrames || c >= kFrameClasses || t_Frames.closed) {
        ::operator delete(frame);
        return;
    }
    auto* free = static_cast<FreeFrame*>(frame);
    free->next = t_Frames.heads[c];
    t_Frames.heads[c] = free;
}

std::coroutine_handle<> Routine::promise_type::FinalAwaiter::await_suspend(std::coroutine_handle<promise_type> h) noexcept {
    promise_type& p = h.promise();
    // A finished child hands control straight to the routine awaiting it and makes that the
    // record's current handle. With no parent, the no-op handle returns control to Resume, which
    // then sees that the top frame is done.
    if (p.continuation) {
        if (p.record) p.record->current = p.continuation;
        return p.continuation;
    }
    return std::noop_coroutine();
}

std::coroutine_handle<> Routine::await_suspend(std::coroutine_handle<promise_type> parent) noexcept {
    promise_type& child = m_Handle.promise();
    child.continuation = parent;
    // The child takes over the parent's record, so waits begun inside it reach the same scheduler
    // entry and the next Resume enters the child, not the suspended parent.
    child.record = parent.promise().record;
    if (child.record) child.record->current = m_Handle;
    return m_Handle;
}

void Routine::await_resume() {
    if (m_Handle && m_Handle.promise().exception) std::rethrow_exception(m_Handle.promise().exception);
}

namespace Wait {

namespace {
RoutineRecord* RecordOf(std::coroutine_handle<Routine::promise_type> h) { return h.promise().record; }
void Begin(RoutineRecord* r, WaitKind kind) {
    r->wait = kind;
    r->scheduler->MarkWaitBegun(*r);
}
}  // namespace

void NextFrameAwaiter::await_suspend(std::coroutine_handle<Routine::promise_type> h) const noexcept {
    if (RoutineRecord* r = RecordOf(h)) Begin(r, WaitKind::NextFrame);
}

void NextStepAwaiter::await_suspend(std::coroutine_handle<Routine::promise_type> h) const noexcept {
    if (RoutineRecord* r = RecordOf(h)) Begin(r, WaitKind::NextStep);
}

void SecondsAwaiter::await_suspend(std::coroutine_handle<Routine::promise_type> h) const noexcept {
    RoutineRecord* r = RecordOf(h);
    if (!r) return;
    Begin(r, real ? WaitKind::RealSeconds : WaitKind::Seconds);
    // The deadline is absolute on the chosen clock: waiting 2.5 seconds from time 10 stores 12.5,
    // and Due lets it through from then on.
    r->until = (real ? r->scheduler->RealTime() : r->scheduler->GameTime()) + seconds;
}

void SuspendOnCondition(std::coroutine_handle<Routine::promise_type> h, bool (*test)(void*), void* data,
                        bool whileTrue) noexcept {
    RoutineRecord* r = RecordOf(h);
    if (!r) return;
    Begin(r, WaitKind::Condition);
    r->condition = test;
    // Stored as a bare pointer, so the data must stay valid until the wait ends.
    r->conditionData = data;
    r->conditionWhile = whileTrue;
}

}  // namespace Wait

bool RoutineHandleAwaiter::await_ready() const noexcept { return !target; }

void RoutineHandleAwaiter::await_suspend(std::coroutine_handle<Routine::promise_type> h) const noexcept {
    RoutineRecord* r = h.promise().record;
    if (!r) return;
    r->wait = WaitKind::OtherRoutine;
    r->scheduler->MarkWaitBegun(*r);
    r->waitingOn = target;
}

RoutineScheduler::~RoutineScheduler() { StopAll(); }

RoutineRecord* RoutineScheduler::Find(RoutineHandle handle) {
    // Handle indices are 1-based: 0 means none, and index 1 is m_Records[0].
    if (handle.index == 0 || handle.index > m_Records.size()) return nullptr;
    RoutineRecord& r = m_Records[handle.index - 1];
    return r.inUse && r.generation == handle.generation ? &r : nullptr;
}

const RoutineRecord* RoutineScheduler::Find(RoutineHandle handle) const {
    return const_cast<RoutineScheduler*>(this)->Find(handle);
}

bool RoutineScheduler::IsRunning(RoutineHandle handle) const {
    const RoutineRecord* r = Find(handle);
    return r && !r->stopRequested;
}

RoutineHandle RoutineScheduler::Start(Routine routine, Component* owner) {
    if (!routine.IsValid()) return {};
    uint32_t index;
    if (!m_Free.empty()) {
        index = m_Free.back();
        m_Free.pop_back();
    } else {
        m_Records.emplace_back();
        index = static_cast<uint32_t>(m_Records.size());
    }
    RoutineRecord& r = m_Records[index - 1];
    // The generation outlives the reset: Release has raised it on a reused slot, so handles to the
    // earlier routine stay invalid.
    uint32_t generation = r.generation;
    r = RoutineRecord{};
    r.generation = generation;
    r.index = index;
    r.inUse = true;
    r.owner = owner;
    r.scheduler = this;
    r.top = std::exchange(routine.m_Handle, {});
    r.current = r.top;
    // The frame points back at its record from here on, so records must keep their address while
    // m_Records grows.
    r.top.promise().record = &r;
    if (owner) {
        r.nextOfOwner = owner->m_FirstRoutine;
        if (r.nextOfOwner) m_Records[r.nextOfOwner - 1].previousOfOwner = index;
        owner->m_FirstRoutine = index;
    }
    ++m_Running;
    // Made before Resume, because a routine that ends in its first run is released there, which
    // raises the generation; the caller then holds a handle that Find rejects.
    RoutineHandle handle{index, generation};
    Resume(r);
    return handle;
}

void RoutineScheduler::Resume(RoutineRecord& r) {
    // A running routine may start another, so the outer one is restored afterwards.
    RoutineRecord* outer = m_Executing;
    m_Executing = &r;
    r.wait = WaitKind::None;
    r.current.resume();
    m_Executing = outer;
    if (r.stopRequested || r.top.done()) Finish(r);
}

void RoutineScheduler::Finish(RoutineRecord& r) {
    if (r.top.done() && !r.stopRequested && r.top.promise().exception) {
        try {
            std::rethrow_exception(r.top.promise().exception);
        } catch (const std::exception& e) {
            Log::Exception(e, r.owner);
        } catch (...) {
            Log::Error("A routine ended with an unknown exception.", r.owner);
        }
    }
    Release(r);
}

void RoutineScheduler::Release(RoutineRecord& r) {
    if (!r.inUse) return;
    // The record is emptied and freed before the frame is destroyed, because the destructors can
    // call back into the scheduler and may even reuse this slot; from there on only the local
    // handle is used.
    auto top = r.top;
    r.inUse = false;
    r.top = {};
    r.current = {};
    Disown(r);
    if (++r.generation == 0) r.generation = 1;
    --m_Running;
    m_Free.push_back(r.index);
    // Destroying the frame runs the destructors of its locals (which may stop other routines).
    if (top) top.destroy();
}

void RoutineScheduler::Disown(RoutineRecord& r) {
    if (!r.owner) return;
    // A previous index of 0 means the record heads the list, so the owner's own link is moved
    // instead.
    if (r.previousOfOwner) m_Records[r.previousOfOwner - 1].nextOfOwner = r.nextOfOwner;
    else r.owner->m_FirstRoutine = r.nextOfOwner;
    if (r.nextOfOwner) m_Records[r.nextOfOwner - 1].previousOfOwner = r.previousOfOwner;
    r.previousOfOwner = r.nextOfOwner = 0;
    r.owner = nullptr;
}

void RoutineScheduler::Stop(RoutineHandle handle) {
    RoutineRecord* r = Find(handle);
    if (!r) return;
    // A frame can't be destroyed while it is executing, so the routine is marked and Resume
    // finishes it. Leaving the owner's list now also keeps the loop in StopOwnedBy moving on.
    if (r == m_Executing || r->stopRequested) {
        r->stopRequested = true;  // released when it suspends; its owner may be gone by then
        Disown(*r);
        return;
    }
    r->stopRequested = true;
    Release(*r);
}

void RoutineScheduler::StopOwnedBy(const Component* owner) {
    if (m_Running == 0 || !owner) return;
    // Each Stop takes the record off the owner's list.
    while (const uint32_t first = owner->m_FirstRoutine) {
        Stop(RoutineHandle{first, m_Records[first - 1].generation});
        if (owner->m_FirstRoutine == first) break;  // never: a stopped record is always taken off
    }
}

void RoutineScheduler::StopAll() {
    for (size_t i = 0; i < m_Records.size(); ++i) {
        RoutineRecord& r = m_Records[i];
        if (r.inUse) Stop(RoutineHandle{static_cast<uint32_t>(i + 1), r.generation});
    }
}

bool RoutineScheduler::Due(const RoutineRecord& r, bool stepPhase) const {
    if (!r.inUse || r.stopRequested) return false;
    // A record stamped with serial 7 is held back while the counter is still 7 and can be due from
    // 8 on.
    if (stepPhase ? r.stepSerial >= m_StepSerial : r.frameSerial >= m_FrameSerial) return false;
    switch (r.wait) {
        case WaitKind::NextStep: return stepPhase;
        case WaitKind::None: return false;
        default: break;
    }
    if (stepPhase) return false;
    switch (r.wait) {
        case WaitKind::NextFrame: return true;
        case WaitKind::Seconds: return GameTime() >= r.until;
        case WaitKind::RealSeconds: return RealTime() >= r.until;
        case WaitKind::Condition: {
            bool value = r.condition(r.conditionData);
            // A while-condition is due once the test gives false, an until-condition once it gives
            // true.
            return r.conditionWhile ? !value : value;
        }
        // A target that has ended, was stopped or is marked to stop counts as over.
        case WaitKind::OtherRoutine: return !IsRunning(r.waitingOn);
        default: return false;
    }
}

void RoutineScheduler::ResumeFrame() {
    if (m_Running == 0) return;
    // Counted up front, so records appended by routines during the pass are left for a later one.
    // The order follows the slots, not the start times, as slots are reused.
    const size_t count = m_Records.size();
    for (size_t i = 0; i < count; ++i) {
        RoutineRecord& r = m_Records[i];
        if (!Due(r, false)) continue;
        Resume(r);
    }
}

void RoutineScheduler::ResumeStep() {
    if (m_Running == 0) return;
    const size_t count = m_Records.size();
    for (size_t i = 0; i < count; ++i) {
        RoutineRecord& r = m_Records[i];
        // Passing true lets through NextStep waits alone; the other kinds are left to ResumeFrame.
        if (!Due(r, true)) continue;
        Resume(r);
    }
}

}  // namespace Engine
