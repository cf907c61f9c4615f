// engine/tween per frame. One benchmark iteration is one TweenManager::Update(1/60, 1/60).
//   BM_UpdateFloatTweens/N    N endless yoyo float tweens with mixed eases, each writing a float
//   BM_UpdateMixedTweens/N    N endless tweens: floats, Vector3 moves, colours, quaternion slerps,
//                             shakes and sequences of two tweens, a quarter with OnUpdate callbacks
//   BM_RecycleTweens/N        per iteration: N recyclable tweens made from the warm pool, one
//                             update, all killed (creation and release cost)
// Counters: allocs_per_frame (heap allocations per iteration in steady state, after warm-up; the
// library promises 0), tweens (live tweens, a check that the work happens), and items_per_second
// (tweens processed per second).
#include "testing/AllocationCounter.h"
#include "engine/math/Random.h"
#include "engine/tween/TweenManager.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

using namespace Engine;

// One step of a 60 Hz frame, passed as both arguments of Update, so the simulated time per
// iteration is fixed whatever the machine's speed.
constexpr float kFrame = 1.0f / 60.0f;
constexpr int kWarmupFrames = 10;

// The tweens pick an ease with i % 8, which has to match the number of entries here.
constexpr Ease kEases[] = {Ease::Linear,    Ease::OutQuad, Ease::InOutCubic, Ease::OutBack,
                           Ease::OutBounce, Ease::InSine,  Ease::OutElastic, Ease::InOutExpo};

// What the tweens write to. The getters and setters hold raw pointers to single elements, so the
// vectors get their full size in the constructor and must not be resized while tweens live.
struct Targets {
    explicit Targets(size_t n) : floats(n), vectors(n), colors(n), rotations(n) {}
    std::vector<float> floats;
    std::vector<Vector3> vectors;
    std::vector<Color> colors;
    std::vector<Quaternion> rotations;
    long updates = 0;
};

// Runs the warm-up outside the timed loop and reads the allocation count right before and right
// after the loop, so first-use growth is in neither the time nor the count. The tweens must
// already exist. With 1000 tweens, 500 iterations report 500000 items.
void Measure(benchmark::State& state, TweenManager& manager, size_t tweensPerFrame) {
    for (int i = 0; i < kWarmupFrames; ++i) manager.Update(kFrame, kFrame);
    const uint64_t before = Bench::AllocationCount();
    for (auto _ : state) manager.Update(kFrame, kFrame);
    const uint64_t allocations = Bench::AllocationCount() - before;
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / static_cast<double>(state.iterations());
    state.counters["tweens"] = static_cast<double>(manager.ActiveCount());
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(tweensPerFrame));
}

