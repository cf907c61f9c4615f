// engine/physics against Bullet used directly, in one run (the scenes are described in Scenes.h).
// One benchmark iteration is one step of the step scene:
//   BM_PhysicsStep/0     PhysicsWorld, bricks dynamic, settled and asleep before timing
//   BM_PhysicsStep/1     PhysicsWorld, bricks kinematic, as the game's walls stand until they burst
//   BM_RawBulletStep/0,1 the same scenes on Bullet's standard solver, 10 passes
// Counters: us_per_step (wall time per step), allocs_per_step (heap allocations per step in steady
// state; expected 0 for PhysicsWorld), asleep (bricks asleep at the end, a check that the walls did
// rest).
// After the benchmarks the program prints the ratio of the medians (PhysicsWorld ÷ Bullet) for each
// variant, and the chain-quality table: the largest overshoot past a hinge limit for spines of 5,
// 10, 15 and 20 springs on each side. For steady figures pin it to one core and interleave
// repetitions: taskset -c 3 bench_physics --benchmark_repetitions=9 --benchmark_enable_random_interleaving=true
// Instruction counts: `bench_physics --steps=N --scene=ours|raw --bricks=dynamic|kinematic` settles the
// scene as the benchmark does, then takes N steps through MeasuredStep and runs no benchmark, so that
//   valgrind --tool=callgrind --toggle-collect='*MeasuredStep*' bench_physics --steps=200 ...
// counts those N steps alone (inclusive cost of MeasuredStep ÷ N is the mean per step). It prints a
// hash of the bodies' poses at the end: builds that compute alike print the same.
#include "Scenes.h"
#include "testing/AllocationCounter.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

namespace {

// us_per_step of each reported run, by benchmark name; the medians Google Benchmark reports itself
// when only aggregates are shown.
std::map<std::string, std::vector<double>> g_Runs;
std::map<std::string, double> g_Medians;

// The console's report, keeping each repetition's figure for the ratios.
class Collector final : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            const auto counter = run.counters.find("us_per_step");
            if (counter == run.counters.end()) continue;
            if (run.run_type == Run::RT_Iteration) g_Runs[run.run_name.str()].push_back(counter->second.value);
            else if (run.aggregate_name == "median") g_Medians[run.run_name.str()] = counter->second.value;
        }
        ConsoleReporter::ReportRuns(runs);
    }
};

constexpr int kSettleSteps = 400;  // walls come to rest and sleep

// A measured step, kept out of line so that a profiler can count it apart from the settling.
[[gnu::noinline]] void MeasuredStep(Bench::StepScene& scene) { scene.Step(); }

void RunStep(benchmark::State& state, bool raw) {
    const bool kinematic = state.range(0) == 1;
    auto scene = Bench::MakeStepScene(raw, kinematic);
    for (int i = 0; i < kSettleSteps; ++i) scene->Step();
    const uint64_t allocationsBefore = Bench::AllocationCount();
    double seconds = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        MeasuredStep(*scene);
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    const double steps = double(state.iterations());
    state.counters["us_per_step"] = seconds * 1e6 / steps;
    state.counters["allocs_per_step"] = double(Bench::AllocationCount() - allocationsBefore) / steps;
    state.counters["asleep"] = scene->Asleep();
}

void BM_PhysicsStep(benchmark::State& state) { RunStep(state, false); }
void BM_RawBulletStep(benchmark::State& state) { RunStep(state, true); }

BENCHMARK(BM_PhysicsStep)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RawBulletStep)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

double Median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : 0.5 * (v[n / 2 - 1] + v[n / 2]);
}

void PrintRatios() {
    std::printf("\nstep (median us)        PhysicsWorld   Bullet (10 passes)   ratio\n");
    const char* names[] = {"bricks dynamic, asleep", "bricks kinematic"};
    for (int variant = 0; variant < 2; ++variant) {
        const std::string arg = "/" + std::to_string(variant);
        auto median = [](const std::string& name) {
            const auto runs = g_Runs.find(name);
            if (runs != g_Runs.end()) return Median(runs->second);
            const auto reported = g_Medians.find(name);
            return reported != g_Medians.end() ? reported->second : 0.0;
        };
        const double a = median("BM_PhysicsStep" + arg), b = median("BM_RawBulletStep" + arg);
        if (a <= 0 || b <= 0) continue;
        std::printf("%-23s %12.1f %20.1f %8.2fx\n", names[variant], a, b, a / b);
    }
}

void PrintChainQuality() {
    std::printf("\nlargest overshoot past a hinge limit (deg)\nsprings   PhysicsWorld   Bullet (10 passes)\n");
    for (int segments : {5, 10, 15, 20})
        std::printf("%7d %14.2f %20.2f\n", segments, double(Bench::ChainOvershoot(false, segments)),
                    double(Bench::ChainOvershoot(true, segments)));
}

// The --steps mode (see the top): 0 when the arguments ask for it and it ran, 1 on a bad argument, -1
// when the arguments ask for the benchmarks.
int RunSteps(int argc, char** argv) {
    int steps = -1;
    bool raw = false, kinematic = false;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a.rfind("--steps=", 0) == 0) steps = std::atoi(a.c_str() + 8);
        else if (a == "--scene=ours" || a == "--scene=raw") raw = a == "--scene=raw";
        else if (a == "--bricks=dynamic" || a == "--bricks=kinematic") kinematic = a == "--bricks=kinematic";
        else if (a.rfind("--steps", 0) == 0 || a.rfind("--scene", 0) == 0 || a.rfind("--bricks", 0) == 0) {
            std::fprintf(stderr, "bench_physics: bad argument %s\n", a.c_str());
            return 1;
        }
    }
    if (steps < 0) return -1;
    auto scene = Bench::MakeStepScene(raw, kinematic);
    for (int i = 0; i < kSettleSteps; ++i) scene->Step();
    for (int i = 0; i < steps; ++i) MeasuredStep(*scene);
    std::printf("%s, bricks %s: %d steps, %d bricks asleep, poses %016llx\n",
                raw ? "Bullet (10 passes)" : "PhysicsWorld", kinematic ? "kinematic" : "dynamic", steps,
                scene->Asleep(), static_cast<unsigned long long>(scene->Fingerprint()));
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (const int status = RunSteps(argc, argv); status >= 0) return status;
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    Collector reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    PrintRatios();
    PrintChainQuality();
    return 0;
}
