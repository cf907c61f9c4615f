// sarvo: the game's executable. See `sarvo --help`.
//
// What it adds to the engine's application: the game's types, the autopilot (--autoplay) and the
// report of the run, printed as one line when the program ends (with --play-levels N, one line for
// each of the N levels played, as each ends):
//     result: outcome=<running|level-end|track-end|game-over|drowned> frames=N springs=N hits=N passes=N fevers=N
//             walls=N coins=N coins-total=N tile=X reward=N boss-walls=N level=K
#include "engine/app/Application.h"
#include "engine/core/CoreTypes.h"
#include "engine/render/Screen.h"
#include "game/autoplay/Autopilot.h"
#include "game/autoplay/LevelRuns.h"
#include "game/flow/GameTypes.h"
#include "publisher/sdk/SDKSetup.h"

#include <algorithm>
#include <charconv>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string_view>
#include <vector>

namespace {

using Tovik::Sarvo::Autoplay::Autopilot;
using Tovik::Sarvo::Autoplay::LevelRuns;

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

// Taps and back-key presses given on the command line, as a player's finger would make them: a tap
// goes down at its frame and up at the next, at a place of the 1080x1920 canvas counted from its
// top left and scaled to the screen.
struct ScriptedInput {
    struct Tap {
        float x, y;
        long frame;
    };
    std::vector<Tap> taps;
    std::vector<long> backKeys;

    static constexpr int kFinger = 7;  // apart from the autopilot's finger

    // Takes --tap X,Y@FRAME and --back-key FRAME out of args; false with a message for a bad one.
    bool Take(std::vector<std::string>& args, std::string& error) {
        for (size_t i = 0; i < args.size();) {
            const bool tap = args[i] == "--tap", back = args[i] == "--back-key";
            if (!tap && !back) {
                ++i;
                continue;
            }
            const std::string value = i + 1 < args.size() ? args[i + 1] : "";
            if (tap ? !ReadTap(value) : !ReadFrame(value, backKeys)) {
                error = tap ? "--tap takes X,Y@FRAME (whole numbers: a place of the 1080x1920 canvas and a frame), not '" + value + "'"
                            : "--back-key takes a frame number, not '" + value + "'";
                return false;
            }
            args.erase(args.begin() + static_cast<std::ptrdiff_t>(i), args.begin() + static_cast<std::ptrdiff_t>(i) + 2);
        }
        return true;
    }

    void Feed(long frame, Engine::IPointerSink& pointer, Engine::Vector2 screen) const {
        for (const Tap& t : taps) {
            const Engine::Vector2 at(t.x / 1080.0f * screen.x, (1.0f - t.y / 1920.0f) * screen.y);
            if (frame == t.frame) pointer.PointerDown(at, kFinger);
            if (frame == t.frame + 1) pointer.PointerUp(at, kFinger);
        }
        for (long f : backKeys)
            if (frame == f) pointer.BackKey();
    }

private:
    // Whole canvas units: every standard library reads whole numbers with from_chars.
    static bool ReadNumber(std::string_view text, float& value) {
        int whole = 0;
        auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), whole);
        if (text.empty() || ec != std::errc() || end != text.data() + text.size() || whole < 0) return false;
        value = static_cast<float>(whole);
        return true;
    }
    static bool ReadFrame(std::string_view text, std::vector<long>& frames) {
        long frame = 0;
        auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), frame);
        if (text.empty() || ec != std::errc() || end != text.data() + text.size() || frame < 0) return false;
        frames.push_back(frame);
        return true;
    }
    bool ReadTap(std::string_view text) {
        const size_t comma = text.find(','), at = text.find('@');
        if (comma == std::string_view::npos || at == std::string_view::npos || at < comma) return false;
        Tap tap{};
        std::vector<long> frame;
        if (!ReadNumber(text.substr(0, comma), tap.x) || !ReadNumber(text.substr(comma + 1, at - comma - 1), tap.y) ||
            !ReadFrame(text.substr(at + 1), frame))
            return false;
        tap.frame = frame.front();
        taps.push_back(tap);
        return true;
    }
};

