#include "engine/audio/Resampler.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numeric>

namespace Engine {

namespace {

// Four floats in one register (SSE on x86, NEON on ARM); GCC and Clang both take this form.
typedef float Float4 __attribute__((vector_size(16)));

inline Float4 Load4(const float* p) {
    Float4 v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

// Σ w[t] × x[t] over `taps` (a multiple of 16) values, in four independent lanes of four.
inline float Dot(const float* w, const float* x, size_t taps) {
    Float4 a = {0, 0, 0, 0};
    Float4 b = a, c = a, d = a;
    for (size_t t = 0; t < taps; t += 16) {
        a += Load4(w + t) * Load4(x + t);
        b += Load4(w + t + 4) * Load4(x + t + 4);
        c += Load4(w + t + 8) * Load4(x + t + 8);
        d += Load4(w + t + 12) * Load4(x + t + 12);
    }
    a = (a + b) + (c + d);
    return (a[0] + a[1]) + (a[2] + a[3]);
}

constexpr double Pi = 3.141592653589793;

// One kernel per phase, each `padded` floats long (the taps, then zeros up to a multiple of 16);
// tap t of phase p weighs input frame base − half + 1 + t for an output at base + p / phases.
std::vector<float> MakeKernels(int phases, int half, size_t padded, double cutoff) {
    const int taps = half * 2;
    std::vector<float> kernels(static_cast<size_t>(phases) * padded, 0.0f);
    std::vector<double> values(static_cast<size_t>(taps));
    for (int p = 0; p < phases; ++p) {
        const double fraction = static_cast<double>(p) / phases;
        double sum = 0;
        for (int t = 0; t < taps; ++t) {
            const double d = fraction - (t - half + 1);  // distance from tap to the output position
            const double x = 2 * cutoff * d;
            const double sinc = std::fabs(x) < 1e-12 ? 1.0 : std::sin(Pi * x) / (Pi * x);
            const double u = d / half;
            const double window = std::fabs(u) >= 1 ? 0 : 0.42 + 0.5 * std::cos(Pi * u) + 0.08 * std::cos(2 * Pi * u);
            values[static_cast<size_t>(t)] = 2 * cutoff * sinc * window;
            sum += values[static_cast<size_t>(t)];
        }
        // Unit gain at 0 Hz for every phase.
        float* kernel = &kernels[static_cast<size_t>(p) * padded];
        for (int t = 0; t < taps; ++t)
            kernel[t] = static_cast<float>(values[static_cast<size_t>(t)]) / static_cast<float>(sum);
    }
    return kernels;
}

}  // namespace

std::vector<float> ResampleLoop(std::span<const float> interleaved, int channels, int from, int to) {
    const size_t width = static_cast<size_t>(std::max(1, channels));
    const int64_t frames = static_cast<int64_t>(interleaved.size() / width);
    if (frames <= 0 || from <= 0 || to <= 0) return {};
    const int64_t outFrames = std::max<int64_t>(1, (frames * to + from / 2) / from);
    const double scale = std::min(1.0, static_cast<double>(to) / from);  // < 1 when going down
    const double cutoff = 0.5 * 0.95 * scale;                            // cycles per input frame
    const int half = static_cast<int>(std::ceil(16.0 / scale));          // taps a side, in input frames
    const size_t padded = (static_cast<size_t>(half) * 2 + 15) / 16 * 16;
    // Output frame k sits at input position k × from / to: its fraction takes to / gcd values, one
    // kernel each (quantised to 4096 for unusual rate pairs).
    const int64_t divisor = std::gcd(static_cast<int64_t>(from), static_cast<int64_t>(to));
    const int64_t exactPhases = to / divisor;
    const int phases = static_cast<int>(std::min<int64_t>(exactPhases, 4096));
    const std::vector<float> kernels = MakeKernels(phases, half, padded, cutoff);

    // Output k reads from frame ⌊k × from / to⌋ on, with the kernel of its fraction. The pattern
    // repeats every `period` outputs, which move `period × from / to` input frames on: a table of
    // one period takes every division out of the loop.
    const int64_t period = exactPhases;
    const int64_t periodFrames = period * from / to;
    std::vector<const float*> kernelOf(static_cast<size_t>(period));
    std::vector<int64_t> offsetOf(static_cast<size_t>(period));
    for (int64_t k = 0; k < period; ++k) {
        const int64_t numerator = k * from;
        const int64_t remainder = numerator % to;
        const int64_t phase = phases == exactPhases ? remainder / divisor : remainder * phases / to;
        kernelOf[static_cast<size_t>(k)] = &kernels[static_cast<size_t>(phase) * padded];
        offsetOf[static_cast<size_t>(k)] = numerator / to;
    }

    // One channel at a time, laid out flat and extended by the loop's own frames on both sides, so
    // that every output reads `padded` frames in a row with no wrapping.
    const int64_t before = half - 1;
    const size_t extended = static_cast<size_t>(frames + before) + padded + 1;
    std::vector<float> flat(extended);
    std::vector<float> out(static_cast<size_t>(outFrames) * width);
    for (size_t c = 0; c < width; ++c) {
        for (size_t j = 0; j < extended; ++j) {
            int64_t i = static_cast<int64_t>(j) - before;
            if (i < 0 || i >= frames) i = ((i % frames) + frames) % frames;
            flat[j] = interleaved[static_cast<size_t>(i) * width + c];
        }
        float* o = out.data() + c;
        int64_t k = 0;
        for (int64_t start = 0; k < outFrames; start += periodFrames) {
            const float* x = flat.data() + start;
            const int64_t count = std::min(period, outFrames - k);
            for (int64_t p = 0; p < count; ++p, ++k)
                o[static_cast<size_t>(k) * width] =
                    Dot(kernelOf[static_cast<size_t>(p)], x + offsetOf[static_cast<size_t>(p)], padded);
        }
    }
    return out;
}

}  // namespace Engine
