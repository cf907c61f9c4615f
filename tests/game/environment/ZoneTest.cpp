// Zones on real physics: the player is recognised once per entry, other colliders every time,
// and a bar counts one outcome in its life.
#include "game/environment/Zone.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"

#include <gtest/gtest.h>

namespace {

using namespace Engine;
using namespace Tovik::Sarvo::Environment;
using Tovik::Sarvo::PlayerControlling::HitArea;

// Each test drives a mover through one trigger zone and compares the whole log, so a missing,
// repeated or misplaced event fails it.
class ZoneTest : public ::testing::Test {
protected:
    ZoneTest() : physics(world) {
        RegisterZoneTypes();
        SceneObject& zoneObject = world.CreateSceneObject("Zone");
        // The trigger collider and the Zone are both in place before the object is activated.
        zoneObject.SetActive(false);
        zoneObject.AddComponent<BoxCollider>().SetTrigger(true);
        zone = &zoneObject.AddComponent<Zone>();
        zoneObject.SetActive(true);
        // All four events write to the same log, which keeps their order relative to each other
        // and shows when the wrong kind was raised.
        zone->OnEnterPlayer.AddListener(SARVO_METHOD(this, ZoneTest::EnterPlayer));
        zone->OnExitPlayer.AddListener(SARVO_METHOD(this, ZoneTest::ExitPlayer));
        zone->OnEnterAny.AddListener(SARVO_METHOD(this, ZoneTest::EnterAny));
        zone->OnExitAny.AddListener(SARVO_METHOD(this, ZoneTest::ExitAny));
    }
    void EnterPlayer(Collider*, PlayerController*) { log.push_back("enter player"); }
    void ExitPlayer(Collider*, PlayerController*) { log.push_back("exit player"); }
    // The second argument is the collider that came in, so the log names the mover's part and not
    // the zone.
    void EnterAny(Collider*, Collider* c) { log.push_back("enter " + c->GetSceneObject().GetName()); }
    void ExitAny(Collider*, Collider* c) { log.push_back("exit " + c->GetSceneObject().GetName()); }

    // A kinematic mover with colliders at the given z offsets; `player` makes them hit areas.
    SceneObject& Mover(const char* name, std::initializer_list<float> offsets, bool player) {
        SceneObject& root = world.CreateSceneObject(name);
        // The root starts at z = -3 and ends at +3 after MoveThrough; a part at offset -1 goes
        // from -4 to +2.
        root.GetTransform().SetPosition(Vector3(0, 0, -3));
        root.AddComponent<Rigidbody>().SetKinematic(true);
        for (float z : offsets) {
            // Parts share the root's name, so two colliders of one mover give two identical log
            // entries.
            SceneObject& part = root.CreateChild(name);
            part.GetTransform().SetLocalPosition(Vector3(0, 0, z));
            if (player) {
                part.SetTag("Player");
                part.AddComponent<HitArea>();
            }
            part.AddComponent<SphereCollider>().SetRadius(0.2f);
        }
        return root;
    }
    void MoveThrough(SceneObject& mover) {
        for (int i = 0; i < 150; ++i) {  // 6 m at 0.04 m a step
            // A step is a fifth of the spheres' 0.2 radius, so a part cannot jump across a zone
            // boundary unnoticed.
            mover.GetTransform().Translate(Vector3(0, 0, 0.04f), true);
            world.Frame(0.02);
        }
    }

    // The order matters: physics is constructed from world, so world must be declared before it
    // and is destroyed after it.
    World world;
    PhysicsSystem physics;
    Zone* zone = nullptr;
    std::vector<std::string> log;
};

TEST_F(ZoneTest, APlayerOfTwoCollidersEntersOnceAndLeavesWhenTheLastIsOut) {
    // While one part is inside, the other's entry or exit stays silent: only the first entry and
    // the last exit are logged.
    MoveThrough(Mover("Player", {0.0f, -1.0f}, true));  // the second part is a metre behind the first
    EXPECT_EQ(log, (std::vector<std::string>{"enter player", "exit player"}));
}

TEST_F(ZoneTest, OtherCollidersRaiseTheAnyEventsEveryTime) {
    MoveThrough(Mover("Crate", {0.0f, -1.0f}, false));
    // Both entries come before either exit, so the two parts are inside together for a while. The
    // player test uses the same offsets and relies on that overlap.
    EXPECT_EQ(log, (std::vector<std::string>{"enter Crate", "enter Crate", "exit Crate", "exit Crate"}));
}

TEST(ZonePlayerActionsTest, TheFirstOutcomeWinsAndAMissingDeathParticleDoesNothing) {
    RegisterZoneTypes();
    World world;
    SceneObject& bar = world.CreateSceneObject("Bar");
    auto& actions = bar.AddComponent<ZonePlayerActions>();
    int damages = 0, passes = 0;
    // The listeners bind to an object and a method, so the counts go through small local objects
    // that must outlive the calls below.
    struct Counter {
        int* n;
        void Count() { ++*n; }
    } damage{&damages}, pass{&passes};
    actions.OnDamage.AddListener(SARVO_METHOD(&damage, Counter::Count));
    actions.OnCrossLimbo.AddListener(SARVO_METHOD(&pass, Counter::Count));
    actions.Damage(nullptr, nullptr);
    actions.CrossLimbo(nullptr, nullptr);
    // A repeat of the winning outcome is dropped as well: damages stays at 1, and the pass in
    // between never counts.
    actions.Damage(nullptr, nullptr);
    EXPECT_EQ(damages, 1);
    EXPECT_EQ(passes, 0);
    EXPECT_TRUE(actions.IsLimboAffected());
    // No particle has been assigned, so the number of root objects must be the same after the
    // call; an effect spawned at the root would raise it.
    size_t before = bar.GetScene()->RootCount();
    actions.InstantiateDeathParticle(nullptr, nullptr);
    EXPECT_EQ(bar.GetScene()->RootCount(), before);
}

}  // namespace
