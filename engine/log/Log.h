#pragma once
// The platform log: four levels, an optional context object, and pluggable sinks.
//
// Contents: LogLevel, ILogContext, LogEntry, ILogSink, Log (the facade), ConsoleSink, FileSink,
// LogCapture (for tests).
//
// Messages go to every installed sink in installation order. With no sink installed, the console
// sink receives them. A LogCapture installed by a test also keeps the console quiet unless asked.
#include <fmt/format.h>

#include <cstdint>
#include <cstdio>
#include <exception>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

enum class LogLevel { Information = 0, Warning = 1, Error = 2, Exception = 3 };

std::string_view ToString(LogLevel level);

// Anything that can be named as the context of a message (every engine object is one).
class ILogContext {
public:
    virtual std::string ToString() const = 0;

protected:
    ~ILogContext() = default;
};

struct LogEntry {
    LogLevel level = LogLevel::Information;
    std::string message;
    const ILogContext* context = nullptr;  // valid only during the Write call
    std::string contextText;               // the context's ToString(), kept
};

class ILogSink {
public:
    virtual ~ILogSink() = default;
    virtual void Write(const LogEntry& entry) = 0;
};

class Log {
public:
    static void Information(std::string_view message, const ILogContext* context = nullptr);
    static void Warning(std::string_view message, const ILogContext* context = nullptr);
    static void Error(std::string_view message, const ILogContext* context = nullptr);
    // Logs an exception: the message is the exception's what().
    static void Exception(const std::exception& exception, const ILogContext* context = nullptr);
    static void Write(LogLevel level, std::string_view message, const ILogContext* context = nullptr);
    // The last message before the program stops: at exception level to every sink, and to the
    // console even while a capture silences it.
    static void Fatal(std::string_view message);

    // fmt-formatted forms: Log::InformationFormat("Singleton {0} was destroyed", name).
    template <class... A>
    static void InformationFormat(fmt::format_string<A...> f, A&&... a) {
        Information(fmt::format(f, std::forward<A>(a)...));
    }
    template <class... A>
    static void WarningFormat(fmt::format_string<A...> f, A&&... a) {
        Warning(fmt::format(f, std::forward<A>(a)...));
    }
    template <class... A>
    static void ErrorFormat(fmt::format_string<A...> f, A&&... a) {
        Error(fmt::format(f, std::forward<A>(a)...));
    }

    // Sinks are not owned; remove a sink before it goes away.
    static void AddSink(ILogSink* sink);
    static void RemoveSink(ILogSink* sink);
    // The lowest level written to the console sink (others still reach every other sink).
    static void SetConsoleLevel(LogLevel level);
};

// Writes to stderr, coloured by level when stderr is a terminal.
class ConsoleSink final : public ILogSink {
public:
    void Write(const LogEntry& entry) override;
    LogLevel minimumLevel = LogLevel::Information;
};

// Appends one line per message to a file; flushed per line so nothing is lost on a crash.
// A path that is a folder, or a file that can't be opened for appending, leaves the sink closed
// with the reason in Problem(), for the owner to report.
class FileSink final : public ILogSink {
public:
    explicit FileSink(const std::string& path);
    ~FileSink() override;
    FileSink(const FileSink&) = delete;
    FileSink& operator=(const FileSink&) = delete;
    bool IsOpen() const { return m_File != nullptr; }
    // Why the file is not open ("a folder, not a file", or the system's reason); empty when open.
    const std::string& Problem() const { return m_Problem; }
    void Write(const LogEntry& entry) override;

private:
    std::FILE* m_File = nullptr;
    std::string m_Problem;
};

// Records every message while it lives, so a test can assert the exact text. Installing one
// silences the console sink unless `echo` is true.
class LogCapture final : public ILogSink {
public:
    explicit LogCapture(bool echo = false);
    ~LogCapture() override;
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    void Write(const LogEntry& entry) override;

    const std::vector<LogEntry>& Entries() const { return m_Entries; }
    std::vector<std::string> Messages() const;
    std::vector<std::string> Messages(LogLevel level) const;
    bool Contains(LogLevel level, std::string_view message) const;
    // True when some message of the level contains the fragment.
    bool ContainsFragment(LogLevel level, std::string_view fragment) const;
    size_t Count(LogLevel level) const;
    void Clear() { m_Entries.clear(); }

private:
    std::vector<LogEntry> m_Entries;
    bool m_Echo;
};

}  // namespace Engine
