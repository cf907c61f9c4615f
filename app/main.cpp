// sarvo: the game's executable. See `sarvo --help`.
#include "engine/app/Application.h"
#include "engine/core/CoreTypes.h"

#include <cstdio>
#include <filesystem>

namespace {

// The assets folder: --assets, else next to the executable, else the source tree's.
std::string FindAssets(const char* argv0) {
    std::error_code ec;
    auto exe = std::filesystem::canonical("/proc/self/exe", ec);
    if (!ec) {
        for (auto dir = exe.parent_path(); !dir.empty() && dir != dir.root_path(); dir = dir.parent_path())
            if (std::filesystem::exists(dir / "assets" / "build.json")) return (dir / "assets").string();
    }
    (void)argv0;
    return SARVO_ASSETS_DIR;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    Engine::ApplicationOptions options;
    bool help = false;
    std::string error;
    if (!Engine::ParseArguments(args, options, help, error)) {
        std::fprintf(stderr, "sarvo: %s\n%s", error.c_str(), Engine::UsageText().c_str());
        return 2;
    }
    if (help) {
        std::fputs(Engine::UsageText().c_str(), stdout);
        return 0;
    }
    if (options.assetsDirectory.empty()) options.assetsDirectory = FindAssets(argv[0]);

    Engine::RegisterEngineTypes();
    Engine::Application app(options);
    if (!app.Start()) return 1;
    int status = app.Run();
    std::printf("result: scene=%s frames=%ld\n", app.Scenes().GetActiveScene().GetName().c_str(), app.FramesRun());
    return status;
}
