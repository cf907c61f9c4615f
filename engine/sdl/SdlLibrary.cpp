/*
 * Defines SDL functions under SDL's own names and passes each call to the shared library, opened
 * on demand. A forwarder gets its address from Symbol, which goes through Load, and keeps it in a
 * function-local static, so later calls skip the lookup. The library is opened at most once per
 * process; if that fails, SDL_Init and SDL_InitSubSystem return -1, while the plain forwarders
 * abort. Under Emscripten none of this is compiled and IsLoaded is simply true.
 */
#include "engine/sdl/SdlLibrary.h"

#ifdef __EMSCRIPTEN__
// The web build links SDL in: it is there from the start.
namespace Engine::Sdl {
bool IsLoaded() { return true; }
}  // namespace Engine::Sdl
#else

#include <SDL.h>

#include <dlfcn.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>

namespace Engine::Sdl {
namespace {

constexpr const char* kLibrary = "libSDL2-2.0.so.0";

// handle and problem are written only inside the call_once and stay fixed afterwards. loaded is
// atomic because IsLoaded reads it without passing through once.
struct Library {
    std::once_flag once;
    // Never closed, since the function pointers kept by the forwarders point into it.
    void* handle = nullptr;
    std::atomic<bool> loaded{false};
    std::string problem;
};

Library& TheLibrary() {
    // Built on first use, so a call made during another file's static initialisation still finds
    // it constructed.
    static Library library;
    return library;
}

// Opens the library on the first call; false (with the reason kept for SDL_GetError) when it
// can't be opened.
bool Load() {
    Library& l = TheLibrary();
    // A failed open is not retried: the lambda returns normally, which marks the flag done, so
    // later calls return the same false. Threads arriving during the open wait for it to finish.
    std::call_once(l.once, [&] {
        // RTLD_NOW makes unresolved functions fail here rather than in some later call. RTLD_LOCAL
        // keeps the library's symbols from being offered to objects loaded afterwards, whose SDL
        // names could otherwise bind to either set.
        l.handle = dlopen(kLibrary, RTLD_NOW | RTLD_LOCAL);
        if (!l.handle) {
            // dlerror clears its message as it returns it, so the result is kept and tested
            // instead of calling it twice.
            const char* why = dlerror();
            l.problem = std::string("SDL can't be loaded: ") + (why ? why : kLibrary);
            return;
        }
        // Pairs with the acquire in IsLoaded: a thread that reads true also sees the handle
        // written above.
        l.loaded.store(true, std::memory_order_release);
    });
    return l.handle != nullptr;
}

// Returns a usable address or stops the program, so callers use the result without a null check.
void* Symbol(const char* name) {
    if (!Load()) {
        std::fprintf(stderr, "%s (calling %s)\n", TheLibrary().problem.c_str(), name);
        std::abort();
    }
    // Searches from the library's handle; a global search could find the forwarder of the same
    // name defined below, which would then call itself.
    void* symbol = dlsym(TheLibrary().handle, name);
    if (!symbol) {
        std::fprintf(stderr, "SDL has no function %s (%s)\n", name, kLibrary);
        std::abort();
    }
    return symbol;
}

}  // namespace

bool IsLoaded() { return TheLibrary().loaded.load(std::memory_order_acquire); }

}  // namespace Engine::Sdl

using Engine::Sdl::IsLoaded;
using Engine::Sdl::Load;
using Engine::Sdl::Symbol;
using Engine::Sdl::TheLibrary;

// Each function looks itself up in the library once. A definition that does not match SDL's own
// declaration in <SDL.h> is a compile error, so the signatures can't drift from the library's.
#define SARVO_SDL_FUNCTION(name) static const auto function = reinterpret_cast<decltype(&name)>(Symbol(#name))
// `arguments` brings its own parentheses, so the last line becomes a call such as `return
// function(window);`. That also compiles for void results, as C++ lets a void function return a
// void expression.
#define SARVO_SDL_FORWARD(result, name, parameters, arguments) \
    extern "C" result name parameters {                        \
        SARVO_SDL_FUNCTION(name);                              \
        return function arguments;                             \
    }

// The ways in: they fail as SDL does when the library is missing.
extern "C" int SDL_Init(Uint32 flags) {
    // Must come before the lookup, because Symbol would abort where the caller expects an error
    // code.
    if (!Load()) return -1;
    SARVO_SDL_FUNCTION(SDL_Init);
    return function(flags);
}

extern "C" int SDL_InitSubSystem(Uint32 flags) {
    if (!Load()) return -1;
    SARVO_SDL_FUNCTION(SDL_InitSubSystem);
    return function(flags);
}

extern "C" const char* SDL_GetError(void) {
    // The pointer stays valid after returning: the string lives in a static object and no longer
    // changes once the open has failed.
    if (!Load()) return TheLibrary().problem.c_str();
    SARVO_SDL_FUNCTION(SDL_GetError);
    return function();
}

