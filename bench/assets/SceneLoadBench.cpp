// Scene load time against scene size: a scene file of N root objects, each with a component whose
// fields hold numbers, a vector and a reference to the object before it, is written to a temporary
// folder and read back by the asset store (parsed and built, inert). Freeing the scene is not timed.
// Counters:
//   objects_per_s  objects read per second; the same at 10k and 100k when reading is linear
#include "engine/assets/AssetStore.h"
#include "engine/core/CoreTypes.h"
#include "testing/TempFolder.h"

#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <filesystem>
#include <fstream>

namespace {

using namespace Engine;

class Spinner : public Component {
public:
    static void RegisterFields(FieldList<Spinner>& f) {
        f.Add("m_Speed", &Spinner::m_Speed).Add("m_Axis", &Spinner::m_Axis).Add("m_Next", &Spinner::m_Next);
    }
    float m_Speed = 0;
    Vector3 m_Axis;
    Ref<Spinner> m_Next;
};

std::string SceneText(int64_t objects) {
    std::string text = "{\"objects\": [\n";
    for (int64_t i = 0; i < objects; ++i) {
        text += fmt::format(
            R"(  {{"name": "Bar{0}", "id": "o{0}", "layer": 1, "position": [{1}, 0.5, {2}], "components": [)"
            R"({{"type": "Bench.Spinner", "id": "s{0}", "fields": {{"m_Speed": {3}, "m_Axis": [0, 1, 0]{4}}}}}]}}{5})",
            i, i % 100, i / 100, 0.25 * static_cast<double>(i % 7),
            i > 0 ? fmt::format(R"(, "m_Next": {{"ref": "s{}"}})", i - 1) : std::string(), i + 1 < objects ? ",\n" : "\n");
    }
    return text + "]}\n";
}

void BM_ReadScene(benchmark::State& state) {
    RegisterCoreTypes();
    if (!TypeRegistry::Find("Bench.Spinner")) TypeRegistry::Register<Spinner, Component>("Bench.Spinner");
    Testing::TempFolder folder("sarvo-bench-assets");
    std::filesystem::create_directories(folder.Path() + "/scenes");
    std::ofstream(folder.Path() + "/scenes/Big.scene.json", std::ios::binary) << SceneText(state.range(0));
    World world;
    AssetStore store(world, folder.Path());
    for (auto _ : state) {
        std::unique_ptr<Scene> scene = store.ReadScene("scenes/Big", -1);
        benchmark::DoNotOptimize(scene.get());
        state.PauseTiming();
        scene.reset();
        state.ResumeTiming();
    }
    state.counters["objects_per_s"] =
        benchmark::Counter(static_cast<double>(state.range(0)), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_ReadScene)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
