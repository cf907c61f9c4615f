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
    std::string mode = argc >= 3 ? argv[2] : "";
    if (!((mode == "set" && argc == 4) || (mode == "check" && argc == 3))) {
        std::fprintf(stderr, "usage: %s DATA_FOLDER set VALUE | DATA_FOLDER check\n", argv[0]);
        return 2;
    }
    PRS::RegisterResourceTypes();
    // Every IntResource the store makes is watched from before its enable.
    Engine::TypeInfo& type = Engine::TypeRegistry::Register<PRS::IntResource, Tovik::Framework::ResourceCore::StorableResource>(
        "Tovik.Framework.PrimaryResourceSystem.IntResource");
    type.createObject = [] {
        auto resource = std::make_unique<PRS::IntResource>();
        resource->OnChangeValue.AddListener(SARVO_METHOD(&g_Announcements, Announcements::Record));
        return std::unique_ptr<Engine::Object>(std::move(resource));
    };

    Engine::StoredSettings settings(std::string(argv[1]) + "/" + Engine::SettingsFileName);
    Engine::StoredSettings::SetCurrent(&settings);
    int code = 0;
    {
        Engine::World world;
        Engine::AssetStore store(world, std::string(SARVO_SOURCE_DIR) + "/tests/data/resources");
        PRS::IntResource* coins = store.Load<PRS::IntResource>("Coins", true);
        if (!coins) {
            code = 1;
        } else {
            std::string line = "OnChangeValue:";
            for (int value : g_Announcements.values) line += " " + std::to_string(value);
            std::printf("%s\n", line.c_str());
            if (mode == "set") {
                coins->SetValue(std::atoi(argv[3]));
                coins->Save();
            }
        }
    }
    Engine::StoredSettings::SetCurrent(nullptr);
    return code;
}
