// A knocked bar falls forward; an indicator pops on every change; decorations move.
#include "game/environment/LimboBar.h"
#include "game/environment/Zone.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/tween/TweenWorldSystem.h"
#include "framework/resources/ResourceTypes.h"

#include <gtest/gtest.h>

namespace {

using namespace Engine;
using Tovik::Framework::PrimaryResourceSystem::IntResource;
using Tovik::Sarvo::Environment::LimboFallActivator;

// Sets a reference field as scene data does.
void SetRef(Component& c, const char* field, Object* target) {
    // Answers every reference lookup with the given target, so the reader gets a live object
    // without any scene file.
    struct Refer : ReadContext {
        Object* t;
        explicit Refer(Object* o) : ReadContext("test"), t(o) {}
        Object* ResolveReference(const Json&) override { return t; }
    } refer(target);
    // The JSON only has to look like a reference, since its "x" is never resolved by name.
    // FindField's result is used unchecked, so the field name must exist on the component's type.
    c.GetType().FindField(field)->read(&c, Json{{"ref", "x"}}, refer);
}

TEST(LimboBarTest, AKnockedBarBecomesDynamicAndIsPushedForwardAtTheNextStep) {
    Tovik::Sarvo::Environment::RegisterZoneTypes();
    World world;
    // Declared after the world it is built on, so it is destroyed first, while that world still
    // exists.
    PhysicsSystem physics(world);
    SceneObject& bar = world.CreateSceneObject("Bar");
    bar.GetTransform().SetPosition(Vector3(0, 1.5f, 0));
    auto& body = bar.AddComponent<Rigidbody>();
    body.SetKinematic(true);
    body.SetUseGravity(false);
    bar.AddComponent<BoxCollider>().SetSize(Vector3(2, 0.1f, 0.1f));
    SceneObject& knock = world.CreateSceneObject("Knock");
    // Inactive until the body, the block and the force are all set, so the component is not
    // activated half wired.
    knock.SetActive(false);
    auto& activator = knock.AddComponent<LimboFallActivator>();
    SetRef(activator, "m_Body", &body);
    SetRef(activator, "m_LimboBlock", &bar.GetTransform());
    ReadContext context("test");
    activator.GetType().FindField("m_Force")->read(&activator, 3.0f, context);
    knock.SetActive(true);
    world.Frame(0.02);
    activator.ApplyForce();
    EXPECT_FALSE(body.IsKinematic());
    EXPECT_EQ(body.GetVelocity(), Vector3());  // the push waits for the next step
    world.Frame(0.02);
    world.Frame(0.02);
    EXPECT_NEAR(body.GetVelocity().z, 3.0f, 0.05f);  // impulse 3 N·s on 1 kg, along the activator's forward (+z)
}

TEST(LimboBarTest, AnIndicatorPopsOnEveryChangeOfItsResource) {
    Tovik::Framework::PrimaryResourceSystem::RegisterResourceTypes();
    Tovik::Sarvo::Environment::RegisterZoneTypes();
    World world;
    TweenWorldSystem tweens(world);
    auto& springs = world.Assets().Create<IntResource>("Springs");
    SceneObject& hud = world.CreateSceneObject("Counter");
    // Kept inactive until the resource is set, because activation is when listening is expected to
    // begin.
    hud.SetActive(false);
    auto& pop = hud.AddComponent<AnimateOnChange>();
    SetRef(pop, "m_SpringResource", &springs);
    hud.SetActive(true);
    springs.SetValue(springs.GetValue());  // the same value still counts as a change
    // Six frames of 0.1 / 6 s add up to 0.1 s, where the pop is at its peak of 1.2. The next seven
    // bring the total to about 0.217 s, by when the scale is back at 1.
    world.RunFrames(6, 0.1 / 6);
    EXPECT_NEAR(hud.GetTransform().GetLocalScale().x, 1.2f, 1e-3f);
    world.RunFrames(7, 0.1 / 6);
    EXPECT_NEAR(hud.GetTransform().GetLocalScale().x, 1.0f, 1e-3f);
    hud.SetActive(false);  // disabled: no longer listening
    springs.SetValue(3);
    // The same 0.1 s that reached the peak above: had the change still been heard, the scale would
    // now be near 1.2 rather than exactly 1.
    world.RunFrames(6, 0.1 / 6);
    EXPECT_EQ(hud.GetTransform().GetLocalScale().x, 1.0f);
}

TEST(LimboBarTest, RotateSpinsAHundredDegreesASecondAboutUp) {
    Tovik::Sarvo::Environment::RegisterZoneTypes();
    World world;
    SceneObject& deco = world.CreateSceneObject("Deco");
    deco.AddComponent<Rotate>();
    world.RunFrames(30, 1.0 / 60);  // it starts in the first frame and spins in every one of the 30
    // 100 degrees a second over half a second is 50 degrees. Losing one frame would give about
    // 48.3, far outside the tolerance, so this also proves that the first frame counts.
    EXPECT_NEAR(deco.GetTransform().GetEulerAngles().y, 100.0f * 30 / 60, 0.01f);
}

}  // namespace
