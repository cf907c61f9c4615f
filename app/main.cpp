// sarvo: the game's executable. See `sarvo --help`.
//
// What it adds to the engine's application: the game's types, the autopilot (--autoplay) and the
// report of the run, printed as one line when the program ends:
//     result: outcome=<running|level-end|track-end|game-over|drowned> frames=N springs=N hits=N passes=N fevers=N
//             walls=N coins=N coins-total=N tile=X reward=N boss-walls=N
#include "engine/app/Application.h"
#include "engine/core/CoreTypes.h"
#include "engine/render/Screen.h"
#include "game/autoplay/Autopilot.h"
#include "game/autoplay/RunReport.h"
#include "game/flow/GameTypes.h"
#include "publisher/sdk/SDKSetup.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <optional>

namespace {

using Tovik::Sarvo::Autoplay::Autopilot;
using Tovik::Sarvo::Autoplay::RunReport;

// The assets folder: --assets, else next to the executable, else the source tree's.
std::string FindAssets() {
    std::error_code ec;
    auto exe = std::filesystem::canonical("/proc/self/exe", ec);
    if (!ec) {
        for (auto dir = exe.parent_path(); !dir.empty() && dir != dir.root_path(); dir = dir.parent_path())
            if (std::filesystem::exists(dir / "assets" / "build.json", ec)) return (dir / "assets").string();
    }
    return SARVO_ASSETS_DIR;
}

// An autoplayed run without a frame limit goes on until it has an outcome (for a level's end, until
// its reward is paid) and a second more has passed (so the end is on screen), or until this many
// frames.
constexpr long kAutoplayFrameCap = 60L * 60 * 5;
constexpr int kFramesAfterOutcome = 60;

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    // The game's own flags: --autoplay-start-only plays only the starting drag (for tests and
    // demos); --autoplay-no-charge plays the level but runs over the ending's charge tiles straight.
    Autopilot::Mode mode = Autopilot::Mode::Play;
    Autopilot::Settings settings;
    for (std::string& arg : args)
        if (arg == "--autoplay-start-only") {
            mode = Autopilot::Mode::StartOnly;
            arg = "--autoplay";
        } else if (arg == "--autoplay-no-charge") {
            settings.chargeTiles = false;
            arg = "--autoplay";
        }
    Engine::ApplicationOptions options;
    bool help = false;
    std::string error;
    const std::string usage = Engine::UsageText(
        "  --autoplay-start-only  the autopilot gives the starting drag and nothing more\n"
        "  --autoplay-no-charge   the autopilot plays, but does not bend back over the ending's charge tiles\n");
    if (!Engine::ParseArguments(args, options, help, error)) {
        std::fprintf(stderr, "sarvo: %s\n%s", error.c_str(), usage.c_str());
        return 2;
    }
    if (help) {
        std::fputs(usage.c_str(), stdout);
        return 0;
    }
    if (options.assetsDirectory.empty()) options.assetsDirectory = FindAssets();
    const bool frameLimitGiven = options.frames.has_value();
    const bool runsToOutcome = (options.autoplay || !options.replay.empty()) && !frameLimitGiven;
    if (options.autoplay && !frameLimitGiven) options.frames = kAutoplayFrameCap;

    Engine::RegisterEngineTypes();
    Tovik::Sarvo::RegisterGameTypes();
    Engine::Application app(options);
    if (!app.Start()) return 1;
    // The publisher's services start once the world and the services' event log exist.
    Brontel::HalcyoSDK::SDKSetup::SetupSDK(app.GetWorld());

    RunReport report(app.GetWorld());
    std::optional<Autopilot> pilot;
    if (options.autoplay) pilot.emplace(app.GetWorld(), mode, settings);
    int framesSinceOutcome = 0;
    app.BeforeFrame = [&] {
        if (pilot) pilot->Update(app.PointerInput(), Engine::Vector2(Engine::Screen::Width(), Engine::Screen::Height()));
    };
    app.AfterFrame = [&] {
        report.Update();
        if (runsToOutcome && report.IsOver() && ++framesSinceOutcome > kFramesAfterOutcome) app.RequestStop();
    };
    auto finish = [&](int status) {
        std::printf("%s\n", report.ResultLine(app.FramesRun()).c_str());
        if (report.SawPlayer()) std::printf("%s\n", report.PositionLine().c_str());
        return status;
    };
#ifdef __EMSCRIPTEN__
    app.AfterRun = finish;  // the browser runs the frames: Run does not come back
#endif
    return finish(app.Run());
}
