// Extensions in real scene files (tests/data/extensions): a scene that reloads itself half a
// second after it starts (StartEvent -> DelayEvent -> the SceneReloader asset), condition lists
// read as absent, empty or listed, and a condition reference to something that is not one.
#include "ExtensionsFixture.h"

#include "framework/extensions/ConditionalAction.h"
#include "framework/extensions/OneTimeAction.h"
#include "framework/extensions/SceneReloader.h"

#include "engine/assets/AssetStore.h"
#include "engine/assets/SceneManager.h"

namespace ExtensionsTests {
namespace {

// The store and the scene manager hold on to the fixture's world. As members of the derived class
// they are destroyed before it, the manager first and then the store it uses.
class SceneFilesTest : public ExtensionsTest {
protected:
    // The build list has to be loaded before any scene, since scenes get their build index from
    // it. If it can't be read, the test body is not run.
    void SetUp() override { ASSERT_TRUE(scenes.LoadBuildList()); }
    Engine::AssetStore store{world, std::string(SARVO_SOURCE_DIR) + "/tests/data/extensions"};
    Engine::SceneManager scenes{world, store};
};

// The listener is connected before the first load, so loadedAt[0] is that load and each later
// entry is a reload the scene asked for itself.
TEST_F(SceneFilesTest, AReloadedSceneStartsAgainFreshByItsBuildIndex) {
    std::vector<double> loadedAt;
    const uint64_t token = scenes.SceneLoaded.Connect(
        [&](Engine::Scene&, Engine::LoadSceneMode) { loadedAt.push_back(world.GetClock().unscaledTime); });
    ASSERT_TRUE(scenes.LoadSceneNow("scenes/Looping"));
    // Held as a Ref because it turns false once its object is destroyed. A plain pointer would
    // dangle after the reload and could not be tested.
    Engine::Ref<EXT::OneTimeAction> firstGate = world.FindComponent<EXT::OneTimeAction>();
    ASSERT_TRUE(firstGate);
    world.Frame(kStep);  // starts: the gate is done, the delay runs
    EXPECT_TRUE(firstGate->IsDone());

    // The delay's raising asks for the reload, which happens at the end of that frame.
    while (loadedAt.size() < 2 && world.GetClock().unscaledTime < 1) world.Frame(kStep);
    ASSERT_EQ(loadedAt.size(), 2u);
    EXPECT_FALSE(firstGate) << "the old scene's objects are gone";
    auto* gate = world.FindComponent<EXT::OneTimeAction>();
    ASSERT_NE(gate, nullptr);
    // The reload came at the end of the last frame and no frame has run since, so the new scene's
    // gate has not been tried.
    EXPECT_FALSE(gate->IsDone()) << "a new scene, not started yet";
    EXPECT_EQ(world.ActiveScene().GetBuildIndex(), 1);
    EXPECT_EQ(world.ActiveScene().GetPath(), "scenes/Looping");

    RunUntil(2.5);
    // Loads may be at most 0.5 + 3/64 = 0.546875 s apart, so the three gaps between four loads
    // take no more than about 1.64 s and fit well within 2.5 s.
    ASSERT_GE(loadedAt.size(), 4u);
    for (size_t i = 1; i < loadedAt.size(); ++i) {
        const double gap = loadedAt[i] - loadedAt[i - 1];
        EXPECT_GE(gap, 0.5) << "load " << i;
        EXPECT_LE(gap, 0.5 + 3 * kStep) << "load " << i << ": the delay, from the first frame of each scene";
    }
    EXPECT_TRUE(log.Entries().empty());
    // The listener writes to a local vector, so it is disconnected before that vector goes out of
    // scope while the manager lives on.
    scenes.SceneLoaded.Disconnect(token);
}

// A build index of -1 means the scene can't be found by index, so the reloader has to use the
// path. The old "Yes" object must be gone and a new one found under the same name.
TEST_F(SceneFilesTest, ASceneOutsideTheBuildListIsReloadedByItsPath) {
    ASSERT_TRUE(scenes.LoadSceneNow("scenes/Conditions"));
    ASSERT_EQ(world.ActiveScene().GetBuildIndex(), -1);
    Engine::Ref<Engine::SceneObject> before = world.Find("Yes");
    auto* reloader = dynamic_cast<EXT::SceneReloader*>(store.LoadAsset("events/Reloader"));
    ASSERT_NE(reloader, nullptr);
    reloader->ReloadScene();
    // ReloadScene only asks for the reload; the scene is replaced when a frame runs.
    world.Frame(kStep);
    EXPECT_FALSE(before);
    EXPECT_NE(world.Find("Yes"), nullptr);
    EXPECT_EQ(world.ActiveScene().GetPath(), "scenes/Conditions");
}

// Uses the base fixture, which has a world but no scene manager. The failure is reported as one
// log entry that names the asset.
TEST_F(ExtensionsTest, ReloadingWithoutASceneManagerLogsAndDoesNothing) {
    auto& reloader = world.Assets().Create<EXT::SceneReloader>("Reloader");
    reloader.ReloadScene();
    ASSERT_EQ(log.Entries().size(), 1u);
    EXPECT_EQ(log.Entries()[0].message,
              "SceneReloader Reloader: the active scene can't be reloaded: no scene manager is running.");
}

// A list written as null reads the same as one left out, without a value, while an empty list has
// a value and no entries. The tries at the end show why this matters: the first two succeed and
// the empty one fails.
TEST_F(SceneFilesTest, ConditionListsReadAsAbsentEmptyOrListed) {
    ASSERT_TRUE(scenes.LoadSceneNow("scenes/Conditions"));
    auto gateOn = [&](const char* name) -> EXT::MultiConditionalAction& {
        return *world.Find(name)->GetComponent<EXT::MultiConditionalAction>();
    };
    EXPECT_FALSE(gateOn("Absent").m_Conditions.has_value());
    EXPECT_FALSE(gateOn("Null").m_Conditions.has_value());
    ASSERT_TRUE(gateOn("Empty").m_Conditions.has_value());
    EXPECT_TRUE(gateOn("Empty").m_Conditions->empty());

    Flag* yes = world.Find("Yes")->GetComponent<Flag>();
    EXT::MultiConditionalAction& listed = gateOn("Listed");
    ASSERT_TRUE(listed.m_Conditions.has_value());
    // The entry without a reference keeps its place as a null, so the list has three entries and
    // the positions match the scene file.
    ASSERT_EQ(listed.m_Conditions->size(), 3u);
    EXPECT_EQ((*listed.m_Conditions)[0].Get(), yes);
    EXPECT_EQ((*listed.m_Conditions)[1].Get(), nullptr);
    EXPECT_EQ((*listed.m_Conditions)[2].Get(), yes) << "a scene object stands for its condition component";

    // Each gate is connected and tried before the next, so the log follows the order of the names.
    // "Listed" fails at first because its flag is still false.
    for (const char* name : {"Absent", "Null", "Empty", "Listed"}) {
        notes.Listen(gateOn(name).OnSucceeded, std::string(name) + ":succeeded");
        notes.Listen(gateOn(name).OnFailed, std::string(name) + ":failed");
        gateOn(name).TryToDo();
    }
    // Both real entries refer to this one flag, so setting it satisfies the "Listed" gate
    // whichever way it combines them, with the null entry passed over.
    yes->value = true;
    gateOn("Listed").TryToDo();
    EXPECT_EQ(notes.Text(), "Absent:succeeded Null:succeeded Empty:failed Listed:failed Listed:succeeded");
}

// One wrong reference makes the whole load fail, with a single log entry. The checks look for its
// three useful parts, the file, the path to the field and the expected type, and leave the rest of
// the wording free to change.
TEST_F(SceneFilesTest, AConditionReferenceToSomethingElseRefusesTheSceneAtItsPlace) {
    EXPECT_FALSE(scenes.LoadSceneNow("scenes/BadCondition"));
    ASSERT_EQ(log.Entries().size(), 1u);
    const std::string& message = log.Entries()[0].message;
    EXPECT_NE(message.find("BadCondition.scene.json"), std::string::npos) << message;
    EXPECT_NE(message.find("objects[1].components[0].fields.m_Condition"), std::string::npos) << message;
    EXPECT_NE(message.find("expected a reference to a Tovik::Framework::IValueGetter<bool>"), std::string::npos)
        << message;
}

}  // namespace
}  // namespace ExtensionsTests
