// sarvo-soak: plays a level with the autopilot N times in a row in one headless application, each
// level loaded anew once the last one has an outcome (by the game's own level flow, which restarts
// or moves on after a pause; by the scene manager when nothing has loaded 8 s on), and samples the
// resident memory (RSS) after every level. It fails (status 1) when a level does not start, when one
// runs past kFrameCapPerLevel without an outcome, or when RSS after the warm-up grows more than 5%
// above what it was when the warm-up ended.
#include "engine/app/Application.h"
#include "engine/render/Screen.h"
#include "game/autoplay/Autopilot.h"
#include "game/autoplay/RunReport.h"
#include "game/flow/GameTypes.h"
#include "testing/TempFolder.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace {

using Tovik::Sarvo::Autoplay::Autopilot;
using Tovik::Sarvo::Autoplay::RunReport;

constexpr long kFrameCapPerLevel = 60L * 60 * 5;
// The game's level flow loads the next run 3 s (game over) or 6 s (level end) after the outcome.
constexpr long kOwnLoadAfterFrames = 60L * 8;
constexpr double kAllowedGrowth = 0.05;

long ResidentKiB() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

struct Arguments {
    int levels = 1000;
    std::string scene = "levels/Level01";
    std::string assets = SARVO_ASSETS_DIR;
};

bool Parse(int argc, char** argv, Arguments& out) {
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (i + 1 >= argc) return false;
        if (a == "--levels") {
            try {
                out.levels = std::stoi(argv[++i]);
            } catch (const std::exception&) {
                return false;
            }
            if (out.levels < 1) return false;
        } else if (a == "--scene") {
            out.scene = argv[++i];
        } else if (a == "--assets") {
            out.assets = argv[++i];
        } else {
            return false;
        }
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    Arguments args;
    if (!Parse(argc, argv, args)) {
        std::fprintf(stderr, "usage: sarvo-soak [--levels N] [--scene PATH] [--assets DIR]\n");
        return 2;
    }
    Testing::TempFolder data("sarvo-soak");
    Engine::RegisterEngineTypes();
    Tovik::Sarvo::RegisterGameTypes();
    Engine::ApplicationOptions options;
    options.headless = true;
    options.autoplay = true;
    options.scene = args.scene;
    options.assetsDirectory = args.assets;
    options.dataDirectory = data.Path();
    options.frames = static_cast<long>(args.levels) * (kFrameCapPerLevel + 1);  // each level stops itself
    Engine::Application app(options);
    if (!app.Start()) return 1;

    std::optional<RunReport> report(std::in_place, app.GetWorld());
    std::optional<Autopilot> pilot(std::in_place, app.GetWorld(), Autopilot::Mode::Play);
    // Scenes switch at the end of a frame; the next level's watchers start with its first frame.
    bool switched = false;
    app.Scenes().SceneLoaded.Connect([&](Engine::Scene&, Engine::LoadSceneMode) { switched = true; });

    const int warmUp = std::clamp(args.levels / 10, 1, 50);
    std::vector<long> rss;
    std::map<std::string, int> outcomes;
    long levelStart = 0, outcomeFrame = -1;
    bool failed = false;
    app.BeforeFrame = [&] {
        if (switched) {
            switched = false;
            outcomeFrame = -1;
            levelStart = app.FramesRun();
            report.emplace(app.GetWorld());
            pilot.emplace(app.GetWorld(), Autopilot::Mode::Play);
        }
        if (pilot)
            pilot->Update(app.PointerInput(), Engine::Vector2(Engine::Screen::Width(), Engine::Screen::Height()));
    };
    app.AfterFrame = [&] {
        if (outcomeFrame >= 0 && !switched && app.FramesRun() - outcomeFrame >= kOwnLoadAfterFrames) {
            outcomeFrame = -1;
            if (!app.Scenes().LoadScene(args.scene)) {
                std::fprintf(stderr, "sarvo-soak: %s could not be loaded again\n", args.scene.c_str());
                failed = true;
                app.RequestStop();
            }
            return;
        }
        if (!report) return;
        report->Update();
        const long frames = app.FramesRun() - levelStart;
        if (!report->IsOver() && frames < kFrameCapPerLevel) return;
        if (!report->IsOver()) {
            std::fprintf(stderr, "sarvo-soak: level %zu had no outcome after %ld frames\n", rss.size() + 1, frames);
            failed = true;
            app.RequestStop();
            return;
        }
        ++outcomes[RunReport::OutcomeName(report->GetOutcome())];
        const std::string result = report->ResultLine(frames);
        report.reset();
        pilot.reset();
        rss.push_back(ResidentKiB());
        if (rss.size() % 50 == 0 || rss.size() == 1)
            std::printf("level %zu: rss=%ld KiB %s\n", rss.size(), rss.back(), result.c_str());
        std::fflush(stdout);
        if (static_cast<int>(rss.size()) >= args.levels) app.RequestStop();
        else outcomeFrame = app.FramesRun();
    };
    app.Run();
    if (failed) return 1;
    if (static_cast<int>(rss.size()) < args.levels) {
        std::fprintf(stderr, "sarvo-soak: stopped after %zu of %d levels\n", rss.size(), args.levels);
        return 1;
    }
    std::string outcomeText;
    for (const auto& [name, count] : outcomes) outcomeText += " " + name + "=" + std::to_string(count);
    const long base = rss[static_cast<size_t>(warmUp) - 1];
    const long peak = *std::max_element(rss.begin() + warmUp - 1, rss.end());
    const double growth = static_cast<double>(peak - base) / static_cast<double>(base);
    std::printf("soak: levels=%d%s rss_after_warmup=%ld KiB rss_peak=%ld KiB rss_last=%ld KiB growth=%.2f%%\n",
                args.levels, outcomeText.c_str(), base, peak, rss.back(), growth * 100);
    if (growth > kAllowedGrowth) {
        std::fprintf(stderr, "sarvo-soak: resident memory grew %.1f%% after the warm-up (at most %.0f%%)\n",
                     growth * 100, kAllowedGrowth * 100);
        return 1;
    }
    return 0;
}
