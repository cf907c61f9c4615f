#pragma once
// Selectors: interchangeable choices of which template and which position a spawner uses.
//
// IIndexSelector::GetIndex(listCount) and IPositionSelector::GetPosition(positions) choose one
// entry. RandomIndexSelector and RandomPositionSelector (data assets, shared by scenes) choose
// uniformly. WeightedIndexSelector (a component) chooses by m_ChanceWeights; asked for more
// indices than it has weights, it remembers the count in m_GreaterCount and gives the indices past
// its array m_DefaultChance. As a list of floats it reads its weights that way. A
// WeightedPositionSelector chooses the position at the index it would give for the list's count.
//
// A position selector with an empty list, or a weighted one without any positive weight, has no
// entry to choose: it returns the origin. The weighted ones draw from the engine's generator
// through Draw(total), which a subclass with a generator of its own replaces.
#include "framework/spawning/WeightedChanceRandom.h"

#include "engine/core/Component.h"
#include "engine/core/DataAsset.h"
#include "engine/core/TypeRegistry.h"
#include "engine/math/Vector.h"

#include <vector>

namespace Tovik::Framework::Spawning {

using PositionReadOnlyList = RandomUtilities::ReadOnlyList<Engine::Vector3>;

class IIndexSelector {
public:
    virtual ~IIndexSelector() = default;
    virtual int GetIndex(int listCount) = 0;
};

class IPositionSelector {
public:
    virtual ~IPositionSelector() = default;
    virtual Engine::Vector3 GetPosition(const PositionReadOnlyList& positionList) = 0;
};

class RandomIndexSelector : public Engine::DataAsset, public IIndexSelector {
public:
    int GetIndex(int listCount) override;
};

class RandomPositionSelector : public Engine::DataAsset, public IPositionSelector {
public:
    Engine::Vector3 GetPosition(const PositionReadOnlyList& positionList) override;
};

class WeightedIndexSelector : public Engine::Component,
                              public IIndexSelector,
                              public RandomUtilities::ReadOnlyList<float> {
public:
    int GetIndex(int listCount) override;
    int Count() const override { return m_GreaterCount; }
    float operator[](int index) const override;

    std::vector<float> m_ChanceWeights;
    float m_DefaultChance = 0;
    int m_GreaterCount = 0;

    static void RegisterFields(Engine::FieldList<WeightedIndexSelector>& f) {
        f.Add("m_ChanceWeights", &WeightedIndexSelector::m_ChanceWeights)
            .Add("m_DefaultChance", &WeightedIndexSelector::m_DefaultChance);
    }

protected:
    // A uniform draw from [0, total].
    virtual float Draw(float total);
};

class WeightedPositionSelector : public WeightedIndexSelector, public IPositionSelector {
public:
    Engine::Vector3 GetPosition(const PositionReadOnlyList& positionList) override;
};

}  // namespace Tovik::Framework::Spawning
