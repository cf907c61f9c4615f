// Scene loading through the loader: the order of its events and its references' events, the
// refusals, and the mode mapping.
#include "framework/infrastructure/SceneLoading.h"

#include "engine/core/CoreTypes.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

using namespace Engine;
using namespace Tovik::Framework::SceneLoading;

// Listens to a loader and its references and writes what it hears in order.
class Listener {
public:
    // The fixture's handlers for the references write here too, so one list shows the order
    // between loader events and reference events.
    std::vector<std::string> log;
    // The listeners are bound to this object, so it has to stay at its address for as long as the
    // loader may raise events.
    void Watch(SceneLoader& loader) {
        loader.OnLoadingStart.AddListener(SARVO_METHOD(this, Listener::LoaderStart));
        loader.OnBeforeLoadingEnd.AddListener(SARVO_METHOD(this, Listener::LoaderBeforeEnd));
        loader.OnLoadingEnd.AddListener(SARVO_METHOD(this, Listener::LoaderEnd));
        loader.OnLoadingProgress.AddListener(SARVO_METHOD(this, Listener::LoaderProgress));
        loader.OnUnloadingStart.AddListener(SARVO_METHOD(this, Listener::LoaderUnloadStart));
        loader.OnUnloadingEnd.AddListener(SARVO_METHOD(this, Listener::LoaderUnloadEnd));
    }
    void LoaderStart(SceneReference* r) { log.push_back("loader start " + Name(r)); }
    void LoaderBeforeEnd(SceneReference* r) { log.push_back("loader before end " + Name(r)); }
    void LoaderEnd(SceneReference* r) { log.push_back("loader end " + Name(r)); }
    // The number is formatted in its shortest form, so the expected lists read 0 and 0.45 without
    // trailing digits.
    void LoaderProgress(SceneReference* r, float p) { log.push_back(fmt::format("loader progress {} {}", Name(r), p)); }
    void LoaderUnloadStart(SceneReference* r) { log.push_back("loader unload start " + Name(r)); }
    void LoaderUnloadEnd(SceneReference* r) { log.push_back("loader unload end " + Name(r)); }
    // A scene loaded without a reference reaches the listeners as null and is written as "none".
    static std::string Name(SceneReference* r) { return r ? r->GetName() : "none"; }
};

