// The physics components in a world: bodies write back, kinematic bodies follow their
// transforms, notifications reach the components of both objects, and going away ends pairs.
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Joint.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"

#include "engine/core/Transform.h"
#include "testing/ParamName.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace Engine;

class Recorder final : public Component {
public:
    std::vector<std::string> log;

protected:
    void OnTriggerEnter(Collider& other) override { log.push_back("enter " + other.GetSceneObject().GetName()); }
    void OnTriggerExit(Collider& other) override { log.push_back("exit " + other.GetSceneObject().GetName()); }
    void OnContactEnter(const Contact& c) override { log.push_back("touch " + c.otherCollider->GetSceneObject().GetName()); }
    void OnContactExit(const Contact& c) override { log.push_back("part " + c.otherCollider->GetSceneObject().GetName()); }
};

class PhysicsComponentsTest : public ::testing::Test {
protected:
    PhysicsComponentsTest() : physics(world) { RegisterPhysicsTypes(); }
    SceneObject& Floor() {
        SceneObject& floor = world.CreateSceneObject("Floor");
        floor.GetTransform().SetPosition(Vector3(0, -0.5f, 0));
        floor.AddComponent<BoxCollider>().SetSize(Vector3(40, 1, 40));
        return floor;
    }
    // The fixed steps of `seconds` of game time, in frames of 1/50 s (one step a frame).
    void Run(double seconds) { world.RunFrames(static_cast<int>(seconds * 50 + 0.5), 0.02); }

    World world;
    PhysicsSystem physics;
};

TEST_F(PhysicsComponentsTest, ADynamicBodyFallsRestsOnTheFloorAndItsTransformFollows) {
    Floor();
    SceneObject& ball = world.CreateSceneObject("Ball");
    ball.GetTransform().SetPosition(Vector3(0, 3, 0));
    ball.AddComponent<SphereCollider>();  // radius 0.5 before the body: the body adopts it
    auto& body = ball.AddComponent<Rigidbody>();
    auto& recorder = ball.AddComponent<Recorder>();
    Run(3);
    EXPECT_NEAR(ball.GetTransform().GetPosition().y, 0.5f, 0.05f);  // resting on the floor's top at y = 0
    EXPECT_NEAR(body.GetVelocity().Magnitude(), 0.0f, 0.05f);
    ASSERT_FALSE(recorder.log.empty());
    EXPECT_EQ(recorder.log.front(), "touch Floor");
}

TEST_F(PhysicsComponentsTest, SettingPositionAndRotationTogetherPlacesTheBodyAsTheTwoSettersDo) {
    // Two sleeping boxes teleported to the same pose but for x, one with each way of setting it: the
    // world holds the same pose for both, and both wake and fall.
    Floor();
    std::vector<Rigidbody*> bodies;
    for (float x : {-2.0f, 2.0f}) {
        SceneObject& box = world.CreateSceneObject("Box");
        box.GetTransform().SetPosition(Vector3(x, 0.5f, 0));
        box.AddComponent<BoxCollider>();
        bodies.push_back(&box.AddComponent<Rigidbody>());
    }
    Run(2);
    const Quaternion turn = Quaternion::Euler(Vector3(10, 40, 0));
    bodies[0]->SetPosition(Vector3(-2, 3, 1));
    bodies[0]->SetRotation(turn);
    bodies[1]->SetPositionAndRotation(Vector3(2, 3, 1), turn);
    const Vector3 a = bodies[0]->GetPosition(), b = bodies[1]->GetPosition();
    EXPECT_EQ(a.x + 4.0f, b.x);
    EXPECT_EQ(a.y, b.y);
    EXPECT_EQ(a.z, b.z);
    const Quaternion ra = bodies[0]->GetRotation(), rb = bodies[1]->GetRotation();
    EXPECT_EQ(ra.x, rb.x);
    EXPECT_EQ(ra.y, rb.y);
    EXPECT_EQ(ra.z, rb.z);
    EXPECT_EQ(ra.w, rb.w);
    EXPECT_NEAR(Quaternion::Angle(rb, turn), 0.0f, 0.01f);
    EXPECT_NEAR(bodies[1]->GetTransform().GetPosition().y, 3.0f, 1e-5f);
    Run(2);
    for (Rigidbody* body : bodies) EXPECT_LT(body->GetTransform().GetPosition().y, 1.0f) << "awake: it fell back";
}

