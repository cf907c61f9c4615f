#pragma once
// Routines: resumable procedures stepped by the world, written as C++20 coroutines.
//
//     Routine Blink(Renderer& r) {
//         for (;;) { r.SetVisible(!r.IsVisible()); co_await Wait::Seconds(0.5f); }
//     }
//     RoutineHandle h = component.StartRoutine(Blink(renderer));
//
// A routine runs at once, up to its first wait, inside StartRoutine. It then resumes:
//   Wait::NextFrame()        in the next frame, after the frame hooks
//   Wait::Seconds(s)         in the first frame at which scaled game time has advanced by s
//   Wait::RealSeconds(s)     the same on unscaled (real) time; runs while the time scale is 0
//   Wait::NextStep()         after the next physics step and its notifications
//   Wait::While(f)/Until(f)  at once if f() is already false/true, else in the first frame at
//                            which it is (tested after the frame hooks)
//   co_await OtherRoutine()  runs the other routine inside this one and continues when it ends
//   co_await handle          waits until a routine started elsewhere has ended
// A routine belongs to the component that started it and is stopped (its frame destroyed, so its
// locals' destructors run) when that component's scene object is deactivated or destroyed, or by
// StopRoutine. An exception escaping a routine is logged with its owner as context and ends it.
// Waiting allocates nothing; starting a routine allocates its coroutine frame.
#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <exception>
#include <utility>
#include <vector>

namespace Engine {

class Component;
class RoutineScheduler;
struct RoutineRecord;

// A small value naming a started routine; zero means none; stale once the routine has ended.
struct RoutineHandle {
    uint32_t index = 0;
    uint32_t generation = 0;
    explicit operator bool() const { return index != 0; }
    friend bool operator==(const RoutineHandle&, const RoutineHandle&) = default;
};

class [[nodiscard]] Routine {
public:
    struct promise_type {
        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept;
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { exception = std::current_exception(); }

        // Frames come from a per-thread cache of freed frames, so starting routines in steady
        // play (a sound's timed return, a fade) allocates nothing once the cache is warm.
        static void* operator new(std::size_t size);
        static void operator delete(void* frame, std::size_t size) noexcept;

        std::coroutine_handle<> continuation;  // the routine awaiting this one, if any
        RoutineRecord* record = nullptr;       // the started routine this runs in
        std::exception_ptr exception;
    };

    Routine() = default;
    Routine(Routine&& other) noexcept : m_Handle(std::exchange(other.m_Handle, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            Release();
            m_Handle = std::exchange(other.m_Handle, {});
        }
        return *this;
    }
    ~Routine() { Release(); }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;

    bool IsValid() const { return static_cast<bool>(m_Handle); }

    // Awaiting a routine runs it as part of the awaiting one.
    bool await_ready() const noexcept { return !m_Handle || m_Handle.done(); }
    std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> parent) noexcept;
    void await_resume();

private:
    friend class RoutineScheduler;
    explicit Routine(std::coroutine_handle<promise_type> h) : m_Handle(h) {}
    void Release() {
        if (m_Handle) m_Handle.destroy();
        m_Handle = {};
    }
    std::coroutine_handle<promise_type> m_Handle;
};

enum class WaitKind : uint8_t { None, NextFrame, Seconds, RealSeconds, NextStep, Condition, OtherRoutine };

struct RoutineRecord {
    std::coroutine_handle<Routine::promise_type> top;
    std::coroutine_handle<> current;  // innermost running part
    Component* owner = nullptr;       // stopped with its owner, so a plain pointer is safe; null
                                      // once a stop is asked
    RoutineScheduler* scheduler = nullptr;
    WaitKind wait = WaitKind::None;
    double until = 0;
    bool (*condition)(void*) = nullptr;
    void* conditionData = nullptr;
    bool conditionWhile = false;
    RoutineHandle waitingOn;
    uint64_t frameSerial = 0;  // the frame and step in which the wait began: never resumed in them
    uint64_t stepSerial = 0;
    uint32_t generation = 1;
    uint32_t index = 0;  // its handle index (the deque is not contiguous: no pointer arithmetic)
    // The owner's other routines (handle indices, 0 for none): each owner lists its own, so
    // stopping an owner's routines costs what it owns, not every routine running.
    uint32_t previousOfOwner = 0;
    uint32_t nextOfOwner = 0;
    bool inUse = false;
    bool stopRequested = false;
};

