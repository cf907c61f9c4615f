// Fuzz target: the level description reader (tools/level-builder) and, for a description it
// accepts, the scene it makes and that scene's text, checked against the shipped templates.
#include "tools/level-builder/LevelDescription.h"
#include "tools/level-builder/LevelEmitter.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    LevelBuilder::LevelDescription description = LevelBuilder::ParseLevelDescription(text, "fuzz.level");
    LevelBuilder::CheckTemplatesExist(description, SARVO_SOURCE_DIR "/assets");
    for (const LevelBuilder::LevelError& error : description.errors)
        if (description.ErrorText(error).empty()) std::abort();
    if (description.Ok()) {
        const nlohmann::json scene = LevelBuilder::EmitScene(description);
        // What is written reads back as the same scene.
        if (nlohmann::json::parse(LevelBuilder::SceneText(scene)) != scene) std::abort();
    }
    return 0;
}