// Each test gets a small project on disk with three scenes and a loader asset, and starts in scene
// S0 with the listener attached to the loader.
class SceneLoadingTest : public ::testing::Test {
protected:
    // The order matters: types are registered before an asset names them, files are written before
    // the store and the scene manager read them, and the loader is fetched once a scene is loaded.
    void SetUp() override {
        RegisterSceneLoadingTypes();
        // The test's name is part of the path, so tests running side by side in separate processes
        // don't share a directory. Removing it first clears what an aborted run may have left.
        root = std::filesystem::temp_directory_path() /
               ("sarvo-sceneloading-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::remove_all(root);
        std::filesystem::create_directories(root / "scenes");
        std::filesystem::create_directories(root / "singletons");
        // A scene's place in this list is its build index, so 0 to 2 are valid and -1 and 3 are
        // the nearest invalid ones.
        std::ofstream(root / "build.json") << R"({"scenes": ["scenes/S0", "scenes/S1", "scenes/S2"]})";
        for (int i = 0; i < 3; ++i)
            std::ofstream(root / "scenes" / ("S" + std::to_string(i) + ".scene.json"))
                << R"({"objects": [{"name": "In )" << i << R"("}]})";
        // With m_LogLoading on, the loader also writes its steps to the log, which the first test
        // checks.
        std::ofstream(root / "singletons" / "sceneLoader.asset.json")
            << R"({"type": "Tovik.Framework.SceneLoading.SceneLoader", "fields": {"m_LogLoading": true}})";
        store = std::make_unique<AssetStore>(world, root.string());
        scenes = std::make_unique<SceneManager>(world, *store);
        ASSERT_TRUE(scenes->LoadBuildList());
        // Loaded by the manager and not through the loader, so S0 has no reference. That is why
        // the first load of a test reports no unloading.
        ASSERT_TRUE(scenes->LoadSceneNow("scenes/S0"));
        loader = SceneLoader::Instance();
        ASSERT_NE(loader, nullptr);
        listener.Watch(*loader);
    }
    void TearDown() override {
        // The manager was built on the store and the world, so it goes first; those two follow as
        // members, in reverse order of declaration.
        scenes.reset();
        std::filesystem::remove_all(root);
    }
    // Creates a reference the way asset data would, by setting its fields through the type
    // registry. The name comes from the index, so index 1 gives the "Ref1" seen in the expected
    // lists.
    SceneReference& Reference(int buildIndex, SceneReference::LoadMode mode = SceneReference::LoadMode::Default) {
        auto& r = world.Assets().Create<SceneReference>("Ref" + std::to_string(buildIndex));
        // The tests go on using their references after the active scene has changed, so they are
        // marked to stay loaded.
        r.SetKeepLoaded(true);
        ReadContext context("test");
        r.GetType().FindField("m_BuildIndex")->read(&r, buildIndex, context);
        r.GetType().FindField("m_LoadMode")->read(&r, static_cast<int>(mode), context);
        return r;
    }
    // Reference events carry no argument, so their entries don't tell which reference spoke. Watch
    // one reference per test to keep the list clear.
    void WatchReference(SceneReference& r) {
        r.OnLoadingStart.AddListener(SARVO_METHOD(this, SceneLoadingTest::RefStart));
        r.OnBeforeLoadingEnd.AddListener(SARVO_METHOD(this, SceneLoadingTest::RefBeforeEnd));
        r.OnLoadingEnd.AddListener(SARVO_METHOD(this, SceneLoadingTest::RefEnd));
        r.OnUnloadingStart.AddListener(SARVO_METHOD(this, SceneLoadingTest::RefUnloadStart));
        r.OnUnloadingEnd.AddListener(SARVO_METHOD(this, SceneLoadingTest::RefUnloadEnd));
    }
    void RefStart() { listener.log.push_back("ref start"); }
    void RefBeforeEnd() { listener.log.push_back("ref before end"); }
    void RefEnd() { listener.log.push_back("ref end"); }
    void RefUnloadStart() { listener.log.push_back("ref unload start"); }
    void RefUnloadEnd() { listener.log.push_back("ref unload end"); }

    std::filesystem::path root;
    // Declared before the world, so it captures from before the world is built until after it is
    // destroyed.
    LogCapture log;
    World world;
    std::unique_ptr<AssetStore> store;
    std::unique_ptr<SceneManager> scenes;
    // Not owned: it points to the loader asset found in SetUp.
    SceneLoader* loader = nullptr;
    Listener listener;
};

TEST_F(SceneLoadingTest, AsynchronousLoadsRaiseTheEventsInOrder) {
    SceneReference& first = Reference(1);
    SceneReference& second = Reference(2);
    WatchReference(first);
    first.LoadScene();  // the loader's default mode: asynchronous
    // Six frames are more than the load needs; the list below shows how its steps fall on the
    // first few.
    world.RunFrames(6);
    ASSERT_EQ(world.ActiveScene().GetBuildIndex(), 1);
    EXPECT_EQ(loader->CurrentScene(), &first);
    EXPECT_EQ(listener.log, (std::vector<std::string>{
                                "ref start", "loader start Ref1",
                                "loader progress Ref1 0",       // at once, inside Load
                                "loader progress Ref1 0",       // frame 1: the file is read at its end
                                "loader progress Ref1 0.45",    // frame 2
                                "ref before end", "loader before end Ref1",  // held at 0.9
                                "ref end", "loader end Ref1",   // the switch (the first scene had no reference)
                            }));
    // Emptied so that the next list holds the second load alone.
    listener.log.clear();
    // The second reference is not watched, so Ref2 appears through loader entries only, while the
    // unloading of Ref1 is seen from both sides.
    second.LoadScene();
    world.RunFrames(6);
    ASSERT_EQ(world.ActiveScene().GetBuildIndex(), 2);
    EXPECT_EQ(listener.log, (std::vector<std::string>{
                                "ref unload start", "loader unload start Ref1", "loader start Ref2",
                                "loader progress Ref2 0", "loader progress Ref2 0", "loader progress Ref2 0.45",
                                "loader before end Ref2",
                                "ref unload end", "loader unload end Ref1",  // the unload is reported first
                                "loader end Ref2",
                            }));
    EXPECT_EQ(loader->PreviousScene(), nullptr);  // the unload cleared the current scene first
    EXPECT_EQ(loader->CurrentScene(), &second);
    EXPECT_TRUE(log.Contains(LogLevel::Information, "Unloading start: Ref1"));
    EXPECT_TRUE(log.Contains(LogLevel::Information, "Unloading end: Ref1"));
}

// A refused request is dropped with an error and leaves the running load, or the idle loader, as
// it was.
TEST_F(SceneLoadingTest, ASecondLoadDuringALoadIsRefusedAndInvalidIndicesAreRefused) {
    SceneReference& first = Reference(1);
    SceneReference& second = Reference(2);
    first.LoadScene();
    // No frame has run since the first request, so the loader is still busy with scene 1 when this
    // one arrives.
    second.LoadScene();
    EXPECT_TRUE(log.Contains(LogLevel::Error,
                             "Another scene 1 is loading. Scene Loading system does not support loading scenes "
                             "simultaneously currently.The requested scene 2 can not be loaded right now. Load it "
                             "when the current loading scene is loaded completely."));
    world.RunFrames(6);
    // Scene 1 still active after six frames shows both that the first load was not disturbed and
    // that the refused one was not queued to follow it.
    EXPECT_EQ(world.ActiveScene().GetBuildIndex(), 1);

    for (int index : {-1, 3}) {
        SceneReference& bad = Reference(index);
        bad.LoadScene();
        EXPECT_TRUE(log.Contains(LogLevel::Error, fmt::format("Build index {0} of SceneReference {1} does not exist in "
                                                              "build settings. It can not be loaded",
                                                              index, bad.GetName())));
    }
    // A bad index must not leave the loader marked as busy, or later loads would be refused as
    // simultaneous.
    EXPECT_EQ(loader->LoadingScene(), nullptr);
}

TEST_F(SceneLoadingTest, SynchronousLoadsSwitchAtTheEndOfTheFrame) {
    SceneReference& first = Reference(1, SceneReference::LoadMode::Synchronous);
    first.LoadScene();
    // Both events come inside LoadScene, before any frame runs, and the exact list shows that a
    // synchronous load reports no progress. The active scene is still S0 at this point.
    EXPECT_EQ(listener.log, (std::vector<std::string>{"loader start Ref1", "loader before end Ref1"}));
    EXPECT_EQ(world.ActiveScene().GetBuildIndex(), 0);
    // A single frame makes the switch, and the end event comes with it.
    world.Frame(1.0 / 60);
    EXPECT_EQ(world.ActiveScene().GetBuildIndex(), 1);
    EXPECT_EQ(listener.log.back(), "loader end Ref1");
}

TEST(SceneLoadModeTest, ModesMapToTheLoadersAndDefaultTakesTheLoadersOwn) {
    using R = SceneReference::LoadMode;
    using L = SceneLoader::LoadMode;
    // In these four checks the loader's own mode differs from the expected one, so a mapping that
    // ignored the reference's choice would fail.
    EXPECT_EQ(MapLoadMode(R::Synchronous, L::Asynchronous), L::Synchronous);
    EXPECT_EQ(MapLoadMode(R::Asynchronous, L::Synchronous), L::Asynchronous);
    EXPECT_EQ(MapLoadMode(R::Synchronous_NoDeactivation, L::Asynchronous), L::Synchronous_NoDeactivation);
    EXPECT_EQ(MapLoadMode(R::ASynchronous_NoDeactivation, L::Synchronous), L::Asynchronous_NoDeactivation);
    EXPECT_EQ(MapLoadMode(R::Default, L::Synchronous), L::Synchronous);
    // A number that fits none of the modes used above, as damaged data might hold, is treated like
    // Default: the loader's own mode comes back.
    EXPECT_EQ(MapLoadMode(static_cast<R>(9), L::Asynchronous), L::Asynchronous);
}

}  // namespace