TEST_F(PhysicsComponentsTest, AKinematicBodyMovedByItsTransformCrossesATriggerOnce) {
    SceneObject& zone = world.CreateSceneObject("Zone");
    auto& zoneBox = zone.AddComponent<BoxCollider>();
    zoneBox.SetTrigger(true);
    auto& zoneLog = zone.AddComponent<Recorder>();
    SceneObject& runner = world.CreateSceneObject("Runner");
    runner.GetTransform().SetPosition(Vector3(0, 0, -3));
    runner.AddComponent<Rigidbody>().SetKinematic(true);
    runner.AddComponent<BoxCollider>();
    auto& runnerLog = runner.AddComponent<Recorder>();
    for (int i = 0; i < 150; ++i) {  // 6 m at 0.04 m a step
        runner.GetTransform().Translate(Vector3(0, 0, 0.04f), true);
        world.Frame(0.02);
    }
    EXPECT_EQ(zoneLog.log, (std::vector<std::string>{"enter Runner", "exit Runner"}));
    EXPECT_EQ(runnerLog.log, (std::vector<std::string>{"enter Zone", "exit Zone"}));
}

// A kinematic body whose transform stays put is left at the target it rests at; when its pose in
// the world changes behind the transform's back, the next step puts it back where the transform is.
struct BehindTheTransform {
    const char* name;
    void (*change)(PhysicsWorld& w, BodyId body);
};

class KinematicBehindTheTransformTest : public PhysicsComponentsTest, public ::testing::WithParamInterface<BehindTheTransform> {};

TEST_P(KinematicBehindTheTransformTest, GoesBackToItsTransformInTheNextStep) {
    SceneObject& mover = world.CreateSceneObject("Mover");
    mover.GetTransform().SetPosition(Vector3(1, 2, 3));
    auto& body = mover.AddComponent<Rigidbody>();
    body.SetKinematic(true);
    mover.AddComponent<BoxCollider>();
    Run(0.1);
    PhysicsWorld& w = physics.GetPhysicsWorld();
    ASSERT_TRUE(Vector3::ApproxEqual(w.GetPosition(body.Handle()), Vector3(1, 2, 3), 1e-6f));
    GetParam().change(w, body.Handle());
    ASSERT_FALSE(Vector3::ApproxEqual(w.GetPosition(body.Handle()), Vector3(1, 2, 3), 1e-3f));
    world.Frame(0.02);
    EXPECT_TRUE(Vector3::ApproxEqual(w.GetPosition(body.Handle()), Vector3(1, 2, 3), 1e-6f));
    EXPECT_TRUE(Vector3::ApproxEqual(mover.GetTransform().GetPosition(), Vector3(1, 2, 3), 1e-6f));
}

INSTANTIATE_TEST_SUITE_P(
    Changes, KinematicBehindTheTransformTest,
    ::testing::Values(BehindTheTransform{"Teleported", [](PhysicsWorld& w, BodyId b) { w.SetPose(b, Vector3(5, 2, 3), Quaternion()); }},
                      BehindTheTransform{"MadeDynamicFellAndMadeKinematic",
                                         [](PhysicsWorld& w, BodyId b) {
                                             w.SetBodyType(b, BodyType::Dynamic);
                                             for (int i = 0; i < 10; ++i) w.Step(0.02f);
                                             w.SetBodyType(b, BodyType::Kinematic);
                                         }}),
    ::Testing::ByName());

TEST_F(PhysicsComponentsTest, DisablingOrDestroyingAColliderDeliversTheExitsAtOnce) {
    SceneObject& zone = world.CreateSceneObject("Zone");
    zone.AddComponent<SphereCollider>().SetTrigger(true);
    auto& zoneLog = zone.AddComponent<Recorder>();
    SceneObject& player = world.CreateSceneObject("Player");
    player.AddComponent<Rigidbody>().SetKinematic(true);
    auto& hitArea = player.AddComponent<SphereCollider>();
    auto& playerLog = player.AddComponent<Recorder>();
    Run(0.1);
    ASSERT_EQ(zoneLog.log, (std::vector<std::string>{"enter Player"}));

    hitArea.SetEnabled(false);
    EXPECT_EQ(zoneLog.log.back(), "exit Player");
    EXPECT_EQ(playerLog.log.back(), "exit Zone");
    hitArea.SetEnabled(true);
    Run(0.1);
    EXPECT_EQ(zoneLog.log.back(), "enter Player");

    Object::Destroy(&player);
    world.Frame(0.02);  // the exit comes while the player is torn down at the end of the frame
    EXPECT_EQ(zoneLog.log.back(), "exit Player");
    Run(0.1);
    EXPECT_EQ(zoneLog.log.size(), 4u);  // nothing more from the world's own exit report
}

TEST_F(PhysicsComponentsTest, TheCharacterControllerRunsAlongTheFloorGrounded) {
    Floor();
    SceneObject& runner = world.CreateSceneObject("Runner");
    runner.GetTransform().SetPosition(Vector3(0, 1.1f, 0));
    auto& controller = runner.AddComponent<CharacterController>();  // height 2, radius 0.5, origin at the middle
    for (int i = 0; i < 50; ++i) {
        controller.Move(Vector3(0, -0.2f, 0.1f));  // gravity pulls, the run moves 0.1 m a frame
        world.Frame(0.02);
    }
    EXPECT_TRUE(controller.IsGrounded());
    EXPECT_NEAR(runner.GetTransform().GetPosition().z, 5.0f, 0.05f);
    EXPECT_NEAR(runner.GetTransform().GetPosition().y, 1.0f + 0.08f, 0.05f);  // half height plus skin width
}

