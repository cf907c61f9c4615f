#pragma once
// The building blocks of the synthesised clips: a seeded random source, envelopes, oscillators
// (phase-accumulating, so sweeps stay smooth), a biquad filter, and a mono buffer that notes are
// added into. Everything is deterministic: the same recipe and seed give the same samples.
#include <cstdint>
#include <functional>
#include <vector>

namespace SoundMaker {

// xorshift64*: small, fast and the same on every machine.
class Random {
public:
    explicit Random(uint64_t seed) : m_State(seed ? seed : 0x9E3779B97F4A7C15ull) {}
    uint64_t Next();
    // Uniform in [-1, 1).
    float Signed();

private:
    uint64_t m_State;
};

// Amplitude over time (seconds from the note's start): a linear attack, then an exponential decay
// with time constant `decay`, and a linear release to 0 over the last `release` seconds of `length`.
struct Envelope {
    float attack = 0.002f;
    float decay = 0.1f;     // seconds for the level to fall to 1/e; 0 holds the level
    float sustain = 0.0f;   // level the decay falls towards
    float release = 0.005f;
    float length = 0.3f;
    float At(float t) const;
};

// RBJ biquad (direct form I).
class Biquad {
public:
    static Biquad LowPass(float rate, float cutoff, float q);
    static Biquad HighPass(float rate, float cutoff, float q);
    static Biquad BandPass(float rate, float centre, float q);
    float Process(float x);
    // Another filter's response, keeping this one's state (for sweeps).
    void TakeCoefficients(const Biquad& other);

private:
    float m_B0 = 1, m_B1 = 0, m_B2 = 0, m_A1 = 0, m_A2 = 0;
    float m_X1 = 0, m_X2 = 0, m_Y1 = 0, m_Y2 = 0;
};

enum class Wave { Sine, Triangle, Square, Saw };

// A mono buffer at a sample rate. Notes are added at a start time; with `wrap` set, what runs past
// the end continues at the start (a loop with no seam).
class Buffer {
public:
    Buffer(int rate, float seconds, bool wrap = false);
    int Rate() const { return m_Rate; }
    size_t Frames() const { return m_Samples.size(); }
    std::vector<float>& Samples() { return m_Samples; }
    const std::vector<float>& Samples() const { return m_Samples; }

    // A tone whose frequency glides exponentially from `from` to `to` Hz over the envelope's length.
    // Square and saw are built from odd / all harmonics below the Nyquist limit (no aliasing).
    void AddTone(float start, float from, float to, float amplitude, const Envelope& env, Wave wave = Wave::Sine);
    // Frequency modulation: carrier `frequency`, modulator at `ratio` × frequency, with the index
    // falling from `indexStart` to `indexEnd` over the note (bells, pings).
    void AddFm(float start, float frequency, float ratio, float indexStart, float indexEnd, float amplitude,
               const Envelope& env);
    // Noise through a filter made per note (`makeFilter(progress 0..1)` is asked every 64 frames so the
    // filter can sweep).
    void AddNoise(float start, float amplitude, const Envelope& env, Random& random,
                  const std::function<Biquad(float progress)>& makeFilter);

    // Scales so that the largest magnitude is `peak`.
    void Normalise(float peak);
    // Gentle saturation of the whole buffer (tanh), keeping small signals as they are.
    void Saturate(float drive);
    float Peak() const;
    float Rms() const;

private:
    void Add(long frame, float value);
    int m_Rate;
    bool m_Wrap;
    std::vector<float> m_Samples;
};

// Equal-tempered frequency of a MIDI note number (69 = A4 = 440 Hz).
float Note(int midi);

}  // namespace SoundMaker
