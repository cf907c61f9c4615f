// Level01 played by the autopilot, headless, from the first frame to the end of the track.
// Counters:
//   realtime_x        game seconds simulated per wall-clock second (frames / 60 over the run's time)
//   allocs_per_frame  heap allocations per frame after the first two seconds, on average
//   quiet_frames      the share of those frames that allocated nothing: all allocations come from
//                     events (a spring added or taken away, a bar knocked down, particles), none
//                     from the steady per-frame work
//   frames            frames the run took
//   brick_frames      frames in which a burst wall's bricks fly and none goes, leaving out each
//                     burst's own frame and the next (the explosion, the drawing of the lifetimes)
//   brick_frames_allocating  those of them that allocated (a bar knocked down, a spring added or
//                     a particle burst in the same frame allocates; flying bricks do not)
#include "engine/app/Application.h"
#include "engine/render/Screen.h"
#include "game/autoplay/Autopilot.h"
#include "game/autoplay/RunReport.h"
#include "game/environment/WallDestroyer.h"
#include "game/flow/GameTypes.h"
#include "testing/AllocationCounter.h"
#include "testing/TempFolder.h"

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace {

using Tovik::Sarvo::Autoplay::Autopilot;
using Tovik::Sarvo::Autoplay::RunReport;
using Tovik::Sarvo::Environment::WallDestroyer;

// The pieces (bricks and the zone) left of the walls that burst.
size_t PiecesOfBurstWalls(const std::vector<Engine::Ref<WallDestroyer>>& walls) {
    size_t n = 0;
    for (const auto& wall : walls)
        if (wall && wall->IsDestroyed()) n += wall->GetSceneObject().Children().size();
    return n;
}

// Level01 headless over the data folder `data`, for `frames` frames.
Engine::ApplicationOptions Level01Options(const std::string& data, long frames) {
    Engine::ApplicationOptions options;
    options.headless = true;
    options.frames = frames;
    options.scene = "levels/Level01";
    options.dataDirectory = data;
    options.assetsDirectory = SARVO_SOURCE_DIR "/assets";
    return options;
}

void BM_Level01Autoplay(benchmark::State& state) {
    Engine::RegisterEngineTypes();
    Tovik::Sarvo::RegisterGameTypes();
    constexpr long kSteadyFrom = 120;
    double gameSeconds = 0, wallSeconds = 0, steadyAllocations = 0, steadyFrames = 0, quietFrames = 0, frames = 0;
    double brickFrames = 0, brickFramesAllocating = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Testing::TempFolder data("sarvo-bench-game");
        Engine::ApplicationOptions options = Level01Options(data.Path(), 60L * 60);
        options.autoplay = true;
        Engine::Application app(options);
        if (!app.Start()) {
            state.SkipWithError("Level01 did not start");
            return;
        }
        RunReport report(app.GetWorld());
        Autopilot pilot(app.GetWorld(), Autopilot::Mode::Play);
        uint64_t countedFrom = 0, frameStart = 0;
        std::vector<Engine::Ref<WallDestroyer>> walls;
        app.GetWorld().ForEachSceneObject([&](Engine::SceneObject& o) {
            if (auto* wall = o.GetComponent<WallDestroyer>()) walls.emplace_back(wall);
        });
        int burst = 0;
        long burstFrame = -2;
        size_t piecesBefore = 0;
        app.BeforeFrame = [&] {
            if (app.FramesRun() == kSteadyFrom) countedFrom = Bench::AllocationCount();
            piecesBefore = PiecesOfBurstWalls(walls);
            frameStart = Bench::AllocationCount();
            pilot.Update(app.PointerInput(), Engine::Vector2(Engine::Screen::Width(), Engine::Screen::Height()));
        };
        app.AfterFrame = [&] {
            const bool allocated = Bench::AllocationCount() != frameStart;
            if (app.FramesRun() > kSteadyFrom && !allocated) ++quietFrames;
            report.Update();
            if (report.Walls() != burst) {
                burst = report.Walls();
                burstFrame = app.FramesRun();
            } else if (app.FramesRun() > burstFrame + 1) {
                // Each burst wall keeps its zone: more pieces than walls means bricks still fly.
                const size_t pieces = PiecesOfBurstWalls(walls);
                if (pieces > static_cast<size_t>(burst) && pieces == piecesBefore) {
                    ++brickFrames;
                    if (allocated) ++brickFramesAllocating;
                }
            }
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
        if (report.GetOutcome() != RunReport::Outcome::LevelEnd) state.SkipWithError("the autopilot did not end the level");
        state.ResumeTiming();
    }
    state.counters["realtime_x"] = gameSeconds / wallSeconds;
    state.counters["allocs_per_frame"] = steadyAllocations / steadyFrames;
    state.counters["quiet_frames"] = quietFrames / steadyFrames;
    state.counters["frames"] = frames;
    state.counters["brick_frames"] = brickFrames / static_cast<double>(state.iterations());
    state.counters["brick_frames_allocating"] = brickFramesAllocating / static_cast<double>(state.iterations());
}
BENCHMARK(BM_Level01Autoplay)->Unit(benchmark::kMillisecond)->Iterations(3);

// Level01 loaded again over itself through the scene manager, as the level sequence does: the
// level file read and parsed, its objects, components and bodies made, the old level destroyed.
// The templates and data assets the old level holds stay loaded, so a reload reads only the
// level file (BM_Level01JsonParseOnly parses the same bytes alone).
void BM_Level01Load(benchmark::State& state) {
    Engine::RegisterEngineTypes();
    Tovik::Sarvo::RegisterGameTypes();
    Testing::TempFolder data("sarvo-bench-load");
    Engine::Application app(Level01Options(data.Path(), 1));
    if (!app.Start()) {
        state.SkipWithError("Level01 did not start");
        return;
    }
    for (auto _ : state) {
        if (!app.Scenes().LoadSceneNow("levels/Level01")) state.SkipWithError("Level01 did not load");
    }
}
BENCHMARK(BM_Level01Load)->Unit(benchmark::kMillisecond);

// Level01's file parsed by nlohmann-json alone, from memory: the floor under BM_Level01Load.
void BM_Level01JsonParseOnly(benchmark::State& state) {
    std::ifstream in(SARVO_SOURCE_DIR "/assets/levels/Level01.scene.json", std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    for (auto _ : state) benchmark::DoNotOptimize(nlohmann::json::parse(text));
    state.counters["bytes"] = static_cast<double>(text.size());
}
BENCHMARK(BM_Level01JsonParseOnly)->Unit(benchmark::kMillisecond);

// A cold start on Level01, as `sarvo --headless` makes it before its first frame: the data folder
// opened, the systems made, the build list, Level01 and every template and data asset it refers
// to read and built.
void BM_Level01ColdStart(benchmark::State& state) {
    Engine::RegisterEngineTypes();
    Tovik::Sarvo::RegisterGameTypes();
    for (auto _ : state) {
        state.PauseTiming();
        auto data = std::make_unique<Testing::TempFolder>("sarvo-bench-cold");
        auto app = std::make_unique<Engine::Application>(Level01Options(data->Path(), 1));
        state.ResumeTiming();
        if (!app->Start()) state.SkipWithError("Level01 did not start");
        state.PauseTiming();
        app.reset();
        data.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_Level01ColdStart)->Unit(benchmark::kMillisecond);

// Every level-01, template and data asset file of the game parsed by nlohmann-json alone, from
// memory: more than a cold start reads (it leaves out what Level01 does not use), so the ratio to
// BM_Level01ColdStart errs on the low side.
void BM_GameJsonParseOnly(benchmark::State& state) {
    std::vector<std::string> texts;
    size_t bytes = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(SARVO_SOURCE_DIR "/assets")) {
        const std::string name = entry.path().filename().string();
        if (!entry.is_regular_file()) continue;
        if (name != "Level01.scene.json" && !name.ends_with(".template.json") && !name.ends_with(".asset.json")) continue;
        std::ifstream in(entry.path(), std::ios::binary);
        texts.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        bytes += texts.back().size();
    }
    for (auto _ : state)
        for (const std::string& text : texts) benchmark::DoNotOptimize(nlohmann::json::parse(text));
    state.counters["files"] = static_cast<double>(texts.size());
    state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_GameJsonParseOnly)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
