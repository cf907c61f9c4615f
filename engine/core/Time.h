#pragma once
// Time: the world's clock. The loop advances it by a frame delta: the wall clock in play, a fixed
// step headless and in tests, so every run is deterministic.
//
// Per frame: unscaledDeltaTime = min(real delta, maximumDeltaTime); deltaTime = that × timeScale.
// Physics runs in fixed steps of fixedDeltaTime (0.02 s) on scaled time, as many as fit.
// Time::X() reads the current world's clock; with no world they read a zeroed clock.
#include <cstdint>

namespace Engine {

struct Clock {
    double time = 0;              // scaled game time at the start of this frame
    double unscaledTime = 0;      // clamped real time
    double realtimeSinceStartup = 0;
    double fixedTime = 0;         // game time of the last physics step
    float deltaTime = 0;
    float unscaledDeltaTime = 0;
    float fixedDeltaTime = 0.02f;
    float timeScale = 1;
    float maximumDeltaTime = 1.0f / 3.0f;
    int targetFrameRate = -1;     // -1: as fast as the display allows (vsync)
    int64_t frameCount = 0;
    bool inFixedStep = false;
    double stepAccumulator = 0;
};

class Time {
public:
    // While in a physics step, Elapsed() and DeltaTime() read the step's time and length.
    static float Elapsed();
    static double ElapsedPrecise();
    static float DeltaTime();
    static float UnscaledDeltaTime();
    static float UnscaledTime();
    static float RealtimeSinceStartup();
    static float FixedDeltaTime();
    static void SetFixedDeltaTime(float seconds);
    static float FixedTime();
    static float TimeScale();
    static void SetTimeScale(float scale);  // clamped to >= 0
    static int64_t FrameCount();
    static int TargetFrameRate();
    static void SetTargetFrameRate(int fps);
    static float MaximumDeltaTime();
    static void SetMaximumDeltaTime(float seconds);
    static bool InFixedStep();

    static Clock& Current();
    // CPU time used by the calling thread, in seconds (for cost measurements, never for game time).
    static double ThreadCpuSeconds();
};

}  // namespace Engine
