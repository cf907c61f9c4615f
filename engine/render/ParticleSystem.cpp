/*
 * Moves, emits and removes particles on the CPU. Simulate first ages and moves the living
 * particles, then advances the playback clock and hands the span it covered to EmitBetween, which
 * turns rate ticks and bursts into Spawn calls carrying each particle's age at the end of the
 * step. Play, Pause and Stop act on this system and then, on request, on those below it.
 * EnsurePool has to run before Spawn, since it sets the capacity and seeds the generator that
 * Spawn relies on.
 */
#include "engine/render/ParticleSystem.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/RenderRegistry.h"

#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cmath>

namespace Engine {
namespace {

constexpr float kGravity = 9.81f;
constexpr int kMaxPool = 100000;
constexpr int kMaxLoopsPerStep = 4;  // a frame never spans more loops than this (delta is clamped)

float Between(const Vector2& range, float t) { return range.x + (range.y - range.x) * t; }

}  // namespace

template <class F>
void ParticleSystem::ForEachChildSystem(const SceneObject& object, F&& f) {
    // Depth first, without visiting `object` itself. An inactive child is skipped together with
    // its whole subtree.
    for (const auto& child : object.Children()) {
        if (!child->IsActiveInHierarchy()) continue;
        if (auto* system = child->GetComponent<ParticleSystem>()) f(*system);
        ForEachChildSystem(*child, f);
    }
}

ParticleSystem::~ParticleSystem() { RenderRegistry::Instance().particleSystems.Remove(*this); }

void ParticleSystem::OnCreate() {
    // Orders the stored keys once, at creation; keys changed later through ColorOverLifetime() are
    // not sorted again here.
    std::sort(m_ColorOverLifetime.m_Keys.begin(), m_ColorOverLifetime.m_Keys.end(),
              [](const GradientKey& a, const GradientKey& b) { return a.m_Time < b.m_Time; });
}

void ParticleSystem::OnEnable() {
    RenderRegistry::Instance().particleSystems.Add(*this);
    // Only this system starts, not its descendants: each of them decides by its own flag when it
    // is enabled.
    if (m_Main.m_PlayOnAwake) PlaySelf();
}

void ParticleSystem::OnDisable() {
    // Stopping clears the playing flag, so a later enable with m_PlayOnAwake restarts the clock at
    // 0 instead of resuming.
    StopSelf(ParticleStopBehavior::StopEmittingAndClear);
    RenderRegistry::Instance().particleSystems.Remove(*this);
}

void ParticleSystem::OnFrame() { Simulate(Time::DeltaTime()); }

// ---- control -----------------------------------------------------------------------------------

void ParticleSystem::Play(bool withChildren) {
    PlaySelf();
    if (withChildren) ForEachChildSystem(GetSceneObject(), [](ParticleSystem& s) { s.PlaySelf(); });
}

void ParticleSystem::Pause(bool withChildren) {
    PauseSelf();
    if (withChildren) ForEachChildSystem(GetSceneObject(), [](ParticleSystem& s) { s.PauseSelf(); });
}

void ParticleSystem::Stop(bool withChildren, ParticleStopBehavior behavior) {
    StopSelf(behavior);
    if (withChildren) ForEachChildSystem(GetSceneObject(), [behavior](ParticleSystem& s) { s.StopSelf(behavior); });
}

void ParticleSystem::Clear(bool withChildren) {
    m_Particles.clear();
    if (withChildren) ForEachChildSystem(GetSceneObject(), [](ParticleSystem& s) { s.m_Particles.clear(); });
}

void ParticleSystem::Emit(int count) {
    // Without this a system that has never played would still have capacity 0, and Spawn would
    // drop every particle.
    EnsurePool();
    for (int i = 0; i < count; ++i) Spawn(0);
}

bool ParticleSystem::IsAlive(bool withChildren) const {
    if (IsAliveSelf()) return true;
    bool alive = false;
    if (withChildren) ForEachChildSystem(GetSceneObject(), [&alive](const ParticleSystem& s) { alive = alive || s.IsAliveSelf(); });
    return alive;
}

bool ParticleSystem::IsEmitting() const {
    if (!IsPlaying()) return false;
    return m_Main.m_Looping || m_Elapsed - m_Main.m_StartDelay < m_Main.m_Duration;
}

float ParticleSystem::LoopTime() const {
    // With a delay of 1 and a duration of 5, an elapsed time of 13 gives t = 12: loop time 2 when
    // looping, 5 when not. During the delay it stays 0.
    const double t = std::max(0.0, m_Elapsed - m_Main.m_StartDelay);
    const double d = std::max(0.01f, m_Main.m_Duration);
    return static_cast<float>(m_Main.m_Looping ? std::fmod(t, d) : std::min(t, d));
}

void ParticleSystem::PlaySelf() {
    EnsurePool();
    // Resuming a playing system keeps its clock. A system paused while only leftover or emitted
    // particles were alive is not playing, so it falls through and starts from 0.
    if (m_Paused) {
        m_Paused = false;
        if (m_Playing) return;
    }
    if (m_Playing) return;
    m_Playing = true;
    m_Elapsed = 0;
}

void ParticleSystem::PauseSelf() {
    // Pausing an idle, empty system does nothing, so it still counts as stopped.
    if (m_Playing || !m_Particles.empty()) m_Paused = true;
}

void ParticleSystem::StopSelf(ParticleStopBehavior behavior) {
    m_Playing = false;
    m_Paused = false;
    if (behavior == ParticleStopBehavior::StopEmittingAndClear) m_Particles.clear();
}

bool ParticleSystem::IsAliveSelf() const {
    if (!m_Particles.empty()) return true;
    return m_Playing && (m_Main.m_Looping || m_Elapsed - m_Main.m_StartDelay < m_Main.m_Duration);
}

// ---- simulation --------------------------------------------------------------------------------

void ParticleSystem::EnsurePool() {
    // Seeded once per system, not per Play: a second Play continues the random sequence rather
    // than repeating it.
    if (!m_Seeded) {
        // splitmix64 state; the seed 0 is as good as any other.
        m_RandomState = 0x853C49E6748FEA9Bull ^ (static_cast<uint64_t>(m_Main.m_RandomSeed) * 0x9E3779B97F4A7C15ull);
        m_Seeded = true;
    }
    const size_t capacity = static_cast<size_t>(std::clamp(m_Main.m_MaxParticles, 0, kMaxPool));
    if (!m_PoolReady || m_Capacity != capacity) {
        m_Capacity = capacity;
        m_PoolReady = true;
        std::vector<Particle> pool;
        // Reserving the full capacity keeps push_back in Spawn from reallocating. When the limit
        // shrinks, the particles at the front of the array survive and the rest are dropped.
        pool.reserve(capacity);
        const size_t keep = std::min(capacity, m_Particles.size());
        pool.insert(pool.end(), m_Particles.begin(), m_Particles.begin() + static_cast<std::ptrdiff_t>(keep));
        m_Particles.swap(pool);
    }
}

float ParticleSystem::NextFloat() {
    uint64_t z = (m_RandomState += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    z ^= z >> 31;
    // The top 24 bits fit a float exactly, so the result lies in [0, 1) and never rounds up to 1.
    return static_cast<float>(z >> 40) / static_cast<float>(1u << 24);
}

Vector3 ParticleSystem::Gravity() const {
    const Vector3 world(0, -kGravity * m_Main.m_GravityModifier, 0);
    if (m_Main.m_SimulationSpace == ParticleSimulationSpace::World || m_Main.m_GravityModifier == 0) return world;
    // Local particles are stored in the system's axes, so world down is turned into them;
    // otherwise gravity would tilt with the object.
    return Quaternion::Inverse(GetTransform().GetRotation()) * world;
}

glm::mat4 ParticleSystem::SimulationToWorld() const {
    if (m_Main.m_SimulationSpace == ParticleSimulationSpace::World) return glm::mat4(1.0f);
    return GetTransform().LocalToWorldMatrix();
}

void ParticleSystem::SampleShape(Vector3& position, Vector3& direction) {
    switch (m_Shape.m_Shape) {
        case ParticleShape::Sphere: {
            Vector3 p;
            // Rejection sampling: points of the enclosing cube are redrawn until one falls inside
            // the unit sphere, which keeps the density even. The number of random values used
            // therefore varies per particle.
            do {
                // Drawn z, y, x in sequence: the order of arguments in one call is unspecified, and
                // compilers differ, so the same seed must not depend on it.
                const float z = NextFloat() * 2 - 1, y = NextFloat() * 2 - 1, x = NextFloat() * 2 - 1;
                p = Vector3(x, y, z);
            } while (p.SqrMagnitude() > 1.0f);
            position = p * m_Shape.m_Radius;
            // A point almost at the centre has no usable outward direction, so it goes up.
            direction = p.SqrMagnitude() > 1e-8f ? p.Normalized() : Vector3::Up();
            return;
        }
        case ParticleShape::Box: {
            const Vector3& s = m_Shape.m_BoxSize;
            const float z = NextFloat() - 0.5f, y = NextFloat() - 0.5f, x = NextFloat() - 0.5f;
            position = Vector3(x * s.x, y * s.y, z * s.z);
            direction = Vector3::Forward();
            return;
        }
        case ParticleShape::Cone:
        default: {
            // The square root spreads points evenly over the disc's area; a plain uniform radius
            // would crowd them at the centre.
            const float r = std::sqrt(NextFloat());
            const float a = 2.0f * Mathf::PI * NextFloat();
            const float ux = r * std::cos(a), uy = r * std::sin(a);
            // The tilt grows with the distance from the axis. At 45 degrees the spread is 1, so a
            // rim point leaves along (1, 0, 1) normalized and a central one straight ahead. The
            // clamp keeps the tangent finite short of 90.
            const float spread = std::tan(std::clamp(m_Shape.m_Angle, 0.0f, 89.0f) * Mathf::Deg2Rad);
            position = Vector3(ux * m_Shape.m_Radius, uy * m_Shape.m_Radius, 0);
            direction = Vector3(ux * spread, uy * spread, 1.0f).Normalized();
            return;
        }
    }
}

void ParticleSystem::Spawn(float age) {
    // Random values are drawn even for particles that are dropped, so a full pool does not shift
    // the sequence of those that follow.
    const float lifetime = std::max(1e-3f, Between(m_Main.m_StartLifetime, NextFloat()));
    const float speed = Between(m_Main.m_StartSpeed, NextFloat());
    const float size = Between(m_Main.m_StartSize, NextFloat());
    Vector3 position, direction;
    SampleShape(position, direction);
    if (age >= lifetime || m_Particles.size() >= m_Capacity) return;

    Vector3 velocity = direction * speed;
    if (m_Main.m_SimulationSpace == ParticleSimulationSpace::World) {
        const Transform& t = GetTransform();
        position = t.TransformPoint(position);
        // Only the rotation is applied, so the transform's scale moves the start point but does
        // not change the speed.
        velocity = t.GetRotation() * velocity;
    }
    const Vector3 g = Gravity();
    // Catches up on the part of the step since emission, under constant gravity. The position must
    // be worked out before the velocity changes, because the formula needs the starting velocity.
    position = position + velocity * age + g * (0.5f * age * age);
    velocity = velocity + g * age;
    m_Particles.push_back({position, velocity, age, lifetime, size});
}

void ParticleSystem::EmitBetween(double from, double to) {
    // While the start delay runs, `from` is negative. Going from -0.1 to 0.1 emits from time 0,
    // and the first particle gets age 0.1.
    double a = std::max(from, 0.0);
    double b = to;
    const double duration = std::max(0.01f, m_Main.m_Duration);
    if (!m_Main.m_Looping) b = std::min(b, duration);
    if (b <= a) return;
    const size_t capacity = m_Capacity;

    const double rate = m_Emission.m_RateOverTime;
    if (rate > 0) {
        // Ticks k / rate in the half-open span [a, b), so adjoining steps neither repeat nor skip
        // one. At rate 10, the span 0 to 0.25 gives k = 0, 1, 2 with ages 0.25, 0.15 and 0.05; the
        // next step begins at k = 3.
        int64_t k0 = static_cast<int64_t>(std::ceil(a * rate));
        const int64_t k1 = static_cast<int64_t>(std::ceil(b * rate));
        // Bounds the work of a long step or a huge rate by keeping only the newest ticks, as many
        // as the pool can hold.
        k0 = std::max(k0, k1 - static_cast<int64_t>(capacity));
        for (int64_t k = k0; k < k1; ++k) Spawn(static_cast<float>(to - static_cast<double>(k) / rate));
    }

    if (m_Emission.m_Bursts.empty()) return;
    // A step may cross a loop boundary. With duration 5 and a span of 4.9 to 5.1, loops 0 and 1
    // are checked, and a burst at time 0 fires at 5.0 with age 0.1.
    const int64_t firstLoop = m_Main.m_Looping ? static_cast<int64_t>(std::floor(a / duration)) : 0;
    const int64_t lastLoop = m_Main.m_Looping ? static_cast<int64_t>(std::floor(b / duration)) : 0;
    for (int64_t loop = std::max(firstLoop, lastLoop - kMaxLoopsPerStep); loop <= lastLoop; ++loop) {
        for (const ParticleBurst& burst : m_Emission.m_Bursts) {
            const int cycles = std::max(1, burst.m_Cycles);
            for (int c = 0; c < cycles; ++c) {
                // Without a positive interval only the first cycle fires.
                if (c > 0 && burst.m_Interval <= 0) break;
                const double local = burst.m_Time + static_cast<double>(c) * burst.m_Interval;
                // Cycles that would run past the end of the loop are cut off, not carried into the
                // next one.
                if (local >= duration) break;
                const double at = static_cast<double>(loop) * duration + local;
                if (at < a || at >= b) continue;
                for (int i = 0; i < burst.m_Count; ++i) Spawn(static_cast<float>(to - at));
            }
        }
    }
}

void ParticleSystem::Simulate(float seconds) {
    // Written as a negation so that NaN is rejected along with zero and negative steps.
    if (m_Paused || !(seconds > 0)) return;
    EnsurePool();
    const Vector3 g = Gravity();
    for (size_t i = 0; i < m_Particles.size();) {
        Particle& p = m_Particles[i];
        p.age += seconds;
        if (p.age >= p.lifetime) {
            // Fills the gap with the last particle, so removal is cheap but order is not kept. The
            // index stays put because the moved particle has not been advanced yet.
            p = m_Particles.back();
            m_Particles.pop_back();
            continue;
        }
        p.velocity = p.velocity + g * seconds;
        p.position = p.position + p.velocity * seconds;
        ++i;
    }
    // Checked after the movement, so particles still alive after a stop, or made by Emit, keep
    // going. Emission comes last because Spawn already ages new particles to the end of the step;
    // moving them above as well would count that time twice.
    if (!m_Playing) return;
    const double from = m_Elapsed - m_Main.m_StartDelay;
    m_Elapsed += seconds;
    const double to = m_Elapsed - m_Main.m_StartDelay;
    EmitBetween(from, to);
    // A one-shot system stays playing until its last particle is gone, not just until emission
    // ends.
    if (!m_Main.m_Looping && to >= m_Main.m_Duration && m_Particles.empty()) m_Playing = false;
}

float ParticleSystem::SizeOf(const Particle& p) const {
    // Stays between 0 and 1: Spawn keeps lifetimes at 0.001 or more, and particles that reach
    // their lifetime are dropped or removed.
    const float t = p.age / p.lifetime;
    return p.startSize * (m_SizeOverLifetime.Length() > 0 ? m_SizeOverLifetime.Evaluate(t) : 1.0f);
}

Color ParticleSystem::ColorOf(const Particle& p) const {
    return m_Main.m_StartColor * m_ColorOverLifetime.Evaluate(p.age / p.lifetime);
}

}  // namespace Engine
