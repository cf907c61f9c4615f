/*
 * Joins an upgradable resource and a bought flag into one item that can be paid for. State lives
 * in the two referenced resources, and a missing one is skipped or replaced by a default. Changes
 * in either reach the item's listeners through a relay that is subscribed only while there are
 * such listeners.
 */
#include "framework/resources/ItemResource.h"

#include <limits>

namespace Tovik::Framework::PrimaryResourceSystem {

namespace GES = GenericEventSystem;

// A relay still subscribed must not outlive the item in its sources' lists.
ItemResource::~ItemResource() {
    if (m_OnChangeItem.ListenerCount() > 0) Listen(false);
}

bool ItemResource::IsStored() const { return m_Item && m_Item->IsStored() && m_IsBought && m_IsBought->IsStored(); }

std::string ItemResource::StorageId() const {
    std::string id = m_Item ? m_Item->StorageId() : std::string();
    if (m_IsBought) id += m_IsBought->StorageId();
    return id;
}

// Without m_Item there is no cap, so TryUpgrade has to test m_Item itself.
int ItemResource::MaxLevel() const { return m_Item ? m_Item->MaxLevel() : std::numeric_limits<int>::max(); }

int ItemResource::UpgradeCost() const { return m_Item ? m_Item->UpgradeCost() : 0; }

void ItemResource::Save() {
    if (m_Item) m_Item->Save();
    if (m_IsBought) m_IsBought->Save();
}

void ItemResource::Load() {
    if (m_Item) m_Item->Load();
    if (m_IsBought) m_IsBought->Load();
}

void ItemResource::Initialize() {
    if (m_Item) m_Item->Initialize();
    if (m_IsBought) m_IsBought->Initialize();
}

bool ItemResource::TryBuy(IntResource& currency) {
    // A balance equal to the price is enough: 30 held at a cost of 30 passes and leaves 0.
    if (!m_IsBought || IsBought() || currency.GetValue() < m_BuyCost) return false;
    // Payment precedes Buy(), so listeners told of the purchase already see the reduced balance.
    currency.SetValue(currency.GetValue() - m_BuyCost);
    Buy();
    currency.Save();
    Save();
    return true;
}

bool ItemResource::TryUpgrade(IntResource& currency) {
    // Read once before the level changes, so the amount checked is the amount taken.
    const int cost = UpgradeCost();
    if (!m_Item || !m_Item->LevelResource() || !IsBought() || Level() >= MaxLevel() || currency.GetValue() < cost) {
        return false;
    }
    currency.SetValue(currency.GetValue() - cost);
    Upgrade();
    currency.Save();
    Save();
    return true;
}

void ItemResource::AddOnChangeItem(const ItemListener& listener) {
    // Tested before adding, because afterwards the count is no longer zero and the sources would
    // never be subscribed.
    if (m_OnChangeItem.ListenerCount() == 0) Listen(true);
    m_OnChangeItem.AddListener(listener);
}

void ItemResource::RemoveOnChangeItem(const ItemListener& listener) {
    m_OnChangeItem.RemoveListener(listener);
    if (m_OnChangeItem.ListenerCount() == 0) Listen(false);
}

void ItemResource::Listen(bool listen) {
    // Both callables are rebuilt on each call, so removal relies on equal object and method
    // matching the earlier subscription.
    const GES::TypedCallable<bool> bought(SARVO_METHOD(this, ItemResource::OnIsBoughtChanged));
    const LevelListener level(SARVO_METHOD(this, ItemResource::OnItemLevelChanged));
    if (listen) {
        if (m_IsBought) m_IsBought->OnChangeValue.AddListener(bought);
        if (m_Item) m_Item->AddOnChangeLevel(level);
    } else {
        if (m_IsBought) m_IsBought->OnChangeValue.RemoveListener(bought);
        if (m_Item) m_Item->RemoveOnChangeLevel(level);
    }
}

// Each handler passes on the value it was given and reads the other half from its source.
void ItemResource::OnIsBoughtChanged(bool bought) { m_OnChangeItem.Invoke(bought, Level()); }

void ItemResource::OnItemLevelChanged(int level) { m_OnChangeItem.Invoke(IsBought(), level); }

}  // namespace Tovik::Framework::PrimaryResourceSystem
