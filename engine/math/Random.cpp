/*
 * Turns raw Mersenne Twister output into floats, ints, points and GUID text. Every gameplay value
 * is built from UInt, which locks for one draw at a time, so a function needing several draws can
 * have another thread's draws fall between them. The rejection loops use a varying number of
 * draws, so altering one shifts all later values for a given seed. NewGuid has its own state and
 * lock.
 */
#include "engine/math/Random.h"

#include <array>
#include <mutex>
#include <random>

namespace Engine {

namespace {

// Eight device words go through seed_seq because a single 32-bit seed could reach at most 2^32
// starting states.
std::mt19937 SeededFromDevice() {
    std::random_device device;
    std::array<uint32_t, 8> words{};
    for (auto& w : words) w = device();
    std::seed_seq seq(words.begin(), words.end());
    return std::mt19937(seq);
}

struct GameplayState {
    std::mutex mutex;
    std::mt19937 generator = SeededFromDevice();
};

// A function-local static is built on first use, under the language's own initialisation guard, so
// static initialisers elsewhere can call it.
GameplayState& Gameplay() {
    static GameplayState state;
    return state;
}

struct GuidState {
    std::mutex mutex;
    std::mt19937_64 generator = [] {
        std::random_device device;
        std::array<uint32_t, 16> words{};
        for (auto& w : words) w = device();
        std::seed_seq seq(words.begin(), words.end());
        return std::mt19937_64(seq);
    }();
};

GuidState& Guids() {
    static GuidState state;
    return state;
}

// [0, 1], both ends reachable: a 32-bit draw over 2^32 - 1.
float UnitFromBits(uint32_t bits) { return static_cast<float>(static_cast<double>(bits) / 4294967295.0); }

// [-1, 1], both ends reachable.
float SignedUnitFromBits(uint32_t bits) {
    return static_cast<float>(static_cast<double>(bits) / 4294967295.0 * 2.0 - 1.0);
}

}  // namespace

void Random::InitState(uint32_t seed) {
    auto& state = Gameplay();
    std::lock_guard lock(state.mutex);
    state.generator.seed(seed);
}

// std::mutex is not recursive: a caller already holding the gameplay lock must not call this.
uint32_t Random::UInt() {
    auto& state = Gameplay();
    std::lock_guard lock(state.mutex);
    return static_cast<uint32_t>(state.generator());
}

float Random::Value() { return UnitFromBits(UInt()); }

float Random::Range(float minInclusive, float maxInclusive) {
    const float t = Value();
    const float v = minInclusive + (maxInclusive - minInclusive) * t;
    // Rounding can step just outside the bounds; keep inside them.
    const float lo = Mathf::Min(minInclusive, maxInclusive);
    const float hi = Mathf::Max(minInclusive, maxInclusive);
    return Mathf::Clamp(v, lo, hi);
}

int Random::Range(int minInclusive, int maxExclusive) {
    // Returns without drawing, so an empty range leaves the generator where it was.
    if (maxExclusive <= minInclusive) return minInclusive;
    // Widened before subtracting, since INT_MIN to INT_MAX would overflow int.
    const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - minInclusive);  // 1..2^32-1
    // Rejection sampling: accept draws below the largest multiple of span, so every value is
    // equally likely.
    const uint64_t limit = (uint64_t{1} << 32) - ((uint64_t{1} << 32) % span);
    uint64_t draw;
    // For span 6, 2^32 % 6 is 4, so limit is 4294967292 and the top four draws are retried. At
    // least half of all draws pass for any span.
    do {
        draw = UInt();
    } while (draw >= limit);
    return static_cast<int>(static_cast<int64_t>(minInclusive) + static_cast<int64_t>(draw % span));
}

Vector3 Random::InsideUnitSphere() {
    for (;;) {
        const Vector3 p(SignedUnitFromBits(UInt()), SignedUnitFromBits(UInt()), SignedUnitFromBits(UInt()));
        // Points in the cube's corners are thrown away; scaling them inward instead would crowd
        // the surface.
        if (p.SqrMagnitude() <= 1.0f) return p;
    }
}

Vector2 Random::InsideUnitCircle() {
    for (;;) {
        const Vector2 p(SignedUnitFromBits(UInt()), SignedUnitFromBits(UInt()));
        if (p.SqrMagnitude() <= 1.0f) return p;
    }
}

Vector3 Random::OnUnitSphere() {
    for (;;) {
        const Vector3 p(SignedUnitFromBits(UInt()), SignedUnitFromBits(UInt()), SignedUnitFromBits(UInt()));
        const float sqr = p.SqrMagnitude();
        // The lower bound drops points within 0.01 of the centre, where the division would blow up
        // or rounding would distort the direction.
        if (sqr <= 1.0f && sqr > 1e-4f) return p * (1.0f / std::sqrt(sqr));
    }
}

std::string Random::NewGuid() {
    uint64_t high, low;
    {
        auto& state = Guids();
        std::lock_guard lock(state.mutex);
        high = state.generator();
        low = state.generator();
    }
    // Low bits 0xABCD become 0x4BCD, the third group of the text.
    high = (high & ~uint64_t{0xF000}) | uint64_t{0x4000};                  // version 4
    low = (low & ~(uint64_t{0xC} << 60)) | (uint64_t{0x8} << 60);          // variant 10xx
    return fmt::format("{:08x}-{:04x}-{:04x}-{:04x}-{:012x}", static_cast<uint32_t>(high >> 32),
                       static_cast<uint32_t>((high >> 16) & 0xFFFF), static_cast<uint32_t>(high & 0xFFFF),
                       static_cast<uint32_t>(low >> 48), low & 0xFFFFFFFFFFFFull);
}

}  // namespace Engine