// Asking about or stopping SDL never loads it.
extern "C" Uint32 SDL_WasInit(Uint32 flags) {
    if (!IsLoaded()) return 0;
    SARVO_SDL_FUNCTION(SDL_WasInit);
    return function(flags);
}

// Shuts SDL down but leaves the library open, so IsLoaded stays true and a later SDL_Init reuses
// the same pointers.
extern "C" void SDL_Quit(void) {
    if (!IsLoaded()) return;
    SARVO_SDL_FUNCTION(SDL_Quit);
    function();
}

extern "C" void SDL_QuitSubSystem(Uint32 flags) {
    if (!IsLoaded()) return;
    SARVO_SDL_FUNCTION(SDL_QuitSubSystem);
    function(flags);
}

// These have no fallback: if the open fails, Symbol prints the function's name and aborts.
// SDL_SetHint is among them, so setting a hint is enough to load the library.
SARVO_SDL_FORWARD(SDL_bool, SDL_SetHint, (const char* name, const char* value), (name, value))
SARVO_SDL_FORWARD(int, SDL_PollEvent, (SDL_Event * event), (event))
SARVO_SDL_FORWARD(int, SDL_WaitEventTimeout, (SDL_Event * event, int timeout), (event, timeout))

SARVO_SDL_FORWARD(SDL_Window*, SDL_CreateWindow, (const char* title, int x, int y, int w, int h, Uint32 flags),
                  (title, x, y, w, h, flags))
SARVO_SDL_FORWARD(void, SDL_DestroyWindow, (SDL_Window * window), (window))
SARVO_SDL_FORWARD(void, SDL_GetWindowSize, (SDL_Window * window, int* w, int* h), (window, w, h))
SARVO_SDL_FORWARD(int, SDL_SetWindowFullscreen, (SDL_Window * window, Uint32 flags), (window, flags))

SARVO_SDL_FORWARD(int, SDL_GL_SetAttribute, (SDL_GLattr attribute, int value), (attribute, value))
SARVO_SDL_FORWARD(SDL_GLContext, SDL_GL_CreateContext, (SDL_Window * window), (window))
SARVO_SDL_FORWARD(void, SDL_GL_DeleteContext, (SDL_GLContext context), (context))
SARVO_SDL_FORWARD(int, SDL_GL_MakeCurrent, (SDL_Window * window, SDL_GLContext context), (window, context))
SARVO_SDL_FORWARD(int, SDL_GL_SetSwapInterval, (int interval), (interval))
SARVO_SDL_FORWARD(void, SDL_GL_GetDrawableSize, (SDL_Window * window, int* w, int* h), (window, w, h))
SARVO_SDL_FORWARD(void, SDL_GL_SwapWindow, (SDL_Window * window), (window))

SARVO_SDL_FORWARD(SDL_AudioDeviceID, SDL_OpenAudioDevice,
                  (const char* device, int iscapture, const SDL_AudioSpec* desired, SDL_AudioSpec* obtained,
                   int allowed_changes),
                  (device, iscapture, desired, obtained, allowed_changes))
SARVO_SDL_FORWARD(void, SDL_CloseAudioDevice, (SDL_AudioDeviceID device), (device))
SARVO_SDL_FORWARD(void, SDL_PauseAudioDevice, (SDL_AudioDeviceID device, int pause_on), (device, pause_on))
SARVO_SDL_FORWARD(void, SDL_LockAudioDevice, (SDL_AudioDeviceID device), (device))
SARVO_SDL_FORWARD(void, SDL_UnlockAudioDevice, (SDL_AudioDeviceID device), (device))
SARVO_SDL_FORWARD(const char*, SDL_GetCurrentAudioDriver, (void), ())

SARVO_SDL_FORWARD(int, SDL_NumJoysticks, (void), ())
SARVO_SDL_FORWARD(SDL_bool, SDL_IsGameController, (int joystick_index), (joystick_index))
SARVO_SDL_FORWARD(SDL_GameController*, SDL_GameControllerOpen, (int joystick_index), (joystick_index))
SARVO_SDL_FORWARD(void, SDL_GameControllerClose, (SDL_GameController * controller), (controller))
SARVO_SDL_FORWARD(SDL_bool, SDL_GameControllerGetAttached, (SDL_GameController * controller), (controller))
SARVO_SDL_FORWARD(SDL_bool, SDL_GameControllerHasRumble, (SDL_GameController * controller), (controller))
SARVO_SDL_FORWARD(int, SDL_GameControllerRumble,
                  (SDL_GameController * controller, Uint16 low_frequency_rumble, Uint16 high_frequency_rumble,
                   Uint32 duration_ms),
                  (controller, low_frequency_rumble, high_frequency_rumble, duration_ms))

#endif  // __EMSCRIPTEN__