// An autoplayed run without a frame limit goes on until it has an outcome (for a level's end, until
// its reward is paid) and a second more has passed (so the end is on screen), or until this many
// frames (for each level played).
constexpr long kAutoplayFrameCap = 60L * 60 * 5;

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    // The game's own flags: --autoplay-start-only plays only the starting drag (for tests and
    // demos); --autoplay-no-charge plays the level but runs over the ending's charge tiles straight.
    Autopilot::Mode mode = Autopilot::Mode::Play;
    Autopilot::Settings settings;
    // --autoplay-human SEED plays like a person, its faults drawn from SEED.
    std::string error;
    for (size_t i = 0; i < args.size(); ++i)
        if (args[i] == "--autoplay-start-only") {
            mode = Autopilot::Mode::StartOnly;
            args[i] = "--autoplay";
        } else if (args[i] == "--autoplay-no-charge") {
            settings.chargeTiles = false;
            args[i] = "--autoplay";
        } else if (args[i] == "--autoplay-human") {
            const std::string seed = i + 1 < args.size() ? args[i + 1] : "";
            auto [end, ec] = std::from_chars(seed.data(), seed.data() + seed.size(), settings.human.seed);
            if (seed.empty() || ec != std::errc() || end != seed.data() + seed.size()) {
                error = "--autoplay-human takes a whole number from 0 to 4294967295, not '" + seed + "'";
                break;
            }
            settings.human.on = true;
            args[i] = "--autoplay";
            args.erase(args.begin() + static_cast<std::ptrdiff_t>(i) + 1);
        }
    Engine::ApplicationOptions options;
    bool help = false;
    const std::string usage = Engine::UsageText(
        "  --autoplay-start-only  the autopilot gives the starting drag and nothing more\n"
        "  --autoplay-no-charge   the autopilot plays, but does not bend back over the ending's charge tiles\n"
        "  --autoplay-human SEED  the autopilot plays like a person, its faults drawn from SEED: 0.15-0.3 s\n"
        "                         before each move, each bend's depth off by up to +-25 % of the full drag,\n"
        "                         each release point off by up to +-0.6 units along the track\n"
        "  --play-levels N        with --autoplay or --replay: play N levels in a row through the game's level\n"
        "                         sequence (a restart after a game over counts), a result line for each\n"
        "  --tap X,Y@FRAME        a finger's tap at X,Y of the 1080x1920 canvas (from its top left): down at\n"
        "                         FRAME, up at the next; repeat for more taps\n"
        "  --back-key FRAME       the back key at FRAME; repeat for more\n");
    int levels = 0;  // --play-levels N; 0: one level alone
    ScriptedInput scripted;
    if (!error.empty() || !scripted.Take(args, error) || !Tovik::Sarvo::Autoplay::TakeLevelCount(args, levels, error) ||
        !Engine::ParseArguments(args, options, help, error) || !Tovik::Sarvo::Autoplay::CheckLevelCount(levels, options, error)) {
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
    if (options.autoplay && !frameLimitGiven) options.frames = kAutoplayFrameCap * std::max(levels, 1);

    Engine::RegisterEngineTypes();
    Tovik::Sarvo::RegisterGameTypes();
    Engine::Application app(options);
    if (!app.Start()) return 1;
    // The publisher's services start once the world and the services' event log exist.
    Brontel::HalcyoSDK::SDKSetup::SetupSDK(app.GetWorld());

    LevelRuns runs(app.GetWorld(), levels, runsToOutcome, [](const std::string& line) { std::printf("%s\n", line.c_str()); });
    std::optional<Autopilot> pilot;
    if (options.autoplay) pilot.emplace(app.GetWorld(), mode, settings);
    app.BeforeFrame = [&] {
        const Engine::Vector2 screen(Engine::Screen::Width(), Engine::Screen::Height());
        scripted.Feed(app.FramesRun(), app.PointerInput(), screen);
        if (pilot) pilot->Update(app.PointerInput(), Engine::Vector2(Engine::Screen::Width(), Engine::Screen::Height()));
    };
    app.AfterFrame = [&] {
        if (runs.Update(app.FramesRun())) app.RequestStop();
    };
    auto finish = [&](int status) {
        runs.Finish(app.FramesRun());
        return status;
    };
#ifdef __EMSCRIPTEN__
    app.AfterRun = finish;  // the browser runs the frames: Run does not come back
#endif
    return finish(app.Run());
}
