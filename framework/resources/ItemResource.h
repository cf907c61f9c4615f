#pragma once
// Item resources: an upgradable resource plus a bought flag kept in a BoolResource, with a fixed
// price. Like upgradable resources they persist only through the resources they reference.
//
// ItemResource:
// - Level, MaxLevel, UpgradeCost and the level's change event are those of m_Item; IsBought is
//   m_IsBought's value, BuyCost is m_BuyCost.
// - Buy() sets m_IsBought to true. It takes no currency: the caller checks and pays BuyCost.
// - IsStored when both m_Item and m_IsBought are; StorageId is m_Item's key followed directly by
//   m_IsBought's. Initialize(), Save() and Load() act on m_Item first, then on m_IsBought.
// - m_OnChangeItem(bought, level) relays both sources: a change of m_IsBought (with m_Item's level)
//   and a change of m_Item's level (with the new level). The item listens to them only while
//   m_OnChangeItem has listeners added through AddOnChangeItem: the first one subscribes it to
//   both, removing the last one unsubscribes it.
// Events (AddEvents order): 0 m_OnChangeItem(bool, int). No actions.
//
// TryBuy(currency) and TryUpgrade(currency) are the caller's side of a purchase: each refuses
// (returning false, changing nothing) when the currency holds less than the price, when the item
// is already bought (TryBuy) or not bought or at its top level (TryUpgrade); otherwise it takes
// the price, buys or upgrades, and saves the currency and the item at once.
#include "framework/events/CustomEvent.h"
#include "framework/events/IMultipleEvent.h"
#include "framework/events/TypedCallable.h"
#include "framework/resources/BoolResource.h"
#include "framework/resources/UpgradableResource.h"

namespace Tovik::Framework::PrimaryResourceSystem {

using ItemListener = GenericEventSystem::TypedCallable<bool, int>;

class BaseItemResource : public BaseUpgradableResource {
public:
    // Further overridable operations, in their fixed order.
    virtual void AddOnChangeItem(const ItemListener& listener) = 0;
    virtual void RemoveOnChangeItem(const ItemListener& listener) = 0;
    virtual bool IsBought() const = 0;
    virtual int BuyCost() const = 0;
    virtual void Buy() = 0;
};

class ItemResource : public BaseItemResource, public GenericEventSystem::IMultipleEvent {
public:
    ~ItemResource() override;

    bool IsStored() const override;
    std::string StorageId() const override;
    int Level() const override { return m_Item ? m_Item->Level() : 1; }
    void SetLevel(int level) override {
        if (m_Item) m_Item->SetLevel(level);
    }
    int MaxLevel() const override;
    int UpgradeCost() const override;
    void AddOnChangeLevel(const LevelListener& listener) override {
        if (m_Item) m_Item->AddOnChangeLevel(listener);
    }
    void RemoveOnChangeLevel(const LevelListener& listener) override {
        if (m_Item) m_Item->RemoveOnChangeLevel(listener);
    }
    void Save() override;
    void Load() override;
    void Initialize() override;

    void AddOnChangeItem(const ItemListener& listener) override;
    void RemoveOnChangeItem(const ItemListener& listener) override;
    bool IsBought() const override { return m_IsBought && m_IsBought->GetValue(); }
    int BuyCost() const override { return m_BuyCost; }
    void Buy() override {
        if (m_IsBought) m_IsBought->SetValue(true);
    }

    void AddEvents(GenericEventSystem::EventList list) override { list.Add(&m_OnChangeItem); }

    bool TryBuy(IntResource& currency);
    bool TryUpgrade(IntResource& currency);

    UpgradableResource* Item() const { return m_Item.Get(); }
    BoolResource* IsBoughtResource() const { return m_IsBought.Get(); }
    const GenericEventSystem::CustomEvent<bool, int>& OnChangeItem() const { return m_OnChangeItem; }

    static void RegisterFields(Engine::FieldList<ItemResource>& f) {
        f.Add("m_Item", &ItemResource::m_Item)
            .Add("m_IsBought", &ItemResource::m_IsBought)
            .Add("m_BuyCost", &ItemResource::m_BuyCost);
    }

private:
    void OnIsBoughtChanged(bool bought);
    void OnItemLevelChanged(int level);
    // Subscribes or unsubscribes the relay to both sources.
    void Listen(bool listen);

    Engine::Ref<UpgradableResource> m_Item;
    Engine::Ref<BoolResource> m_IsBought;
    int m_BuyCost = 0;
    GenericEventSystem::CustomEvent<bool, int> m_OnChangeItem;
};

}  // namespace Tovik::Framework::PrimaryResourceSystem
