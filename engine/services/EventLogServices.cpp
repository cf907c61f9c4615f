/*
 * Puts a file behind LocalServices: the base turns service calls into events and the private
 * FileSink appends them to the log. The path is settled in the constructor, but the file is opened
 * only when the first event reaches Write, so a run without events leaves no file. The sink has
 * one way down, Fail, after which it stays closed for the life of the object.
 */
#include "engine/services/EventLogServices.h"

#include "engine/log/Log.h"
#include "engine/storage/SafeFile.h"

#include <fmt/format.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace Engine {

namespace fs = std::filesystem;

// m_File is made before LocalServices keeps a reference to it: the base is constructed first, but it
// only stores the reference; nothing is written before the constructor body ends.
EventLogServices::EventLogServices() : EventLogServices(Options()) {}

EventLogServices::EventLogServices(Options options) : LocalServices(m_File, std::move(options.clock)) {
    // Only the clock was moved out of options above, so the folder and the ads flag can still be
    // read here.
    m_File.path = PathFor(options);
    SetAdsReady(options.adsReady);
}

// The base destructor uninstalls too, but by then m_File is already destroyed, so it has to happen
// here first.
EventLogServices::~EventLogServices() {
    // Callers stop reaching these services before the file goes.
    Uninstall();
}

std::string EventLogServices::PathFor(const Options& options) {
    const std::string folder = options.folder.empty() ? DefaultDataDirectory() : options.folder;
    return (fs::path(folder) / ServicesLogFileName).string();
}

EventLogServices::FileSink::~FileSink() {
    if (file) std::fclose(file);
}

void EventLogServices::FileSink::Fail(const std::string& reason) {
    if (file) {
        std::fclose(file);
        file = nullptr;
    }
    // The flag is set once and never cleared, which keeps the warning to one per object.
    if (failed) return;
    failed = true;
    Log::Warning(fmt::format("Services: cannot write the event log {0} ({1}); service events are not recorded", path,
                             reason));
}

void EventLogServices::FileSink::Write(const ServiceEvent& event) {
    if (failed) return;
    if (!file) {
        std::error_code ec;
        const fs::path folder = fs::path(path).parent_path();
        if (!folder.empty() && !fs::is_directory(folder, ec)) {
            fs::create_directories(folder, ec);
            if (ec) {
                Fail(fmt::format("the folder cannot be made: {0}", ec.message()));
                return;
            }
        }
        file = std::fopen(path.c_str(), "a");
        if (!file) {
            // The errno text becomes a std::string before Fail runs, so the fclose in there cannot
            // change the reason.
            Fail(std::strerror(errno));
            return;
        }
    }
    std::string line = event.ToJsonLine();
    line.push_back('\n');
    if (std::fwrite(line.data(), 1, line.size(), file) != line.size() || std::fflush(file) != 0) {
        Fail(std::strerror(errno));
        return;
    }
    ++lines;
}

}  // namespace Engine
