// The virtual camera rig on the virtual clock, no GL: following with damping, the brain's choice
// by priority, and the noise stage returning the camera to the follow pose when it goes quiet.
#include "RenderFixture.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/VirtualCamera.h"

#include <algorithm>
#include <cmath>

namespace RenderTests {
namespace {

class RigTest : public RenderTest {
protected:
    RigTest() {
        SceneObject& cameraObject = world.CreateSceneObject("Main Camera");
        camera = &cameraObject.AddComponent<Camera>();
        brain = &cameraObject.AddComponent<CameraBrain>();
        target = &world.CreateSceneObject("Target").GetTransform();
    }
    VirtualCamera& MakeVirtual(const std::string& name, int priority, float fieldOfView) {
        VirtualCamera& v = world.CreateSceneObject(name).AddComponent<VirtualCamera>();
        v.SetPriority(priority);
        v.SetFieldOfView(fieldOfView);
        return v;
    }
    Vector3 CameraPosition() const { return camera->GetTransform().GetPosition(); }

    Camera* camera = nullptr;
    CameraBrain* brain = nullptr;
    Transform* target = nullptr;
};

TEST_F(RigTest, FollowSnapsFirstThenEachAxisClosesItsDampedFraction) {
    VirtualCamera& v = MakeVirtual("Follow", 10, 60);
    v.SetFollow(target);
    v.SetFollowOffset(Vector3(0, 2, -5));
    v.SetDamping(Vector3(1, 0, 2));  // x: 1 s, y: exact, z: 2 s
    Frames(1);
    EXPECT_TRUE(Vector3::ApproxEqual(CameraPosition(), Vector3(0, 2, -5)));

    target->SetPosition(Vector3(10, 4, 6));  // wanted: (10, 6, 1)
    Frames(1);
    // Per frame an axis with damping d covers 1 - 100^(-dt / d) of the way, dt = 1/60.
    const float x = 10.0f * (1.0f - std::pow(100.0f, -1.0f / 60.0f));       // 0.7388
    const float z = -5.0f + 6.0f * (1.0f - std::pow(100.0f, -1.0f / 120.0f)); // -4.7724
    EXPECT_NEAR(CameraPosition().x, x, 1e-4f);
    EXPECT_NEAR(CameraPosition().y, 6.0f, 1e-5f);
    EXPECT_NEAR(CameraPosition().z, z, 1e-4f);

    Frames(59);  // one second after the jump: 1 % of x's 10 units is left, 10 % of z's 6
    EXPECT_NEAR(CameraPosition().x, 9.9f, 1e-3f);
    EXPECT_NEAR(CameraPosition().z, 1.0f - 0.6f, 1e-3f);
    EXPECT_TRUE(Vector3::ApproxEqual(v.GetTransform().GetPosition(), CameraPosition()));
}

TEST_F(RigTest, BrainTakesTheHighestPriorityPoseAndLens) {
    VirtualCamera& low = MakeVirtual("Low", 5, 40);
    VirtualCamera& high = MakeVirtual("High", 20, 70);
    low.GetTransform().SetPosition(Vector3(1, 0, 0));
    high.GetTransform().SetPosition(Vector3(0, 9, 0));
    high.GetTransform().SetEulerAngles(Vector3(30, 0, 0));
    Frames(1);
    EXPECT_EQ(brain->ActiveVirtualCamera(), &high);
    EXPECT_TRUE(Vector3::ApproxEqual(CameraPosition(), Vector3(0, 9, 0)));
    EXPECT_TRUE(Quaternion::ApproxEqual(camera->GetTransform().GetRotation(), Quaternion::Euler(30, 0, 0)));
    EXPECT_EQ(camera->GetFieldOfView(), 70);

    high.SetEnabled(false);
    Frames(1);
    EXPECT_EQ(brain->ActiveVirtualCamera(), &low);
    EXPECT_EQ(camera->GetFieldOfView(), 40);

    VirtualCamera& tie = MakeVirtual("Tie", 5, 50);  // equal priority: the later enabled wins
    Frames(1);
    EXPECT_EQ(brain->ActiveVirtualCamera(), &tie);

    low.SetEnabled(false);
    tie.SetEnabled(false);
    camera->GetTransform().SetPosition(Vector3(-3, 0, 0));
    Frames(1);
    EXPECT_EQ(brain->ActiveVirtualCamera(), nullptr);
    EXPECT_TRUE(Vector3::ApproxEqual(CameraPosition(), Vector3(-3, 0, 0)));
}

class RigNoiseTest : public RigTest {
protected:
    void SetUp() override {
        profile = &world.Assets().Create<NoiseProfile>("Shake");
        profile->m_PositionX = {NoiseChannel{0.5f, 2.0f}};
        profile->m_PositionY = {NoiseChannel{0.2f, 3.0f}, NoiseChannel{0.1f, 7.0f}};
        profile->m_RotationY = {NoiseChannel{3.0f, 1.5f}};
        shaky = &MakeVirtual("Shaky", 10, 60);
        shaky->SetFollow(target);
        shaky->SetFollowOffset(Vector3(0, 2, -6));
        shaky->SetDamping(Vector3::Zero());
        shaky->AddNoiseStage(profile, 2.0f);
        target->SetPosition(Vector3(1, 0, 3));
    }
    // The follow pose: the target plus the offset, with the virtual camera's own rotation.
    Vector3 FollowPosition() const { return target->GetPosition() + Vector3(0, 2, -6); }

