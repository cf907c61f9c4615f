/*
 * Turns a description file into a scene file, or compares the scene it would give with the one on
 * disk. RunLevelBuilder sorts out the arguments, and Build goes from text to scene, printing the
 * reasons when it returns nothing. The target is written only once a whole scene exists, so errors
 * in the description leave it as it was.
 */
#include "tools/level-builder/LevelBuilderCommand.h"

#include "engine/assets/JsonFile.h"
#include "engine/storage/SafeFile.h"
#include "tools/level-builder/LevelEmitter.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <ostream>

namespace LevelBuilder {

namespace {

namespace fs = std::filesystem;

constexpr const char* UsageText =
    "usage: level-builder [--assets DIR] IN.level OUT.scene.json\n"
    "       level-builder --check [--assets DIR] IN.level OUT.scene.json\n"
    "The templates named in IN must be in the assets folder: DIR, else the nearest folder above IN\n"
    "that holds build.json.\n";

// The file's text, or nothing with `error` set.
std::optional<std::string> ReadText(const std::string& path, std::string& error) {
    std::error_code ec;
    // Opening a folder as a stream succeeds on some platforms and fails only on reading, so it is
    // caught here with a message of its own.
    if (fs::is_directory(path, ec)) {
        error = "is a folder, not a level description";
        return std::nullopt;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "the file could not be read";
        return std::nullopt;
    }
    try {
        // The iterators read the stream's buffer directly, so a failing read may throw instead of
        // setting a flag; both ways end at the message below.
        std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        if (!in.bad()) return text;
    } catch (const std::ios_base::failure&) {
    }
    error = "the file could not be read";
    return std::nullopt;
}

// The nearest folder above the file that holds build.json, or empty.
std::string FindAssetsFolder(const std::string& file) {
    std::error_code ec;
    // Made absolute first, so that a bare file name still has parent folders to climb through.
    fs::path dir = fs::absolute(file, ec).parent_path();
    if (ec) return {};
    for (; !dir.empty(); dir = dir.parent_path()) {
        if (fs::is_regular_file(dir / "build.json", ec)) return dir.string();  // a missing one sets ec
        // The root's parent is the root itself, so without this the loop would never end.
        if (dir == dir.root_path()) break;
    }
    return {};
}

// The scene IN builds, or nothing with the reasons printed.
std::optional<nlohmann::json> Build(const std::string& in, std::string assets, std::ostream& err) {
    std::string error;
    std::optional<std::string> text = ReadText(in, error);
    if (!text) {
        err << in << ": " << error << '\n';
        return std::nullopt;
    }
    if (assets.empty()) assets = FindAssetsFolder(in);
    if (assets.empty()) {
        err << in << ": no assets folder (one holding build.json) above it to find the templates in; give --assets DIR\n";
        return std::nullopt;
    }
    LevelDescription description = ParseLevelDescription(*text, in);
    // Runs even when parsing found errors, so that one run reports faulty lines and missing
    // templates together, in line order.
    CheckTemplatesExist(description, assets);
    for (const LevelError& e : description.errors) err << description.ErrorText(e) << '\n';
    if (!description.Ok()) return std::nullopt;
    return EmitScene(description);
}

}  // namespace

int RunLevelBuilder(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    bool check = false;
    std::string assets;
    std::vector<std::string> files;
    // Options count only before the first file and only once each. Anything else starting with '-'
    // clears the files and so ends in the usage text: "a.level --check b.json" is refused. A file
    // whose name starts with '-' needs a path in front, such as "./-a.level".
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--check" && files.empty() && !check) {
            check = true;
        } else if (args[i] == "--assets" && files.empty() && assets.empty() && i + 1 < args.size() && !args[i + 1].empty()) {
            assets = args[++i];
        } else if (!args[i].empty() && args[i][0] == '-') {
            files.clear();
            break;
        } else {
            files.push_back(args[i]);
        }
    }
    if (files.size() != 2) {
        err << UsageText;
        return 2;
    }
    const std::string& in = files[0];
    const std::string& target = files[1];
    std::optional<nlohmann::json> scene = Build(in, assets, err);
    if (!scene) return 1;

    if (check) {
        std::string reason;
        try {
            // A target that raises LoadError counts as out of date, with the error's text as the
            // reason, rather than as a failure of its own kind.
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
    // Needs the emitted scene to have an "objects" entry: `at` throws without one, and by then the
    // file is already written.
    out << "wrote " << target << " (" << scene->at("objects").size() << " objects)\n";
    return 0;
}

}  // namespace LevelBuilder
