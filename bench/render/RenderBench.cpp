// The demo scene drawn offscreen at 1280x720: one benchmark iteration is one frame — the world's
// frame (particles, camera rig), Renderer::Render, glFinish (so the rasteriser's work is in the
// frame) and the buffer swap.
//   BM_RenderDemo          wall time per frame (Time) and the benchmark thread's CPU time (CPU)
//   BM_RenderDemo_Process  the same frames with CPU time summed over all threads (llvmpipe
//                          rasterises on worker threads)
// Counters: render_cpu_ms (CPU time of the Render call alone, the renderer's own cost),
// allocs_per_frame (heap allocations through operator new per frame after warm-up; expected 0),
// draw_calls.
#include "testing/AllocationCounter.h"
#include "engine/assets/AssetStore.h"
#include "engine/assets/SceneManager.h"
#include "engine/core/World.h"
#include "engine/render/GlWindow.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/Renderer.h"

#include <GLES3/gl3.h>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <string>

namespace {

using namespace Engine;

constexpr int kWidth = 1280;
constexpr int kHeight = 720;
constexpr double kFrame = 1.0 / 60.0;
constexpr int kWarmupFrames = 120;  // two loops of the demo's burst: every buffer at its size

double ThreadCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

struct Demo {
    GlWindow window;
    std::unique_ptr<Renderer> renderer;
    std::unique_ptr<World> world;
    std::unique_ptr<AssetStore> store;
    std::unique_ptr<SceneManager> scenes;
    std::string error;

    bool Open() {
        RegisterRenderTypes();
        if (!window.Open(kWidth, kHeight, error)) return false;
        renderer = std::make_unique<Renderer>();
        if (!renderer->Initialize()) {
            error = "the renderer could not be initialised";
            return false;
        }
        world = std::make_unique<World>();
        world->MakeCurrent();
        store = std::make_unique<AssetStore>(*world, std::string(SARVO_SOURCE_DIR) + "/assets");
        scenes = std::make_unique<SceneManager>(*world, *store);
        if (!scenes->LoadSceneNow("demo/Demo3D")) {
            error = "the demo scene could not be loaded";
            return false;
        }
        return true;
    }
    void Frame() {
        world->Frame(kFrame);
        renderer->Render(*world, kWidth, kHeight);
        glFinish();
        window.Swap();
    }
    ~Demo() {
        scenes.reset();
        world.reset();
        store.reset();
        renderer.reset();
    }
};

void RunDemo(benchmark::State& state) {
    Demo demo;
    if (!demo.Open()) {
        state.SkipWithError(demo.error.c_str());
        return;
    }
    for (int i = 0; i < kWarmupFrames; ++i) demo.Frame();

    double renderCpu = 0;
    const uint64_t before = Bench::AllocationCount();
    for (auto _ : state) {
        demo.world->Frame(kFrame);
        const double start = ThreadCpuSeconds();
        demo.renderer->Render(*demo.world, kWidth, kHeight);
        renderCpu += ThreadCpuSeconds() - start;
        glFinish();
        demo.window.Swap();
    }
    const uint64_t allocations = Bench::AllocationCount() - before;
    const double frames = static_cast<double>(state.iterations());
    state.counters["render_cpu_ms"] = renderCpu * 1000.0 / frames;
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / frames;
    state.counters["draw_calls"] = demo.renderer->LastFrameStats().drawCalls;
    if (allocations != 0)
        std::fprintf(stderr, "bench_render: %llu heap allocations over %.0f steady-state frames\n",
                     static_cast<unsigned long long>(allocations), frames);
    if (const char* path = std::getenv("SARVO_BENCH_SCREENSHOT")) demo.renderer->WriteScreenshot(path);
}

void BM_RenderDemo(benchmark::State& state) { RunDemo(state); }
BENCHMARK(BM_RenderDemo)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_RenderDemo_Process(benchmark::State& state) { RunDemo(state); }
BENCHMARK(BM_RenderDemo_Process)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();


}  // namespace

int main(int argc, char** argv) {
    if (!Bench::CountingIsInUse()) {  // else allocs_per_frame would read 0 for nothing
        std::fprintf(stderr, "bench_render: the counting operator new is not in use; allocation counts would be wrong\n");
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
