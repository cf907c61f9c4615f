// One run of the level-lock check across processes, over a data folder, with the shipped assets:
//
//     level_locks_run DATA_FOLDER set N   marks the first N levels of the level list won (as a
//                                         level's end does), saving their flags
//     level_locks_run DATA_FOLDER check   prints the levels the map's cells leave open, each
//                                         asking its lock condition as the shipped map template
//                                         wires it: "open: 1 2 3"
// Exit code 0, 2 for a usage error, 1 when something could not be read.
#include "engine/app/Application.h"
#include "engine/assets/AssetStore.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "framework/extensions/ConditionalAction.h"
#include "game/flow/GameTypes.h"
#include "game/flow/LevelList.h"
#include "testing/DataFolderRun.h"

#include <charconv>
#include <cstdio>
#include <string>

namespace {

using Tovik::Framework::GenericEventSystem::Extensions::ConditionalAction;
using Tovik::Sarvo::LevelSystem::LevelList;

int Report(Engine::AssetStore& store) {
    Engine::SceneObject* map = store.LoadTemplate("templates/menus/LevelMap");
    if (map == nullptr) return 1;
    std::string line = "open:";
    for (int level = 1;; ++level) {
        Engine::SceneObject* gate = map->FindChild("Strip/Levels/Level " + std::to_string(level) + "/Unlock");
        if (gate == nullptr) break;
        const auto* action = gate->GetComponent<ConditionalAction>();
        if (action == nullptr) return 1;
        const auto* condition = action->m_Condition.Get();
        if (condition == nullptr || condition->GetValue()) line += " " + std::to_string(level);
    }
    std::printf("%s\n", line.c_str());
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    Engine::RegisterEngineTypes();
    Tovik::Sarvo::RegisterGameTypes();
    return Testing::RunOverDataFolder(argc, argv, [&](const char* won) {
        Engine::World world;
        world.MakeCurrent();
        Engine::AssetStore store(world, SARVO_SOURCE_DIR "/assets");
        if (won == nullptr) return Report(store);
        int count = 0;
        const std::string text(won);
        auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), count);
        if (ec != std::errc() || end != text.data() + text.size()) return 2;
        auto* levels = store.Load<LevelList>("levels/LevelList", true);
        if (levels == nullptr) return 1;
        for (int i = 0; i < count; ++i) levels->MarkFinished(i);
        return 0;
    });
}
