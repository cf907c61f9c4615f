#pragma once
// ParticleSystem: particles simulated on the CPU and drawn as camera-facing soft discs.
//
// Contents: ParticleBurst, ParticleMain / ParticleEmission / ParticleShapeSettings (the stored
// settings, grouped as scene files write them), Particle, ParticleSystem.
//
// Playback
// - Play starts the playback clock at 0 (or resumes a paused system); playing while already
//   playing changes nothing. A system with m_PlayOnAwake plays each time it is enabled.
// - While playing, particles are emitted at m_RateOverTime per second (at times k / rate of the
//   playback clock, k = 0, 1, ...) and by bursts (m_Count particles at m_Time, repeated
//   m_Cycles times every m_Interval seconds, again in every loop). Emission starts after
//   m_StartDelay; a non-looping system stops emitting after m_Duration and stops playing once
//   its last particle has died. Particles emitted during a frame are aged to the frame's end.
// - Pause freezes everything (particles included) until Play. Stop ends emission; with
//   StopEmitting the living particles go on until their lifetime ends, with
//   StopEmittingAndClear they are removed at once. Disabling a system stops and clears it.
// - Emit(n) emits n particles at once, playing or not (they simulate unless paused).
// - IsAlive: still emitting (playing, and looping or within m_Duration) or any particle alive.
// - "withChildren": the same call on the particle systems of the descendants that are active
//   in the hierarchy (one per scene object, its first).
// Simulation: the frame hook advances by Time::DeltaTime() (scaled), also headless. Each
// particle moves by its velocity and gravity (9.81 units/s^2 down, times m_GravityModifier);
// its size is start size x m_SizeOverLifetime(age / lifetime) (no keys: 1) and its colour
// m_StartColor x m_ColorOverLifetime(age / lifetime). In Local space particles move with the
// transform; in World space they stay where they were emitted.
// Memory: the particle pool holds m_MaxParticles, allocated when the system first plays or
// emits (and again only if m_MaxParticles changes); emission beyond it is dropped. Random
// values come from the system's own generator seeded with m_RandomSeed, so runs repeat exactly.
#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Color.h"
#include "engine/math/Vector.h"
#include "engine/render/Gradient.h"

#include <glm/mat4x4.hpp>

#include <cstdint>
#include <span>
#include <vector>

namespace Engine {

class SceneObject;

enum class ParticleStopBehavior { StopEmittingAndClear = 0, StopEmitting = 1 };
enum class ParticleShape { Sphere = 0, Cone = 1, Box = 2 };
enum class ParticleSimulationSpace { Local = 0, World = 1 };

struct ParticleBurst {
    float m_Time = 0;        // seconds into the loop
    int m_Count = 10;
    int m_Cycles = 1;
    float m_Interval = 0.01f;  // seconds between cycles
    static void RegisterFields(FieldList<ParticleBurst>& f) {
        f.Add("m_Time", &ParticleBurst::m_Time)
            .Add("m_Count", &ParticleBurst::m_Count)
            .Add("m_Cycles", &ParticleBurst::m_Cycles)
            .Add("m_Interval", &ParticleBurst::m_Interval);
    }
};

struct ParticleMain {
    float m_Duration = 5;          // seconds of one loop
    bool m_Looping = true;
    bool m_PlayOnAwake = true;
    float m_StartDelay = 0;        // seconds
    // Ranges [min, max]: each particle takes a uniform value between them.
    Vector2 m_StartLifetime = Vector2(5, 5);  // seconds
    Vector2 m_StartSpeed = Vector2(5, 5);     // units per second
    Vector2 m_StartSize = Vector2(1, 1);      // world units across
    Color m_StartColor = Color::White();
    float m_GravityModifier = 0;
    ParticleSimulationSpace m_SimulationSpace = ParticleSimulationSpace::Local;
    int m_MaxParticles = 1000;
    uint32_t m_RandomSeed = 0;
    static void RegisterFields(FieldList<ParticleMain>& f) {
        f.Add("m_Duration", &ParticleMain::m_Duration)
            .Add("m_Looping", &ParticleMain::m_Looping)
            .Add("m_PlayOnAwake", &ParticleMain::m_PlayOnAwake)
            .Add("m_StartDelay", &ParticleMain::m_StartDelay)
            .Add("m_StartLifetime", &ParticleMain::m_StartLifetime)
            .Add("m_StartSpeed", &ParticleMain::m_StartSpeed)
            .Add("m_StartSize", &ParticleMain::m_StartSize)
            .Add("m_StartColor", &ParticleMain::m_StartColor)
            .Add("m_GravityModifier", &ParticleMain::m_GravityModifier)
            .Add("m_SimulationSpace", &ParticleMain::m_SimulationSpace)
            .Add("m_MaxParticles", &ParticleMain::m_MaxParticles)
            .Add("m_RandomSeed", &ParticleMain::m_RandomSeed);
    }
};

struct ParticleEmission {
    float m_RateOverTime = 10;  // particles per second
    std::vector<ParticleBurst> m_Bursts;
    static void RegisterFields(FieldList<ParticleEmission>& f) {
        f.Add("m_RateOverTime", &ParticleEmission::m_RateOverTime).Add("m_Bursts", &ParticleEmission::m_Bursts);
    }
};

// Where particles start and which way they go, in the system's own space:
//   Sphere  inside a sphere of m_Radius, moving outwards from its centre
//   Cone    on a disc of m_Radius across the forward (+z) axis, moving forwards and spreading
//           by up to m_Angle degrees at the disc's rim
//   Box     inside a box of m_BoxSize, moving forwards (+z)
struct ParticleShapeSettings {
    ParticleShape m_Shape = ParticleShape::Cone;
    float m_Radius = 1;
    float m_Angle = 25;
    Vector3 m_BoxSize = Vector3(1, 1, 1);
    static void RegisterFields(FieldList<ParticleShapeSettings>& f) {
        f.Add("m_Shape", &ParticleShapeSettings::m_Shape)
            .Add("m_Radius", &ParticleShapeSettings::m_Radius)
            .Add("m_Angle", &ParticleShapeSettings::m_Angle)
            .Add("m_BoxSize", &ParticleShapeSettings::m_BoxSize);
    }
};

struct Particle {
    Vector3 position;  // in the simulation space
    Vector3 velocity;
    float age = 0;
    float lifetime = 1;
    float startSize = 1;
};

class ParticleSystem : public Component {
public:
    ParticleSystem() = default;
    ~ParticleSystem() override;

