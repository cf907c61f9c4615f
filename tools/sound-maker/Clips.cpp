#include "tools/sound-maker/Clips.h"

#include <cmath>

namespace SoundMaker {

namespace {

constexpr int EffectRate = 48000;
constexpr int MusicRate = 22050;

Envelope Pluck(float length, float decay, float attack = 0.002f) {
    Envelope e;
    e.attack = attack;
    e.decay = decay;
    e.length = length;
    e.release = std::min(0.02f, length * 0.2f);
    return e;
}

// Two bright blips a fourth apart, with a little bell shimmer on the second.
Buffer Coin() {
    Buffer b(EffectRate, 0.38f);
    b.AddTone(0.0f, Note(83), Note(83), 0.5f, Pluck(0.09f, 0.05f), Wave::Square);
    b.AddTone(0.07f, Note(88), Note(88), 0.5f, Pluck(0.31f, 0.12f), Wave::Square);
    b.AddFm(0.07f, Note(100), 2.0f, 1.2f, 0.1f, 0.18f, Pluck(0.25f, 0.07f));
    b.Normalise(0.8f);
    return b;
}

// A loose brick hitting something: a band of noise, a low thump that drops in pitch, and a click.
Buffer BrickImpact(uint64_t seed, float band, float thump) {
    Buffer b(EffectRate, 0.28f);
    Random random(seed);
    b.AddNoise(0.0f, 1.0f, Pluck(0.26f, 0.045f, 0.001f), random,
               [band](float p) { return Biquad::BandPass(EffectRate, band * (1.0f - 0.3f * p), 1.4f); });
    b.AddNoise(0.0f, 0.35f, Pluck(0.02f, 0.004f, 0.0005f), random,
               [](float) { return Biquad::HighPass(EffectRate, 2500.0f, 0.7f); });
    b.AddTone(0.0f, thump, thump * 0.55f, 0.6f, Pluck(0.2f, 0.05f, 0.002f));
    b.Saturate(1.5f);
    b.Normalise(0.8f);
    return b;
}

// The character hits a limbo bar: a hollow "bonk" falling in pitch over a dull thud and a metal ping.
Buffer BarHit() {
    Buffer b(EffectRate, 0.5f);
    Random random(0xBA5);
    b.AddTone(0.0f, 230.0f, 140.0f, 0.55f, Pluck(0.42f, 0.11f, 0.003f), Wave::Square);
    b.AddNoise(0.0f, 0.9f, Pluck(0.15f, 0.03f, 0.001f), random,
               [](float) { return Biquad::LowPass(EffectRate, 420.0f, 0.9f); });
    b.AddFm(0.0f, 620.0f, 1.41f, 2.5f, 0.2f, 0.2f, Pluck(0.45f, 0.12f));
    b.Saturate(1.2f);
    b.Normalise(0.8f);
    return b;
}

// Slipping under a bar: an airy whoosh rising in brightness, then a quick rising chime.
Buffer CleanPass() {
    Buffer b(EffectRate, 0.62f);
    Random random(0xC1EA);
    Envelope whoosh;
    whoosh.attack = 0.18f;
    whoosh.decay = 0.08f;
    whoosh.length = 0.32f;
    whoosh.release = 0.05f;
    b.AddNoise(0.0f, 0.9f, whoosh, random,
               [](float p) { return Biquad::BandPass(EffectRate, 600.0f * std::pow(4.0f, p), 2.0f); });
    const int chime[] = {84, 88, 91};
    for (int i = 0; i < 3; ++i) b.AddFm(0.16f + 0.06f * static_cast<float>(i), Note(chime[i]), 2.0f, 0.8f, 0.05f, 0.3f, Pluck(0.3f, 0.09f));
    b.Normalise(0.75f);
    return b;
}

// A springy upward sweep.
Buffer Jump() {
    Buffer b(EffectRate, 0.3f);
    b.AddTone(0.0f, 260.0f, 760.0f, 0.6f, Pluck(0.28f, 0.12f, 0.006f), Wave::Triangle);
    b.AddTone(0.0f, 520.0f, 1520.0f, 0.12f, Pluck(0.2f, 0.06f, 0.006f), Wave::Sine);
    b.Normalise(0.75f);
    return b;
}

// Fever mode starts: a rising, trembling power-up sweep that opens into a bright major chord.
Buffer Fever() {
    const float length = 1.3f;
    Buffer b(EffectRate, length);
    Envelope rise;
    rise.attack = 0.7f;
    rise.decay = 0.0f;
    rise.length = 0.85f;
    rise.release = 0.12f;
    b.AddTone(0.0f, 220.0f, 880.0f, 0.4f, rise, Wave::Saw);
    b.AddTone(0.0f, 223.0f, 893.0f, 0.25f, rise, Wave::Square);
    const int chord[] = {69, 73, 76, 81};
    for (int note : chord) b.AddFm(0.72f, Note(note), 1.0f, 1.5f, 0.2f, 0.22f, Pluck(0.58f, 0.25f, 0.01f));
    // Tremolo at 14 Hz over the whole sound.
    auto& s = b.Samples();
    for (size_t k = 0; k < s.size(); ++k)
        s[k] *= 0.8f + 0.2f * static_cast<float>(std::sin(6.283185307 * 14.0 * static_cast<double>(k) / EffectRate));
    b.Saturate(1.3f);
    b.Normalise(0.8f);
    return b;
}

// A level is won: three quick rising notes and a held major chord.
Buffer LevelEnd() {
    Buffer b(EffectRate, 1.9f);
    const int run[] = {72, 76, 79};
    for (int i = 0; i < 3; ++i)
        b.AddTone(0.13f * static_cast<float>(i), Note(run[i]), Note(run[i]), 0.45f, Pluck(0.2f, 0.1f), Wave::Triangle);
    const int chord[] = {72, 76, 79, 84};
    for (int note : chord) {
        b.AddTone(0.39f, Note(note), Note(note), 0.3f, Pluck(1.5f, 0.55f, 0.01f), Wave::Triangle);
        b.AddFm(0.39f, Note(note), 2.0f, 0.6f, 0.0f, 0.08f, Pluck(1.2f, 0.4f, 0.01f));
    }
    b.Normalise(0.8f);
    return b;
}

// A calm loop of 8 bars at 80 beats a minute (24 s): soft pad chords Am F C G, a plucked bass on
// beats 1 and 3, and a gentle arpeggio in eighth notes. Rendered into a wrapping buffer, so notes
// that ring past the end sound at the start: the loop has no seam.
Buffer MusicLoop() {
    constexpr float beat = 0.75f;
    constexpr float bar = beat * 4;
    Buffer b(MusicRate, bar * 8, true);
    // Chord tones (MIDI) per bar: root for the bass, then three for the pad and arpeggio.
    const int chords[4][4] = {{45, 57, 60, 64}, {41, 57, 60, 65}, {48, 55, 60, 64}, {43, 55, 59, 62}};
    for (int barIndex = 0; barIndex < 8; ++barIndex) {
        const int* chord = chords[barIndex % 4];
        const float start = static_cast<float>(barIndex) * bar;
        Envelope pad;
        pad.attack = 0.6f;
        pad.decay = 2.5f;
        pad.sustain = 0.5f;
        pad.length = bar + 0.9f;  // rings into the next chord
        pad.release = 0.9f;
        for (int v = 1; v < 4; ++v) {
            b.AddTone(start, Note(chord[v]), Note(chord[v]), 0.11f, pad, Wave::Sine);
            b.AddTone(start, Note(chord[v]) * 1.003f, Note(chord[v]) * 1.003f, 0.07f, pad, Wave::Triangle);
        }
        for (int half = 0; half < 2; ++half)
            b.AddTone(start + static_cast<float>(half * 2) * beat, Note(chord[0]), Note(chord[0]), 0.32f, Pluck(1.4f, 0.35f, 0.005f),
                      Wave::Triangle);
        const int order[8] = {1, 2, 3, 2, 1, 2, 3, 2};
        for (int step = 0; step < 8; ++step) {
            const float t = start + static_cast<float>(step) * beat / 2;
            const float accent = step % 2 == 0 ? 1.0f : 0.75f;
            b.AddFm(t, Note(chord[order[step]] + 12), 1.0f, 0.9f, 0.1f, 0.09f * accent, Pluck(0.7f, 0.18f, 0.004f));
        }
    }
    b.Normalise(0.6f);
    return b;
}

}  // namespace

std::vector<Clip> MakeAllClips() {
    std::vector<Clip> clips;
    clips.push_back({"Coin", Coin()});
    clips.push_back({"BrickImpact1", BrickImpact(0xB1, 380.0f, 130.0f)});
    clips.push_back({"BrickImpact2", BrickImpact(0xB2, 520.0f, 110.0f)});
    clips.push_back({"BrickImpact3", BrickImpact(0xB3, 700.0f, 150.0f)});
    clips.push_back({"BarHit", BarHit()});
    clips.push_back({"CleanPass", CleanPass()});
    clips.push_back({"Jump", Jump()});
    clips.push_back({"Fever", Fever()});
    clips.push_back({"LevelEnd", LevelEnd()});
    clips.push_back({"MusicLoop", MusicLoop()});
    return clips;
}

}  // namespace SoundMaker
