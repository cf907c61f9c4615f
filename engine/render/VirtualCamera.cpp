/*
 * Turns each enabled virtual camera's follow target, lens and noise into a CameraState, then
 * copies the winner's state to the brain's transform and Camera. Virtual cameras join the render
 * registry when enabled and leave it when disabled; the brain and the priority search both walk
 * that list. UpdateState works once per frame number, so a camera's own late hook and the brain
 * may call it in either order.
 */
#include "engine/render/VirtualCamera.h"

#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderRegistry.h"

#include <cmath>
#include <cstdint>

namespace Engine {
namespace {

uint64_t g_EnableCounter = 0;

// A gradient in -1..1 for the integer lattice point i of stream `seed`.
float NoiseGradient(int64_t i, uint32_t seed) {
    uint64_t h = static_cast<uint64_t>(i) * 0x9E3779B97F4A7C15ull + seed * 0xBF58476D1CE4E5B9ull;
    h ^= h >> 31;
    h *= 0x94D049BB133111EBull;
    h ^= h >> 29;
    // The top 24 bits give 0 to 2^24 - 1; dividing by 2^23 and subtracting 1 maps them from -1 to
    // just below 1.
    return static_cast<float>(h >> 40) / static_cast<float>(1u << 23) - 1.0f;
}

// One-dimensional gradient noise in -1..1: smooth, zero at whole numbers.
float Noise(double x, uint32_t seed) {
    const double floorX = std::floor(x);
    const int64_t i = static_cast<int64_t>(floorX);
    const float f = static_cast<float>(x - floorX);
    // Fade weight: 0 at f = 0, 1 at f = 1, with zero slope at both ends, so neighbouring cells
    // join without a kink.
    const float s = f * f * f * (f * (f * 6.0f - 15.0f) + 10.0f);
    const float a = NoiseGradient(i, seed) * f;
    const float b = NoiseGradient(i + 1, seed) * (f - 1.0f);
    // |a + (b - a) s| <= 0.5 for gradients in -1..1; doubled to fill -1..1.
    return 2.0f * (a + (b - a) * s);
}

float Sum(const std::vector<NoiseChannel>& channels, double t, uint32_t axis) {
    float v = 0;
    for (size_t k = 0; k < channels.size(); ++k) {
        const NoiseChannel& c = channels[k];
        // Axis and channel index form the seed, so identical channels still move differently: axis
        // 1, channel 2 gets 131 + 15838 + 1 = 15970.
        v += c.m_Amplitude * Noise(t * c.m_Frequency, axis * 131u + static_cast<uint32_t>(k) * 7919u + 1u);
    }
    return v;
}

float DampFraction(float seconds, float dt) {
    if (seconds <= 0 || dt <= 0) return seconds <= 0 ? 1.0f : 0.0f;
    // With seconds = 1 and dt = 0.5 this is 1 - 0.1 = 0.9; two such steps leave 0.01 of the gap,
    // just as one step of a full second does, so damping towards a still target doesn't depend on
    // frame rate.
    return 1.0f - std::exp(-std::log(100.0f) * dt / seconds);
}

}  // namespace

Vector3 NoiseProfile::PositionAt(double t) const {
    return Vector3(Sum(m_PositionX, t, 0), Sum(m_PositionY, t, 1), Sum(m_PositionZ, t, 2));
}

Vector3 NoiseProfile::RotationAt(double t) const {
    return Vector3(Sum(m_RotationX, t, 3), Sum(m_RotationY, t, 4), Sum(m_RotationZ, t, 5));
}

VirtualCamera::~VirtualCamera() { RenderRegistry::Instance().virtualCameras.Remove(*this); }

void VirtualCamera::OnEnable() {
    m_EnableOrder = ++g_EnableCounter;
    m_Snap = true;
    RenderRegistry::Instance().virtualCameras.Add(*this);
}

void VirtualCamera::OnDisable() { RenderRegistry::Instance().virtualCameras.Remove(*this); }

void VirtualCamera::AddNoiseStage(NoiseProfile* profile, float amplitudeGain, float frequencyGain) {
    m_NoiseProfile = profile;
    m_AmplitudeGain = amplitudeGain;
    m_FrequencyGain = frequencyGain;
    // Restarts the noise from time 0, unlike SetNoiseProfile, which swaps the profile and keeps
    // the clock.
    m_NoiseTime = 0;
}

void VirtualCamera::RemoveNoiseStage() {
    m_NoiseProfile.Reset();
    m_NoiseTime = 0;
}

void VirtualCamera::UpdateState() {
    const int64_t frame = Time::FrameCount();
    if (frame == m_UpdatedFrame) return;
    m_UpdatedFrame = frame;
    const float dt = Time::DeltaTime();
    Transform& transform = GetTransform();

    if (Transform* target = m_Follow.Get()) {
        const Vector3 desired = target->GetPosition() + m_Offset;
        Vector3 position = transform.GetPosition();
        if (m_Snap) {
            position = desired;
        } else {
            for (int axis = 0; axis < 3; ++axis)
                position[axis] += (desired[axis] - position[axis]) * DampFraction(m_Damping[axis], dt);
        }
        transform.SetPosition(position);
    }
    // Cleared even without a target, so a target set later is approached with damping instead of a
    // jump.
    m_Snap = false;

    m_State.position = transform.GetPosition();
    m_State.rotation = transform.GetRotation();
    m_State.fieldOfView = m_FieldOfView;

    if (const NoiseProfile* profile = m_NoiseProfile.Get()) {
        // The clock runs even at zero amplitude gain, so raising the gain later joins the noise
        // midway.
        m_NoiseTime += static_cast<double>(dt) * m_FrequencyGain;
        if (m_AmplitudeGain != 0) {
            const Vector3 move = profile->PositionAt(m_NoiseTime) * m_AmplitudeGain;
            const Vector3 turn = profile->RotationAt(m_NoiseTime) * m_AmplitudeGain;
            // The offset is turned by the rotation before shake, so this must stay ahead of the
            // next line.
            m_State.position = m_State.position + m_State.rotation * move;
            m_State.rotation = (m_State.rotation * Quaternion::Euler(turn)).Normalized();
        }
    }
}

VirtualCamera* VirtualCamera::HighestPriority(const World& world) {
    VirtualCamera* best = nullptr;
    for (VirtualCamera* v : RenderRegistry::Instance().virtualCameras.Items()) {
        if (v->GetWorld() != &world) continue;
        if (!best || v->m_Priority > best->m_Priority ||
            (v->m_Priority == best->m_Priority && v->m_EnableOrder > best->m_EnableOrder))
            best = v;
    }
    return best;
}

void CameraBrain::OnLateFrame() {
    World* world = GetWorld();
    if (!world) return;
    // Updates losing cameras too, so they keep following and a cut to one finds it already in
    // place.
    for (VirtualCamera* v : RenderRegistry::Instance().virtualCameras.Items())
        if (v->GetWorld() == world) v->UpdateState();
    VirtualCamera* best = VirtualCamera::HighestPriority(*world);
    m_Active = best;
    if (!best) return;
    const CameraState& state = best->State();
    GetTransform().SetPositionAndRotation(state.position, state.rotation);
    if (Camera* camera = GetComponent<Camera>()) camera->SetFieldOfView(state.fieldOfView);
}

}  // namespace Engine

