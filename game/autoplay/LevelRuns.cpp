#include "game/autoplay/LevelRuns.h"

#include "game/player/PlayerController.h"

#include <algorithm>
#include <charconv>

namespace Tovik::Sarvo::Autoplay {

namespace {
constexpr const char* kOption = "--play-levels";
constexpr int kFramesAfterOutcome = 60;
// After the last run's lines: how long the sequence has to begin the next run (its delays are 3 s
// and 6 s) before the run stops without it.
constexpr int kFramesForNextRun = 60 * 10;
}  // namespace

bool TakeLevelCount(std::vector<std::string>& args, int& levels, std::string& error) {
    const auto at = std::find(args.begin(), args.end(), kOption);
    if (at == args.end()) return true;
    if (at + 1 == args.end()) {
        error = std::string("missing value after ") + kOption;
        return false;
    }
    const std::string& text = at[1];
    int n = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
    if (ec != std::errc() || end != text.data() + text.size() || n < 1) {
        error = std::string(kOption) + " takes a whole number of levels from 1, not '" + text + "'";
        return false;
    }
    levels = n;
    args.erase(at, at + 2);
    // Given twice, the later one counts, as with the other options.
    return TakeLevelCount(args, levels, error);
}

bool CheckLevelCount(int levels, const Engine::ApplicationOptions& options, std::string& error) {
    if (levels == 0 || options.autoplay || !options.replay.empty()) return true;
    error = std::string(kOption) + " needs --autoplay or --replay";
    return false;
}

LevelRuns::LevelRuns(Engine::World& world, int levels, bool toOutcome, Writer write)
    : m_World(world), m_Levels(levels), m_ToOutcome(toOutcome), m_Write(std::move(write)) {
    m_Report.emplace(m_World);
}

bool LevelRuns::Update(long frames) {
    // The next run's player: a new report, once the last one's lines are out.
    if (m_Levels > 0 && m_Report->LostPlayer() && m_World.FindComponent<PlayerControlling::PlayerController>()) {
        if (!m_ReportWritten) Write(frames);
        if (m_Written >= m_Levels) return true;  // that run was the last one
        m_Report.emplace(m_World);
        m_ReportWritten = false;
        m_FramesSinceOutcome = 0;
    }
    if (m_ReportWritten) return m_Written >= m_Levels && ++m_FramesSinceOutcome > kFramesAfterOutcome + kFramesForNextRun;
    m_Report->Update();
    if (!m_Report->IsOver() || (m_Levels == 0 && !m_ToOutcome)) return false;
    if (++m_FramesSinceOutcome <= kFramesAfterOutcome) return false;
    if (m_Levels == 0) return true;
    Write(frames);
    return false;
}

void LevelRuns::Finish(long frames) {
    if (!m_ReportWritten) Write(frames);
}

void LevelRuns::Write(long frames) {
    m_Write(m_Report->ResultLine(frames));
    if (m_Report->SawPlayer()) m_Write(m_Report->PositionLine());
    m_ReportWritten = true;
    ++m_Written;
}

}  // namespace Tovik::Sarvo::Autoplay
