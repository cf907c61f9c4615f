// One-shot effects: copies made where asked and removed when their particles have died.
#include "framework/presentation/ParticleUtility.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"

#include <gtest/gtest.h>

namespace {

using namespace Engine;
using namespace Tovik::Framework::ParticleUtilities;
using Behavior = ParticleUtility::StopSceneObjectBehavior;

// Each test runs on a fresh fixture, and so in a World of its own: effects named in one test can't
// be found or counted in another.
class ParticleUtilityTest : public ::testing::Test {
protected:
    void SetUp() override { RegisterParticleTypes(); }
    // A burst of 5 particles living 0.5 s, not looping and not playing on start.
    ParticleSystem& Effect(const char* name) {
        // The object is inactive while the component is added and its fields are read, so the
        // effect first comes alive with its settings in place.
        SceneObject& o = world.CreateSceneObject(name);
        o.SetActive(false);
        auto& p = o.AddComponent<ParticleSystem>();
        ReadContext context("test");
        p.GetType().FindField("m_Main")->read(
            &p, Json::parse(R"({"m_Duration": 0.1, "m_Looping": false, "m_PlayOnAwake": false, "m_StartLifetime": [0.5, 0.5]})"), context);
        o.SetActive(true);
        return p;
    }
    World world;
};

TEST_F(ParticleUtilityTest, StopOnEndWaitsForTheLastParticleThenActsOnce) {
    ParticleSystem& effect = Effect("Trail");
    effect.Emit(5);
    ParticleUtility::StopOnEnd(&effect, Behavior::Deactivate, true);
    // Frames are 1/60 s: 10 of them are 0.17 s, short of the 0.5 s life, and the 30 below bring it
    // to 0.67 s, past it.
    world.RunFrames(10);  // a sixth of a second: still alive
    EXPECT_TRUE(effect.GetSceneObject().IsActiveSelf());
    world.RunFrames(30);
    EXPECT_FALSE(effect.GetSceneObject().IsActiveSelf());

    ParticleSystem& dead = Effect("Dead");  // never played: stopped at the first check
    ParticleUtility::StopOnEnd(&dead, Behavior::Destroy, true);
    world.Frame(1.0 / 60);
    EXPECT_EQ(world.Find("Dead"), nullptr);
}

TEST_F(ParticleUtilityTest, NoneOnlyWaitsAndNotifyOnEndCallsBack) {
    ParticleSystem& effect = Effect("Spark");
    effect.Emit(3);
    int ended = 0;
    ParticleUtility::StopOnEnd(&effect, Behavior::None, true);
    // The count rises only when the callback gets this very effect. The 60 frames are twice the
    // particles' life, so a total of 1 also shows that the call isn't repeated.
    ParticleUtility::NotifyOnEnd(&effect, [&](ParticleSystem* p) { ended += p == &effect; }, true);
    world.RunFrames(60);
    EXPECT_EQ(ended, 1);
    EXPECT_TRUE(effect.GetSceneObject().IsActiveSelf());
}

TEST_F(ParticleUtilityTest, EachCreatedCopyIsIndependentAndGoesWhenItsParticlesDie) {
    ParticleSystem& prototype = Effect("Burst");
    SceneObject& holder = world.CreateSceneObject("Creator");
    holder.SetActive(false);
    auto& creator = holder.AddComponent<ParticleCreator>();
    ReadContext context("test");
    // Resolves whatever reference it is given to the one target, so the JSON passed with it needs
    // no matching object id.
    struct ReferOne : ReadContext {
        Object* target;
        explicit ReferOne(Object* t) : ReadContext("test"), target(t) {}
        Object* ResolveReference(const Json&) override { return target; }
    } refer(&prototype);
    creator.GetType().FindField("m_Particle")->read(&creator, Json{{"ref", "burst"}}, refer);
    holder.SetActive(true);
    creator.CreateParticle(Vector3(1, 0, 0));
    world.RunFrames(15);  // 0.25 s later, a second copy
    creator.CreateParticle(Vector3(2, 0, 0));
    size_t copies = 0;
    // Copies carry the prototype's name, so this count includes the prototype itself.
    world.ForEachSceneObject([&](SceneObject& o) { copies += o.GetName() == "Burst"; });
    EXPECT_EQ(copies, 3u);  // the prototype and two copies
    world.RunFrames(25);  // the first copy's particles (0.1 s of emission + 0.5 s life) have died
    copies = 0;
    world.ForEachSceneObject([&](SceneObject& o) { copies += o.GetName() == "Burst"; });
    EXPECT_EQ(copies, 2u);
    // 70 frames after the first copy, the second is 0.92 s old, past its 0.6 s. What is left is
    // the prototype, which creating copies must not remove.
    world.RunFrames(30);
    copies = 0;
    world.ForEachSceneObject([&](SceneObject& o) { copies += o.GetName() == "Burst"; });
    EXPECT_EQ(copies, 1u);
}

}  // namespace
