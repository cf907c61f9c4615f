// The shop page of the shipped template, in its demo scene, tapped through the app's pointer
// input: a colour bought with enough coins (the coins taken and every change saved at once) and
// refused with too few, an owned colour worn again, the worn colour on the player of a level
// loaded in a later run (the first one when the stored colour is not owned); and both pages idle
// without allocating.
#include "MenusFixture.h"

#include "engine/assets/AssetStore.h"
#include "engine/render/MeshRenderer.h"
#include "game/shop/Outfits.h"
#include "testing/AllocationCounter.h"

#include <vector>

namespace MenuTests {
namespace {

using Tovik::Sarvo::Shop::Outfits;

constexpr const char* kShop = "Shop";
const char* const kNames[] = {"Blue", "Red", "Green", "Gold"};

int PriceOf(int outfit) {
    return ReadAsset(std::string("resources/outfits/") + kNames[outfit])["fields"].value("m_BuyCost", 0);
}
std::string BoughtKey(int outfit) { return KeyOf(std::string("resources/outfits/") + kNames[outfit] + "Bought"); }

// Which of a card's three states shows: 'S' for sale, 'O' owned, 'W' worn ('?' for none or more).
char CardLooks(MenuRun& run, int outfit) {
    const std::string card = std::string("Outfits/") + kNames[outfit] + "/Card/";
    const bool sale = run.Object(kShop, card + "Sale").IsActiveSelf();
    const bool owned = run.Object(kShop, card + "Owned").IsActiveSelf();
    const bool worn = run.Object(kShop, card + "Worn").IsActiveSelf();
    if (sale + owned + worn != 1) return '?';
    return sale ? 'S' : owned ? 'O' : 'W';
}
std::string ShopLooks(MenuRun& run) {
    std::string line;
    for (int i = 0; i < 4; ++i) line += CardLooks(run, i);
    return line;
}

struct Purchase {
    const char* name;
    int coinsOver;             // the coins held, over the price of the outfit `tapped`
    std::vector<int> tapped;   // the outfits tapped, in turn
    int worn;                  // the outfit worn after
    std::vector<int> bought;   // the outfits bought by the taps
    bool refused;              // the refusal shows
    const char* looks;         // the cards after
};

void PrintTo(const Purchase& p, std::ostream* os) { *os << p.name; }

class ShopPurchase : public ::testing::TestWithParam<Purchase> {};

TEST_P(ShopPurchase, TapsBuyWithEnoughCoinsAndRefuseWithTooFew) {
    const Purchase& p = GetParam();
    Testing::TempFolder data("sarvo-shop-buy");
    const std::string coinsKey = KeyOf("resources/Coins"), wornKey = KeyOf("resources/outfits/Worn");
    const int coins = PriceOf(p.tapped.front()) + p.coinsOver;
    Store(data, [&](Engine::StoredSettings& s) { s.SetInt(coinsKey, coins); });
    const long frames = 4 + 3 * static_cast<long>(p.tapped.size());
    MenuRun run("demo/Shop", data, frames + 100);
    ASSERT_TRUE(run.Started());
    std::map<long, std::function<void()>> script;
    script[2] = [&] { EXPECT_EQ(ShopLooks(run), "WSSS"); };
    for (size_t i = 0; i < p.tapped.size(); ++i) {
        const long at = 3 + 3 * static_cast<long>(i);
        script[at] = [&, i] { run.Press(run.Object(kShop, std::string("Outfits/") + kNames[p.tapped[i]] + "/Card")); };
        script[at + 1] = [&] { run.Release(); };
    }
    script[frames] = [&] {
        EXPECT_EQ(ShopLooks(run), p.looks);
        EXPECT_EQ(run.Object(kShop, "Refused").IsActiveSelf(), p.refused);
    };
    script[frames + 99] = [&] { EXPECT_FALSE(run.Object(kShop, "Refused").IsActiveSelf()) << "and goes"; };
    run.Run(script);

    int spent = 0;
    for (int i : p.bought) spent += PriceOf(i);
    EXPECT_EQ(StoredInt(data, coinsKey), coins - spent);
    for (int i = 1; i < 4; ++i) {
        const bool bought = std::find(p.bought.begin(), p.bought.end(), i) != p.bought.end();
        EXPECT_EQ(StoredInt(data, BoughtKey(i), 0), bought ? 1 : 0) << kNames[i];
    }
    EXPECT_EQ(StoredInt(data, wornKey, 0), p.worn);
}

INSTANTIATE_TEST_SUITE_P(
    Taps, ShopPurchase,
    ::testing::Values(Purchase{"ExactlyEnough", 0, {1}, 1, {1}, false, "OWSS"},
                      Purchase{"OneCoinShort", -1, {1}, 0, {}, true, "WSSS"},
                      Purchase{"BoughtThenTheFirstWornAgain", 5, {2, 0}, 0, {2}, false, "WSOS"},
                      Purchase{"TheWornOneTapped", 0, {0}, 0, {}, false, "WSSS"}),
    [](const ::testing::TestParamInfo<Purchase>& run) { return std::string(run.param.name); });

// The torso's colour in a level run over the data folder.
Engine::Color ShirtInALevel(const Testing::TempFolder& data, Engine::Color& expected, int outfit) {
    Engine::Color shirt;
    MenuRun level("levels/Level01", data, 2);
    EXPECT_TRUE(level.Started());
    level.Run({{1, [&] {
                    shirt = level.Object("Player", "UpperBody/Mesh/Torso").GetComponent<Engine::MeshRenderer>()->GetColor();
                    expected = Engine::AssetStore::Current()->Load<Outfits>("resources/outfits/Outfits")->ColorOf(outfit);
                }}});
    return shirt;
}

TEST(ShopTest, ThePlayerOfALaterRunWearsTheColourBought) {
    Testing::TempFolder data("sarvo-shop-wear");
    Engine::Color expected;
    const Engine::Color before = ShirtInALevel(data, expected, 0);
    EXPECT_EQ(before, expected) << "the first colour on a fresh data folder";
    Store(data, [&](Engine::StoredSettings& s) { s.SetInt(KeyOf("resources/Coins"), PriceOf(3)); });
    {
        MenuRun run("demo/Shop", data, 6);
        ASSERT_TRUE(run.Started());
        run.Run({{2, [&] { run.Press(run.Object(kShop, "Outfits/Gold/Card")); }}, {3, [&] { run.Release(); }}});
    }
    const Engine::Color after = ShirtInALevel(data, expected, 3);
    EXPECT_EQ(after, expected);
    EXPECT_NE(after, before);
}

TEST(ShopTest, AStoredColourThatIsNotOwnedFallsBackToTheFirst) {
    for (int stored : {2, 7, -1}) {
        SCOPED_TRACE(stored);
        Testing::TempFolder data("sarvo-shop-stored");
        Store(data, [&](Engine::StoredSettings& s) { s.SetInt(KeyOf("resources/outfits/Worn"), stored); });
        MenuRun run("demo/Shop", data, 3);
        ASSERT_TRUE(run.Started());
        run.Run({{2, [&] { EXPECT_EQ(ShopLooks(run), "WSSS"); }}});
        Engine::Color expected;
        EXPECT_EQ(ShirtInALevel(data, expected, 0), expected);
    }
}

TEST(ShopTest, IdlePagesAllocateNothingPerFrame) {
    ASSERT_TRUE(Bench::CountingIsInUse());
    for (const char* scene : {"demo/Shop", "demo/LevelMap"}) {
        SCOPED_TRACE(scene);
        Testing::TempFolder data("sarvo-menus-idle");
        MenuRun run(scene, data, 160);
        ASSERT_TRUE(run.Started());
        uint64_t before = 0;
        run.Run({{100, [&] { before = Bench::ThreadAllocationCount(); }},
                 {159, [&] { EXPECT_EQ(Bench::ThreadAllocationCount() - before, 0u); }}});
    }
}

}  // namespace
}  // namespace MenuTests
