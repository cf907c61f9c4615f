/*
 * Turns each kind of chance source into a callable from index to chance and hands it to Pick,
 * which sums the positive chances, draws once and walks the candidates again to find the winner.
 * The shorter overloads fill in the start or count and end in the three-argument form of their
 * kind. Since Pick reads the chances in two passes, a source should give the same values in both.
 */
#include "framework/spawning/WeightedChanceRandom.h"

#include "engine/core/Exceptions.h"
#include "engine/math/Random.h"

#include <algorithm>

namespace Tovik::Framework::RandomUtilities {

namespace {

// The entries that follow startIndex, at most count of them.
int Clipped(int size, int startIndex, int count) {
    // Only a negative start throws. With 5 entries, start 3 and count 10 give 2; start 7 gives -2,
    // which Pick answers with -1.
    if (startIndex < 0) throw Engine::ArgumentOutOfRangeException("startIndex");
    return std::min(count, size - startIndex);
}

}  // namespace

float WeightedChanceRandom::Draw(float total) { return Engine::Random::Range(0.0f, total); }

int WeightedChanceRandom::GetRandomIndex(const ReadOnlyList<float>& chances) {
    return GetRandomIndex(chances, 0, chances.Count());
}

int WeightedChanceRandom::GetRandomIndex(const ReadOnlyList<float>& chances, int count) {
    return GetRandomIndex(chances, 0, count);
}

int WeightedChanceRandom::GetRandomIndex(const ReadOnlyList<float>& chances, int startIndex, int count) {
    return Pick([&chances](int i) { return chances[i]; }, startIndex, Clipped(chances.Count(), startIndex, count));
}

int WeightedChanceRandom::GetRandomIndex(std::span<const float> chances) {
    return GetRandomIndex(chances, 0, static_cast<int>(chances.size()));
}

int WeightedChanceRandom::GetRandomIndex(std::span<const float> chances, int count) {
    return GetRandomIndex(chances, 0, count);
}

int WeightedChanceRandom::GetRandomIndex(std::span<const float> chances, int startIndex, int count) {
    return Pick([chances](int i) { return chances[static_cast<size_t>(i)]; }, startIndex,
                Clipped(static_cast<int>(chances.size()), startIndex, count));
}

int WeightedChanceRandom::GetRandomIndex(const ChanceFunction& getChance, int count) {
    return GetRandomIndex(getChance, 0, count);
}

int WeightedChanceRandom::GetRandomIndex(const ChanceFunction& getChance, int startIndex, int count) {
    // Tested before the count is looked at, so an empty function throws even with no candidates.
    // There is no size to clip to here: the caller's range goes to Pick as it is.
    if (!getChance) throw Engine::ArgumentNullException("getChance", ChanceFunctionMissingMessage);
    return Pick(getChance, startIndex, count);
}

}  // namespace Tovik::Framework::RandomUtilities
