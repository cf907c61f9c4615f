// The resampler against the exact signal: sweeps and tones made at one rate come out at the other
// as the same signal evaluated there, within a bound per case, and what lies above the new Nyquist
// frequency is removed rather than folded back.
#include "engine/audio/Resampler.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace AudioTests {
namespace {

using Engine::ResampleLoop;

constexpr double TwoPi = 6.283185307179586;

// A signal as a function of time in a clip of one second.
enum class Signal { Sweep, Tone };

struct QualityCase {
    const char* name;
    int from;
    int to;
    Signal signal;
    double low, high;  // the sweep's ends in Hz; a tone's frequency is `low`
    bool aboveNyquist;  // the signal cannot be carried at `to`: all of it must go
    double worstError;  // largest |output − exact| allowed, on an amplitude of 0.5
    double rmsError;
    friend void PrintTo(const QualityCase& c, std::ostream* os) { *os << c.name; }
};

// An exponential sweep with 20 ms raised-cosine fades at both ends, so that the clip read as a
// loop has no jump at its seam; a tone has a whole number of cycles in the second.
double Exact(const QualityCase& c, double t, int channel) {
    if (c.signal == Signal::Tone) return 0.5 * std::sin(TwoPi * (c.low + 4000 * channel) * t);
    const double k = std::log(c.high / c.low);
    const double phase = TwoPi * c.low * (std::exp(k * t) - 1) / k;
    constexpr double Fade = 0.02;
    const double edge = std::min(t, 1 - t);
    const double gain = edge >= Fade ? 1 : 0.5 - 0.5 * std::cos(TwoPi / 2 * std::max(0.0, edge) / Fade);
    return 0.5 * gain * std::sin(channel == 0 ? phase : phase * 0.5);  // the right side an octave lower
}

class ResamplerQualityTest : public ::testing::TestWithParam<QualityCase> {};

TEST_P(ResamplerQualityTest, MatchesTheExactSignalAtTheNewRate) {
    const QualityCase& c = GetParam();
    constexpr int Channels = 2;
    std::vector<float> in(static_cast<size_t>(c.from) * Channels);
    for (int i = 0; i < c.from; ++i)
        for (int ch = 0; ch < Channels; ++ch)
            in[static_cast<size_t>(i * Channels + ch)] = static_cast<float>(Exact(c, static_cast<double>(i) / c.from, ch));

    const std::vector<float> out = ResampleLoop(in, Channels, c.from, c.to);
    ASSERT_EQ(out.size(), static_cast<size_t>(c.to) * Channels) << "one second in, one second out";
    for (int ch = 0; ch < Channels; ++ch) {
        SCOPED_TRACE(ch == 0 ? "left" : "right");
        double worst = 0, sum = 0;
        for (int k = 0; k < c.to; ++k) {
            const double exact = c.aboveNyquist ? 0.0 : Exact(c, static_cast<double>(k) / c.to, ch);
            const double error = out[static_cast<size_t>(k * Channels + ch)] - exact;
            worst = std::max(worst, std::fabs(error));
            sum += error * error;
        }
        EXPECT_LT(worst, c.worstError);
        EXPECT_LT(std::sqrt(sum / c.to), c.rmsError);
    }
}

// Bounds about 1.5 times what the windowed-sinc resampler reaches (an error of 1e-4 on 0.5 is
// −74 dB); the sweeps stop short of the 95% cut-off of the lower rate.
INSTANTIATE_TEST_SUITE_P(
    Cases, ResamplerQualityTest,
    ::testing::Values(QualityCase{"Up22050SweepTo9k", 22050, 48000, Signal::Sweep, 50, 9000, false, 1.6e-4, 1.8e-5},
                      QualityCase{"Up44100SweepTo18k", 44100, 48000, Signal::Sweep, 50, 18000, false, 1.6e-4, 1.6e-5},
                      QualityCase{"Down96000SweepTo20k", 96000, 48000, Signal::Sweep, 50, 20000, false, 4e-4, 2.5e-5},
                      QualityCase{"UnevenUp44056SweepTo15k", 44056, 48000, Signal::Sweep, 50, 15000, false, 3.7e-4,
                                  4.5e-5},
                      QualityCase{"Down96000Removes30kTone", 96000, 48000, Signal::Tone, 30000, 0, true, 7e-5, 5e-5}),
    [](const auto& param) { return std::string(param.param.name); });

TEST(ResamplerTest, AClipShorterThanTheKernelStillReadsAsALoop) {
    // Three frames of a constant: the loop is that constant forever, at any rate.
    const std::vector<float> in = {0.25f, 0.25f, 0.25f};
    const std::vector<float> out = ResampleLoop(in, 1, 22050, 48000);
    ASSERT_EQ(out.size(), 7u);
    for (float s : out) EXPECT_NEAR(s, 0.25f, 1e-6f);
}

}  // namespace
}  // namespace AudioTests
