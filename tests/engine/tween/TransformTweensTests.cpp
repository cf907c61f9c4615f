// Transform shortcuts: move, rotate, scale, shake, path, and the link that kills a tween whose
// scene object is gone.
#include "TweenTestUtil.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/math/Random.h"
#include "engine/tween/TransformTweens.h"

namespace Engine::TweenTest {
namespace {

// Installs the fixture's manager behind the Tweens facade, so tweens made by the TransformTweens
// shortcuts land in it and Step moves them. The destructor takes it out again before the base
// class destroys the manager, so the facade is not left pointing at a dead one. The world, its
// object and the transform reference are built in that order, as each needs the one before.
class TransformTweensTest : public TweenFixture {
protected:
    TransformTweensTest() { Tweens::SetManager(&manager); }
    ~TransformTweensTest() override { Tweens::SetManager(nullptr); }

    World world;
    SceneObject& object = world.CreateSceneObject("Mover");
    Transform& transform = object.GetTransform();
};

TEST_F(TransformTweensTest, MoveInWorldAndLocalSpace) {
    SceneObject& parent = world.CreateSceneObject("Parent");
    parent.GetTransform().SetPosition(Vector3(10, 0, 0));
    // The object's local position stays zero, which puts it at the parent's world position (10, 0,
    // 0), where the move starts.
    object.SetParent(&parent, false);
    TransformTweens::Move(transform, Vector3(12, 4, 6), 1.0f).SetEase(Ease::Linear);
    Step(32);
    // Halfway from (10, 0, 0) to (12, 4, 6): 10 + 2 / 2 = 11, 4 / 2 = 2, 6 / 2 = 3.
    EXPECT_TRUE(Vector3::ApproxEqual(transform.GetPosition(), Vector3(11, 2, 3), 1e-5f)) << transform.GetPosition();
    Step(32);
    TransformTweens::LocalMove(transform, Vector3(0, 0, 0), 0.5f).SetEase(Ease::Linear);
    Step(32);
    // Local zero is the parent's position in world space.
    EXPECT_TRUE(Vector3::ApproxEqual(transform.GetPosition(), Vector3(10, 0, 0), 1e-5f)) << transform.GetPosition();
}

TEST_F(TransformTweensTest, OneAxisLeavesTheOthers) {
    transform.SetLocalPosition(Vector3(1, 2, 3));
    // Both tweens write the same position in the same frames, so each must leave alone the axes it
    // does not own.
    TransformTweens::MoveY(transform, 8.0f, 1.0f).SetEase(Ease::Linear);
    TransformTweens::LocalMoveZ(transform, 7.0f, 1.0f).SetEase(Ease::Linear);
    Step(64);
    EXPECT_EQ(transform.GetLocalPosition(), Vector3(1, 8, 7));
}

TEST_F(TransformTweensTest, LocalRotationTheShortWay) {
    // The game-over pose: local rotation to Euler (90, 0, 0) in 1 s with the default ease.
    TransformTweens::LocalRotate(transform, Vector3(90, 0, 0), 1.0f);
    Step(64);
    EXPECT_TRUE(Quaternion::ApproxEqual(transform.GetLocalRotation(), Quaternion::Euler(90, 0, 0), 1e-2f));
    TransformTweens::RotateQuaternion(transform, Quaternion::Identity(), 0.5f);
    Step(32);
    EXPECT_TRUE(Quaternion::ApproxEqual(transform.GetRotation(), Quaternion::Identity(), 1e-2f));
}

TEST_F(TransformTweensTest, ScaleUpAndBack) {
    // The meter's bump: scale to 1.2 in 0.1 s, then back to 1 in 0.1 s.
    TransformTweens::Scale(transform, 1.2f, 0.1f).OnComplete([this] { TransformTweens::Scale(transform, 1.0f, 0.1f); });
    // Seven frames are 0.109 s, the first count past 0.1 s (six are 0.094 s). The tween made in
    // OnComplete starts at the next update, so the scale is still 1.2 here.
    Step(7);
    EXPECT_TRUE(Vector3::ApproxEqual(transform.GetLocalScale(), Vector3(1.2f, 1.2f, 1.2f), 1e-5f));
    Step(7);
    EXPECT_EQ(transform.GetLocalScale(), Vector3(1, 1, 1));
}

TEST_F(TransformTweensTest, ShakesReturnExactly) {
    // Fixes the shake's random directions, so each run sees the same motion.
    Random::InitState(12);
    transform.SetLocalPosition(Vector3(0.5f, 1.25f, -3));
    transform.SetLocalScale(Vector3(2, 2, 2));
    const Vector3 position = transform.GetLocalPosition();
    TransformTweens::ShakePosition(transform, 1.0f, Vector3(3, 3, 3), 10, 90).SetEase(Ease::OutQuad);
    TransformTweens::ShakeScale(transform, 0.5f, 0.5f);
    TransformTweens::PunchPosition(transform, Vector3(0, 1, 0), 0.5f);
    Step(64);
    EXPECT_EQ(manager.ActiveCount(), 0u);
    // The shake and the punch both move the position, so their offsets may leave a rounding error;
    // the scale has a single tween and is compared exactly.
    EXPECT_TRUE(Vector3::ApproxEqual(transform.GetLocalPosition(), position, 1e-6f));
    EXPECT_EQ(transform.GetLocalScale(), Vector3(2, 2, 2));
}

TEST_F(TransformTweensTest, AShakeAloneReturnsBitExactly) {
    Random::InitState(13);
    transform.SetLocalPosition(Vector3(0.5f, 1.25f, -3));
    const Vector3 position = transform.GetLocalPosition();
    TransformTweens::ShakePosition(transform, 1.0f, 0.5f);
    Step(64);
    EXPECT_EQ(transform.GetLocalPosition(), position);
}

TEST_F(TransformTweensTest, PathInWorldSpace) {
    // From the origin the path is 3 + 4 = 7 units in 7 s, one unit per second. After 5 s it is 2
    // units up the second leg, at (3, 2, 0).
    const Vector3 waypoints[] = {{3, 0, 0}, {3, 4, 0}};
    TransformTweens::Path(transform, waypoints, 7.0f).SetEase(Ease::Linear);
    Step(64 * 5);
    EXPECT_TRUE(Vector3::ApproxEqual(transform.GetPosition(), Vector3(3, 2, 0), 1e-5f)) << transform.GetPosition();
}

TEST_F(TransformTweensTest, TheTransformIsTheTarget) {
    TransformTweens::Move(transform, Vector3(1, 1, 1), 1.0f);
    TransformTweens::Scale(transform, 2.0f, 1.0f);
    EXPECT_TRUE(manager.IsTweeningTarget(&transform));
    // The shortcuts set the transform as target by themselves, so one call finds both tweens.
    EXPECT_EQ(manager.KillTarget(&transform), 2);
    EXPECT_FALSE(manager.IsTweeningTarget(&transform));
}

TEST_F(TransformTweensTest, ATweenOfADestroyedObjectIsKilledWithoutTouchingIt) {
    TweenHandle move = TransformTweens::Move(transform, Vector3(5, 5, 5), 1.0f);
    int kills = 0;
    // Set through Get() because the handle is all that is kept; the count shows the kill is
    // reported once.
    move.Get()->OnKill([&] { ++kills; });
    Step(4);
    Object::Destroy(&object);
    world.Frame(1.0 / 60.0);  // the object goes at the end of the frame
    // The manager finds the object gone at its next update and kills the tween there.
    Step();
    EXPECT_FALSE(move.IsActive());
    EXPECT_EQ(kills, 1);
}

}  // namespace
}  // namespace Engine::TweenTest
