// Singletons: resolution order, one initialisation, the proxy, duplicates and the routine host.
#include "framework/infrastructure/Singletons.h"

#include "engine/assets/SceneManager.h"
#include "engine/core/CoreTypes.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

using namespace Engine;
using namespace Tovik::Framework::Singletons;
using Tovik::Framework::RoutineExtensions::GlobalRoutine;

// Gives the part of the asset path that follows the singletons folder. The first test writes
// singletons/testLoader.asset.json and expects TestLoader to come from it, so the two strings have
// to change together.
struct LoaderPath : AssetPathPlugin {
    std::string Path() const override { return "testLoader"; }
};

// Counts its hook calls, so a test can tell one initialisation from two and one update a frame
// from several.
class TestLoader final : public AssetSingleton<TestLoader, LoaderPath> {
public:
    void Initialize() override { ++initialized; }
    void BehaviourWake() override { ++wakes; }
    void BehaviourUpdate() override { ++updates; }
    // The name given here is the key that the first test's asset file uses under "fields".
    static void RegisterFields(FieldList<TestLoader>& f) { f.Add("m_Label", &TestLoader::m_Label); }
    int initialized = 0, wakes = 0, updates = 0;
    std::string m_Label;
};

class TestMusic final : public ComponentSingleton<TestMusic> {
protected:
    void WakeInitialize() override { ++wakeInitialized; }

public:
    int wakeInitialized = 0;
};

class SingletonsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The names registered here are what asset files put in "type": "Tests.TestLoader" has to
        // match the text written by the first test.
        RegisterCoreTypes();
        TypeRegistry::Register<BaseAssetSingleton, DataAsset>("Tovik.Framework.Singletons.BaseAssetSingleton");
        TypeRegistry::Register<TestLoader, BaseAssetSingleton>("Tests.TestLoader");
        // The test's name keeps the tests of one run apart. The seed can repeat from run to run,
        // so whatever an earlier run left in the folder is removed before it is filled.
        root = std::filesystem::temp_directory_path() /
               ("sarvo-singletons-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(root);
        std::filesystem::create_directories(root / "singletons");
        std::filesystem::create_directories(root / "scenes");
        std::ofstream(root / "scenes" / "A.scene.json") << R"({"objects": [{"name": "Thing"}]})";
    }
    // Runs while the fixture's members still exist, so the world and the store outlive the files
    // on disk.
    void TearDown() override { std::filesystem::remove_all(root); }
    void WriteAsset(const std::string& path, const std::string& text) {
        std::filesystem::create_directories((root / path).parent_path());
        std::ofstream(root / (path + ".asset.json")) << text;
    }
    // Members are destroyed in reverse order: the store goes before the world it was built on, and
    // the log capture outlasts both.
    std::filesystem::path root;
    LogCapture log;
    World world;
    std::unique_ptr<AssetStore> store;
    // Made on first call because root is empty until SetUp has run; this also lets a test write
    // its asset files first.
    AssetStore& Store() {
        if (!store) store = std::make_unique<AssetStore>(world, root.string());
        return *store;
    }
};

TEST_F(SingletonsTest, AssetIsFoundUnderTheBaseFolderAndInitialisedOnce) {
    WriteAsset("singletons/testLoader", R"({"type": "Tests.TestLoader", "fields": {"m_Label": "from file"}})");
    // Called only to bring the store into being: Instance is not handed one, so it has to exist
    // before the singleton is asked for.
    Store();
    TestLoader* first = TestLoader::Instance();
    TestLoader* second = TestLoader::Instance();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first, second);
    EXPECT_EQ(first->m_Label, "from file");
    EXPECT_EQ(first->initialized, 1);
    EXPECT_TRUE(TestLoader::IsAlive());
    // The run-time fallback logs a warning, so a count of zero shows the asset came from the file.
    EXPECT_EQ(log.Count(LogLevel::Warning), 0u);
}

TEST_F(SingletonsTest, AMissingAssetIsMadeInMemoryWithAWarning) {
    Store();
    TestLoader* made = TestLoader::Instance();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->initialized, 1);
    EXPECT_TRUE(log.ContainsFragment(LogLevel::Warning, "was created at run time"));
}

