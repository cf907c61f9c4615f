/*
 * Builds mono sounds by summing notes into a float buffer. AddTone, AddFm and AddNoise each turn a
 * start time and the envelope's length into a run of frames, compute one sample per frame, scale
 * it by the amplitude and Envelope::At, and hand it to Buffer::Add, which wraps or drops frames
 * outside the buffer. Normalise and Saturate rewrite whatever has been mixed so far, so they
 * belong after the last note. Random and Biquad carry state from sample to sample, so the order of
 * calls is part of the result.
 */
#include "tools/sound-maker/Synth.h"

#include <algorithm>
#include <cmath>

namespace SoundMaker {

namespace {
constexpr double TwoPi = 6.283185307179586;
}

// A zero state would stay zero through every shift and xor, which is why the constructor replaces
// a zero seed. The multiplication scrambles only the returned value and is not stored.
uint64_t Random::Next() {
    m_State ^= m_State >> 12;
    m_State ^= m_State << 25;
    m_State ^= m_State >> 27;
    return m_State * 0x2545F4914F6CDD1Dull;
}

// The shift keeps 53 bits, which a double holds exactly. Dividing by 2^52 gives 0 up to just under
// 2, and subtracting 1 centres that on zero.
float Random::Signed() { return static_cast<float>(static_cast<double>(Next() >> 11) / 4503599627370496.0 - 1.0); }

float Envelope::At(float t) const {
    if (t < 0 || t >= length) return 0;
    float level;
    // With a zero attack this branch is not taken, as t is at least 0 here, so nothing divides by
    // zero.
    if (t < attack) level = t / attack;
    else if (decay > 0) level = sustain + (1 - sustain) * std::exp(-(t - attack) / decay);
    else level = 1;
    // The release multiplies the level reached so far, so it may overlap the decay or even the
    // attack. With length 0.3 and release 0.005, t = 0.2975 halves the level.
    const float untilEnd = length - t;
    if (release > 0 && untilEnd < release) level *= untilEnd / release;
    return level;
}

Biquad Biquad::LowPass(float rate, float cutoff, float q) {
    // The cutoff is held to 0.45 of the rate (21600 Hz at 48000), below Nyquist. Past Nyquist
    // sin(w) and a turn negative and the filter becomes unstable.
    const double w = TwoPi * std::min(cutoff, rate * 0.45f) / rate, a = std::sin(w) / (2 * q), cw = std::cos(w);
    Biquad f;
    // Dividing every coefficient by a0 here lets Process do without it.
    const double a0 = 1 + a;
    f.m_B0 = static_cast<float>((1 - cw) / 2 / a0);
    f.m_B1 = static_cast<float>((1 - cw) / a0);
    f.m_B2 = f.m_B0;
    f.m_A1 = static_cast<float>(-2 * cw / a0);
    f.m_A2 = static_cast<float>((1 - a) / a0);
    return f;
}

Biquad Biquad::HighPass(float rate, float cutoff, float q) {
    const double w = TwoPi * std::min(cutoff, rate * 0.45f) / rate, a = std::sin(w) / (2 * q), cw = std::cos(w);
    Biquad f;
    const double a0 = 1 + a;
    f.m_B0 = static_cast<float>((1 + cw) / 2 / a0);
    // B1 cancels B0 + B2, so a constant input settles to silence.
    f.m_B1 = static_cast<float>(-(1 + cw) / a0);
    f.m_B2 = f.m_B0;
    f.m_A1 = static_cast<float>(-2 * cw / a0);
    f.m_A2 = static_cast<float>((1 - a) / a0);
    return f;
}

Biquad Biquad::BandPass(float rate, float centre, float q) {
    const double w = TwoPi * std::min(centre, rate * 0.45f) / rate, a = std::sin(w) / (2 * q), cw = std::cos(w);
    Biquad f;
    const double a0 = 1 + a;
    f.m_B0 = static_cast<float>(a / a0);  // peak gain 1
    f.m_B1 = 0;
    f.m_B2 = static_cast<float>(-a / a0);
    f.m_A1 = static_cast<float>(-2 * cw / a0);
    f.m_A2 = static_cast<float>((1 - a) / a0);
    return f;
}

// The X and Y history is deliberately not copied.
void Biquad::TakeCoefficients(const Biquad& other) {
    m_B0 = other.m_B0;
    m_B1 = other.m_B1;
    m_B2 = other.m_B2;
    m_A1 = other.m_A1;
    m_A2 = other.m_A2;
}

float Biquad::Process(float x) {
    const float y = m_B0 * x + m_B1 * m_X1 + m_B2 * m_X2 - m_A1 * m_Y1 - m_A2 * m_Y2;
    m_X2 = m_X1;
    m_X1 = x;
    m_Y2 = m_Y1;
    m_Y1 = y;
    return y;
}

// 0.38 s at 48000 Hz gives 18240 silent frames.
Buffer::Buffer(int rate, float seconds, bool wrap)
    : m_Rate(rate), m_Wrap(wrap), m_Samples(static_cast<size_t>(std::lround(seconds * static_cast<float>(rate))), 0.0f) {}

void Buffer::Add(long frame, float value) {
    const long n = static_cast<long>(m_Samples.size());
    // Also keeps the modulo below from dividing by zero.
    if (n == 0) return;
    // % keeps the sign of a negative frame, hence the second step: with n = 100, -3 becomes 97 and
    // 250 becomes 50.
    if (m_Wrap) frame = ((frame % n) + n) % n;
    else if (frame < 0 || frame >= n) return;
    m_Samples[static_cast<size_t>(frame)] += value;
}

// The glide uses the ratio to / from, so both must be above zero. From 220 to 880 Hz, the midpoint
// is 440.
void Buffer::AddTone(float start, float from, float to, float amplitude, const Envelope& env, Wave wave) {
    const long first = std::lround(start * static_cast<float>(m_Rate));
    const long count = std::lround(env.length * static_cast<float>(m_Rate));
    const double nyquist = m_Rate * 0.5;
    double phase = 0;
    for (long k = 0; k < count; ++k) {
        const float t = static_cast<float>(k) / static_cast<float>(m_Rate);
        // The last frame gets exactly 1, and a one-frame note avoids 0 / 0.
        const double progress = static_cast<double>(k) / static_cast<double>(std::max(1L, count - 1));
        const double f = from * std::pow(static_cast<double>(to) / from, progress);
        double value = 0;
        switch (wave) {
            case Wave::Sine: value = std::sin(phase); break;
            case Wave::Triangle:
                // The harmonic limit is tested on each frame, so a rising sweep sheds harmonics as
                // they reach Nyquist.
                for (int h = 1, sign = 1; h * f < nyquist && h <= 15; h += 2, sign = -sign)
                    value += sign * std::sin(h * phase) / (h * h);
                value *= 8 / (TwoPi * TwoPi / 4);
                break;
            case Wave::Square:
                // At 48000 Hz and f = 4000, harmonics 1, 3 and 5 sound; 7 would be 28000 Hz, above
                // the 24000 limit.
                for (int h = 1; h * f < nyquist && h <= 15; h += 2) value += std::sin(h * phase) / h;
                value *= 4 / (TwoPi / 2);
                break;
            case Wave::Saw:
                for (int h = 1; h * f < nyquist && h <= 16; ++h) value += std::sin(h * phase) / h;
                value *= 2 / (TwoPi / 2);
                break;
        }
        Add(first + k, static_cast<float>(value) * amplitude * env.At(t));
        // Advancing by the current f keeps the wave continuous during a glide. Removing 64 whole
        // turns changes no harmonic, since h is an integer.
        phase = std::fmod(phase + TwoPi * f / m_Rate, TwoPi * 64);
    }
}

void Buffer::AddFm(float start, float frequency, float ratio, float indexStart, float indexEnd, float amplitude,
                   const Envelope& env) {
    const long first = std::lround(start * static_cast<float>(m_Rate));
    const long count = std::lround(env.length * static_cast<float>(m_Rate));
    for (long k = 0; k < count; ++k) {
        const double t = static_cast<double>(k) / m_Rate;
        const double progress = static_cast<double>(k) / static_cast<double>(std::max(1L, count - 1));
        const double index = indexStart + (indexEnd - indexStart) * progress;
        // The carrier frequency is fixed, so the phase comes straight from t without an
        // accumulator.
        const double value = std::sin(TwoPi * frequency * t + index * std::sin(TwoPi * frequency * ratio * t));
        Add(first + k, static_cast<float>(value) * amplitude * env.At(static_cast<float>(t)));
    }
}

// One random value is drawn per frame, even for frames Add drops, so changing one noise's length
// alters later noises sharing the same Random.
void Buffer::AddNoise(float start, float amplitude, const Envelope& env, Random& random,
                      const std::function<Biquad(float progress)>& makeFilter) {
    const long first = std::lround(start * static_cast<float>(m_Rate));
    const long count = std::lround(env.length * static_cast<float>(m_Rate));
    Biquad filter = makeFilter(0);
    for (long k = 0; k < count; ++k) {
        // A sweep changes the coefficients and keeps the filter's state, so it makes no click.
        if (k % 64 == 0 && k > 0) filter.TakeCoefficients(makeFilter(static_cast<float>(k) / static_cast<float>(count)));
        const float t = static_cast<float>(k) / static_cast<float>(m_Rate);
        Add(first + k, filter.Process(random.Signed()) * amplitude * env.At(t));
    }
}

void Buffer::Normalise(float peak) {
    // Read once before the loop, since scaling changes the peak. Silence is left alone.
    const float current = Peak();
    if (current <= 0) return;
    for (float& s : m_Samples) s *= peak / current;
}

void Buffer::Saturate(float drive) {
    // Output stays within 1 / drive: with drive 1.5, a sample of 1.0 becomes about 0.60. The drive
    // must not be zero.
    for (float& s : m_Samples) s = std::tanh(s * drive) / drive;
}

float Buffer::Peak() const {
    float peak = 0;
    for (float s : m_Samples) peak = std::max(peak, std::fabs(s));
    return peak;
}

float Buffer::Rms() const {
    if (m_Samples.empty()) return 0;
    double sum = 0;
    for (float s : m_Samples) sum += static_cast<double>(s) * s;
    return static_cast<float>(std::sqrt(sum / static_cast<double>(m_Samples.size())));
}

// Twelve semitones double the frequency: 81 gives 880 Hz, 57 gives 220.
float Note(int midi) { return 440.0f * std::pow(2.0f, static_cast<float>(midi - 69) / 12.0f); }

}  // namespace SoundMaker
