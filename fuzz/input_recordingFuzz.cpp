// Fuzz target: the input recording reader. A recording it accepts must come back the same from
// its own text form.
#include "engine/app/InputRecording.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    Engine::InputRecording recording;
    std::string error;
    if (!recording.FromText(text, "fuzz.input", error)) {
        if (error.empty() || recording.FrameCount() != 0) std::abort();
        return 0;
    }
    Engine::InputRecording again;
    if (!again.FromText(recording.ToText(), "again.input", error)) std::abort();
    if (again.FrameCount() != recording.FrameCount() || again.EventCount() != recording.EventCount()) std::abort();
    return 0;
}
