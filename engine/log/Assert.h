#pragma once
// SARVO_ASSERT(condition, format, args...): an invariant the caller must keep. When the condition
// is false the message (fmt format string and arguments) is logged with the file, the line and the
// condition's text, and the program aborts. It is for programmer errors only: bad data (a scene,
// asset or save file) is logged and skipped, never asserted.
//
// The switch is SARVO_ASSERTS, not NDEBUG (RelWithDebInfo defines NDEBUG and keeps assertions):
// the build sets SARVO_ASSERTS=0 for Release and MinSizeRel; every other build (Debug, asan,
// RelWithDebInfo) leaves it undefined, which means on. Switched off, the condition and the
// message are still compiled (so they stay correct) but never evaluated.
#include <fmt/format.h>

#include <string>

#ifndef SARVO_ASSERTS
#define SARVO_ASSERTS 1
#endif

namespace Engine {

// Logs "Assertion failed at file:line: condition: message" and aborts.
[[noreturn]] void AssertFailed(const char* file, int line, const char* condition, const std::string& message);

}  // namespace Engine

#if SARVO_ASSERTS
#define SARVO_ASSERT(condition, ...)                                                               \
    do {                                                                                           \
        if (!(condition)) [[unlikely]]                                                             \
            ::Engine::AssertFailed(__FILE__, __LINE__, #condition, ::fmt::format(__VA_ARGS__)); \
    } while (false)
#else
#define SARVO_ASSERT(condition, ...)                                                               \
    do {                                                                                           \
        if (false) {                                                                               \
            static_cast<void>(condition);                                                          \
            ::Engine::AssertFailed(__FILE__, __LINE__, #condition, ::fmt::format(__VA_ARGS__)); \
        }                                                                                          \
    } while (false)
#endif
