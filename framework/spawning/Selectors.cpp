/*
 * Turns random draws into a list index or a position. The weighted position choice reuses the
 * weighted index choice, and both position selectors pass their index through one range check, so
 * a draw without a matching entry gives the origin.
 */
#include "framework/spawning/Selectors.h"

#include "engine/math/Random.h"

namespace Tovik::Framework::Spawning {

using RandomUtilities::WeightedChanceRandom;

namespace {

Engine::Vector3 EntryOrOrigin(const PositionReadOnlyList& list, int index) {
    return index >= 0 && index < list.Count() ? list[index] : Engine::Vector3();
}

}  // namespace

int RandomIndexSelector::GetIndex(int listCount) { return Engine::Random::Range(0, listCount); }

Engine::Vector3 RandomPositionSelector::GetPosition(const PositionReadOnlyList& positionList) {
    return EntryOrOrigin(positionList, Engine::Random::Range(0, positionList.Count()));
}

int WeightedIndexSelector::GetIndex(int listCount) {
    auto draw = [this](float total) { return Draw(total); };
    // With four weights and a count of 2, only indices 0 and 1 are offered.
    if (static_cast<int>(m_ChanceWeights.size()) >= listCount)
        return WeightedChanceRandom::Pick([this](int i) { return m_ChanceWeights[static_cast<size_t>(i)]; }, 0,
                                          listCount, draw);
    // Set before the pick, which reads through Count() and operator[]: weights 1 and 3, default 2
    // and a count of 3 read as 1, 3, 2.
    m_GreaterCount = listCount;
    return WeightedChanceRandom::Pick([this](int i) { return (*this)[i]; }, 0, Count(), draw);
}

float WeightedIndexSelector::Draw(float total) { return Engine::Random::Range(0.0f, total); }

float WeightedIndexSelector::operator[](int index) const {
    return index >= 0 && index < static_cast<int>(m_ChanceWeights.size()) ? m_ChanceWeights[static_cast<size_t>(index)]
                                                                           : m_DefaultChance;
}

Engine::Vector3 WeightedPositionSelector::GetPosition(const PositionReadOnlyList& positionList) {
    return EntryOrOrigin(positionList, GetIndex(positionList.Count()));
}

}  // namespace Tovik::Framework::Spawning
