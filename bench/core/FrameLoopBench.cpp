// The frame loop of engine/core: one benchmark iteration is one World::Frame(1/60).
//   BM_FrameHooks/N    N scene objects, each with a component whose OnFrame adds to a float
//   BM_FrameRoutines/N N scene objects, each with a component running a routine that loops on
//                      co_await Wait::NextFrame()
// Counters: fps (frames per second of wall time), allocs_per_frame (heap allocations per frame in
// steady state, after warm-up frames; expected 0), plus the hooked / running counts as a check
// that the work really happens.
#include "testing/AllocationCounter.h"
#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>

namespace {

using namespace Engine;

constexpr double kFrame = 1.0 / 60.0;
constexpr int kWarmupFrames = 5;

class FrameHookComponent : public Component {
public:
    float total = 0;

protected:
    void OnFrame() override { total += 0.5f; }
};

Routine EveryFrame(float& total) {
    for (;;) {
        total += 0.5f;
        co_await Wait::NextFrame();
    }
}

class RoutineComponent : public Component {
public:
    float total = 0;

protected:
    void OnStart() override { StartRoutine(EveryFrame(total)); }
};

template <class T>
float Sum(World& world) {
    float sum = 0;
    world.ForEachSceneObject([&](SceneObject& o) {
        if (auto* c = o.GetComponent<T>()) sum += c->total;
    });
    return sum;
}

// Runs the frames of one benchmark and fills its counters.
template <class T>
void MeasureFrames(benchmark::State& state, World& world, const char* name) {
    const auto count = state.range(0);
    for (int64_t i = 0; i < count; ++i) world.CreateSceneObject("x").AddComponent<T>();
    world.RunFrames(kWarmupFrames, kFrame);  // OnStart in the first; buffers reach their size

    const uint64_t before = Bench::AllocationCount();
    for (auto _ : state) world.Frame(kFrame);
    const uint64_t allocations = Bench::AllocationCount() - before;

    const double frames = static_cast<double>(state.iterations());
    state.counters["fps"] = benchmark::Counter(frames, benchmark::Counter::kIsRate);
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / frames;
    state.counters["hooked"] = static_cast<double>(world.HookedCount(HookFrame));
    state.counters["routines"] = static_cast<double>(world.Routines().RunningCount());
    benchmark::DoNotOptimize(Sum<T>(world));
    if (allocations != 0)
        std::fprintf(stderr, "%s/%lld: %llu heap allocations over %.0f steady-state frames\n", name,
                     static_cast<long long>(count),
                     static_cast<unsigned long long>(allocations), frames);
}

void BM_FrameHooks(benchmark::State& state) {
    World world;
    MeasureFrames<FrameHookComponent>(state, world, "BM_FrameHooks");
}
BENCHMARK(BM_FrameHooks)->Arg(10'000)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_FrameRoutines(benchmark::State& state) {
    World world;
    MeasureFrames<RoutineComponent>(state, world, "BM_FrameRoutines");
}
BENCHMARK(BM_FrameRoutines)->Arg(1'000)->Unit(benchmark::kMicrosecond)->UseRealTime();


}  // namespace

int main(int argc, char** argv) {
    if (!Bench::CountingIsInUse()) {  // else allocs_per_frame would read 0 for nothing
        std::fprintf(stderr, "bench_core: the counting operator new is not in use; allocation counts would be wrong\n");
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
