#pragma once
// LevelRuns: the result lines of a run (see RunReport), each with its player line after it, and
// when the run is to stop.
// - One level (no count given): one report watches the first player seen and its lines are written
//   when the run ends; with `toOutcome` the run is to stop one second (60 frames) after the
//   report's outcome (for a level end, after the reward is paid).
// - A count of levels (`sarvo --play-levels N`): the game's own flow loads each next run (a
//   restart after a game over counts as a level played), and each run gets a report of its own
//   from the frame its player is first seen. A run's lines are written one second after its
//   outcome, or when the next run's player appears first. After the N-th run's lines the game's
//   flow still goes on to the next run (a level end moves the stored level index then), and the
//   run is to stop as that run's player appears (or 10 s after the lines, when none does): the
//   data folder is left as a player going on would have it. A run cut short (a frame limit, a stop
//   signal) has its lines written at the end, with the outcome it has by then.
// Each result line's frames= is the frames run when it is written.
#include "engine/app/Application.h"
#include "engine/core/World.h"
#include "game/autoplay/RunReport.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace Tovik::Sarvo::Autoplay {

// Takes "--play-levels N" out of `args` into `levels` (left as it is without the option). False,
// with the reason in `error`, for a missing value or one that is not a whole number from 1.
bool TakeLevelCount(std::vector<std::string>& args, int& levels, std::string& error);
// False, with the reason in `error`, when a count of levels is given to a run that does not play
// to outcomes by itself (neither the autopilot nor a replay).
bool CheckLevelCount(int levels, const Engine::ApplicationOptions& options, std::string& error);

class LevelRuns {
public:
    // Each line goes to `write`, without its end of line.
    using Writer = std::function<void(const std::string&)>;

    // `levels`: how many runs to play in a row, 0 for one level alone.
    LevelRuns(Engine::World& world, int levels, bool toOutcome, Writer write);

    // After each frame; `frames` counts it. True once the run should stop.
    bool Update(long frames);
    // When the run has ended: the lines of the run under way, unless written already.
    void Finish(long frames);

private:
    void Write(long frames);

    Engine::World& m_World;
    int m_Levels;
    bool m_ToOutcome;
    Writer m_Write;
    std::optional<RunReport> m_Report;
    bool m_ReportWritten = false;
    int m_Written = 0;
    int m_FramesSinceOutcome = 0;
};

}  // namespace Tovik::Sarvo::Autoplay
