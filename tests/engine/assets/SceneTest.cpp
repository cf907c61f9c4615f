// Scene files and scene management: a good scene's values, the build list, synchronous and
// asynchronous loads.
#include "AssetsFixture.h"

#include "engine/core/Transform.h"

namespace AssetsTests {
namespace {

// Loads scenes from the test data and compares the resulting objects, references and order of
// events with fixed values. The first test walks one loaded scene from its roots to their
// components and follows the references between them; the next looks up build list entries. The
// switching tests share a fixture that starts in a known scene and notes scene signals in the same
// log as the object hooks, so one string shows the order of both. A switch they request happens
// only inside world.Frame, so state is checked before and after each frame.
TEST_F(AssetsTest, GoodSceneHasEveryValueOfItsFile) {
    ASSERT_TRUE(scenes.LoadSceneNow("scenes/Level01"));
    Scene& scene = scenes.GetActiveScene();
    EXPECT_EQ(scene.GetName(), "Level01");
    EXPECT_EQ(scene.GetPath(), "scenes/Level01");
    ASSERT_EQ(scene.RootCount(), 3u);
    SceneObject& player = *scene.Roots()[0];
    SceneObject& bar = *scene.Roots()[1];
    SceneObject& goal = *scene.Roots()[2];

    EXPECT_EQ(player.GetName(), "Player");
    EXPECT_EQ(player.GetTag(), "Player");
    EXPECT_EQ(player.GetLayer(), 8);
    EXPECT_TRUE(Vector3::ApproxEqual(player.GetTransform().GetLocalPosition(), Vector3(1, 2, 3)));
    EXPECT_TRUE(Quaternion::ApproxEqual(player.GetTransform().GetLocalRotation(), Quaternion::Euler(0, 90, 0)));
    EXPECT_TRUE(Vector3::ApproxEqual(player.GetTransform().GetLocalScale(), Vector3(2, 2, 2)));

    auto* mover = player.GetComponent<Mover>();
    ASSERT_NE(mover, nullptr);
    EXPECT_EQ(mover->m_Speed, 7);
    // Exact comparison works because -30.5 has an exact binary form, as do the weights 0.25 and
    // 0.5.
    EXPECT_EQ(mover->m_Gravity, -30.5f);
    EXPECT_TRUE(mover->m_Grounded);
    EXPECT_EQ(mover->m_Title, "hero");
    EXPECT_TRUE(Vector3::ApproxEqual(mover->m_Offset, Vector3(0.5f, 1, -2)));
    EXPECT_EQ(mover->m_Curve.Keys(), (std::vector<Keyframe>{{0, 0}, {1, 2, 0.5f, 0.5f}}));
    EXPECT_EQ(mover->m_Mode, Mode::Fly);
    EXPECT_EQ(mover->m_Weights, (std::vector<float>{0.25f, 0.5f}));

    // The template instance: renamed and placed by the scene, fields overridden, the rest from the
    // template; "bar1/Zone" (a forward reference) reaches the instance's own child.
    EXPECT_EQ(bar.GetName(), "Bar1");
    EXPECT_EQ(bar.GetTag(), "Bar");
    EXPECT_EQ(bar.GetLayer(), 3);
    EXPECT_TRUE(Vector3::ApproxEqual(bar.GetTransform().GetPosition(), Vector3(10, 0, 0)));
    auto* barMover = bar.GetComponent<Mover>();
    ASSERT_NE(barMover, nullptr);
    // Speed and title come from the scene; the template itself has 2 and "bar". The gravity of
    // -9.5 is the template's own.
    EXPECT_EQ(barMover->m_Speed, 5);
    EXPECT_EQ(barMover->m_Title, "first bar");
    EXPECT_EQ(barMover->m_Gravity, -9.5f);
    SceneObject* zone = bar.FindChild("Zone");
    ASSERT_NE(zone, nullptr);
    auto* zoneRecorder = zone->GetComponent<Recorder>();
    ASSERT_NE(zoneRecorder, nullptr);
    EXPECT_EQ(zoneRecorder->m_Label, "overridden");
    EXPECT_EQ(barMover->m_Target.Get(), zoneRecorder);
    EXPECT_EQ(barMover->m_Targets, (std::vector<Ref<Recorder>>{zoneRecorder, zoneRecorder}));
    // The stored prototype must keep its own label, or the override would leak into later
    // instances.
    EXPECT_EQ(store.LoadTemplate("templates/LimboBar")->FindChild("Zone")->GetComponent<Recorder>()->m_Label, "zone");

    auto* goalRecorder = goal.GetComponent<Recorder>();
    ASSERT_NE(goalRecorder, nullptr);
    EXPECT_FALSE(goalRecorder->IsEnabled());
    EXPECT_EQ(goalRecorder->m_Label, "goal");
    // Closes a loop with the list below: the goal, last of the roots, refers back to the player's
    // mover, which refers forward to the goal.
    EXPECT_EQ(goalRecorder->m_Peer.Get(), mover);

    EXPECT_EQ(mover->m_Target.Get(), zoneRecorder);
    // The empty third entry keeps its place in the list and is not dropped.
    EXPECT_EQ(mover->m_Targets, (std::vector<Ref<Recorder>>{goalRecorder, zoneRecorder, nullptr}));

    // Asset and template references: every reference to the same file is the same object.
    Counter* coins = store.Load<Counter>("resources/Coins");
    ASSERT_NE(coins, nullptr);
    EXPECT_EQ(coins->m_Count, 3);
    EXPECT_EQ(mover->m_Config.Get(), coins);
    EXPECT_EQ(barMover->m_Config.Get(), coins);
    // Two movers and the Load call above all reach this asset, yet it was enabled once.
    EXPECT_EQ(Counter::s_Calls["resources/Coins"].enabled, 1);
    SceneObject* coin = store.LoadTemplate("templates/Coin");
    ASSERT_NE(coin, nullptr);
    EXPECT_EQ(mover->m_Prefab.Get(), coin);
    EXPECT_EQ(barMover->m_Prefab.Get(), coin);
}

TEST_F(AssetsTest, BuildListComesFromBuildJson) {
    ASSERT_TRUE(scenes.LoadBuildList());
    // The position in this list is the build index, which is why Level01 is expected at 1.
    EXPECT_EQ(scenes.BuildList(), (std::vector<std::string>{"scenes/Start", "scenes/Level01", "scenes/Level02"}));
    EXPECT_EQ(scenes.SceneCountInBuildSettings(), 3);
    // Both the bare name and the full path are accepted; an unknown scene gives -1.
    EXPECT_EQ(scenes.BuildIndexOf("Level01"), 1);
    EXPECT_EQ(scenes.BuildIndexOf("scenes/Level02"), 2);
    EXPECT_EQ(scenes.BuildIndexOf("Nope"), -1);
}

class SceneSwitchTest : public AssetsTest {
protected:
    void SetUp() override {
        ASSERT_TRUE(scenes.LoadBuildList());
        ASSERT_TRUE(scenes.LoadSceneNow("scenes/Start"));
        ASSERT_EQ(scenes.GetActiveScene().GetBuildIndex(), 0);
        // Connected after Start is loaded, so the log doesn't hold a signal for that load.
        scenes.SceneUnloaded.Connect([](Scene& s) { Note("SceneUnloaded(" + s.GetName() + ")"); });
        scenes.SceneLoaded.Connect([](Scene& s, LoadSceneMode) { Note("SceneLoaded(" + s.GetName() + ")"); });
        // Runs one frame and then empties the log, so the expected strings of the tests begin with
        // their own first frame.
        world.Frame(kFrame);
        g_Log.clear();
    }
    static constexpr double kFrame = 1.0 / 60;
};

TEST_F(SceneSwitchTest, LoadSceneTakesEffectAtTheEndOfTheFrame) {
    Ref<SceneObject> old(world.Find("StartMarker"));
    ASSERT_TRUE(old);
    ASSERT_TRUE(scenes.LoadScene(2));
    EXPECT_TRUE(old);
    EXPECT_EQ(scenes.GetActiveScene().GetBuildIndex(), 0);

    world.Frame(kFrame);
    // The outgoing scene still gets its frame, then is taken down and reported before the first
    // object of the new one is created, so the hooks of the two scenes don't mix.
    EXPECT_EQ(Joined(),
              "StartMarker.OnFrame StartMarker.OnDisable StartMarker.OnDestroy SceneUnloaded(Start) "
              "Level02Marker.OnCreate Level02Marker.OnEnable SceneLoaded(Level02)");
    EXPECT_FALSE(old);
    EXPECT_EQ(scenes.GetActiveScene().GetBuildIndex(), 2);
    EXPECT_NE(world.Find("Level02Marker"), nullptr);
}

TEST_F(SceneSwitchTest, AsyncLoadReportsProgressAndWaitsForActivation) {
    auto load = scenes.LoadSceneAsync(2);
    // Set before the first frame, so the load can't activate while the steps are being checked.
    load->SetAllowSceneActivation(false);
    EXPECT_EQ(load->Progress(), 0.0f);

    world.Frame(kFrame);
    // Loading fills the range up to 0.9 in two frames here, so the first frame gives half of it,
    // 0.45. The last 0.1 comes with activation.
    EXPECT_FLOAT_EQ(load->Progress(), 0.45f);
    world.Frame(kFrame);
    EXPECT_FLOAT_EQ(load->Progress(), 0.9f);
    for (int i = 0; i < 5; ++i) world.Frame(kFrame);
    EXPECT_FLOAT_EQ(load->Progress(), 0.9f);
    EXPECT_FALSE(load->IsDone());
    EXPECT_EQ(scenes.GetActiveScene().GetBuildIndex(), 0);
    // Seven entries, one for each frame so far (1 + 1 + 5): the old scene keeps running while the
    // finished load is held back.
    EXPECT_EQ(Joined(), "StartMarker.OnFrame StartMarker.OnFrame StartMarker.OnFrame StartMarker.OnFrame "
                        "StartMarker.OnFrame StartMarker.OnFrame StartMarker.OnFrame");

    g_Log.clear();
    load->SetAllowSceneActivation(true);
    // One frame is enough, as the load was only waiting for permission; the events come in the
    // same order as in the synchronous switch.
    world.Frame(kFrame);
    EXPECT_TRUE(load->IsDone());
    EXPECT_FALSE(load->Failed());
    EXPECT_FLOAT_EQ(load->Progress(), 1.0f);
    EXPECT_EQ(Joined(),
              "StartMarker.OnFrame StartMarker.OnDisable StartMarker.OnDestroy SceneUnloaded(Start) "
              "Level02Marker.OnCreate Level02Marker.OnEnable SceneLoaded(Level02)");
    EXPECT_EQ(scenes.GetActiveScene().GetBuildIndex(), 2);
}

}  // namespace
}  // namespace AssetsTests
