#pragma once
// The character's colours, bought in the shop with coins and worn by the player.
//
// Outfits (data asset): m_Outfits, the colours in shop order, each an item resource (its bought
// flag and price) and the colour; m_Coins, the currency they are paid from; m_Worn, the persisted
// place of the colour worn. The first outfit is the one worn when m_Worn names no bought outfit
// (nothing stored yet, a stored place out of range or of an outfit not bought), so it should be
// bought from the start (its flag's initial value true, price 0).
// - Take(i): wear outfit i, buying it first when it is not bought: refused (false, nothing
//   changed) when i is out of range or when the item's TryBuy refuses (too few coins); else the
//   coins and the flag are saved by the purchase and m_Worn is set and saved.
//
// OutfitCard (component): one outfit on a shop page. While enabled, and first before its first
// frame, it shows the state of outfit m_Outfit as one of three events (for sale, owned, worn), and
// again whenever the worn place or that item changes; m_Swatch (may be empty) takes the outfit's
// colour. Take() asks the outfits to take it and raises OnBought when it was bought now, OnRefused
// when it was refused.
//   Events: 0 OnBought, 1 OnRefused, 2 OnForSale, 3 OnOwned, 4 OnWorn. Actions: 0 Take().
//
// OutfitColor (component): before its first frame raises OnColor with the worn outfit's colour,
// for the player's renderers to be wired to.
//   Events: 0 OnColor(Color).
#include "framework/events/CustomEvent.h"
#include "framework/events/IMultipleEvent.h"
#include "framework/extensions/ActionHolder.h"
#include "framework/resources/IntResource.h"
#include "framework/resources/ItemResource.h"

#include "engine/core/Component.h"
#include "engine/core/DataAsset.h"
#include "engine/core/TypeRegistry.h"
#include "engine/math/Color.h"
#include "engine/ui/UIGraphic.h"

#include <vector>

namespace Tovik::Sarvo::Shop {

using Tovik::Framework::PrimaryResourceSystem::IntResource;
using Tovik::Framework::PrimaryResourceSystem::ItemResource;

struct Outfit {
    Engine::Ref<ItemResource> m_Item;
    Engine::Color m_Color = Engine::Color::White();

    static void RegisterFields(Engine::FieldList<Outfit>& f) {
        f.Add("m_Item", &Outfit::m_Item).Add("m_Color", &Outfit::m_Color);
    }
};

class Outfits final : public Engine::DataAsset {
public:
    int Count() const { return static_cast<int>(m_Outfits.size()); }
    // The item of outfit i; null out of range or without one.
    ItemResource* Item(int i) const;
    bool IsBought(int i) const;
    Engine::Color ColorOf(int i) const;
    // The place of the outfit worn (see the top of this file).
    int Worn() const;
    bool Take(int i);

    IntResource* Coins() const { return m_Coins.Get(); }
    IntResource* WornResource() const { return m_Worn.Get(); }

    static void RegisterFields(Engine::FieldList<Outfits>& f) {
        f.Add("m_Outfits", &Outfits::m_Outfits).Add("m_Coins", &Outfits::m_Coins).Add("m_Worn", &Outfits::m_Worn);
    }

private:
    std::vector<Outfit> m_Outfits;
    Engine::Ref<IntResource> m_Coins;
    Engine::Ref<IntResource> m_Worn;
};

class OutfitCard final : public Tovik::Framework::GenericEventSystem::Extensions::ActionHolderComponent,
                         public Tovik::Framework::GenericEventSystem::IMultipleEvent {
public:
    enum class State { ForSale = 0, Owned = 1, Worn = 2 };

    void Take();
    State Shown() const;

    void AddEvents(Tovik::Framework::GenericEventSystem::EventList list) override;
    void AddActions(Tovik::Framework::GenericEventSystem::ActionList list) override;

    Tovik::Framework::GenericEventSystem::CustomEvent<> OnBought;
    Tovik::Framework::GenericEventSystem::CustomEvent<> OnRefused;
    Tovik::Framework::GenericEventSystem::CustomEvent<> OnForSale;
    Tovik::Framework::GenericEventSystem::CustomEvent<> OnOwned;
    Tovik::Framework::GenericEventSystem::CustomEvent<> OnWorn;

    static void RegisterFields(Engine::FieldList<OutfitCard>& f) {
        f.Add("m_Outfits", &OutfitCard::m_Outfits)
            .Add("m_Outfit", &OutfitCard::m_Outfit)
            .Add("m_Swatch", &OutfitCard::m_Swatch);
    }

protected:
    void OnEnable() override;
    void OnStart() override;
    void OnDisable() override;

private:
    void Show();
    void Listen(bool listen);
    void OnWornChanged(int worn);
    void OnItemChanged(bool bought, int level);

    Engine::Ref<Outfits> m_Outfits;
    int m_Outfit = 0;
    Engine::Ref<Engine::UIGraphic> m_Swatch;
    bool m_Started = false;
    bool m_Listening = false;
};

class OutfitColor final : public Engine::Component, public Tovik::Framework::GenericEventSystem::IMultipleEvent {
public:
    void AddEvents(Tovik::Framework::GenericEventSystem::EventList list) override { list.Add(&OnColor); }

    Tovik::Framework::GenericEventSystem::CustomEvent<Engine::Color> OnColor;

    static void RegisterFields(Engine::FieldList<OutfitColor>& f) { f.Add("m_Outfits", &OutfitColor::m_Outfits); }

protected:
    void OnStart() override;

private:
    Engine::Ref<Outfits> m_Outfits;
};

// Registers the shop's types for scene, template and asset files.
void RegisterShopTypes();

}  // namespace Tovik::Sarvo::Shop
