// One run of the master volume's persistence check across processes: opens the stored settings of a
// data folder, loads the game's master volume (assets/resources/MasterVolume) through an asset store
// and prints the listener volume it left and the on/off reports it made while it was enabled, as
// "listener: 0 off".
//
//     audio_volume_run DATA_FOLDER set VALUE   then sets VALUE and saves it
//     audio_volume_run DATA_FOLDER check       prints only
//
// Exit code 0, or 2 for a usage error, 1 when the asset could not be loaded.
#include "framework/presentation/AudioTypes.h"
#include "framework/presentation/AudioVolumeResource.h"

#include "engine/assets/AssetStore.h"
#include "engine/audio/AudioListener.h"
#include "engine/core/World.h"
#include "engine/storage/StoredSettings.h"
#include "testing/DataFolderRun.h"

#include <fmt/format.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

namespace Audio = Tovik::Framework::Audio;

struct Reports {
    void On() { text += " on"; }
    void Off() { text += " off"; }
    std::string text;
};

Reports g_Reports;

}  // namespace

int main(int argc, char** argv) {
    Audio::RegisterAudioTypes();
    // Every volume resource the store makes is watched from before its enable.
    Engine::TypeInfo& type = Engine::TypeRegistry::Register<Audio::AudioVolumeResource, Tovik::Framework::PrimaryResourceSystem::FloatResource>(
        "Tovik.Framework.Audio.AudioVolumeResource");
    type.createObject = [] {
        auto resource = std::make_unique<Audio::AudioVolumeResource>();
        resource->OnTurnOnVolume.AddListener(SARVO_METHOD(&g_Reports, Reports::On));
        resource->OnTurnOffVolume.AddListener(SARVO_METHOD(&g_Reports, Reports::Off));
        return std::unique_ptr<Engine::Object>(std::move(resource));
    };
    return Testing::RunOverDataFolder(argc, argv, [](const char* value) {
        Engine::World world;
        Engine::AssetStore store(world, std::string(SARVO_SOURCE_DIR) + "/assets");
        auto* volume = store.Load<Audio::AudioVolumeResource>("resources/MasterVolume", true);
        if (!volume) return 1;
        std::printf("%s\n", fmt::format("listener: {}{}", Engine::AudioListener::GetVolume(), g_Reports.text).c_str());
        if (value) {
            volume->SetValue(std::strtof(value, nullptr));
            volume->Save();
        }
        return 0;
    });
}
