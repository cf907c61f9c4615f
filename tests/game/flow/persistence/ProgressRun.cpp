// One run of the game's progress check across processes: the shipped game, headless from its start
// scene over a data folder, printing after its last frame what it stands on as
// "index: 5 coins: 7 level: levels/Level01".
//
//     level_progress_run DATA_FOLDER set     at frame 5 puts the level index at 4 and saves it, adds
//                                            7 coins, and quits after frame 10
//     level_progress_run DATA_FOLDER check   plays 5 frames
//
// Exit code 0, or 2 for a usage error, 1 when the game did not start.
#include "engine/app/Application.h"
#include "engine/assets/AssetStore.h"
#include "engine/assets/SceneManager.h"
#include "engine/core/CoreTypes.h"
#include "framework/resources/IntResource.h"
#include "game/flow/GameTypes.h"
#include "game/flow/LevelList.h"

#include <fmt/format.h>

#include <cstdio>
#include <string>

int main(int argc, char** argv) {
    const std::string mode = argc == 3 ? argv[2] : "";
    if (mode != "set" && mode != "check") {
        std::fprintf(stderr, "usage: %s DATA_FOLDER set|check\n", argv[0]);
        return 2;
    }
    Engine::RegisterEngineTypes();
    Tovik::Sarvo::RegisterGameTypes();
    Engine::ApplicationOptions options;
    options.headless = true;
    options.frames = mode == "set" ? 10 : 5;
    options.dataDirectory = argv[1];
    options.assetsDirectory = SARVO_SOURCE_DIR "/assets";
    Engine::Application app(options);
    if (!app.Start()) return 1;
    using Tovik::Framework::PrimaryResourceSystem::IntResource;
    auto load = [](auto* type, const char* path) { return Engine::AssetStore::Current()->Load<std::remove_pointer_t<decltype(type)>>(path); };
    std::string line;
    app.BeforeFrame = [&] {
        if (mode != "set" || app.FramesRun() != 5) return;
        auto* list = load(static_cast<Tovik::Sarvo::LevelSystem::LevelList*>(nullptr), "levels/LevelList");
        list->SetLevelIndex(4);
        list->Save();
        // The coins are saved as the game ends, as after a pick-up.
        IntResource* coins = load(static_cast<IntResource*>(nullptr), "resources/Coins");
        coins->SetValue(coins->GetValue() + 7);
    };
    app.AfterFrame = [&] {
        line = fmt::format("index: {} coins: {} level: {}",
                           load(static_cast<Tovik::Sarvo::LevelSystem::LevelList*>(nullptr), "levels/LevelList")->LevelIndex(),
                           load(static_cast<IntResource*>(nullptr), "resources/Coins")->GetValue(),
                           Engine::SceneManager::Current()->GetActiveScene().GetPath());
    };
    const int status = app.Run();
    std::printf("%s\n", line.c_str());
    return status;
}
