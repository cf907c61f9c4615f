#pragma once
// The virtual camera rig: virtual cameras say where a camera should be; the CameraBrain on the
// rendering camera takes the pose and lens of the one that wins.
//
// Contents: NoiseChannel, NoiseProfile (data asset), CameraState, VirtualCamera, CameraBrain.
//
// Each frame, in the after-all-updates hook (so targets have moved), each active virtual camera
// works out its state once:
//   1. Follow: with a follow target, its transform moves towards target position + m_Offset
//      (world axes). Each axis closes the distance with its own damping time d (m_Damping, in
//      seconds): per frame it covers the fraction 1 - exp(-ln(100) dt / d), so after d seconds
//      1% of a jump is left; d <= 0 follows exactly. The first update after enabling snaps.
//   2. Lens: the field of view is m_FieldOfView.
//   3. Noise (the noise stage, present while a profile is set): smooth noise is added on top of
//      the transform's pose in the state only, never written to the transform, so taking the
//      stage away (or a zero amplitude gain) returns the camera exactly to the follow pose.
//      Position channels move along the camera's own axes (world units); rotation channels turn
//      about them (degrees). Each channel contributes amplitude x gain x n(frequency x t), with
//      n smooth in -1..1 and t the stage's time, advanced by deltaTime x m_FrequencyGain.
// The brain then picks the active virtual camera of its world with the highest m_Priority (the
// most recently enabled among equals) and copies its position, rotation and field of view into
// its own transform and Camera. With no active virtual camera it leaves the camera alone.
// Cuts between virtual cameras are immediate (no blends). While a virtual camera follows, the
// follow owns its position: a tween that moves its transform is pulled back (damped) each frame.
#include "engine/core/Component.h"
#include "engine/core/DataAsset.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"

#include <cstdint>
#include <vector>

namespace Engine {

struct NoiseChannel {
    float m_Amplitude = 0;  // world units for position, degrees for rotation
    float m_Frequency = 1;  // roughly cycles per second
    static void RegisterFields(FieldList<NoiseChannel>& f) {
        f.Add("m_Amplitude", &NoiseChannel::m_Amplitude).Add("m_Frequency", &NoiseChannel::m_Frequency);
    }
};

// The shape of a camera shake: any number of channels per axis, summed.
class NoiseProfile : public DataAsset {
public:
    std::vector<NoiseChannel> m_PositionX, m_PositionY, m_PositionZ;
    std::vector<NoiseChannel> m_RotationX, m_RotationY, m_RotationZ;

    // The offsets at noise time t, before the gains: position along the camera's axes and
    // rotation as Euler angles in degrees. |offset| on an axis never exceeds the sum of its
    // channels' amplitudes.
    Vector3 PositionAt(double t) const;
    Vector3 RotationAt(double t) const;

    static void RegisterFields(FieldList<NoiseProfile>& f) {
        f.Add("m_PositionX", &NoiseProfile::m_PositionX)
            .Add("m_PositionY", &NoiseProfile::m_PositionY)
            .Add("m_PositionZ", &NoiseProfile::m_PositionZ)
            .Add("m_RotationX", &NoiseProfile::m_RotationX)
            .Add("m_RotationY", &NoiseProfile::m_RotationY)
            .Add("m_RotationZ", &NoiseProfile::m_RotationZ);
    }
};

struct CameraState {
    Vector3 position;
    Quaternion rotation;
    float fieldOfView = 60;
};

class VirtualCamera : public Component {
public:
    VirtualCamera() = default;
    ~VirtualCamera() override;

    int GetPriority() const { return m_Priority; }
    void SetPriority(int priority) { m_Priority = priority; }

    Transform* GetFollow() const { return m_Follow.Get(); }
    // Empty stops following (the camera stays where it is).
    void SetFollow(Transform* target) { m_Follow = target; }
    Vector3 GetFollowOffset() const { return m_Offset; }
    void SetFollowOffset(const Vector3& offset) { m_Offset = offset; }
    Vector3 GetDamping() const { return m_Damping; }
    void SetDamping(const Vector3& seconds) { m_Damping = seconds; }

    // The lens.
    float GetFieldOfView() const { return m_FieldOfView; }
    void SetFieldOfView(float degrees) { m_FieldOfView = degrees; }

    // The noise stage. Adding one with an empty profile is the same as removing it.
    void AddNoiseStage(NoiseProfile* profile, float amplitudeGain = 1, float frequencyGain = 1);
    void RemoveNoiseStage();
    bool HasNoiseStage() const { return m_NoiseProfile.Get() != nullptr; }
    NoiseProfile* GetNoiseProfile() const { return m_NoiseProfile.Get(); }
    void SetNoiseProfile(NoiseProfile* profile) { m_NoiseProfile = profile; }
    float GetAmplitudeGain() const { return m_AmplitudeGain; }
    void SetAmplitudeGain(float gain) { m_AmplitudeGain = gain; }
    float GetFrequencyGain() const { return m_FrequencyGain; }
    void SetFrequencyGain(float gain) { m_FrequencyGain = gain; }

    // Works out this frame's state (once per frame; later calls in the same frame do nothing).
    void UpdateState();
    // The state of the last update: valid until the next frame's update.
    const CameraState& State() const { return m_State; }

    // The live virtual camera of `world` with the highest priority, or null.
    static VirtualCamera* HighestPriority(const World& world);

    static void RegisterFields(FieldList<VirtualCamera>& f) {
        f.Add("m_Priority", &VirtualCamera::m_Priority)
            .Add("m_Follow", &VirtualCamera::m_Follow)
            .Add("m_Offset", &VirtualCamera::m_Offset)
            .Add("m_Damping", &VirtualCamera::m_Damping)
            .Add("m_FieldOfView", &VirtualCamera::m_FieldOfView)
            .Add("m_NoiseProfile", &VirtualCamera::m_NoiseProfile)
            .Add("m_AmplitudeGain", &VirtualCamera::m_AmplitudeGain)
            .Add("m_FrequencyGain", &VirtualCamera::m_FrequencyGain);
    }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnLateFrame() override { UpdateState(); }

private:
    template <class, bool>
    friend class RegistryList;

    int m_Priority = 10;
    Ref<Transform> m_Follow;
    Vector3 m_Offset;
    Vector3 m_Damping = Vector3(1, 1, 1);
    float m_FieldOfView = 60;
    Ref<NoiseProfile> m_NoiseProfile;
    float m_AmplitudeGain = 1;
    float m_FrequencyGain = 1;

    CameraState m_State;
    double m_NoiseTime = 0;
    int64_t m_UpdatedFrame = -1;
    uint64_t m_EnableOrder = 0;
    bool m_Snap = true;
    int m_RegistryIndex = -1;
};

class CameraBrain : public Component {
public:
    // The virtual camera that set the pose in the last update, or null.
    VirtualCamera* ActiveVirtualCamera() const { return m_Active.Get(); }

protected:
    void OnLateFrame() override;

private:
    Ref<VirtualCamera> m_Active;
};

}  // namespace Engine
