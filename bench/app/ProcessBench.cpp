// The sarvo program as a whole process, from exec to exit, as a player's launches run it: with a
// data folder kept from run to run (made by an untimed first run; a first launch ever also
// creates the settings database, which costs its disk syncs once).
//   BM_FirstFrame       `sarvo --headless --frames 1`: the time per run is the time to the first
//                       frame and out again
//   BM_Level01Autoplay  `sarvo --headless --autoplay`: realtime_x = frames / 60 over the process's
//                       wall time; frames as its result line reports them
#include "testing/TempFolder.h"

#include <benchmark/benchmark.h>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <vector>

extern char** environ;

namespace {

// Runs sarvo with the arguments and the data folder; its standard output, or empty on failure.
std::string RunSarvo(std::vector<std::string> args, const Testing::TempFolder& data, std::string& error) {
    args.insert(args.begin(), SARVO_EXECUTABLE);
    args.push_back("--data-dir");
    args.push_back(data.Path());
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    int out[2];
    if (pipe(out) != 0) {
        error = "no pipe";
        return {};
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    std::string text;
    char buffer[4096];
    for (ssize_t n; spawned == 0 && (n = read(out[0], buffer, sizeof buffer)) > 0;) text.append(buffer, static_cast<size_t>(n));
    close(out[0]);
    int status = 0;
    if (spawned != 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        error = std::string(SARVO_EXECUTABLE) + " did not run to a clean exit";
        return {};
    }
    return text;
}

long FramesOf(const std::string& output) {
    const auto at = output.find(" frames=");
    return at == std::string::npos ? -1 : std::stol(output.substr(at + 8));
}

void BM_FirstFrame(benchmark::State& state) {
    Testing::TempFolder data("sarvo-bench-app");
    std::string error;
    RunSarvo({"--headless", "--frames", "1"}, data, error);
    for (auto _ : state) {
        const std::string output = RunSarvo({"--headless", "--frames", "1"}, data, error);
        if (FramesOf(output) != 1) {
            state.SkipWithError(error.empty() ? "no result line with frames=1" : error.c_str());
            return;
        }
    }
}
BENCHMARK(BM_FirstFrame)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();

void BM_Level01Autoplay(benchmark::State& state) {
    Testing::TempFolder data("sarvo-bench-app");
    std::string error;
    RunSarvo({"--headless", "--frames", "1"}, data, error);
    double gameSeconds = 0, wallSeconds = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const std::string output = RunSarvo({"--headless", "--autoplay", "--scene", "levels/Level01"}, data, error);
        wallSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        const long frames = FramesOf(output);
        if (frames <= 0 || output.find("outcome=level-end") == std::string::npos) {
            state.SkipWithError(error.empty() ? "the autopilot did not reach the end" : error.c_str());
            return;
        }
        gameSeconds += static_cast<double>(frames) / 60.0;
    }
    state.counters["realtime_x"] = gameSeconds / wallSeconds;
}
BENCHMARK(BM_Level01Autoplay)->Unit(benchmark::kMillisecond)->Iterations(20)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
