#include "tools/level-builder/LevelBuilderCommand.h"

#include "engine/assets/JsonFile.h"
#include "engine/storage/SafeFile.h"
#include "tools/level-builder/LevelEmitter.h"

#include <fstream>
#include <iterator>
#include <optional>
#include <ostream>

namespace LevelBuilder {

namespace {

constexpr const char* UsageText =
    "usage: level-builder IN.level OUT.scene.json\n"
    "       level-builder --check IN.level OUT.scene.json\n";

std::optional<std::string> ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (in.bad()) return std::nullopt;
    return text;
}

// The scene IN builds, or nothing with the reasons printed.
std::optional<nlohmann::json> Build(const std::string& in, std::ostream& err) {
    std::optional<std::string> text = ReadText(in);
    if (!text) {
        err << in << ": the file could not be read\n";
        return std::nullopt;
    }
    LevelDescription description = ParseLevelDescription(*text, in);
    for (const LevelError& error : description.errors) err << description.ErrorText(error) << '\n';
    if (!description.Ok()) return std::nullopt;
    return EmitScene(description);
}

}  // namespace

int RunLevelBuilder(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    const bool check = !args.empty() && args[0] == "--check";
    if (args.size() != (check ? 3u : 2u) || (!check && !args[0].empty() && args[0][0] == '-')) {
        err << UsageText;
        return 2;
    }
    const std::string& in = args[check ? 1 : 0];
    const std::string& target = args[check ? 2 : 1];
    std::optional<nlohmann::json> scene = Build(in, err);
    if (!scene) return 1;

    if (check) {
        std::string reason;
        try {
            if (Engine::ReadJsonFile(target) == *scene) return 0;
        } catch (const Engine::LoadError& e) {
            reason = " (" + e.Message() + ")";
        }
        err << target << " is out of date" << reason << "; run: level-builder " << in << ' ' << target << '\n';
        return 1;
    }

    std::string error;
    if (!Engine::WriteFileAtomically(target, SceneText(*scene), &error)) {
        err << target << ": not written: " << error << '\n';
        return 1;
    }
    out << "wrote " << target << " (" << scene->at("objects").size() << " objects)\n";
    return 0;
}

}  // namespace LevelBuilder