TEST_F(PhysicsComponentsTest, AHingeJointFoldsToItsLimitAndStraightensWhenTheLimitsClose) {
    SceneObject& root = world.CreateSceneObject("Root");
    root.AddComponent<Rigidbody>().SetKinematic(true);
    SceneObject& segment = world.CreateSceneObject("Segment");
    segment.GetTransform().SetPosition(Vector3(0, 0.5f, 0));
    segment.AddComponent<BoxCollider>().SetSize(Vector3(0.3f, 1, 0.3f));
    auto& body = segment.AddComponent<Rigidbody>();
    body.SetUseGravity(false);
    auto& hinge = segment.AddComponent<HingeJoint>();
    hinge.SetConnectedBody(root.GetComponent<Rigidbody>());
    Run(0.1);
    ASSERT_TRUE(hinge.Handle());
    hinge.SetLimits(true, {-60, 0, 0, 0, 0});
    hinge.SetSpring(true, {200, 10, -60});
    Run(2);
    EXPECT_NEAR(hinge.GetAngle(), -60.0f, 2.0f);
    hinge.SetLimits(true, {0, 0, 0, 0, 0});
    Run(2);
    EXPECT_NEAR(hinge.GetAngle(), 0.0f, 2.0f);
}

}  // namespace

#include "engine/physics/Physics2DComponents.h"

namespace {

class Recorder2D final : public Engine::Component {
public:
    std::vector<std::string> log;

protected:
    void OnContactEnter2D(const Engine::Contact2D& c) override {
        log.push_back("touch " + c.otherCollider->GetSceneObject().GetName());
    }
    void OnContactExit2D(const Engine::Contact2D& c) override {
        log.push_back("part " + c.otherCollider->GetSceneObject().GetName());
    }
    void OnTriggerEnter2D(Engine::Collider2D& other) override { log.push_back("enter " + other.GetSceneObject().GetName()); }
};

TEST(Physics2DComponentsTest, ABoxLandsOnTheGroundAndIsThrownOffIt) {
    using namespace Engine;
    RegisterPhysics2DTypes();
    World world;
    Physics2DSystem physics(world);
    SceneObject& ground = world.CreateSceneObject("Ground");
    ground.GetTransform().SetPosition(Vector3(0, -0.5f, 0));
    ground.AddComponent<BoxCollider2D>();  // 1 × 1, top at y = 0
    SceneObject& box = world.CreateSceneObject("Box");
    box.GetTransform().SetPosition(Vector3(0, 1, 0));
    auto& body = box.AddComponent<Rigidbody2D>();
    box.AddComponent<BoxCollider2D>();
    auto& log = box.AddComponent<Recorder2D>();
    world.RunFrames(100, 0.02);
    EXPECT_NEAR(box.GetTransform().GetPosition().y, 0.5f, 0.05f);
    EXPECT_EQ(log.log, (std::vector<std::string>{"touch Ground"}));
    body.SetVelocity(Vector2(0, 8));
    world.RunFrames(10, 0.02);
    EXPECT_EQ(log.log.back(), "part Ground");
}

// A body's pose goes to the world only when its transform changed. Under a turned, scaled parent
// that stays put, the pose read back through the parent differs from the one written in the last
// bits; comparing them would teleport (and wake) the body every step. Moving the parent still
// carries the body along.
TEST_F(PhysicsComponentsTest, ABodyUnderAStillParentSleepsAndMovesWhenTheParentDoes) {
    Floor();
    SceneObject& parent = world.CreateSceneObject("Parent");
    parent.GetTransform().SetPosition(Vector3(0.3f, 0.7f, -0.2f));
    parent.GetTransform().SetRotation(Quaternion::Euler(Vector3(0, 37, 0)));
    parent.GetTransform().SetLocalScale(Vector3(1.3f, 1.3f, 1.3f));
    SceneObject& box = world.CreateSceneObject("Box");
    box.GetTransform().SetParent(&parent.GetTransform());
    box.GetTransform().SetPosition(Vector3(0.1f, 1.0f, 0.2f));
    box.AddComponent<BoxCollider>().SetSize(Vector3(0.4f, 0.4f, 0.4f));
    auto& body = box.AddComponent<Rigidbody>();
    Run(5);
    EXPECT_TRUE(body.IsSleeping());
    const Vector3 rest = box.GetTransform().GetPosition();
    EXPECT_NEAR(rest.y, 0.2f, 0.02f);  // half its size above the floor (it kept its world scale)

    parent.GetTransform().SetPosition(parent.GetTransform().GetPosition() + Vector3(2, 0, 0));
    Run(0.04);
    EXPECT_NEAR(body.GetPosition().x, rest.x + 2, 0.01f);
}

}  // namespace
