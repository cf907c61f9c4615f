// Destroying a scene's objects: one benchmark iteration destroys N objects, each a scene object
// with one component that has a destroy hook (the scene is rebuilt outside the timing).
//   BM_UnloadScene/N        N root objects; the active scene is unloaded (newest roots first)
//   BM_DestroyHalfTheRoots/N  N root objects; every other one is destroyed in one frame, so the
//                           removals fall all along the list of roots
//   BM_DestroyNestedScene/N N objects as N/10 roots of 9 children each; the scene is unloaded
// Counters: per_object (time per destroyed object). The figure to watch: per_object stays about the
// same from 10k to 100k objects (destruction linear in the number of objects).
#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

using namespace Engine;

class Doomed : public Component {
public:
    static inline int64_t destroyed = 0;
    static inline bool withRoutine = false;

protected:
    void OnStart() override {
        if (withRoutine) StartRoutine(Idle());
    }
    void OnDestroy() override { ++destroyed; }

private:
    static Routine Idle() {
        for (;;) co_await Wait::NextFrame();
    }
};

void Populate(World& world, int64_t count, int64_t childrenPerRoot) {
    for (int64_t made = 0; made < count;) {
        SceneObject& root = world.CreateSceneObject("Root");
        root.AddComponent<Doomed>();
        ++made;
        for (int64_t c = 0; c < childrenPerRoot && made < count; ++c, ++made) root.CreateChild("Child").AddComponent<Doomed>();
    }
    world.Frame(1.0 / 60);  // every component started
}

template <class Destroy>
void Measure(benchmark::State& state, int64_t childrenPerRoot, int64_t destroyedPerIteration, const Destroy& destroy) {
    World world;
    int64_t timed = 0;
    for (auto _ : state) {
        state.PauseTiming();
        world.UnloadActiveScene();
        Populate(world, state.range(0), childrenPerRoot);
        const int64_t before = Doomed::destroyed;
        state.ResumeTiming();
        destroy(world);
        timed += Doomed::destroyed - before;
    }
    if (timed != destroyedPerIteration * static_cast<int64_t>(state.iterations()))
        state.SkipWithError("not every object was destroyed");
    state.counters["per_object"] = benchmark::Counter(static_cast<double>(destroyedPerIteration),
                                                      benchmark::Counter::kIsIterationInvariantRate |
                                                          benchmark::Counter::kInvert);
}

void BM_UnloadScene(benchmark::State& state) {
    Measure(state, 0, state.range(0), [](World& world) { world.UnloadActiveScene(); });
}

void BM_DestroyHalfTheRoots(benchmark::State& state) {
    Measure(state, 0, state.range(0) / 2, [](World& world) {
        const auto& roots = world.ActiveScene().Roots();
        for (size_t i = 0; i < roots.size(); i += 2) Object::Destroy(roots[i].get());
        world.Frame(1.0 / 60);
    });
}

void BM_DestroyNestedScene(benchmark::State& state) {
    Measure(state, 9, state.range(0), [](World& world) { world.UnloadActiveScene(); });
}

void BM_UnloadSceneWithRoutines(benchmark::State& state) {
    Doomed::withRoutine = true;
    Measure(state, 0, state.range(0), [](World& world) { world.UnloadActiveScene(); });
    Doomed::withRoutine = false;
}

void Sizes(benchmark::internal::Benchmark* b) {
    b->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond)->Iterations(3);
}

BENCHMARK(BM_UnloadScene)->Apply(Sizes);
BENCHMARK(BM_DestroyHalfTheRoots)->Apply(Sizes);
BENCHMARK(BM_DestroyNestedScene)->Apply(Sizes);
BENCHMARK(BM_UnloadSceneWithRoutines)->Apply(Sizes);

}  // namespace