namespace Wait {

struct WaitBase {
    bool await_ready() const noexcept { return false; }
    void await_resume() const noexcept {}
};

struct NextFrameAwaiter : WaitBase {
    void await_suspend(std::coroutine_handle<Routine::promise_type> h) const noexcept;
};
struct NextStepAwaiter : WaitBase {
    void await_suspend(std::coroutine_handle<Routine::promise_type> h) const noexcept;
};
struct SecondsAwaiter : WaitBase {
    double seconds;
    bool real;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<Routine::promise_type> h) const noexcept;
};

void SuspendOnCondition(std::coroutine_handle<Routine::promise_type> h, bool (*test)(void*), void* data,
                        bool whileTrue) noexcept;

template <class F>
struct ConditionAwaiter : WaitBase {
    F test;
    bool whileTrue;
    bool await_ready() { return whileTrue ? !test() : test(); }
    void await_suspend(std::coroutine_handle<Routine::promise_type> h) noexcept {
        SuspendOnCondition(h, [](void* p) { return static_cast<bool>((*static_cast<F*>(p))()); }, &test, whileTrue);
    }
};

inline NextFrameAwaiter NextFrame() { return {}; }
inline NextStepAwaiter NextStep() { return {}; }
inline SecondsAwaiter Seconds(double seconds) { return {{}, seconds, false}; }
inline SecondsAwaiter RealSeconds(double seconds) { return {{}, seconds, true}; }
template <class F>
ConditionAwaiter<F> While(F test) {
    return {{}, std::move(test), true};
}
template <class F>
ConditionAwaiter<F> Until(F test) {
    return {{}, std::move(test), false};
}

}  // namespace Wait

struct RoutineHandleAwaiter {
    RoutineHandle target;
    bool await_ready() const noexcept;
    void await_suspend(std::coroutine_handle<Routine::promise_type> h) const noexcept;
    void await_resume() const noexcept {}
};
inline RoutineHandleAwaiter operator co_await(RoutineHandle h) { return {h}; }

// Runs the world's routines. Times come from the world's clock.
class RoutineScheduler {
public:
    RoutineScheduler() = default;
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    void SetClock(const double* gameTime, const double* realTime) {
        m_GameTime = gameTime;
        m_RealTime = realTime;
    }

    RoutineHandle Start(Routine routine, Component* owner);
    void Stop(RoutineHandle handle);
    void StopOwnedBy(const Component* owner);
    void StopAll();
    bool IsRunning(RoutineHandle handle) const;
    size_t RunningCount() const { return m_Running; }

    // The world calls BeginFrame at the start of each frame and BeginStep at the start of each
    // physics step; a wait is never resumed in the frame (or step) in which it began.
    void BeginFrame() { ++m_FrameSerial; }
    void BeginStep() { ++m_StepSerial; }
    // The frame phase: resumes routines waiting a frame, seconds, a condition or another routine.
    void ResumeFrame();
    // After a physics step and its notifications.
    void ResumeStep();

    double GameTime() const { return m_GameTime ? *m_GameTime : 0.0; }
    double RealTime() const { return m_RealTime ? *m_RealTime : 0.0; }
    void MarkWaitBegun(RoutineRecord& r) const {
        r.frameSerial = m_FrameSerial;
        r.stepSerial = m_StepSerial;
    }

private:
    RoutineRecord* Find(RoutineHandle handle);
    const RoutineRecord* Find(RoutineHandle handle) const;
    void Resume(RoutineRecord& record);
    void Finish(RoutineRecord& record);
    void Release(RoutineRecord& record);
    // Takes the record off its owner's list and forgets the owner.
    void Disown(RoutineRecord& record);
    bool Due(const RoutineRecord& record, bool stepPhase) const;

    std::deque<RoutineRecord> m_Records;  // index + 1 is the handle index; deque keeps addresses
    std::vector<uint32_t> m_Free;
    RoutineRecord* m_Executing = nullptr;
    size_t m_Running = 0;
    uint64_t m_FrameSerial = 1;
    uint64_t m_StepSerial = 1;
    const double* m_GameTime = nullptr;
    const double* m_RealTime = nullptr;
};

}  // namespace Engine
