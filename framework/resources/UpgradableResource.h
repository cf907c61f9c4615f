#pragma once
// Upgradable resources: a level (1 and up) kept in an IntResource, from which a value and an
// upgrade cost follow linearly. They hold no stored data of their own: loading, saving and change
// events go through the level resource, and enabling or disabling the asset does nothing (the
// level resource enables, loads and saves itself). ResourceLoader can list them: it calls
// Initialize() and Save() when nothing is stored yet and Load() otherwise.
//
// UpgradableResource, with its level resource m_Level set:
// - Level: m_Level's value. Writing it clamps to 1..MaxLevel and sets m_Level (which raises its
//   change event, also when the level stays, as an Upgrade() at the top level does).
// - MaxLevel: m_MaxLevel, or the largest int when m_MaxLevel <= 0 (no limit).
// - CalculatedValue: m_InitialValue + m_UpgradeValue * (Level - 1). Writing a value sets the level
//   floor((value - m_InitialValue) / m_UpgradeValue) + 1; with m_UpgradeValue 0 every level has
//   the same value, so the level stays as it is.
// - UpgradeCost: m_InitialCost + m_CostIncrease * (Level - 1), kept within the int range.
// - Initialize(): m_Level's Initialize(), then Level = m_Level's value, so a stored level outside
//   1..MaxLevel is clamped and announced again.
// Without m_Level the level reads 1, is never stored, and level writes are ignored.
//
// Upgrade(), Downgrade(), Upgrade(step) and ResetUpgrade() move the level by 1, -1, step, or to 1,
// within 1..MaxLevel (no overflow past the int range).
#include "framework/events/TypedCallable.h"
#include "framework/resources/IntResource.h"
#include "framework/resources/ResourceInterfaces.h"

#include "engine/core/DataAsset.h"
#include "engine/core/Object.h"
#include "engine/core/TypeRegistry.h"

#include <string>

namespace Tovik::Framework::PrimaryResourceSystem {

using LevelListener = GenericEventSystem::TypedCallable<int>;

class BaseUpgradableResource : public Engine::DataAsset, public virtual ResourceCore::IStorableResource {
public:
    // Overridable operations, in their fixed order.
    bool IsStored() const override = 0;
    std::string StorageId() const override = 0;
    virtual int Level() const = 0;
    virtual void SetLevel(int level) = 0;
    virtual int MaxLevel() const = 0;
    virtual int UpgradeCost() const = 0;
    // Listeners of the level's change event (raised with the new level).
    virtual void AddOnChangeLevel(const LevelListener& listener) = 0;
    virtual void RemoveOnChangeLevel(const LevelListener& listener) = 0;
    void Save() override = 0;
    void Load() override = 0;
    void Initialize() override = 0;

    void Upgrade() { Upgrade(1); }
    void Downgrade() { Upgrade(-1); }
    void Upgrade(int step);
    void ResetUpgrade() { SetLevel(1); }
};

class UpgradableResource : public BaseUpgradableResource {
public:
    bool IsStored() const override { return m_Level && m_Level->IsStored(); }
    std::string StorageId() const override { return m_Level ? m_Level->StorageId() : std::string(); }
    int Level() const override { return m_Level ? m_Level->GetValue() : 1; }
    void SetLevel(int level) override;
    int MaxLevel() const override;
    int UpgradeCost() const override;
    void AddOnChangeLevel(const LevelListener& listener) override;
    void RemoveOnChangeLevel(const LevelListener& listener) override;
    void Save() override;
    void Load() override;
    void Initialize() override;

    float CalculatedValue() const;
    void SetCalculatedValue(float value);
    float InitialValue() const { return m_InitialValue; }

    IntResource* LevelResource() const { return m_Level.Get(); }

    static void RegisterFields(Engine::FieldList<UpgradableResource>& f) {
        f.Add("m_Level", &UpgradableResource::m_Level)
            .Add("m_InitialValue", &UpgradableResource::m_InitialValue)
            .Add("m_UpgradeValue", &UpgradableResource::m_UpgradeValue)
            .Add("m_MaxLevel", &UpgradableResource::m_MaxLevel)
            .Add("m_InitialCost", &UpgradableResource::m_InitialCost)
            .Add("m_CostIncrease", &UpgradableResource::m_CostIncrease);
    }

private:
    Engine::Ref<IntResource> m_Level;
    float m_InitialValue = 0;
    float m_UpgradeValue = 0;
    int m_MaxLevel = 0;
    int m_InitialCost = 0;
    int m_CostIncrease = 0;
};

}  // namespace Tovik::Framework::PrimaryResourceSystem
