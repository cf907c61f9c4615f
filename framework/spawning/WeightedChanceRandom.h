#pragma once
// A random pick among indices, each winning in proportion to its chance.
//
// ReadOnlyList<T>: a list that can be counted and read by index, where the entries are worked out
//   on reading (a selector's weights with a default for indices past its array, the current world
//   positions of spawn points).
// WeightedChanceRandom::GetRandomIndex: over the `count` candidates from `startIndex` (0 when not
//   given; the list forms clip `count` to the entries from `startIndex` on), r is drawn uniformly
//   from [0, total], total the sum of the positive chances; the winner is the first candidate whose
//   running sum of positive chances exceeds r (the last positive one when r is the total). Chances
//   of 0 or less never win. No candidates, or none with a positive chance: -1. A missing chance
//   function throws ArgumentNullException (ChanceFunctionMissingMessage).
#include <functional>
#include <span>

namespace Tovik::Framework::RandomUtilities {

template <class T>
class ReadOnlyList {
public:
    virtual ~ReadOnlyList() = default;
    virtual int Count() const = 0;
    virtual T operator[](int index) const = 0;
};

inline constexpr const char* ChanceFunctionMissingMessage = "The get chance delegate is null!";

class WeightedChanceRandom {
public:
    using ChanceFunction = std::function<float(int)>;

    static int GetRandomIndex(const ReadOnlyList<float>& chances);
    static int GetRandomIndex(const ReadOnlyList<float>& chances, int count);
    static int GetRandomIndex(const ReadOnlyList<float>& chances, int startIndex, int count);
    static int GetRandomIndex(std::span<const float> chances);
    static int GetRandomIndex(std::span<const float> chances, int count);
    static int GetRandomIndex(std::span<const float> chances, int startIndex, int count);
    static int GetRandomIndex(const ChanceFunction& getChance, int count);
    static int GetRandomIndex(const ChanceFunction& getChance, int startIndex, int count);

    // The choice itself, over any callable from index to chance; `draw(total)` gives r (a caller
    // with a generator of its own passes it here, so its choices leave the engine's sequence alone).
    template <class Chance>
    static int Pick(const Chance& getChance, int startIndex, int count) {
        return Pick(getChance, startIndex, count, &Draw);
    }
    template <class Chance, class Drawing>
    static int Pick(const Chance& getChance, int startIndex, int count, const Drawing& draw);

private:
    static float Draw(float total);
};

template <class Chance, class Drawing>
int WeightedChanceRandom::Pick(const Chance& getChance, int startIndex, int count, const Drawing& draw) {
    if (count <= 0) return -1;
    const int end = startIndex + count;
    float total = 0;
    int lastPositive = -1;
    for (int i = startIndex; i < end; ++i) {
        const float chance = getChance(i);
        if (chance > 0) {
            total += chance;
            lastPositive = i;
        }
    }
    if (lastPositive < 0) return -1;
    const float r = draw(total);
    float sum = 0;
    for (int i = startIndex; i < end; ++i) {
        const float chance = getChance(i);
        if (chance <= 0) continue;
        sum += chance;
        if (r < sum) return i;
    }
    return lastPositive;
}

}  // namespace Tovik::Framework::RandomUtilities