    NoiseProfile* profile = nullptr;
    VirtualCamera* shaky = nullptr;
};

TEST_F(RigNoiseTest, NoiseShakesAroundTheFollowPoseWithinTheGainedAmplitudes) {
    float largestX = 0;
    for (int frame = 0; frame < 90; ++frame) {
        Frames(1);
        // Along the virtual camera's own axes (before the rotation noise turns them).
        const Vector3 offset = Quaternion::Inverse(shaky->GetTransform().GetRotation()) * (CameraPosition() - FollowPosition());
        EXPECT_LE(std::fabs(offset.x), 0.5f * 2.0f + 1e-4f);
        EXPECT_LE(std::fabs(offset.y), (0.2f + 0.1f) * 2.0f + 1e-4f);
        EXPECT_NEAR(offset.z, 0.0f, 1e-4f);
        EXPECT_LE(Quaternion::Angle(camera->GetTransform().GetRotation(), Quaternion::Identity()), 3.0f * 2.0f + 1e-3f);
        largestX = std::max(largestX, std::fabs(offset.x));
        // The noise lives in the state only: the virtual camera itself stays on the follow pose.
        EXPECT_TRUE(Vector3::ApproxEqual(shaky->GetTransform().GetPosition(), FollowPosition()));
    }
    EXPECT_GT(largestX, 0.1f);
}

TEST_F(RigNoiseTest, ZeroGainReturnsExactlyToTheFollowPose) {
    Frames(20);
    ASSERT_FALSE(Vector3::ApproxEqual(CameraPosition(), FollowPosition(), 1e-3f));
    shaky->SetAmplitudeGain(0);
    Frames(1);
    EXPECT_EQ(CameraPosition(), FollowPosition());
    EXPECT_EQ(camera->GetTransform().GetRotation(), shaky->GetTransform().GetRotation());
}

TEST_F(RigNoiseTest, RemovingTheStageReturnsToTheFollowPose) {
    Frames(20);
    shaky->RemoveNoiseStage();
    EXPECT_FALSE(shaky->HasNoiseStage());
    Frames(1);
    EXPECT_EQ(CameraPosition(), FollowPosition());
    EXPECT_EQ(camera->GetTransform().GetRotation(), shaky->GetTransform().GetRotation());
}

// The demo's shake profile, read from its asset file by the stored field names.
TEST_F(RigTest, NoiseProfileAssetLoadsAndShakesWithinItsAmplitudes) {
    AssetStore store(world, kAssetsRoot);
    NoiseProfile* shake = store.Load<NoiseProfile>("demo/CameraShake", true);
    ASSERT_NE(shake, nullptr);
    ASSERT_EQ(shake->m_PositionX.size(), 2u);
    EXPECT_FLOAT_EQ(shake->m_PositionX[1].m_Frequency, 17.0f);
    VirtualCamera& v = MakeVirtual("Shaken", 10, 60);
    v.AddNoiseStage(shake);
    float largest = 0;
    for (int frame = 0; frame < 60; ++frame) {
        Frames(1);
        const Vector3 offset = CameraPosition() - v.GetTransform().GetPosition();
        EXPECT_LE(std::fabs(offset.x), 0.08f + 0.03f + 1e-5f);
        EXPECT_LE(std::fabs(offset.y), 0.06f + 1e-5f);
        EXPECT_EQ(offset.z, 0.0f);  // no channels on z
        largest = std::max(largest, std::fabs(offset.x));
    }
    EXPECT_GT(largest, 0.01f);
}

}  // namespace
}  // namespace RenderTests
