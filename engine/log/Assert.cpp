/*
 * Logs a failed assertion through the fatal path, which reaches the console even when silenced,
 * then aborts.
 */
#include "engine/log/Assert.h"

#include "engine/log/Log.h"

#include <cstdlib>

namespace Engine {

void AssertFailed(const char* file, int line, const char* condition, const std::string& message) {
    Log::Fatal(fmt::format("Assertion failed at {}:{}: {}: {}", file, line, condition, message));
    std::abort();
}

}  // namespace Engine
