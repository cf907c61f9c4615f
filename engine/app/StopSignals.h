#pragma once
// StopSignals: while one lives, SIGTERM and SIGINT ask the app to stop instead of ending the
// process, so the frame loop can finish its frame, write the recording and let the settings be
// checkpointed; the app then exits with 128 + the signal's number, as a shell reports a process
// the signal ended. A second signal of either kind, after the first, ends the process at once
// (the default action), for a run that does not stop.
//
// SDL would install handlers of its own that turn the signals into quit events, which a headless
// run never pumps; the app tells SDL not to (NoSdlSignalHandlers) before it starts any part of it.
namespace Engine {

class StopSignals {
public:
    StopSignals();   // installs the handlers; forgets a signal received before
    ~StopSignals();  // puts back the handlers there were
    StopSignals(const StopSignals&) = delete;
    StopSignals& operator=(const StopSignals&) = delete;

    // The number of the first stop signal received, or 0.
    static int Received();
    // The exit status for a stop by `signal`.
    static int ExitStatus(int signal) { return 128 + signal; }
};

// Keeps every later SDL_Init from installing SDL's signal handlers.
void NoSdlSignalHandlers();

}  // namespace Engine
