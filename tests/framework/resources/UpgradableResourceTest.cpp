// Upgradable and item resources as scene data sets them up (tests/data/resources/upgrades): levels
// kept within their range, the value and cost that follow from the level, the item's change relay,
// purchases paid from a currency, and everything kept across a reload of the stored settings.
#include "ResourcesFixture.h"

#include "framework/resources/BoolResource.h"
#include "framework/resources/IntResource.h"
#include "framework/resources/ItemResource.h"
#include "framework/resources/ResourceLoader.h"
#include "framework/resources/UpgradableResource.h"

#include "engine/assets/SceneManager.h"
#include "testing/ParamName.h"

#include <limits>

namespace ResourcesTests {
namespace {

using PRS::BoolResource;
using PRS::IntResource;
using PRS::ItemResource;
using PRS::ResourceLoader;
using PRS::UpgradableResource;

constexpr int kIntMax = std::numeric_limits<int>::max();

// Notes the item relay's (bought, level) pairs as "true 2".
class ItemRecorder : public Engine::Object {
public:
    void Record(bool bought, int level) { values.push_back(fmt::format("{} {}", bought, level)); }
    std::string Text() const { return fmt::format("{}", fmt::join(values, ", ")); }
    std::vector<std::string> values;
};

class UpgradableTest : public ResourcesTest {
protected:
    template <class T>
    T& Load(const std::string& path) {
        T* asset = Store().template Load<T>(path, true);
        EXPECT_NE(asset, nullptr) << path << "\n" << fmt::format("{}", fmt::join(log.Messages(Engine::LogLevel::Error), "\n"));
        return *asset;
    }
    // The resource with its level set to `level` (unclamped) and its level changes recorded from then on.
    UpgradableResource& Watched(const std::string& path, int level) {
        UpgradableResource& resource = Load<UpgradableResource>(path);
        if (resource.LevelResource()) resource.LevelResource()->SetValue(level);
        resource.AddOnChangeLevel(PRS::LevelListener(SARVO_METHOD(&recorder, ValueRecorder::RecordInt)));
        return resource;
    }
};

struct LevelCase {
    const char* name;
    const char* asset;
    int start;
    void (*change)(UpgradableResource&);
    int level;
    const char* announced;
};

class LevelChange : public UpgradableTest, public ::testing::WithParamInterface<LevelCase> {};

TEST_P(LevelChange, StaysWithinOneToTheTopLevelAndIsAnnounced) {
    const LevelCase& c = GetParam();
    UpgradableResource& resource = Watched(c.asset, c.start);
    c.change(resource);
    EXPECT_EQ(resource.Level(), c.level);
    EXPECT_EQ(recorder.Text(), c.announced);
}

INSTANTIATE_TEST_SUITE_P(
    Resources, LevelChange,
    ::testing::Values(
        // upgrades/Speed has the top level 5; upgrades/Unlimited has none.
        LevelCase{"UpgradeAtTheTopStaysAndStillAnnounces", "upgrades/Speed", 5, [](UpgradableResource& r) { r.Upgrade(); }, 5, "5"},
        LevelCase{"UpgradeBelowTheTop", "upgrades/Speed", 2, [](UpgradableResource& r) { r.Upgrade(); }, 3, "3"},
        LevelCase{"DowngradeAtOneStays", "upgrades/Speed", 1, [](UpgradableResource& r) { r.Downgrade(); }, 1, "1"},
        LevelCase{"StepPastTheTop", "upgrades/Speed", 2, [](UpgradableResource& r) { r.Upgrade(10); }, 5, "5"},
        LevelCase{"NegativeStepPastOne", "upgrades/Speed", 4, [](UpgradableResource& r) { r.Upgrade(-10); }, 1, "1"},
        LevelCase{"Reset", "upgrades/Speed", 4, [](UpgradableResource& r) { r.ResetUpgrade(); }, 1, "1"},
        LevelCase{"WriteBelowOne", "upgrades/Speed", 3, [](UpgradableResource& r) { r.SetLevel(-2); }, 1, "1"},
        LevelCase{"NoTopStepsDoNotWrapPastTheIntRange", "upgrades/Unlimited", kIntMax - 1,
                  [](UpgradableResource& r) { r.Upgrade(5); }, kIntMax, "2147483647"}),
    ::Testing::ByName());

TEST_F(UpgradableTest, ValueAndCostFollowTheLevelLinearlyAndAValueWriteSetsTheLevel) {
    UpgradableResource& speed = Load<UpgradableResource>("upgrades/Speed");  // 10 + 2.5 per level, cost 100 + 50
    std::vector<std::pair<float, int>> seen;
    for (int level : {1, 3, 5}) {
        speed.SetLevel(level);
        seen.emplace_back(speed.CalculatedValue(), speed.UpgradeCost());
    }
    EXPECT_EQ(seen, (std::vector<std::pair<float, int>>{{10.0f, 100}, {15.0f, 200}, {20.0f, 300}}));
    EXPECT_EQ(speed.MaxLevel(), 5);

    std::vector<int> levels;
    // A value beyond the int range of levels still lands on the top level.
    for (float value : {14.9f, 15.0f, 9.9f, 1000.0f, 1e30f}) {
        speed.SetCalculatedValue(value);
        levels.push_back(speed.Level());
    }
    EXPECT_EQ(levels, (std::vector<int>{2, 3, 1, 5, 5}));

    // With no value per level every level is worth the same: a value write leaves the level.
    UpgradableResource& flat = Load<UpgradableResource>("upgrades/Unlimited");
    flat.SetLevel(6);
    flat.SetCalculatedValue(100.0f);
    EXPECT_EQ(flat.Level(), 6);
    EXPECT_EQ(flat.MaxLevel(), kIntMax);
    EXPECT_FLOAT_EQ(flat.CalculatedValue(), 3.0f);
}

TEST_F(UpgradableTest, WithoutALevelResourceItIsLevelOneNeverStoredAndIgnoresWrites) {
    UpgradableResource& loose = Load<UpgradableResource>("upgrades/NoLevel");
    loose.AddOnChangeLevel(PRS::LevelListener(SARVO_METHOD(&recorder, ValueRecorder::RecordInt)));
    loose.Initialize();
    loose.Upgrade(2);
    loose.SetCalculatedValue(8.0f);
    loose.Save();
    loose.Load();
    EXPECT_EQ(loose.Level(), 1);
    EXPECT_FLOAT_EQ(loose.CalculatedValue(), 4.0f);
    EXPECT_EQ(loose.UpgradeCost(), 10);
    EXPECT_FALSE(loose.IsStored());
    EXPECT_EQ(loose.StorageId(), "");
    EXPECT_EQ(recorder.Text(), "");
    EXPECT_TRUE(log.Entries().empty());
}

TEST_F(UpgradableTest, InitializeClampsAStoredLevelAboveTheTopAndAnnouncesItAgain) {
    settings.SetInt("0d3e5b7a-2c14-4f6e-9a81-5b2c7d9e0f13", 9);  // upgrades/SpeedLevel's key
    UpgradableResource& speed = Load<UpgradableResource>("upgrades/Speed");
    EXPECT_EQ(speed.Level(), 9);  // loaded as stored by the level resource's own enable
    speed.AddOnChangeLevel(PRS::LevelListener(SARVO_METHOD(&recorder, ValueRecorder::RecordInt)));
    speed.Initialize();
    EXPECT_EQ(speed.Level(), 5);
    EXPECT_EQ(recorder.Text(), "9 5");
}

TEST_F(UpgradableTest, TheItemRelaysBoughtAndLevelChangesOnlyWhileItHasListeners) {
    ItemResource& hat = Load<ItemResource>("upgrades/Hat");
    BoolResource& bought = *hat.IsBoughtResource();
    IntResource& level = *hat.Item()->LevelResource();
    EXPECT_EQ(hat.StorageId(), level.StorageId() + bought.StorageId());
    EXPECT_EQ(hat.StorageId().size(), 72u);

    ItemRecorder items;
    const PRS::ItemListener listener(SARVO_METHOD(&items, ItemRecorder::Record));
    bought.SetTrue();  // nobody listens yet
    hat.AddOnChangeItem(listener);
    EXPECT_EQ(bought.OnChangeValue.ListenerCount(), 1u);
    EXPECT_EQ(level.OnChangeValue.ListenerCount(), 1u);
    hat.Upgrade();
    bought.SetFalse();
    hat.Buy();
    hat.RemoveOnChangeItem(listener);
    EXPECT_EQ(bought.OnChangeValue.ListenerCount(), 0u);
    EXPECT_EQ(level.OnChangeValue.ListenerCount(), 0u);
    hat.Upgrade();
    EXPECT_EQ(items.Text(), "true 2, false 2, true 2");
    EXPECT_EQ(hat.Level(), 3);
    EXPECT_EQ(hat.MaxLevel(), 3);
}

// One session: stored settings in the fixture's folder, a world and the Upgrades scene (a
// ResourceLoader listing upgrades/Speed and upgrades/Hat). Speed's level loads itself when enabled;
// the hat's level and bought flag neither load nor save by themselves.
struct Session {
    explicit Session(const std::string& db)
        : settings(db), current(settings), store(world, std::string(SARVO_SOURCE_DIR) + "/tests/data/resources"),
          scenes(world, store) {
        EXPECT_TRUE(scenes.LoadSceneNow("scenes/Upgrades"));
        loader = world.FindComponent<ResourceLoader>();
        speed = store.Load<UpgradableResource>("upgrades/Speed");
        hat = store.Load<ItemResource>("upgrades/Hat");
        wallet = store.Load<IntResource>("upgrades/Wallet");
        EXPECT_TRUE(loader && speed && hat && wallet);
    }
    // The current store while the world lives.
    struct Current {
        explicit Current(Engine::StoredSettings& s) { Engine::StoredSettings::SetCurrent(&s); }
        ~Current() { Engine::StoredSettings::SetCurrent(nullptr); }
    };
    Engine::StoredSettings settings;
    Current current;
    Engine::World world;
    Engine::AssetStore store;
    Engine::SceneManager scenes;
    ResourceLoader* loader = nullptr;
    UpgradableResource* speed = nullptr;
    ItemResource* hat = nullptr;
    IntResource* wallet = nullptr;
};

TEST_F(UpgradableTest, PurchasesArePaidFromTheCurrencyAndEverythingSurvivesAReload) {
    const std::string db = folder.Path() + "/reload.db";
    {
        Session first(db);
        EXPECT_FALSE(first.hat->IsStored());
        first.loader->LoadDeterminedResources();  // the hat is initialised and its start written
        EXPECT_TRUE(first.hat->IsStored());
        first.speed->Upgrade();
        first.speed->Upgrade();
        first.speed->Save();

        // The wallet starts at 100; the hat costs 150, its first upgrade 40.
        std::vector<bool> results;
        results.push_back(first.hat->TryUpgrade(*first.wallet));  // not bought yet
        results.push_back(first.hat->TryBuy(*first.wallet));      // too few coins
        EXPECT_EQ(first.wallet->GetValue(), 100);
        EXPECT_FALSE(first.hat->IsBought());
        first.wallet->SetValue(400);
        results.push_back(first.hat->TryBuy(*first.wallet));
        results.push_back(first.hat->TryBuy(*first.wallet));  // already bought
        results.push_back(first.hat->TryUpgrade(*first.wallet));
        first.wallet->SetValue(first.wallet->GetValue() - 180);  // 30 left, the next upgrade costs 60
        results.push_back(first.hat->TryUpgrade(*first.wallet));
        EXPECT_EQ(results, (std::vector<bool>{false, false, true, false, true, false}));
        EXPECT_EQ(first.wallet->GetValue(), 30);
        EXPECT_EQ(first.hat->Level(), 2);
    }
    {
        Session second(db);
        EXPECT_EQ(second.speed->Level(), 3);
        EXPECT_FLOAT_EQ(second.speed->CalculatedValue(), 15.0f);
        EXPECT_EQ(second.wallet->GetValue(), 210);  // as saved by the last purchase
        EXPECT_FALSE(second.hat->IsBought());       // not loaded until the loader's pass
        second.loader->LoadDeterminedResources();
        EXPECT_TRUE(second.hat->IsBought());
        EXPECT_EQ(second.hat->Level(), 2);
        EXPECT_EQ(second.hat->UpgradeCost(), 60);
    }
    Engine::StoredSettings::SetCurrent(&settings);
}

}  // namespace
}  // namespace ResourcesTests
