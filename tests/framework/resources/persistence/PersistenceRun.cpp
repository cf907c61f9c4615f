// One run of the persistence check across processes: opens the stored settings of a data folder,
// loads the Coins resource (tests/data/resources, start value 5) through an asset store and prints
// the values its OnChangeValue announced while it was enabled, as "OnChangeValue: 5 42".
//
//     resource_persistence_run DATA_FOLDER set VALUE   then sets VALUE and saves it
//     resource_persistence_run DATA_FOLDER check       prints only
//
// Exit code 0, or 2 for a usage error, 1 when the asset could not be loaded.
#include "framework/resources/IntResource.h"
#include "framework/resources/ResourceTypes.h"

#include "engine/assets/AssetStore.h"
#include "engine/core/World.h"
#include "engine/storage/StoredSettings.h"
#include "testing/DataFolderRun.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

namespace PRS = Tovik::Framework::PrimaryResourceSystem;

struct Announcements {
    void Record(int value) { values.push_back(value); }
    std::vector<int> values;
};

Announcements g_Announcements;

}  // namespace

int main(int argc, char** argv) {
    PRS::RegisterResourceTypes();
    // Every IntResource the store makes is watched from before its enable.
    Engine::TypeInfo& type = Engine::TypeRegistry::Register<PRS::IntResource, Tovik::Framework::ResourceCore::StorableResource>(
        "Tovik.Framework.PrimaryResourceSystem.IntResource");
    type.createObject = [] {
        auto resource = std::make_unique<PRS::IntResource>();
        resource->OnChangeValue.AddListener(SARVO_METHOD(&g_Announcements, Announcements::Record));
        return std::unique_ptr<Engine::Object>(std::move(resource));
    };
    return Testing::RunOverDataFolder(argc, argv, [](const char* value) {
        Engine::World world;
        Engine::AssetStore store(world, std::string(SARVO_SOURCE_DIR) + "/tests/data/resources");
        PRS::IntResource* coins = store.Load<PRS::IntResource>("Coins", true);
        if (!coins) return 1;
        std::string line = "OnChangeValue:";
        for (int v : g_Announcements.values) line += " " + std::to_string(v);
        std::printf("%s\n", line.c_str());
        if (value) {
            coins->SetValue(std::atoi(value));
            coins->Save();
        }
        return 0;
    });
}
