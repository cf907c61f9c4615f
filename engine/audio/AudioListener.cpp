/*
 * Holds the global volume and pause flag in two atomics; relaxed order is enough because each
 * value is read by itself.
 */
#include "engine/audio/AudioListener.h"

#include <atomic>
#include <cmath>

namespace Engine {

namespace {
std::atomic<float> g_Volume{1.0f};
std::atomic<bool> g_Paused{false};
}  // namespace

void AudioListener::SetVolume(float volume) {
    // NaN and infinity are stored as 0 too.
    g_Volume.store(std::isfinite(volume) && volume > 0 ? volume : 0.0f, std::memory_order_relaxed);
}
float AudioListener::GetVolume() { return g_Volume.load(std::memory_order_relaxed); }
void AudioListener::SetPause(bool paused) { g_Paused.store(paused, std::memory_order_relaxed); }
bool AudioListener::GetPause() { return g_Paused.load(std::memory_order_relaxed); }

}  // namespace Engine
