// Destroying many objects at once: what remains keeps its order, each destroyed component is
// disabled and destroyed once, in the order asked, and components made and destroyed before they
// started never start. Programmer errors in destruction stop the program with a message.
#include "CoreFixture.h"

#include "testing/AllocationCounter.h"

#include <algorithm>
#include <string>
#include <vector>

namespace CoreTests {
namespace {

using namespace Engine;

std::string Names(const std::vector<std::unique_ptr<SceneObject>>& list) {
    std::string out;
    for (const auto& o : list) out += (out.empty() ? "" : " ") + o->GetName();
    return out;
}

std::vector<std::string> Only(const std::vector<std::string>& log, const std::string& hook) {
    std::vector<std::string> out;
    for (const auto& e : log)
        if (e.size() > hook.size() && e.ends_with(hook)) out.push_back(e.substr(0, e.size() - hook.size()));
    return out;
}

// Roots R0..R9, each with children C0..C3 ("R3/C2" names the child), each with a Recorder.
class DestructionTest : public CoreTest {
protected:
    DestructionTest() {
        for (int r = 0; r < 10; ++r) {
            SceneObject& root = Spawn("R" + std::to_string(r)).GetSceneObject();
            for (int c = 0; c < 4; ++c)
                root.CreateChild(root.GetName() + "/C" + std::to_string(c)).AddComponent<Recorder>();
        }
        Frames(1);
        log.clear();
    }
    SceneObject& Root(int r) { return *world.ActiveScene().Roots()[static_cast<size_t>(r)]; }
};

TEST_F(DestructionTest, ObjectsDestroyedInOneFrameGoTogetherAndTheRestKeepTheirOrder) {
    // Roots and children, out of order, a parent with one of its children, and one object twice.
    SceneObject* doomed[] = {&Root(8), &Root(1).GetChild(2), &Root(0).GetChild(3), &Root(4),
                             &Root(9).GetChild(1), &Root(9), &Root(0).GetChild(1), &Root(8)};
    std::vector<Ref<SceneObject>> refs(std::begin(doomed), std::end(doomed));
    for (SceneObject* o : doomed) Object::Destroy(o);
    world.Frame(kFrame);

    for (const auto& ref : refs) EXPECT_TRUE(ref.IsEmpty());
    EXPECT_EQ(Names(world.ActiveScene().Roots()), "R0 R1 R2 R3 R5 R6 R7");
    EXPECT_EQ(Names(Root(0).Children()), "R0/C0 R0/C2");
    EXPECT_EQ(Names(Root(1).Children()), "R1/C0 R1/C1 R1/C3");
    EXPECT_EQ(Names(Root(2).Children()), "R2/C0 R2/C1 R2/C2 R2/C3");

    // Each once, in the order asked; a root's subtree parent first.
    const std::vector<std::string> destroyed = Only(log, ".OnDestroy");
    EXPECT_EQ(destroyed, (std::vector<std::string>{"R8", "R8/C0", "R8/C1", "R8/C2", "R8/C3", "R1/C2", "R0/C3", "R4",
                                                   "R4/C0", "R4/C1", "R4/C2", "R4/C3", "R9/C1", "R9", "R9/C0",
                                                   "R9/C2", "R9/C3", "R0/C1"}));
    EXPECT_EQ(Only(log, ".OnDisable").size(), destroyed.size());
}

TEST_F(DestructionTest, UnloadingTheSceneDestroysNewestRootsFirstAndAnythingMadeMeanwhile) {
    struct Spawner : Component {
        void OnDestroy() override { GetWorld()->CreateSceneObject("Late").AddComponent<Recorder>(); }
    };
    Root(5).AddComponent<Spawner>();
    world.UnloadActiveScene();

    EXPECT_EQ(world.ActiveScene().RootCount(), 0u);
    std::vector<std::string> roots;
    for (const auto& name : Only(log, ".OnDestroy"))
        if (name.find('/') == std::string::npos) roots.push_back(name);
    EXPECT_EQ(roots, (std::vector<std::string>{"R9", "R8", "R7", "R6", "R5", "R4", "R3", "R2", "R1", "R0", "Late"}));
}

TEST_F(CoreTest, ComponentsMadeAndDestroyedBeforeTheirStartNeverStart) {
    Recorder& maker = Spawn("Maker");
    Frames(1);
    maker.onFrame = [this, &maker] {
        maker.onFrame = nullptr;
        std::vector<SceneObject*> made;
        for (const char* name : {"A", "B", "C", "D"}) made.push_back(&Spawn(name).GetSceneObject());
        Object::Destroy(made[1]);
        Object::Destroy(made[3]);
    };
    log.clear();
    Frames(2);
    const std::vector<std::string> started = Only(log, ".OnStart");
    EXPECT_EQ(started, (std::vector<std::string>{"A", "C"}));

    // A scene unloaded before its first frame: its components' starts are dropped with them.
    Spawn("E");
    world.UnloadActiveScene();
    Spawn("F");
    log.clear();
    Frames(1);
    EXPECT_EQ(Only(log, ".OnStart"), (std::vector<std::string>{"F"}));
}

#if SARVO_ASSERTS

// Each OnDestroy makes and destroys another of its kind: the flush would never end.
class Phoenix : public Component {
protected:
    void OnDestroy() override { Object::Destroy(&GetWorld()->CreateSceneObject("Phoenix").AddComponent<Phoenix>()); }
};

TEST(DestructionDeathTest, DestroyHooksThatNeverStopAskingAbortWithAMessage) {
    EXPECT_DEATH(
        {
            World world;
            Object::Destroy(&world.CreateSceneObject("Phoenix").AddComponent<Phoenix>().GetSceneObject());
            world.Frame(1.0 / 60);
        },
        "destroy hooks were still asking for more destruction after 64 rounds \\(1 objects waiting, the first "
        "Phoenix \\(");
}

TEST(DestructionDeathTest, ReachingThroughARefToAGoneObjectAborts) {
    World world;
    Ref<SceneObject> gone(world.CreateSceneObject("Gone"));
    Object::Destroy(gone.Get());
    world.Frame(1.0 / 60);
    ASSERT_TRUE(gone.IsEmpty());
    EXPECT_DEATH(static_cast<void>(gone->GetName()), "a Ref that names no live object .* was dereferenced");
}

#endif

struct Plain : Component {};  // no hooks, so a frame of it allocates nothing by itself

TEST_F(CoreTest, DestroyingObjectsInPlayAllocatesNothingOnceWarm) {
    if (!Bench::CountingIsInUse()) GTEST_SKIP() << "allocations are not counted in this build";
    g_Log = nullptr;
    // Bricks of a wall: a parent with children, each with a component, destroyed one after another
    // over several frames and several at a time in others.
    auto wall = [&](int bricks) {
        std::vector<SceneObject*> made;
        SceneObject& parent = world.CreateSceneObject("Wall");
        parent.AddComponent<Plain>();
        for (int i = 0; i < bricks; ++i) {
            SceneObject& brick = world.CreateSceneObject("Brick");
            brick.AddComponent<Plain>();
            brick.SetParent(&parent, false);
            made.push_back(&brick);
        }
        made.push_back(&parent);
        return made;
    };
    auto tearDown = [&](const std::vector<SceneObject*>& objects) {
        for (size_t i = 0; i < objects.size(); ++i) {
            Object::Destroy(objects[i]);
            if (i % 3 != 0) Frames(1);  // one, then two at once, ...
        }
        Frames(1);
    };
    tearDown(wall(12));  // the destroy path's lists grow to their size
    const std::vector<SceneObject*> second = wall(12);
    Bench::AllocationScope scope;
    tearDown(second);
    EXPECT_EQ(scope.Count(), 0u);
    EXPECT_EQ(world.ActiveScene().RootCount(), 0u);
}


}  // namespace
}  // namespace CoreTests
