// The named-asset store and the data-asset lifecycle.
#include "AssetsFixture.h"

namespace AssetsTests {
namespace {

// The second Load must return the same pointer, and the count of 1 after both shows that the asset
// was not enabled again. Asking for a different type gives null instead of a wrongly typed object.
TEST_F(AssetsTest, LoadByPathGivesTheSameObjectEnabledOnce) {
    Counter* coins = store.Load<Counter>("resources/Coins");
    ASSERT_NE(coins, nullptr);
    EXPECT_EQ(coins->GetName(), "Coins");
    EXPECT_EQ(coins->GetAssetPath(), "resources/Coins");
    EXPECT_EQ(coins->m_Count, 3);
    EXPECT_EQ(coins->m_Label, "coins");
    EXPECT_TRUE(coins->IsEnabledAsset());
    EXPECT_EQ(store.Load<Counter>("resources/Coins"), coins);
    EXPECT_EQ(Counter::s_Calls["resources/Coins"].enabled, 1);
    EXPECT_EQ(store.Load<Palette>("resources/Coins"), nullptr);  // not a Palette
}

// A folder includes its subfolders: "chain" is resources/more/Chain, which sorts after
// resources/Loose.
TEST_F(AssetsTest, LoadAllOfATypeUnderAFolderInPathOrder) {
    std::vector<std::string> labels;
    for (Counter* c : store.LoadAll<Counter>("resources")) labels.push_back(c->m_Label);
    EXPECT_EQ(labels, (std::vector<std::string>{"coins", "gems", "kept", "loose", "chain"}));

    std::vector<Counter*> more = store.LoadAll<Counter>("resources/more");
    ASSERT_EQ(more.size(), 1u);
    EXPECT_EQ(more[0]->m_Rate, 1.5f);
    // The reference stored in Chain leads to the very object that the store returns for that path,
    // not to a second copy.
    EXPECT_EQ(more[0]->m_Next.Get(), store.Load<Counter>("resources/Coins"));
    // An empty folder name searches everything below the data root.
    EXPECT_EQ(store.LoadAll<Palette>("").size(), 1u);
}

TEST_F(AssetsTest, SceneLoadSweepsAssetsNothingRefersTo) {
    using Calls = std::pair<int, int>;  // OnEnable, OnDisable
    // Looking up a path that was never counted inserts zeros, so an untouched asset reads as (0,
    // 0).
    auto calls = [](const char* path) {
        const Counter::Calls& c = Counter::s_Calls[path];
        return Calls{c.enabled, c.disabled};
    };
    // A separate world, store and scene manager let the test destroy them midway and still look at
    // the counts.
    std::unique_ptr<World> ownWorld = std::make_unique<World>();
    ownWorld->MakeCurrent();
    {
        AssetStore ownStore(*ownWorld, kDataRoot);
        SceneManager ownScenes(*ownWorld, ownStore);
        ASSERT_TRUE(ownScenes.LoadSceneNow("scenes/Start"));  // refers to Coins and Gems
        // These references only observe: gems and loose turn false after the next scene load
        // although they are still held here.
        Ref<Counter> coins(ownStore.Load<Counter>("resources/Coins"));
        Ref<Counter> gems(ownStore.Load<Counter>("resources/Gems"));
        Ref<Counter> kept(ownStore.Load<Counter>("resources/Kept"));  // "keepLoaded": true
        Ref<Counter> loose(ownStore.Load<Counter>("resources/Loose"));
        Ref<Counter> pinned(ownStore.Load<Counter>("resources/more/Chain"));
        ASSERT_TRUE(coins && gems && kept && loose && pinned);
        // Sets at run time what the Kept asset has from its file, so both ways of surviving the
        // sweep are covered.
        pinned->SetKeepLoaded(true);
        EXPECT_TRUE(kept->IsKeptLoaded());
        for (const char* path : {"resources/Coins", "resources/Gems", "resources/Kept", "resources/Loose"})
            EXPECT_EQ(calls(path), Calls(1, 0)) << path;

        // Coins stays at (1, 0), so an asset needed by both scenes is carried over without being
        // disabled and enabled again.
        ASSERT_TRUE(ownScenes.LoadSceneNow("scenes/Level02"));  // refers to Coins only
        EXPECT_TRUE(coins);
        EXPECT_FALSE(gems);
        EXPECT_FALSE(loose);
        EXPECT_TRUE(kept);
        EXPECT_TRUE(pinned);
        EXPECT_EQ(calls("resources/Coins"), Calls(1, 0));
        EXPECT_EQ(calls("resources/Gems"), Calls(1, 1));
        EXPECT_EQ(calls("resources/Loose"), Calls(1, 1));
        EXPECT_EQ(calls("resources/Kept"), Calls(1, 0));
        EXPECT_EQ(calls("resources/more/Chain"), Calls(1, 0));
    }
    // The store is already gone at the end of the block above, and the world goes after it,
    // because the store was built on a reference to the world.
    ownWorld.reset();
    world.MakeCurrent();
    // Whether swept earlier or kept to the end, an asset is disabled exactly once, so Gems and
    // Loose must not be counted a second time at teardown.
    for (const char* path : {"resources/Coins", "resources/Gems", "resources/Kept", "resources/Loose", "resources/more/Chain"})
        EXPECT_EQ(calls(path), Calls(1, 1)) << path;
}

}  // namespace
}  // namespace AssetsTests