TEST_F(SingletonsTest, TheProxyIsMadeOnFirstAskHiddenKeptAcrossLoadsAndForwardsFrames) {
    Store();
    TestLoader* loader = TestLoader::Instance();
    EXPECT_EQ(world.Find("TestLoader_Proxy"), nullptr);  // UseProxy is off: not made yet
    BehaviourProxy* proxy = TestLoader::Proxy();
    ASSERT_NE(proxy, nullptr);
    SceneObject& host = proxy->GetSceneObject();
    EXPECT_EQ(host.GetName(), loader->GetName() + "_Proxy");
    EXPECT_EQ(host.GetHideFlags() & 1, 1);
    // Being in the persistent scene is what lets the host outlast the scene load below.
    EXPECT_EQ(host.GetScene(), &world.PersistentScene());
    // The wake is forwarded while the proxy is being made, before a frame has run.
    EXPECT_EQ(loader->wakes, 1);
    SceneManager scenes(world, Store());
    ASSERT_TRUE(scenes.LoadSceneNow("scenes/A"));
    world.RunFrames(3);
    EXPECT_EQ(loader->updates, 3);  // started at the top of the first frame, then one update a frame
    EXPECT_EQ(TestLoader::Proxy(), proxy);
}

TEST_F(SingletonsTest, ComponentIsMadeFromScratchKeptAcrossLoadsAndItsDuplicateIsDestroyed) {
    Store();
    SceneManager scenes(world, Store());
    TestMusic* music = TestMusic::Instance();
    ASSERT_NE(music, nullptr);
    EXPECT_EQ(music->wakeInitialized, 1);
    EXPECT_TRUE(log.ContainsFragment(LogLevel::Warning, "created from scratch"));
    EXPECT_EQ(music->GetSceneObject().GetScene(), &world.PersistentScene());

    ASSERT_TRUE(scenes.LoadSceneNow("scenes/A"));
    SceneObject& copy = world.CreateSceneObject("Second Music");
    // Adding the component logs the warning at once, but the object itself goes only with the next
    // frame.
    copy.AddComponent<TestMusic>();
    EXPECT_TRUE(log.Contains(LogLevel::Warning,
                             "Singleton of type TestMusic already exists. This Second Music is redundant and will be destroyed"));
    world.Frame(1.0 / 60);
    EXPECT_EQ(world.Find("Second Music"), nullptr);
    EXPECT_EQ(TestMusic::Instance(), music);
}

TEST_F(SingletonsTest, DestroyingTheInstanceLetsTheNextAskMakeANewOne) {
    Store();
    TestMusic* first = TestMusic::Instance();
    Object::Destroy(&first->GetSceneObject());
    world.Frame(1.0 / 60);
    EXPECT_TRUE(log.Contains(LogLevel::Information, "Singleton TestMusic was destroyed"));
    // Asked before Instance, which would make a new singleton and so hide that the old one had
    // gone.
    EXPECT_FALSE(TestMusic::IsAlive());
    TestMusic* second = TestMusic::Instance();
    // The two pointers are not compared, since a new object may be given the freed one's address.
    ASSERT_NE(second, nullptr);
    EXPECT_TRUE(TestMusic::IsAlive());
}

// The reference is held across every wait, so the caller's int must still exist whenever the
// routine is resumed. Counting comes before waiting, which gives the extra count at the start.
Routine CountFrames(int& frames) {
    for (;;) {
        ++frames;
        co_await Wait::NextFrame();
    }
}

TEST_F(SingletonsTest, GlobalRoutinesSurviveSceneLoads) {
    SceneManager scenes(world, Store());
    int frames = 0;
    GlobalRoutine::StartRoutine(CountFrames(frames));
    ASSERT_TRUE(scenes.LoadSceneNow("scenes/A"));
    world.RunFrames(3);
    EXPECT_EQ(frames, 4);  // once at the start, then once a frame
    ASSERT_NE(world.Find(GlobalRoutine::ContainerName), nullptr);
}

}  // namespace
