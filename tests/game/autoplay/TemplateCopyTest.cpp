// Copying the game's templates: every field of every component of a copy holds exactly what
// writing the prototype's field as JSON and reading it back gives, with references into the
// prototype's tree pointing to the same places in the copy's tree and references outside kept.
#include "engine/app/Application.h"
#include "engine/assets/AssetStore.h"
#include "engine/assets/Instantiate.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/tween/TweenWorldSystem.h"
#include "game/flow/GameTypes.h"
#include "testing/CopyCheck.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

using namespace Engine;

TEST(TemplateCopyTest, EveryTemplateCopiesAsItsJsonRoundTrip) {
    RegisterEngineTypes();
    Tovik::Sarvo::RegisterGameTypes();
    World world;
    world.MakeCurrent();
    PhysicsSystem physics(world);
    TweenWorldSystem tweens(world);
    const std::filesystem::path root = SARVO_SOURCE_DIR "/assets";
    AssetStore store(world, root.string());

    std::vector<std::string> paths;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
        const std::string file = entry.path().lexically_relative(root).string();
        const std::string suffix = ".template.json";
        if (file.size() > suffix.size() && file.ends_with(suffix)) paths.push_back(file.substr(0, file.size() - suffix.size()));
    }
    ASSERT_GE(paths.size(), 5u);
    for (const std::string& path : paths) {
        SCOPED_TRACE(path);
        SceneObject* prototype = store.LoadTemplate(path);
        ASSERT_NE(prototype, nullptr);
        std::unique_ptr<SceneObject> copy = CloneDetached(*prototype);
        EXPECT_GT(Testing::ExpectCopiedAsRoundTrip(*prototype, *copy), 0);
    }
}

}  // namespace
