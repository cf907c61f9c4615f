// Raising an event with two arguments (int, float) to N listeners, N = 1, 8, 64; one benchmark
// iteration is one raise.
//   BM_CustomEvent/N        CustomEvent<int, float>, each listener a CustomAction<int, float>
//                           bound to a method of its own engine object
//   BM_CustomEventDrop/N    the same event, each listener a parameterless action (the converter)
//   BM_FunctionVector/N     a plain std::vector<std::function<void(int, float)>>, called in order
//   BM_Signals2/N           boost::signals2::signal<void(int, float)>
// Counters: per_listener (time per raise divided by N), allocs_per_raise (heap allocations per
// raise in steady state; 0 expected for ours). The figure to watch: BM_CustomEvent's per_listener
// at most 1.5 times BM_FunctionVector's at 1, 8 and 64 listeners. One listener shows the raise's
// fixed cost (the list check, the nesting count that keeps entries removed during a raise alive
// until it ends, and the thread's nesting limit), which must stay small beside a listener's call.
#include "testing/AllocationCounter.h"
#include "framework/events/CustomAction.h"
#include "framework/events/CustomEvent.h"

#include "engine/core/Object.h"

#include <benchmark/benchmark.h>
#include <boost/signals2/signal.hpp>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

namespace GES = Tovik::Framework::GenericEventSystem;

// A listener: an engine object whose method does a little work the compiler cannot drop.
class Sink : public Engine::Object {
public:
    using Engine::Object::Object;
    [[gnu::noinline]] void Take(int a, float b) { total += static_cast<double>(a) + b; }
    [[gnu::noinline]] void Tick() { total += 1; }
    double total = 0;
};

std::vector<std::unique_ptr<Sink>> MakeSinks(int64_t count) {
    std::vector<std::unique_ptr<Sink>> sinks;
    for (int64_t i = 0; i < count; ++i) sinks.push_back(std::make_unique<Sink>("Sink" + std::to_string(i)));
    return sinks;
}

// Every side's raise is inlined into the timing loop, as a raise is inlined where game code makes
// it. Left to the compiler, the plain vector's loop was inlined and our raise (larger, for its
// guard's handlers) was called, so the two were timed differently.
#define SARVO_RAISE_INLINE __attribute__((always_inline))

// Runs the raise loop and fills the counters.
template <class Raise>
void Measure(benchmark::State& state, std::vector<std::unique_ptr<Sink>>& sinks, const Raise& raise) {
    for (int i = 0; i < 16; ++i) raise(i);  // warm-up
    int value = 0;
    const uint64_t before = Bench::AllocationCount();
    for (auto _ : state) {
        raise(++value);
        benchmark::ClobberMemory();
    }
    const uint64_t allocations = Bench::AllocationCount() - before;
    const double listeners = static_cast<double>(state.range(0));
    state.counters["per_listener"] =
        benchmark::Counter(listeners, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.counters["allocs_per_raise"] = static_cast<double>(allocations) / static_cast<double>(state.iterations());
    double total = 0;
    for (auto& sink : sinks) total += sink->total;
    benchmark::DoNotOptimize(total);
}

void BM_CustomEvent(benchmark::State& state) {
    auto sinks = MakeSinks(state.range(0));
    GES::CustomEvent<int, float> event;
    for (auto& sink : sinks) event.AddListener(SARVO_METHOD(sink.get(), Sink::Take));
    Measure(state, sinks, [&](int v) SARVO_RAISE_INLINE { event.Invoke(v, 0.5f); });
}

void BM_CustomEventDrop(benchmark::State& state) {
    auto sinks = MakeSinks(state.range(0));
    GES::CustomEvent<int, float> event;
    for (auto& sink : sinks) event.AddListener(SARVO_METHOD(sink.get(), Sink::Tick));
    Measure(state, sinks, [&](int v) SARVO_RAISE_INLINE { event.Invoke(v, 0.5f); });
}

void BM_FunctionVector(benchmark::State& state) {
    auto sinks = MakeSinks(state.range(0));
    std::vector<std::function<void(int, float)>> listeners;
    for (auto& sink : sinks) {
        Sink* s = sink.get();
        listeners.emplace_back([s](int a, float b) { s->Take(a, b); });
    }
    Measure(state, sinks, [&](int v) SARVO_RAISE_INLINE {
        for (const auto& listener : listeners) listener(v, 0.5f);
    });
}

void BM_Signals2(benchmark::State& state) {
    auto sinks = MakeSinks(state.range(0));
    boost::signals2::signal<void(int, float)> signal;
    for (auto& sink : sinks) {
        Sink* s = sink.get();
        signal.connect([s](int a, float b) { s->Take(a, b); });
    }
    Measure(state, sinks, [&](int v) SARVO_RAISE_INLINE { signal(v, 0.5f); });
}

// Five runs each, reported as median and minimum: on a shared machine the minimum is the figure
// least disturbed by other work, and the median shows whether it is typical.
void Setup(benchmark::internal::Benchmark* b) {
    b->Arg(1)->Arg(8)->Arg(64)->Repetitions(5)->ReportAggregatesOnly(true);
    b->ComputeStatistics("min", [](const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); });
}

BENCHMARK(BM_CustomEvent)->Apply(Setup);
BENCHMARK(BM_CustomEventDrop)->Apply(Setup);
BENCHMARK(BM_FunctionVector)->Apply(Setup);
BENCHMARK(BM_Signals2)->Apply(Setup);

}  // namespace

BENCHMARK_MAIN();
