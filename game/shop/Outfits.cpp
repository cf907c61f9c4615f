/*
 * Decides which outfits are owned and worn, sells them, and shows the result on shop cards and the
 * character. Outfits reads its item and worn resources and changes them in Take; each enabled
 * OutfitCard listens to the worn resource and its own item, so wearing an outfit through one card
 * also updates the others. OutfitColor reads the worn colour once at its start and does not follow
 * later changes.
 */
#include "game/shop/Outfits.h"

#include "engine/core/CoreTypes.h"
#include "framework/events/CustomAction.h"
#include "framework/resources/ResourceTypes.h"

namespace Tovik::Sarvo::Shop {

namespace GES = Tovik::Framework::GenericEventSystem;

ItemResource* Outfits::Item(int i) const {
    if (i < 0 || i >= Count()) return nullptr;
    return m_Outfits[static_cast<size_t>(i)].m_Item.Get();
}

bool Outfits::IsBought(int i) const {
    const ItemResource* item = Item(i);
    return item && item->IsBought();
}

Engine::Color Outfits::ColorOf(int i) const {
    if (i < 0 || i >= Count()) return Engine::Color::White();
    return m_Outfits[static_cast<size_t>(i)].m_Color;
}

int Outfits::Worn() const {
    const int worn = m_Worn ? m_Worn->GetValue() : 0;
    return IsBought(worn) ? worn : 0;
}

bool Outfits::Take(int i) {
    ItemResource* item = Item(i);
    if (!item) return false;
    // An outfit already bought skips TryBuy and is not paid for twice. Without m_Coins only bought
    // outfits can be taken.
    if (!item->IsBought() && (!m_Coins || !item->TryBuy(*m_Coins))) return false;
    // Without m_Worn a purchase still stands and the call succeeds, but nothing records the outfit
    // as worn.
    if (m_Worn) {
        m_Worn->SetValue(i);
        m_Worn->Save();
    }
    return true;
}

OutfitCard::State OutfitCard::Shown() const {
    // Ownership is tested first because Worn() falls back to 0 even when outfit 0 is not bought;
    // that card then shows ForSale, not Worn.
    if (!m_Outfits || !m_Outfits->IsBought(m_Outfit)) return State::ForSale;
    return m_Outfits->Worn() == m_Outfit ? State::Worn : State::Owned;
}

void OutfitCard::Take() {
    if (!m_Outfits) return;
    // Read before taking, since afterwards a new purchase and an outfit owned earlier look the
    // same.
    const bool wasBought = m_Outfits->IsBought(m_Outfit);
    if (!m_Outfits->Take(m_Outfit)) OnRefused.Invoke();
    else if (!wasBought) OnBought.Invoke();
}

void OutfitCard::Show() {
    if (m_Swatch && m_Outfits) m_Swatch->SetColor(m_Outfits->ColorOf(m_Outfit));
    switch (Shown()) {
        case State::ForSale: OnForSale.Invoke(); break;
        case State::Owned: OnOwned.Invoke(); break;
        case State::Worn: OnWorn.Invoke(); break;
    }
}

void OutfitCard::Listen(bool listen) {
    // The flag prevents double registration. With no m_Outfits it stays false, so a later enable
    // can try again.
    if (listen == m_Listening || !m_Outfits) return;
    m_Listening = listen;
    const GES::TypedCallable<int> worn(SARVO_METHOD(this, OutfitCard::OnWornChanged));
    const Tovik::Framework::PrimaryResourceSystem::ItemListener item(SARVO_METHOD(this, OutfitCard::OnItemChanged));
    IntResource* wornResource = m_Outfits->WornResource();
    // The item is looked up afresh on removal too, so m_Outfit and m_Outfits must not change while
    // listening, or the listener would stay on the old item.
    ItemResource* itemResource = m_Outfits->Item(m_Outfit);
    if (listen) {
        if (wornResource) wornResource->OnChangeValue.AddListener(worn);
        if (itemResource) itemResource->AddOnChangeItem(item);
    } else {
        if (wornResource) wornResource->OnChangeValue.RemoveListener(worn);
        if (itemResource) itemResource->RemoveOnChangeItem(item);
    }
}

void OutfitCard::OnEnable() {
    Listen(true);
    // The first enable leaves showing to OnStart. Later ones show at once, because changes made
    // while disabled were not heard.
    if (m_Started) Show();
}

void OutfitCard::OnStart() {
    m_Started = true;
    Show();
}

void OutfitCard::OnDisable() { Listen(false); }

// The argument is ignored: the state depends on both the worn place and the bought flag, so Show
// reads both again.
void OutfitCard::OnWornChanged(int) { Show(); }

void OutfitCard::OnItemChanged(bool, int) { Show(); }

void OutfitCard::AddEvents(GES::EventList list) {
    list.Add(&OnBought);
    list.Add(&OnRefused);
    list.Add(&OnForSale);
    list.Add(&OnOwned);
    list.Add(&OnWorn);
}

void OutfitCard::AddActions(GES::ActionList list) { list.Add(GES::MakeAction(SARVO_METHOD(this, OutfitCard::Take))); }

void OutfitColor::OnStart() {
    if (m_Outfits) OnColor.Invoke(m_Outfits->ColorOf(m_Outfits->Worn()));
}

void RegisterShopTypes() {
    using Engine::TypeRegistry;
    Engine::RegisterCoreTypes();
    Tovik::Framework::PrimaryResourceSystem::RegisterResourceTypes();
    // Registered before Outfits, whose m_Outfits field is a list of this type.
    TypeRegistry::Register<Outfit>("Tovik.Sarvo.Shop.Outfit");
    TypeRegistry::Register<Outfits, Engine::DataAsset>("Tovik.Sarvo.Shop.Outfits");
    TypeRegistry::Register<OutfitCard, Engine::Component>("Tovik.Sarvo.Shop.OutfitCard");
    TypeRegistry::Register<OutfitColor, Engine::Component>("Tovik.Sarvo.Shop.OutfitColor");
}

}  // namespace Tovik::Sarvo::Shop
