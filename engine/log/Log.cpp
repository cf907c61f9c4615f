/*
 * Turns each log call into one entry in Write, which hands it to the built-in console sink and
 * then to the registered sinks in the order they were added. The console, the sink list and a
 * count of silencers share one static state. A capture joins the list like any other sink and,
 * unless it echoes, raises the count, which keeps the console out until the count is back at zero.
 */
#include "engine/log/Log.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>

#include <unistd.h>

namespace Engine {
namespace {

struct LogState {
    ConsoleSink console;
    std::vector<ILogSink*> sinks;
    int silencers = 0;  // LogCaptures that keep the console quiet
};

// Built on first use, so code that logs during static initialization finds it ready.
LogState& State() {
    static LogState state;
    return state;
}

}  // namespace

std::string_view ToString(LogLevel level) {
    switch (level) {
        case LogLevel::Information: return "info";
        case LogLevel::Warning: return "warning";
        case LogLevel::Error: return "error";
        case LogLevel::Exception: return "exception";
    }
    return "?";
}

void Log::Write(LogLevel level, std::string_view message, const ILogContext* context) {
    // The context is turned into text here, while it is alive, so sinks may keep the text but not
    // the pointer.
    LogEntry entry{level, std::string(message), context, context ? context->ToString() : std::string()};
    auto& state = State();
    if (state.silencers == 0) state.console.Write(entry);
    // Copy: a sink may remove itself while written to.
    auto sinks = state.sinks;
    // A sink that an earlier one removes during this loop is still in the copy and is written to,
    // so it has to outlive the loop; one added meanwhile joins from the next message.
    for (ILogSink* sink : sinks) sink->Write(entry);
}

void Log::Fatal(std::string_view message) {
    auto& state = State();
    const int silencers = state.silencers;
    // Restored below rather than left at zero, because each silent capture still subtracts one
    // when it ends: with two alive the count goes 2, 0, 2.
    state.silencers = 0;
    Write(LogLevel::Exception, message);
    state.silencers = silencers;
    std::fflush(stderr);
}

void Log::Information(std::string_view m, const ILogContext* c) { Write(LogLevel::Information, m, c); }
void Log::Warning(std::string_view m, const ILogContext* c) { Write(LogLevel::Warning, m, c); }
void Log::Error(std::string_view m, const ILogContext* c) { Write(LogLevel::Error, m, c); }
void Log::Exception(const std::exception& e, const ILogContext* c) { Write(LogLevel::Exception, e.what(), c); }

void Log::AddSink(ILogSink* sink) { State().sinks.push_back(sink); }

void Log::RemoveSink(ILogSink* sink) {
    auto& sinks = State().sinks;
    sinks.erase(std::remove(sinks.begin(), sinks.end(), sink), sinks.end());
}

void Log::SetConsoleLevel(LogLevel level) { State().console.minimumLevel = level; }

void ConsoleSink::Write(const LogEntry& entry) {
    // Relies on the enum's ascending values: with a minimum of Error (2), Warning (1) is dropped
    // and Exception (3) is written.
    if (entry.level < minimumLevel) return;
    static const bool colour = isatty(STDERR_FILENO) != 0;
    const char* start = "";
    if (colour) {
        switch (entry.level) {
            case LogLevel::Information: start = ""; break;
            case LogLevel::Warning: start = "\x1b[33m"; break;
            case LogLevel::Error:
            case LogLevel::Exception: start = "\x1b[31m"; break;
        }
    }
    const char* end = colour && *start ? "\x1b[0m" : "";
    if (entry.contextText.empty())
        fmt::print(stderr, "{}[{}] {}{}\n", start, ToString(entry.level), entry.message, end);
    else
        fmt::print(stderr, "{}[{}] {} (context: {}){}\n", start, ToString(entry.level), entry.message,
                   entry.contextText, end);
}

FileSink::FileSink(const std::string& path) {
    std::error_code ec;
    // The error_code overload doesn't throw; a path that doesn't exist yet is no folder and goes
    // on to fopen, whose append mode creates the file.
    if (std::filesystem::is_directory(path, ec)) {
        m_Problem = "a folder, not a file";
        return;
    }
    m_File = std::fopen(path.c_str(), "a");
    if (!m_File) m_Problem = std::strerror(errno);
}

FileSink::~FileSink() {
    if (m_File) std::fclose(m_File);
}

void FileSink::Write(const LogEntry& entry) {
    if (!m_File) return;
    if (entry.contextText.empty())
        fmt::print(m_File, "[{}] {}\n", ToString(entry.level), entry.message);
    else
        fmt::print(m_File, "[{}] {} (context: {})\n", ToString(entry.level), entry.message, entry.contextText);
    std::fflush(m_File);
}

LogCapture::LogCapture(bool echo) : m_Echo(echo) {
    Log::AddSink(this);
    // A count rather than a flag lets captures nest: when an inner one ends, the console stays
    // quiet for the outer.
    if (!m_Echo) ++State().silencers;
}

LogCapture::~LogCapture() {
    Log::RemoveSink(this);
    if (!m_Echo) --State().silencers;
}

void LogCapture::Write(const LogEntry& entry) {
    m_Entries.push_back(entry);
    m_Entries.back().context = nullptr;  // not valid past this call
}

std::vector<std::string> LogCapture::Messages() const {
    std::vector<std::string> out;
    for (const auto& e : m_Entries) out.push_back(e.message);
    return out;
}

std::vector<std::string> LogCapture::Messages(LogLevel level) const {
    std::vector<std::string> out;
    for (const auto& e : m_Entries)
        if (e.level == level) out.push_back(e.message);
    return out;
}

bool LogCapture::Contains(LogLevel level, std::string_view message) const {
    return std::any_of(m_Entries.begin(), m_Entries.end(),
                       [&](const LogEntry& e) { return e.level == level && e.message == message; });
}

bool LogCapture::ContainsFragment(LogLevel level, std::string_view fragment) const {
    return std::any_of(m_Entries.begin(), m_Entries.end(), [&](const LogEntry& e) {
        // An empty fragment matches every message of the level.
        return e.level == level && e.message.find(fragment) != std::string::npos;
    });
}

size_t LogCapture::Count(LogLevel level) const {
    return static_cast<size_t>(std::count_if(m_Entries.begin(), m_Entries.end(),
                                             [&](const LogEntry& e) { return e.level == level; }));
}

}  // namespace Engine
