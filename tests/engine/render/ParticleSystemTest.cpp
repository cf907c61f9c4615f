// Particle systems on the virtual clock (1/60 s frames), no GL: emission by rate and bursts,
// the play / pause / stop life cycle with children, Emit, the alive test, and the simulation.
#include "RenderFixture.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/render/ParticleSystem.h"

#include <functional>

namespace RenderTests {
namespace {

// Gives the tests systems built in the fixture's own world and advanced by Frames in fixed 1/60 s
// steps, so the moment of an emission or a death can be worked out in advance. Tests that check
// counts end away from such a moment, so that float rounding of the clock cannot tip the result.
class ParticleTest : public RenderTest {
protected:
    // A system set up by `configure` before it is enabled (so play-on-awake sees the settings).
    // Defaults here: no emission, long lifetimes, looping, playing on awake.
    ParticleSystem& Make(const std::string& name, const std::function<void(ParticleSystem&)>& configure,
                         ParticleSystem* parent = nullptr) {
        // A child made here sits below the parent's object in the hierarchy, which is what lets
        // Play, Pause, Stop and IsAlive on the parent reach it.
        SceneObject& object = parent ? parent->GetSceneObject().CreateChild(name) : world.CreateSceneObject(name);
        // The order matters: the object is switched off before the component is added and switched
        // on only after configure has run. Otherwise a system could start playing with its default
        // emission and duration.
        object.SetActive(false);
        ParticleSystem& system = object.AddComponent<ParticleSystem>();
        // Set before configure runs, so a test can override either value. The 10 s lifetime
        // outlasts the tests that keep it, so their particle counts equal the number emitted.
        system.Emission().m_RateOverTime = 0;
        system.Main().m_StartLifetime = Vector2(10, 10);
        configure(system);
        object.SetActive(true);
        return system;
    }
};

TEST_F(ParticleTest, RateEmitsAtMultiplesOfItsIntervalFromTheStart) {
    ParticleSystem& s = Make("Rate", [](ParticleSystem& p) { p.Emission().m_RateOverTime = 10; });
    EXPECT_TRUE(s.IsPlaying());
    // The next emission is due at 0.6 s, which is frame 36, so 35 frames give 6 particles with a
    // whole frame to spare.
    Frames(35);  // 0.583 s: emissions at 0, 0.1, ..., 0.5
    EXPECT_EQ(s.ParticleCount(), 6);
    EXPECT_NEAR(s.ElapsedTime(), 35.0 / 60.0, 1e-6);  // float frame steps
}

TEST_F(ParticleTest, BurstsRepeatTheirCyclesInEveryLoop) {
    ParticleSystem& s = Make("Bursts", [](ParticleSystem& p) {
        p.Main().m_Duration = 1;
        // Five particles per cycle, three cycles, 0.2 s apart. Two cycles give the 10 expected
        // below and four give the 20; the next cycle, at 1.3 s, lies beyond the 72 frames run in
        // all.
        p.Emission().m_Bursts = {ParticleBurst{0.1f, 5, 3, 0.2f}};  // at 0.1, 0.3, 0.5 of each loop
    });
    Frames(20);  // 0.333 s: 0.1 and 0.3
    EXPECT_EQ(s.ParticleCount(), 10);
    Frames(52);  // 1.2 s: 0.1, 0.3, 0.5 and, in the second loop, 1.1
    EXPECT_EQ(s.ParticleCount(), 20);
}

TEST_F(ParticleTest, NonLoopingSystemStopsEmittingThenDiesWithItsLastParticle) {
    ParticleSystem& s = Make("Once", [](ParticleSystem& p) {
        p.Main().m_Looping = false;
        p.Main().m_Duration = 0.5f;
        p.Main().m_StartLifetime = Vector2(0.25f, 0.25f);
        p.Emission().m_RateOverTime = 10;  // 0, 0.1, ..., 0.4: the last one dies at 0.65 s
    });
    // The particles born at 0 to 0.3 s have died by 0.55 s. Only the one born at 0.4 s remains,
    // and it alone keeps the system alive after emission has ended.
    Frames(36);  // 0.6 s
    EXPECT_FALSE(s.IsEmitting());
    EXPECT_TRUE(s.IsAlive());
    EXPECT_EQ(s.ParticleCount(), 1);
    Frames(6);  // 0.7 s
    // No Stop was called: the system goes to stopped by itself once emission is over and the last
    // particle is gone.
    EXPECT_FALSE(s.IsAlive());
    EXPECT_FALSE(s.IsPlaying());
    EXPECT_TRUE(s.IsStopped());
}

// A parent and child emitting at the same rate but with lifetimes of 0.2 s and 1 s, so there is a
// span after a stop in which only the child still has particles.
class ParticleFamilyTest : public ParticleTest {
protected:
    // The parent has to be made first because the child is created under it. The 30 frames (0.5 s)
    // leave both with live particles before a test body starts.
    void SetUp() override {
        parent = &Make("Parent", [](ParticleSystem& p) {
            p.Emission().m_RateOverTime = 20;
            p.Main().m_StartLifetime = Vector2(0.2f, 0.2f);
        });
        child = &Make("Child", [](ParticleSystem& p) {
            p.Emission().m_RateOverTime = 20;
            p.Main().m_StartLifetime = Vector2(1, 1);
        }, parent);
        Frames(30);
    }
    ParticleSystem* parent = nullptr;
    ParticleSystem* child = nullptr;
};

TEST_F(ParticleFamilyTest, StopWithChildrenLetsParticlesFinishAndAliveCountsChildren) {
    ASSERT_GT(parent->ParticleCount(), 0);
    ASSERT_GT(child->ParticleCount(), 0);
    parent->Stop();  // with children, emission only
    EXPECT_FALSE(parent->IsPlaying());
    EXPECT_FALSE(child->IsPlaying());
    EXPECT_GT(child->ParticleCount(), 0);
    Frames(20);  // 0.33 s: the parent's 0.2 s particles are gone, the child's 1 s ones are not
    EXPECT_EQ(parent->ParticleCount(), 0);
    EXPECT_FALSE(parent->IsAlive(false));
    EXPECT_TRUE(parent->IsAlive(true));
    // 80 frames since the stop, 1.33 s, is longer than the child's 1 s lifetime.
    Frames(60);
    EXPECT_EQ(child->ParticleCount(), 0);
    EXPECT_FALSE(parent->IsAlive(true));
}

TEST_F(ParticleFamilyTest, StopWithoutChildrenLeavesTheChildPlaying) {
    parent->Stop(false);
    // 1.5 s outlasts both lifetimes, so the child can still be alive only because it goes on
    // emitting.
    Frames(90);
    EXPECT_FALSE(parent->IsAlive(false));
    EXPECT_TRUE(child->IsPlaying());
    EXPECT_TRUE(parent->IsAlive(true));
}

TEST_F(ParticleFamilyTest, StopAndClearRemovesEveryParticleAtOnce) {
    parent->Stop(true, ParticleStopBehavior::StopEmittingAndClear);
    // No frame is run between the stop and these checks, so the clearing must happen inside the
    // call.
    EXPECT_EQ(parent->ParticleCount(), 0);
    EXPECT_EQ(child->ParticleCount(), 0);
    EXPECT_FALSE(parent->IsAlive(true));
}

TEST_F(ParticleFamilyTest, PauseFreezesTheFamilyAndPlayResumesWithoutRestarting) {
    parent->Pause();
    EXPECT_TRUE(child->IsPaused());
    const double elapsed = parent->ElapsedTime();
    // Age and elapsed time are compared exactly below: a paused system must add nothing at all,
    // not even a tiny step.
    const float age = child->Particles()[0].age;
    Frames(10);
    EXPECT_EQ(child->Particles()[0].age, age);
    EXPECT_EQ(parent->ElapsedTime(), elapsed);
    EXPECT_TRUE(parent->IsAlive());
    parent->Play();
    EXPECT_TRUE(child->IsPlaying());
    Frames(1);
    // A resumed clock reads about 0.517 s here; a restarted one would read 0.017 s.
    EXPECT_NEAR(parent->ElapsedTime(), elapsed + 1.0 / 60.0, 1e-6);
}

TEST_F(ParticleFamilyTest, PlayWithChildrenRestartsStoppedChildrenAndDisablingClears) {
    parent->Stop(true, ParticleStopBehavior::StopEmittingAndClear);
    parent->Play();
    EXPECT_TRUE(child->IsPlaying());
    EXPECT_EQ(child->ElapsedTime(), 0.0);
    Frames(1);
    // At 20 per second the second emission is due at 0.05 s, three frames in, so one frame yields
    // a single particle.
    EXPECT_EQ(child->ParticleCount(), 1);  // the emission at time 0
    child->GetSceneObject().SetActive(false);
    EXPECT_EQ(child->ParticleCount(), 0);
    EXPECT_TRUE(child->IsStopped());
    EXPECT_FALSE(child->IsAlive(false));
}

TEST_F(ParticleTest, EmitWorksWhenStoppedAndIsCappedByThePool) {
    ParticleSystem& s = Make("Emitter", [](ParticleSystem& p) {
        p.Main().m_PlayOnAwake = false;
        p.Main().m_MaxParticles = 8;
        p.Main().m_StartLifetime = Vector2(0.5f, 0.5f);
    });
    EXPECT_FALSE(s.IsAlive());
    s.Emit(3);
    EXPECT_EQ(s.ParticleCount(), 3);
    EXPECT_FALSE(s.IsPlaying());
    EXPECT_TRUE(s.IsAlive());
    // Only 5 of these 20 fit beside the 3 already there, and the rest are dropped.
    s.Emit(20);
    EXPECT_EQ(s.ParticleCount(), 8);
    // Particles age and die although the system itself was never played.
    Frames(31);  // past 0.5 s
    EXPECT_EQ(s.ParticleCount(), 0);
    EXPECT_FALSE(s.IsAlive());
}

TEST_F(ParticleTest, ParticlesMoveWithSpeedAndGravityAndChangeSizeAndColourOverLife) {
    ParticleSystem& s = Make("Shot", [](ParticleSystem& p) {
        p.Main().m_PlayOnAwake = false;
        p.Main().m_StartSpeed = Vector2(2, 2);
        p.Main().m_StartSize = Vector2(0.4f, 0.4f);
        p.Main().m_StartLifetime = Vector2(1, 1);
        p.Main().m_StartColor = Color(1, 0.5f, 0.2f, 1);
        // With speed 2 along z and gravity along y, each axis tests one effect. The y tolerance is
        // tight enough to tell the integration order: moving before updating the velocity would
        // sum to 435 instead of 465 and give -1.185.
        p.Main().m_GravityModifier = 1;
        p.Shape().m_Shape = ParticleShape::Box;
        p.Shape().m_BoxSize = Vector3::Zero();  // starts at the origin, moving along +z
        p.SizeOverLifetime() = AnimationCurve::Linear(0, 1, 1, 0.5f);
        p.ColorOverLifetime().m_Keys = {GradientKey{0, Color::White()}, GradientKey{1, Color(0, 0, 0, 0)}};
    });
    s.Emit(1);
    // Half of the 1 s lifetime, so the size curve gives 0.75 and the gradient 0.5 in each channel.
    // Both multiply the start values: size 0.4 becomes 0.3, and red 1 becomes 0.5.
    Frames(30);
    const Particle& p = s.Particles()[0];
    EXPECT_NEAR(p.age, 0.5f, 1e-5f);
    EXPECT_NEAR(p.position.z, 1.0f, 1e-4f);  // 2 units/s for 0.5 s
    // Velocity first, then position, each frame: y = -g dt^2 (1 + 2 + ... + 30) = -9.81 * 465 / 3600
    EXPECT_NEAR(p.position.y, -1.267125f, 1e-4f);
    EXPECT_NEAR(p.position.x, 0.0f, 1e-6f);
    EXPECT_NEAR(s.SizeOf(p), 0.4f * 0.75f, 1e-4f);  // halfway from 1 to 0.5
    EXPECT_TRUE(Color::ApproxEqual(s.ColorOf(p), Color(0.5f, 0.25f, 0.1f, 0.5f), 1e-4f));
}

TEST_F(ParticleTest, LocalParticlesFollowTheTransformWorldParticlesStay) {
    const auto still = [](ParticleSimulationSpace space) {
        return [space](ParticleSystem& p) {
            p.Main().m_PlayOnAwake = false;
            p.Main().m_StartSpeed = Vector2(0, 0);
            p.Main().m_SimulationSpace = space;
            p.Shape().m_Shape = ParticleShape::Box;
            p.Shape().m_BoxSize = Vector3::Zero();
        };
    };
    ParticleSystem& local = Make("Local", still(ParticleSimulationSpace::Local));
    ParticleSystem& global = Make("World", still(ParticleSimulationSpace::World));
    local.Emit(1);
    global.Emit(1);
    // Moved only after emitting, so both particles were born at the origin and just the simulation
    // space can make them differ.
    local.GetTransform().SetPosition(Vector3(5, 0, 0));
    global.GetTransform().SetPosition(Vector3(5, 0, 0));
    Frames(1);
    const auto worldPosition = [](const ParticleSystem& s) {
        const Vector3 p = s.Particles()[0].position;
        // Particle positions are stored in simulation space, so they need this matrix before the
        // two systems can be compared in world space.
        const glm::vec4 w = s.SimulationToWorld() * glm::vec4(p.x, p.y, p.z, 1.0f);
        return Vector3(w.x, w.y, w.z);
    };
    EXPECT_TRUE(Vector3::ApproxEqual(worldPosition(local), Vector3(5, 0, 0)));
    EXPECT_TRUE(Vector3::ApproxEqual(worldPosition(global), Vector3(0, 0, 0)));
}

TEST_F(ParticleTest, TheSameSeedRepeatsExactlyAndAnotherSeedDoesNot) {
    const auto seeded = [](uint32_t seed) {
        return [seed](ParticleSystem& p) {
            p.Main().m_PlayOnAwake = false;
            p.Main().m_RandomSeed = seed;
            p.Main().m_StartSpeed = Vector2(1, 4);
            p.Shape().m_Shape = ParticleShape::Sphere;
        };
    };
    ParticleSystem& a = Make("A", seeded(3));
    ParticleSystem& b = Make("B", seeded(3));
    ParticleSystem& c = Make("C", seeded(4));
    // Each system emits the same number in one call and then runs the same frames, which leaves
    // the seed as the only difference.
    for (ParticleSystem* s : {&a, &b, &c}) s->Emit(5);
    Frames(10);
    bool differs = false;
    for (size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(a.Particles()[i].position, b.Particles()[i].position);
        // One differing particle is enough, so the result is gathered over the loop and checked
        // once after it.
        differs = differs || a.Particles()[i].position != c.Particles()[i].position;
        // Sphere shape: inside radius 1, moving outwards at 1..4 units/s for 1/6 s.
        EXPECT_LE(a.Particles()[i].position.Magnitude(), 1.0f + 4.0f / 6.0f + 1e-4f);
    }
    EXPECT_TRUE(differs);
}

}  // namespace
}  // namespace RenderTests