    void Play(bool withChildren = true);
    void Pause(bool withChildren = true);
    void Stop(bool withChildren = true, ParticleStopBehavior behavior = ParticleStopBehavior::StopEmitting);
    // Removes the living particles (playback goes on).
    void Clear(bool withChildren = true);
    void Emit(int count);

    bool IsAlive(bool withChildren = true) const;
    bool IsPlaying() const { return m_Playing && !m_Paused; }
    bool IsPaused() const { return m_Paused; }
    bool IsStopped() const { return !m_Playing && !m_Paused; }
    bool IsEmitting() const;
    int ParticleCount() const { return static_cast<int>(m_Particles.size()); }
    // Seconds since Play (start delay included), and within the current loop.
    double ElapsedTime() const { return m_Elapsed; }
    float LoopTime() const;

    // Advances the system by `seconds` (the frame hook does this with Time::DeltaTime()).
    void Simulate(float seconds);

    // Settings; changes apply to particles emitted afterwards (the over-lifetime ones at once).
    ParticleMain& Main() { return m_Main; }
    const ParticleMain& Main() const { return m_Main; }
    ParticleEmission& Emission() { return m_Emission; }
    ParticleShapeSettings& Shape() { return m_Shape; }
    AnimationCurve& SizeOverLifetime() { return m_SizeOverLifetime; }
    Gradient& ColorOverLifetime() { return m_ColorOverLifetime; }

    // The living particles (valid until the next Simulate or control call), their current size
    // and colour, and the matrix that takes their positions to the world.
    std::span<const Particle> Particles() const { return m_Particles; }
    float SizeOf(const Particle& p) const;
    Color ColorOf(const Particle& p) const;
    glm::mat4 SimulationToWorld() const;

    static void RegisterFields(FieldList<ParticleSystem>& f) {
        f.Add("m_Main", &ParticleSystem::m_Main)
            .Add("m_Emission", &ParticleSystem::m_Emission)
            .Add("m_Shape", &ParticleSystem::m_Shape)
            .Add("m_SizeOverLifetime", &ParticleSystem::m_SizeOverLifetime)
            .Add("m_ColorOverLifetime", &ParticleSystem::m_ColorOverLifetime);
    }

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnFrame() override;

private:
    template <class, bool>
    friend class RegistryList;
    template <class F>
    static void ForEachChildSystem(const SceneObject& object, F&& f);

    void PlaySelf();
    void PauseSelf();
    void StopSelf(ParticleStopBehavior behavior);
    bool IsAliveSelf() const;
    void EnsurePool();
    void EmitBetween(double from, double to);
    void Spawn(float age);
    void SampleShape(Vector3& position, Vector3& direction);
    float NextFloat();  // 0..1
    Vector3 Gravity() const;

    ParticleMain m_Main;
    ParticleEmission m_Emission;
    ParticleShapeSettings m_Shape;
    AnimationCurve m_SizeOverLifetime;
    Gradient m_ColorOverLifetime;

    std::vector<Particle> m_Particles;  // reserved to m_Capacity once
    size_t m_Capacity = 0;
    bool m_PoolReady = false;
    double m_Elapsed = 0;
    uint64_t m_RandomState = 0;
    bool m_Playing = false;
    bool m_Paused = false;
    bool m_Seeded = false;
    int m_RegistryIndex = -1;
};

}  // namespace Engine
