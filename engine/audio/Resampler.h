#pragma once
// Band-limited rate change of a clip, read as one period of a repeating signal, so that a music
// loop stays seamless across its end (clips that start and end in silence are unaffected by that).
// A windowed sinc (Blackman window, 16 zero crossings a side at the lower rate, cut off at 95% of
// the lower Nyquist frequency), one kernel per output phase, applied four or eight lanes at a time.
#include <cstdint>
#include <span>
#include <vector>

namespace Engine {

// Frames of `interleaved` (`channels` samples each, 1 or more) at `from` Hz → the same signal at
// `to` Hz, interleaved the same way: round(frames × to / from) frames, at least one. Both rates
// must be positive and the input must hold whole frames (at least one).
std::vector<float> ResampleLoop(std::span<const float> interleaved, int channels, int from, int to);

}  // namespace Engine
