// A description of N water gaps (written far end first, so that every gap lands before the ones
// already read) parsed and turned into its scene text. Time per line should stay flat as N grows.
#include "tools/level-builder/LevelDescription.h"
#include "tools/level-builder/LevelEmitter.h"

#include <benchmark/benchmark.h>

#include <fmt/format.h>

#include <string>

namespace {

std::string Description(long gaps) {
    std::string text =
        "use floor templates/track/Floor\n"
        "use water templates/track/Water\n";
    text += fmt::format("track 0 {} 6\n", gaps * 10 + 10);
    for (long i = gaps; i > 0; --i) text += fmt::format("water {}.5 2.25\n", i * 10);
    return text;
}

void BM_ParseWaterGaps(benchmark::State& state) {
    const std::string text = Description(state.range(0));
    for (auto _ : state) {
        LevelBuilder::LevelDescription d = LevelBuilder::ParseLevelDescription(text, "bench.level");
        if (!d.Ok()) state.SkipWithError("the description was refused");
        benchmark::DoNotOptimize(d);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ParseWaterGaps)->Arg(1000)->Arg(10000)->Arg(50000)->Unit(benchmark::kMillisecond);

void BM_BuildWaterGapScene(benchmark::State& state) {
    const LevelBuilder::LevelDescription d =
        LevelBuilder::ParseLevelDescription(Description(state.range(0)), "bench.level");
    for (auto _ : state) benchmark::DoNotOptimize(LevelBuilder::SceneText(LevelBuilder::EmitScene(d)));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_BuildWaterGapScene)->Arg(1000)->Arg(10000)->Arg(50000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
