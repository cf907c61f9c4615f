#pragma once
// A small level of a test's own: the game's assets with one more scene, levels/Test, holding the
// level setup, the player at the start and the given instances (floors included), as a scene file
// lists them after a comma.
#include "engine/app/Application.h"
#include "game/flow/GameTypes.h"
#include "testing/TempFolder.h"

#include <filesystem>
#include <fstream>
#include <string>

namespace TestLevels {

// The floor from -10 to 90.
inline const std::string kFloor =
    R"(, {"template": "templates/track/Floor", "position": [0, 0, -10], "scale": [6, 1, 100]})";

class TestLevel {
public:
    explicit TestLevel(const std::string& instances) : m_Folder("sarvo-test-level") {
        namespace fs = std::filesystem;
        const fs::path root = Assets();
        fs::create_directories(root / "levels");
        for (const auto& entry : fs::directory_iterator(SARVO_SOURCE_DIR "/assets"))
            if (entry.path().filename() != "levels") fs::create_symlink(entry.path(), root / entry.path().filename());
        // The level setup drives the shipped level list.
        for (const auto& entry : fs::directory_iterator(SARVO_SOURCE_DIR "/assets/levels"))
            fs::create_symlink(entry.path(), root / "levels" / entry.path().filename());
        std::ofstream(root / "levels" / "Test.scene.json")
            << R"({"objects": [
                {"template": "templates/level/LevelSetup", "position": [0, 0, 0]},
                {"template": "templates/player/Player", "position": [0, 0.64, 0]})"
            << instances << "]}";
    }
    std::string Assets() const { return m_Folder.Path() + "/assets"; }
    std::string Data() const { return m_Folder.Path() + "/data"; }
    // A headless run of levels/Test for `frames` frames over the level's own data folder, with the
    // game's types registered.
    Engine::ApplicationOptions Options(long frames) const {
        Engine::RegisterEngineTypes();
        Tovik::Sarvo::RegisterGameTypes();
        Engine::ApplicationOptions options;
        options.headless = true;
        options.frames = frames;
        options.scene = "levels/Test";
        options.dataDirectory = Data();
        options.assetsDirectory = Assets();
        return options;
    }

private:
    Testing::TempFolder m_Folder;
};

}  // namespace TestLevels
