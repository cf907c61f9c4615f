/*
 * Gives game code access to the time values of whichever clock is current. Getters and setters go
 * through Current() on each call, so a value follows the world that is current at that moment and
 * no clock is cached here. Nothing here advances time; the setters only store limits and rates for
 * later use.
 */
#include "engine/core/Time.h"

#include "engine/core/World.h"

#include <algorithm>
#include <ctime>

namespace Engine {

Clock& Time::Current() {
    if (World* w = World::TryCurrent()) return w->GetClock();
    // Shared by all calls made without a world, so a value set then is read back until a world
    // becomes current, and is not carried into that world's clock.
    static Clock idle;
    return idle;
}

float Time::Elapsed() { return static_cast<float>(ElapsedPrecise()); }
double Time::ElapsedPrecise() {
    const Clock& c = Current();
    return c.inFixedStep ? c.fixedTime : c.time;
}
float Time::DeltaTime() {
    const Clock& c = Current();
    return c.inFixedStep ? c.fixedDeltaTime : c.deltaTime;
}
float Time::UnscaledDeltaTime() { return Current().unscaledDeltaTime; }
float Time::UnscaledTime() { return static_cast<float>(Current().unscaledTime); }
float Time::RealtimeSinceStartup() { return static_cast<float>(Current().realtimeSinceStartup); }
float Time::FixedDeltaTime() { return Current().fixedDeltaTime; }
void Time::SetFixedDeltaTime(float seconds) { Current().fixedDeltaTime = std::max(seconds, 0.0001f); }
float Time::FixedTime() { return static_cast<float>(Current().fixedTime); }
float Time::TimeScale() { return Current().timeScale; }
void Time::SetTimeScale(float scale) { Current().timeScale = std::max(scale, 0.0f); }
int64_t Time::FrameCount() { return Current().frameCount; }
int Time::TargetFrameRate() { return Current().targetFrameRate; }
void Time::SetTargetFrameRate(int fps) { Current().targetFrameRate = fps; }
float Time::MaximumDeltaTime() { return Current().maximumDeltaTime; }
void Time::SetMaximumDeltaTime(float seconds) { Current().maximumDeltaTime = std::max(seconds, 0.0001f); }
bool Time::InFixedStep() { return Current().inFixedStep; }

double Time::ThreadCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    // Whole seconds plus nanoseconds: 2 s and 500000000 ns give 2.5.
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

}  // namespace Engine
