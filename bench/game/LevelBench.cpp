// Level01 played by the autopilot, headless, from the first frame to the end of the track.
// Counters:
//   realtime_x        game seconds simulated per wall-clock second (frames / 60 over the run's time)
//   allocs_per_frame  heap allocations per frame after the first two seconds, on average
//   quiet_frames      the share of those frames that allocated nothing: all allocations come from
//                     events (a spring added or taken away, a bar knocked down, particles), none
//                     from the steady per-frame work
//   frames            frames the run took
#include "engine/app/Application.h"
#include "engine/render/Screen.h"
#include "game/autoplay/Autopilot.h"
#include "game/autoplay/RunReport.h"
#include "game/flow/GameTypes.h"
#include "testing/AllocationCounter.h"
#include "testing/TempFolder.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>

namespace {

using Tovik::Sarvo::Autoplay::Autopilot;
using Tovik::Sarvo::Autoplay::RunReport;

void BM_Level01Autoplay(benchmark::State& state) {
    Engine::RegisterEngineTypes();
    Tovik::Sarvo::RegisterGameTypes();
    constexpr long kSteadyFrom = 120;
    double gameSeconds = 0, wallSeconds = 0, steadyAllocations = 0, steadyFrames = 0, quietFrames = 0, frames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Testing::TempFolder data("sarvo-bench-game");
        Engine::ApplicationOptions options;
        options.headless = true;
        options.autoplay = true;
        options.frames = 60L * 60;
        options.scene = "levels/Level01";
        options.dataDirectory = data.Path();
        options.assetsDirectory = SARVO_SOURCE_DIR "/assets";
        Engine::Application app(options);
        if (!app.Start()) {
            state.SkipWithError("Level01 did not start");
            return;
        }
        RunReport report(app.GetWorld());
        Autopilot pilot(app.GetWorld(), Autopilot::Mode::Play);
        uint64_t countedFrom = 0, frameStart = 0;
        app.BeforeFrame = [&] {
            if (app.FramesRun() == kSteadyFrom) countedFrom = Bench::AllocationCount();
            frameStart = Bench::AllocationCount();
            pilot.Update(app.PointerInput(), Engine::Vector2(Engine::Screen::Width(), Engine::Screen::Height()));
        };
        app.AfterFrame = [&] {
            if (app.FramesRun() > kSteadyFrom && Bench::AllocationCount() == frameStart) ++quietFrames;
            report.Update();
            if (report.IsOver()) app.RequestStop();
        };
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        app.Run();
        const auto end = std::chrono::steady_clock::now();
        state.PauseTiming();
        const uint64_t allocations = Bench::AllocationCount() - countedFrom;
        wallSeconds += std::chrono::duration<double>(end - start).count();
        gameSeconds += static_cast<double>(app.FramesRun()) / 60.0;
        frames = static_cast<double>(app.FramesRun());
        steadyAllocations += static_cast<double>(allocations);
        steadyFrames += frames - kSteadyFrom;
        if (report.GetOutcome() != RunReport::Outcome::TrackEnd) state.SkipWithError("the autopilot did not reach the end");
        state.ResumeTiming();
    }
    state.counters["realtime_x"] = gameSeconds / wallSeconds;
    state.counters["allocs_per_frame"] = steadyAllocations / steadyFrames;
    state.counters["quiet_frames"] = quietFrames / steadyFrames;
    state.counters["frames"] = frames;
}
BENCHMARK(BM_Level01Autoplay)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
