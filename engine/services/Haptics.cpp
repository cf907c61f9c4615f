/*
 * Forwards static calls to one current backend, held in a global pointer that is never null
 * because g_Null takes its place.
 */
#include "engine/services/Haptics.h"

namespace Engine {

namespace {
NullHaptics g_Null;
IHapticsBackend* g_Backend = &g_Null;
IHapticsBackend* g_Initialized = nullptr;  // the backend Initialize last ran on
}  // namespace

const HapticPattern& Haptics::DoubleTapPattern() {
    static const HapticPattern pattern = {0, 50, 50, 50};
    return pattern;
}

void Haptics::SetBackend(IHapticsBackend* backend) {
    g_Backend = backend ? backend : &g_Null;
    // Forgetting the old backend means that one set again after a swap is initialised again;
    // setting the same one twice is not a change.
    if (g_Initialized != g_Backend) g_Initialized = nullptr;
}

IHapticsBackend& Haptics::Backend() { return *g_Backend; }

void Haptics::Initialize() {
    if (g_Initialized == g_Backend) return;
    g_Initialized = g_Backend;
    g_Backend->Initialize();
}

bool Haptics::HasVibrator() { return g_Backend->HasVibrator(); }

void Haptics::Vibrate(int64_t milliseconds) {
    if (!g_Backend->HasVibrator()) return;
    g_Backend->Vibrate(milliseconds);
}

void Haptics::VibratePattern(const HapticPattern& pattern, int repeat) {
    if (!g_Backend->HasVibrator()) return;
    g_Backend->VibratePattern(pattern, repeat);
}

void Haptics::Cancel() {
    if (!g_Backend->HasVibrator()) return;
    g_Backend->Cancel();
}

void Haptics::ShortTap() { Vibrate(ShortTapMilliseconds); }

void Haptics::MediumTap() { Vibrate(MediumTapMilliseconds); }

void Haptics::DoubleTap() { VibratePattern(DoubleTapPattern(), -1); }

// Update does not ask HasVibrator, so a backend can finish or stop a pattern whose controller was
// unplugged midway.
void Haptics::Update(float deltaSeconds) { g_Backend->Update(deltaSeconds); }

}  // namespace Engine
