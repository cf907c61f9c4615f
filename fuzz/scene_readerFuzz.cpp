// Fuzz target: the named-asset store reading one input as a scene file, a template and a data
// asset, building the objects (of every type the game registers) and taking them down again. The
// input may refer to the shipped templates and data assets. A refusal is a LoadError; anything
// else escaping, or a memory fault, is a finding.
#include "FuzzAssets.h"

#include "engine/assets/AssetStore.h"
#include "engine/core/World.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool registered = (Fuzz::RegisterTypes(), true);
    static const Fuzz::AssetsFolder folder;
    (void)registered;
    for (const char* extension : {".scene.json", ".template.json", ".asset.json"}) folder.Write(extension, data, size);

    Engine::World world;
    world.MakeCurrent();
    {
        Engine::AssetStore store(world, folder.Root());
        try {
            std::unique_ptr<Engine::Scene> scene = store.ReadScene("fuzz/Input", -1);
        } catch (const Engine::LoadError&) {}
        store.LoadTemplate("fuzz/Input", false);
        store.LoadAsset("fuzz/Input", false);
    }
    return 0;
}
