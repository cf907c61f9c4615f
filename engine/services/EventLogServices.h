#pragma once
// EventLogServices: the outside services of this machine (LocalServices.h) writing each event as
// one JSON object per line to "<data folder>/services.jsonl":
//   {"time":12.5,"service":"analytics","event":"design","name":"AppLaunch","value":3.0}
// "time" is seconds since these services were made (about the program's start).
//
// - The file is opened in append mode at the first event (the folder is created when missing), and
//   each line is flushed as it is written, so a crash loses nothing already sent.
// - When the file cannot be opened or written (a folder that cannot be made, a full disk ...), one
//   warning names the file and the reason; later events are dropped without another word. Nothing
//   throws and nothing crashes.
// - Offline there are no ads: IsInterstitialReady and IsRewardedVideoReady are false and every
//   show calls back false, unless Options::adsReady (or SetAdsReady) says otherwise, for trying the
//   ad paths of the game without a network; a ready ad then "shows" and closes at once with true.
//   Callbacks run at once. Keys are never written (only whether one was given).
#include "engine/services/LocalServices.h"

#include <cstdio>
#include <functional>
#include <string>

namespace Engine {

inline constexpr const char* ServicesLogFileName = "services.jsonl";

class EventLogServices final : public LocalServices {
public:
    struct Options {
        std::string folder;              // "" = DefaultDataDirectory() (engine/storage/SafeFile.h)
        bool adsReady = false;           // see above
        std::function<double()> clock;   // seconds since start; empty = a steady clock from now
    };

    // In the default data folder, no ads.
    EventLogServices();
    explicit EventLogServices(Options options);
    ~EventLogServices() override;

    // The file the events go to.
    const std::string& FilePath() const { return m_File.path; }
    // False once writing failed (the warning was logged then).
    bool IsWritable() const { return !m_File.failed; }
    // Lines written so far by this object.
    size_t LinesWritten() const { return m_File.lines; }

private:
    struct FileSink final : IServiceEventSink {
        std::string path;
        std::FILE* file = nullptr;
        bool failed = false;
        size_t lines = 0;
        void Write(const ServiceEvent& event) override;
        void Fail(const std::string& reason);
        ~FileSink();
    };
    static std::string PathFor(const Options& options);

    FileSink m_File;
};

}  // namespace Engine
