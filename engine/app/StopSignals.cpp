#include "engine/app/StopSignals.h"

#include <SDL_hints.h>

#include <csignal>
#include <cstdlib>

namespace Engine {
namespace {

volatile std::sig_atomic_t g_Received = 0;
constexpr int kSignals[] = {SIGTERM, SIGINT};
struct sigaction g_Previous[2];

extern "C" void OnStopSignal(int signal) {
    if (g_Received == 0) g_Received = signal;
    // The first of either asks for a stop; the next one ends the process.
    struct sigaction fallback {};
    fallback.sa_handler = SIG_DFL;
    sigemptyset(&fallback.sa_mask);
    for (int s : kSignals) sigaction(s, &fallback, nullptr);
}

}  // namespace

StopSignals::StopSignals() {
    g_Received = 0;
    struct sigaction action {};
    action.sa_handler = OnStopSignal;
    sigemptyset(&action.sa_mask);
    for (int s : kSignals) sigaddset(&action.sa_mask, s);
    action.sa_flags = SA_RESTART;
    for (size_t i = 0; i < 2; ++i) sigaction(kSignals[i], &action, &g_Previous[i]);
}

StopSignals::~StopSignals() {
    for (size_t i = 0; i < 2; ++i) sigaction(kSignals[i], &g_Previous[i], nullptr);
}

int StopSignals::Received() { return static_cast<int>(g_Received); }

// As an environment variable, which SDL reads as the hint: setting it calls nothing of SDL, so a
// run that never opens a window never loads SDL.
void NoSdlSignalHandlers() { setenv(SDL_HINT_NO_SIGNAL_HANDLERS, "1", 1); }

}  // namespace Engine