void BM_UpdateFloatTweens(benchmark::State& state) {
    const size_t n = static_cast<size_t>(state.range(0));
    TweenManager manager;
    // Room for all tweens is made before any is created, so that pool growth falls in the setup.
    manager.Prewarm(n);
    Targets targets(n);
    for (size_t i = 0; i < n; ++i) {
        float* f = &targets.floats[i];
        // End values run from 1 to 7 and durations from 0.5 to 0.99 s, so the yoyo turns are
        // spread over frames; i = 9 gives the end value 3 and 0.59 s. The lambdas capture one
        // pointer each.
        manager.To([f] { return *f; }, [f](float v) { *f = v; }, 1.0f + static_cast<float>(i % 7), 0.5f + 0.01f * static_cast<float>(i % 50))
            .SetEase(kEases[i % 8])
            .SetLoops(-1, LoopType::Yoyo);
    }
    Measure(state, manager, n);
    benchmark::DoNotOptimize(targets.floats.data());
}
BENCHMARK(BM_UpdateFloatTweens)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_UpdateMixedTweens(benchmark::State& state) {
    const size_t n = static_cast<size_t>(state.range(0));
    TweenManager manager;
    // Each sixth entry is a sequence holding two tweens, the others are one tween each. For n =
    // 10000 that is 8334 + 2 * 1666 = 11666 tweens and 1666 sequences, which is n + n / 6 and n /
    // 6.
    manager.Prewarm(n + n / 6, n / 6);
    Targets targets(n);
    // A fixed seed makes the numbers drawn from Random repeat from run to run.
    Random::InitState(1);
    size_t live = 0;
    for (size_t i = 0; i < n; ++i) {
        const float duration = 0.4f + 0.02f * static_cast<float>(i % 30);
        Tween* t = nullptr;
        // The kind depends on i % 6 and the duration on i % 30, so one kind meets five of the
        // thirty durations.
        switch (i % 6) {
            case 0: {
                float* f = &targets.floats[i];
                t = &manager.To([f] { return *f; }, [f](float v) { *f = v; }, 3.0f, duration);
                break;
            }
            case 1: {
                Vector3* p = &targets.vectors[i];
                t = &manager.To([p] { return *p; }, [p](Vector3 v) { *p = v; }, Vector3(1, 2, 3), duration);
                break;
            }
            case 2: {
                Color* c = &targets.colors[i];
                t = &manager.To([c] { return *c; }, [c](Color v) { *c = v; }, Color(1, 0.5f, 0.25f, 0), duration);
                break;
            }
            case 3: {
                Quaternion* q = &targets.rotations[i];
                t = &manager.To([q] { return *q; }, [q](Quaternion v) { *q = v; },
                                Quaternion::AngleAxis(170.0f, Vector3::Up()), duration);
                break;
            }
            case 4: {
                Vector3* p = &targets.vectors[i];
                t = &manager.Shake([p] { return *p; }, [p](Vector3 v) { *p = v; }, duration, Vector3(1, 1, 1), 10, 90);
                break;
            }
            default: {
                float* f = &targets.floats[i];
                Vector3* p = &targets.vectors[i];
                // Two tweens side by side, then a pause: i = 5 has a duration of 0.5 s, so one
                // pass of the sequence takes 0.6 s.
                Sequence& s = manager.CreateSequence();
                s.Append(manager.To([f] { return *f; }, [f](float v) { *f = v; }, 2.0f, duration))
                    .Join(manager.To([p] { return *p; }, [p](Vector3 v) { *p = v; }, Vector3(0, 1, 0), duration))
                    .AppendInterval(0.1f);
                t = &s;
                break;
            }
        }
        // Set through the base pointer, so for a sequence the ease and the loops apply to the
        // whole and not to its two inner tweens.
        t->SetEase(kEases[i % 8]).SetLoops(-1, LoopType::Yoyo);
        // As i is even here, the callbacks fall on floats, colours and shakes, not on the kinds
        // with an odd i % 6.
        if (i % 4 == 0) {
            long* updates = &targets.updates;
            t->OnUpdate([updates] { ++*updates; });
        }
        // A sequence counts as one, so the items are top-level entries and not inner tweens.
        ++live;
    }
    Measure(state, manager, live);
    benchmark::DoNotOptimize(targets.updates);
}
BENCHMARK(BM_UpdateMixedTweens)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_RecycleTweens(benchmark::State& state) {
    const size_t n = static_cast<size_t>(state.range(0));
    TweenManager manager;
    manager.Prewarm(n);
    std::vector<float> floats(n);
    std::vector<TweenHandle> handles(n);
    // One full life cycle, timed as a whole. The handles go into a vector sized beforehand, so
    // storing them allocates nothing.
    auto round = [&] {
        for (size_t i = 0; i < n; ++i) {
            float* f = &floats[i];
            // The delay of 0.1 s is longer than the single update of 1/60 s, so each tween is
            // killed while still waiting and the completion callback is created and released but
            // not reached.
            handles[i] = manager.To([f] { return *f; }, [f](float v) { *f = v; }, 1.0f, 1.0f)
                             .SetRecyclable()
                             .SetDelay(0.1f)
                             .OnComplete([f] { *f = 0; });
        }
        manager.Update(kFrame, kFrame);
        for (TweenHandle h : handles) h.Kill();
    };
    // The first rounds fill the pool, so the counted rounds can take their tweens from it.
    for (int i = 0; i < kWarmupFrames; ++i) round();
    const uint64_t before = Bench::AllocationCount();
    for (auto _ : state) round();
    state.counters["allocs_per_frame"] =
        static_cast<double>(Bench::AllocationCount() - before) / static_cast<double>(state.iterations());
    // Read after the last round has killed its tweens, so it shows how many are back in the pool.
    state.counters["pooled"] = static_cast<double>(manager.PooledCount());
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(n));
}
BENCHMARK(BM_RecycleTweens)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
