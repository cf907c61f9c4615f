// The lifecycle order of components over a few frames of 1/60 s, and the end-of-frame
// destruction of objects and their Refs.
#include "CoreFixture.h"

#include "engine/core/Time.h"

#include <algorithm>
#include <memory>
#include "testing/ParamName.h"

namespace CoreTests {
namespace {

using namespace Engine;

// Any object of the loaded scenes by name, active or not.
SceneObject* Get(World& world, std::string_view name) {
    SceneObject* found = nullptr;
    world.ForEachSceneObject([&](SceneObject& o) {
        // The callback cannot end the walk, so the check on found keeps the first match when
        // several objects share a name. With no match the result stays null.
        if (!found && o.GetName() == name) found = &o;
    });
    return found;
}

// The object is made active in the loaded scene, so the Recorder's OnCreate and OnEnable are
// already in the log when this returns.
Recorder& SpawnIn(World& world, const char* name) { return world.CreateSceneObject(name).AddComponent<Recorder>(); }

// A root object made outside the scene, inactive, with a Recorder, then added to the scene.
SceneObject& SpawnInactive(World& world, const char* name) {
    auto object = std::make_unique<SceneObject>(name);
    // Must come before the object joins the scene: an active one would come alive in AddRoot and
    // log OnCreate and OnEnable there.
    object->SetActive(false);
    object->AddComponent<Recorder>();
    // The scene takes over ownership; the reference handed back stays good until the object is
    // destroyed.
    return world.ActiveScene().AddRoot(std::move(object));
}

struct LifecycleCase {
    const char* name;
    // World::Frame runs this many times, and the script once more than that because of its call
    // with 0.
    int frames;
    // Called with 0 before the first frame, then with n before frame n.
    void (*script)(World& world, int frame);
    // The log; "|" marks the start of each frame. Frame 1 (t=0.0167) has no physics step,
    // frames 2 and 3 (t=0.0333, 0.05) have one each.
    const char* expected;
};
// GoogleTest finds this by its name and prints the case's name in place of its raw bytes.
void PrintTo(const LifecycleCase& c, std::ostream* os) { *os << c.name; }

const LifecycleCase kLifecycleCases[] = {
    {"CreatedActive", 3,
     [](World& w, int f) {
         if (f == 0) SpawnIn(w, "A");
     },
     "A.OnCreate A.OnEnable"
     " | A.OnStart A.OnFrame A.OnLateFrame"
     " | A.OnStep A.OnFrame A.OnLateFrame"
     " | A.OnStep A.OnFrame A.OnLateFrame"},

    {"CreatedInactiveWakesWhenActivated", 2,
     [](World& w, int f) {
         if (f == 0) SpawnInactive(w, "A");
         // The script runs before its frame's bar is logged, so OnCreate and OnEnable stand
         // between the first bar and the second, and OnStart follows within frame 2.
         if (f == 2) Get(w, "A")->SetActive(true);
     },
     "| A.OnCreate A.OnEnable"
     " | A.OnStart A.OnStep A.OnFrame A.OnLateFrame"},

    {"DisabledGetsOnCreateButNotOnEnable", 2,
     [](World& w, int f) {
         if (f == 0) {
             auto recorder = std::make_unique<Recorder>();
             // Disabled before it is added: on an active object an enabled component would get
             // OnEnable at once, right after OnCreate.
             recorder->SetEnabled(false);
             w.CreateSceneObject("A").AddComponent(std::move(recorder));
         }
         if (f == 2) Get(w, "A")->GetComponent<Recorder>()->SetEnabled(true);
     },
     "A.OnCreate"
     " | A.OnEnable"
     " | A.OnStart A.OnStep A.OnFrame A.OnLateFrame"},

    {"DisableAndEnableStartOnlyOnce", 3,
     [](World& w, int f) {
         if (f == 0) SpawnIn(w, "A");
         // OnDisable lands before frame 2's bar, at the end of frame 1's entries, and frame 2 then
         // logs no hook at all. OnEnable follows before frame 3's bar, with no second OnStart, as
         // A had its start in frame 1.
         if (f == 2) Get(w, "A")->GetComponent<Recorder>()->SetEnabled(false);
         if (f == 3) Get(w, "A")->GetComponent<Recorder>()->SetEnabled(true);
     },
     "A.OnCreate A.OnEnable"
     " | A.OnStart A.OnFrame A.OnLateFrame A.OnDisable"
     " | A.OnEnable"
     " | A.OnStep A.OnFrame A.OnLateFrame"},

    {"DestroyedDuringFrame", 3,
     [](World& w, int f) {
         // The script is called before each frame too, and the pair must be spawned only once.
         if (f != 0) return;
         Recorder& a = SpawnIn(w, "A");
         SceneObject* b = &SpawnIn(w, "B").GetSceneObject();
         a.onFrame = [b] {
             // A's OnFrame runs before B's, yet B still gets its OnFrame and OnLateFrame of frame
             // 2; OnDisable and OnDestroy come at the end of that frame. The check on the count
             // also keeps frame 3 from using b, which points to a deleted object by then.
             if (Time::FrameCount() == 2) Object::Destroy(b);
         };
     },
     "A.OnCreate A.OnEnable B.OnCreate B.OnEnable"
     " | A.OnStart B.OnStart A.OnFrame B.OnFrame A.OnLateFrame B.OnLateFrame"
     " | A.OnStep B.OnStep A.OnFrame B.OnFrame A.OnLateFrame B.OnLateFrame B.OnDisable B.OnDestroy"
     " | A.OnStep A.OnFrame A.OnLateFrame"},

    {"ChildOfInactiveParentWakesWithIt", 2,
     [](World& w, int f) {
         if (f == 0) {
             SceneObject& parent = SpawnInactive(w, "P");
             // The child is active itself, but its parent is not, so its Recorder stays silent
             // until P is activated. From then on each hook reaches P before C.
             parent.CreateChild("C").AddComponent<Recorder>();
         }
         if (f == 2) Get(w, "P")->SetActive(true);
     },
     "| P.OnCreate P.OnEnable C.OnCreate C.OnEnable"
     " | P.OnStart C.OnStart P.OnStep C.OnStep P.OnFrame C.OnFrame P.OnLateFrame C.OnLateFrame"},

    {"NoOnDestroyWithoutOnCreate", 2,
     [](World& w, int f) {
         if (f == 0) SpawnInactive(w, "A");
         // A was never brought alive, so it goes without OnDisable or OnDestroy and the log holds
         // the two bars alone.
         if (f == 2) Object::Destroy(Get(w, "A"));
     },
     "| |"},
};

class LifecycleTest : public CoreTest, public ::testing::WithParamInterface<LifecycleCase> {};

TEST_P(LifecycleTest, HooksRunInOrder) {
    const LifecycleCase& c = GetParam();
    c.script(world, 0);
    for (int frame = 1; frame <= c.frames; ++frame) {
        // The script goes before the bar: what it triggers directly is logged as the tail of the
        // previous frame, and the expected texts rely on that.
        c.script(world, frame);
        log.push_back("|");
        world.Frame(kFrame);
    }
    EXPECT_EQ(Joined(), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Core, LifecycleTest, ::testing::ValuesIn(kLifecycleCases),
                         ::Testing::ByName());

TEST_F(CoreTest, PhysicsStepsEvery20msOfGameTime) {
    SpawnIn(world, "A");
    // Game time at frame n is n/60; a step is due at each multiple of 0.02 s up to it.
    const int expectedSteps[] = {0, 1, 1, 1, 1, 1, 0, 1};
    // The steps due in all by frame n are the whole multiples of 0.02 in n/60. Frame 6 ends at 0.1
    // s with 5 steps, frame 7 at 0.1167 s still has 5, so it runs none, and frame 8 at 0.1333 s
    // brings the sixth.
    for (int frame = 1; frame <= 8; ++frame) {
        // Cleared each time so that the count below covers this frame alone.
        log.clear();
        world.Frame(kFrame);
        EXPECT_EQ(std::count(log.begin(), log.end(), "A.OnStep"), expectedSteps[frame - 1]) << "frame " << frame;
    }
}

TEST_F(CoreTest, DestroyedObjectGoesAtEndOfFrameAndItsRefsReadEmpty) {
    SceneObject& object = world.CreateSceneObject("A");
    SceneObject& child = object.CreateChild("C");
    Ref<SceneObject> objectRef(object), childRef(child);
    Ref<Component> componentRef(object.AddComponent<Recorder>()), childComponentRef(child.AddComponent<Recorder>());

    Object::Destroy(&object);
    // The plain reference may still be used here, since Destroy only marks the object until the
    // frame ends.
    EXPECT_TRUE(object.IsDestroying());
    EXPECT_TRUE(objectRef && childRef && componentRef && childComponentRef) << "alive until the end of the frame";

    // The end of this frame deletes the object, its child and their components. From here on
    // object and child dangle, so the checks go through the Refs and a search by name.
    world.Frame(kFrame);
    EXPECT_TRUE(objectRef.IsEmpty());
    EXPECT_TRUE(childRef.IsEmpty());
    EXPECT_TRUE(componentRef.IsEmpty());
    EXPECT_TRUE(childComponentRef.IsEmpty());
    EXPECT_EQ(Get(world, "A"), nullptr);
}

TEST_F(CoreTest, StaleRefNeverReachesObjectInReusedSlot) {
    SceneObject& old = world.CreateSceneObject("Old");
    Ref<SceneObject> stale(old);
    // Copied while the object lives, as old can't be asked after the frame that deletes it.
    const uint32_t slot = old.HandleSlot();
    Object::Destroy(&old);
    world.Frame(kFrame);

    SceneObject& newer = world.CreateSceneObject("New");
    // Without the reuse, the next check would only show that an empty slot reads as null, so the
    // test stops here if the slot differs.
    ASSERT_EQ(newer.HandleSlot(), slot) << "the freed slot is reused";
    EXPECT_EQ(stale.Get(), nullptr);
    EXPECT_TRUE(Ref<SceneObject>(newer));
}

}  // namespace
}  // namespace CoreTests
