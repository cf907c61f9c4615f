// Controlled movement on the virtual clock: move updaters at their rates and their do-nothing
// cases; the straight chase's speeds (a table of gaps and chasee speeds); chase information from a
// real 2D body and from a path animation, eased as the path is; the path mover by time and by
// projection, stopping at the path's ends; VelocityStabler on a real 2D body; and a real scene
// file in which a rail chases a runner.
#include "framework/movement/Chasing.h"
#include "framework/movement/MoveUpdater.h"
#include "framework/movement/MovementTypes.h"
#include "framework/movement/PathMover.h"
#include "framework/movement/VelocityStabler.h"

#include "engine/assets/AssetStore.h"
#include "engine/assets/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/physics/Physics2DComponents.h"
#include "engine/tween/TweenWorldSystem.h"

#include "testing/ParamName.h"
#include "testing/TempFolder.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

namespace {

namespace CM = Tovik::Framework::ControlledMovement;
using Engine::Vector3;

// A calculator that hands out a fixed velocity and a mover that writes down what it is given.
class FixedVelocity final : public Engine::Component, public CM::IVelocityCalculator {
public:
    // The time step is ignored, so each entry in MoveLog begins with the same x of 1.
    Vector3 GetVelocity(float) override { return velocity; }
    Vector3 velocity{1, 2, 3};
};
class MoveLog final : public Engine::Component, public CM::IVelocityMover {
public:
    // Writes x, the time step and whether the call came inside a physics step, so one string tells
    // which updater made the move: "1:0.02 step" can only come from the fixed rate.
    void MoveByVelocity(const Vector3& v, float dt) override {
        moves.push_back(fmt::format("{}:{}{}", v.x, dt, Engine::Time::InFixedStep() ? " step" : ""));
    }
    std::vector<std::string> moves;
};
// Chase information at a set place moving at a set speed.
class Marker final : public Engine::Component, public CM::IChaseInfo {
public:
    Engine::Transform& Transform() const override { return GetTransform(); }
    // Looks ahead in a straight line: at x = 2 with a speed of 4, the place 0.1 s ahead is 2.4.
    // The speed never moves the transform itself.
    Vector3 GetPosition(float t) override { return GetTransform().GetPosition() + speed * t; }
    Vector3 speed;
};

class MovementTest : public ::testing::Test {
protected:
    // Runs once for each suite, and the two table suites inherit it, so the same types are
    // registered again within one process.
    static void SetUpTestSuite() {
        CM::RegisterMovementTypes();
        Engine::TypeRegistry::Register<Marker, Engine::Component>("Tests.Movement.Marker");
    }
    // The object is active and already in its place when the component is added. Components that
    // need their fields before coming alive are built on an inactive object instead.
    template <class T>
    T& Make(const std::string& name, const Vector3& at = {}) {
        Engine::SceneObject& object = world.CreateSceneObject(name);
        object.GetTransform().SetPosition(at);
        return object.AddComponent<T>();
    }
    // A path animation from the origin to (10, 0, 0) over 2 s, paused.
    Engine::PathAnimation& Rail(Engine::Ease ease = Engine::Ease::Linear) {
        Engine::SceneObject& object = world.CreateSceneObject("Rail");
        object.SetActive(false);  // its tween is built from these fields when it comes alive
        auto& rail = object.AddComponent<Engine::PathAnimation>();
        const Engine::Json fields = {{"m_Waypoints", {{0, 0, 0}, {10, 0, 0}}},
                                     {"m_Duration", 2},
                                     {"m_Ease", static_cast<int>(ease)},
                                     {"m_AutoPlay", false}};
        Engine::ReadContext context("test");
        // Sets the fields by name through the registered readers, the way of a scene file, so the
        // names above must match the registered ones.
        for (const auto& [name, value] : fields.items()) rail.GetType().FindField(name)->read(&rail, value, context);
        object.SetActive(true);
        return rail;
    }

    // Declared before the world so that it is still capturing while the world is destroyed; the
    // tween system comes last because it is built on the world.
    Engine::LogCapture log;
    Engine::World world;
    Engine::TweenWorldSystem tweens{world};
};

TEST_F(MovementTest, UpdatersMoveAtTheirRatesAndOnlyWithBothPartsAndATimeStep) {
    auto& velocity = Make<FixedVelocity>("Velocity");
    auto& moves = Make<MoveLog>("Moves");
    auto& fixed = Make<CM::FixedRateMoveUpdater>("Fixed");
    auto& frame = Make<CM::FrameRateMoveUpdater>("Frame");
    auto& late = Make<CM::LateMoveUpdater>("Late");
    for (CM::MoveUpdater* updater : std::vector<CM::MoveUpdater*>{&fixed, &frame, &late}) {
        updater->m_VelocityCalculator = &velocity;
        updater->m_VelocityMover = &moves;
    }
    world.Frame(0.03);  // one physics step of 0.02 s, then the frame of 0.03 s twice
    EXPECT_EQ(moves.moves, (std::vector<std::string>{"1:0.02 step", "1:0.03", "1:0.03"}));
    EXPECT_TRUE(frame.IsActivated());
    // Only the fixed updater stays active, so the next frame may add nothing but its physics step.
    frame.Activate(false);
    late.Activate(false);
    EXPECT_FALSE(frame.IsActivated());
    moves.moves.clear();
    world.Frame(0.02);
    EXPECT_EQ(moves.moves, (std::vector<std::string>{"1:0.02 step"}));

    moves.moves.clear();
    // UpdateMove is called directly from here on. Zero and NaN both count as no time step, and a
    // missing mover or calculator makes the call do nothing instead of failing.
    frame.UpdateMove(0);
    frame.UpdateMove(std::numeric_limits<float>::quiet_NaN());
    frame.m_VelocityMover = nullptr;
    frame.UpdateMove(0.1f);
    late.m_VelocityCalculator = nullptr;
    late.UpdateMove(0.1f);
    EXPECT_TRUE(moves.moves.empty());
    // The calculator is still set and the time step is positive, so nothing else can stop the call
    // before the cast. The updater was also deactivated above, which shows that a direct call does
    // not depend on activation.
    frame.m_VelocityMover = &velocity;  // set in code to something that is not a mover
    EXPECT_THROW(frame.UpdateMove(0.1f), Engine::InvalidCastException);
}

// Gap and speeds are signed along the direction: a negative gap puts the chasee behind the chaser,
// and the expected speed is then negative as well.
struct ChaseCase {
    const char* name;
    float gap;          // how far the chasee is ahead along the direction
    float chaseeSpeed;  // along the direction
    Vector3 direction;
    float speed;        // the chaser's expected speed along the direction
};
// Makes GoogleTest show a failing case by its name instead of by its bytes.
void PrintTo(const ChaseCase& c, std::ostream* os) { *os << c.name; }

class ChaseTableTest : public MovementTest, public ::testing::WithParamInterface<ChaseCase> {};

// Defaults: 1 unit/s up to 2 units behind, 3 units/s at 5, a straight ease curve from 0 to 1.
TEST_P(ChaseTableTest, TheChaserMovesAtTheSpeedOfItsDistanceTowardsTheChasee) {
    const ChaseCase& c = GetParam();
    const Vector3 unit = c.direction.Normalized();
    // Starts away from the origin, so a result that used a place instead of the difference between
    // two places would come out wrong.
    auto& chaser = Make<Marker>("Chaser", Vector3(0.5f, -1, 2));
    auto& chasee = Make<Marker>("Chasee", chaser.GetTransform().GetPosition() + unit * c.gap + Vector3(0, 0, 0));
    // The chasee stays where it is; its speed shows only through Marker's GetPosition for a later
    // time.
    chasee.speed = unit * c.chaseeSpeed;
    Engine::SceneObject& object = world.CreateSceneObject("Chase");
    object.SetActive(false);
    auto& chase = object.AddComponent<CM::StraightRangeDistanceChasingVelocity>();
    chase.m_Direction = c.direction;
    chase.m_Chaser = &chaser;
    chase.m_Chasee = &chasee;
    object.SetActive(true);  // takes the curve's keys
    const Vector3 v = chase.GetVelocity(0.1f);
    // The dot product with the unit direction keeps the sign, so backing up is told from going
    // forward; the cross product then shows that nothing points sideways.
    EXPECT_NEAR(Vector3::Dot(v, unit), c.speed, 1e-4f);
    EXPECT_NEAR(Vector3::Cross(v, unit).Magnitude(), 0, 1e-5f) << "along the direction only";
}

// Between the distances the speed follows the gap: 3.5 is (3.5 - 2) / (5 - 2) = 0.5 of the way, so
// 1 + 0.5 * 2 = 2. The ratio is not cut off at 1: a gap of 8 gives 2, so 1 + 2 * 2 = 5. A chasee
// faster than 3 replaces the far speed, so 4 at a gap of 5 gives 4, while 2 leaves it at 3. The
// gap is the present one: counting the chasee's next 0.1 s would push these cases past the far
// distance and above the listed speeds.
INSTANTIATE_TEST_SUITE_P(
    Gaps, ChaseTableTest,
    ::testing::Values(ChaseCase{"InsideTheNearDistance", 1.5f, 0, {1, 0, 0}, 1},
                      ChaseCase{"AtTheNearDistance", 2, 0, {1, 0, 0}, 1},
                      ChaseCase{"BehindInsideTheNearDistance", -1.5f, 0, {1, 0, 0}, -1},
                      ChaseCase{"HalfwayOut", 3.5f, 0, {1, 0, 0}, 2},
                      ChaseCase{"AtTheFarDistance", 5, 0, {1, 0, 0}, 3},
                      ChaseCase{"PastTheCurveGoesOnAtItsRatio", 8, 0, {1, 0, 0}, 5},
                      ChaseCase{"AChaseeOutrunningTheFarSpeedSetsTheTopSpeed", 5, 4, {1, 0, 0}, 4},
                      ChaseCase{"AChaseeRunningAwayBackwardsSetsItToo", -5, -6, {1, 0, 0}, -6},
                      ChaseCase{"ASlowChaseeLeavesTheFarSpeed", 5, 2, {1, 0, 0}, 3},
                      ChaseCase{"AnyDirectionOfAnyLength", 3.5f, 0, {0, 0, -4}, 2}),
    Testing::ByName());

TEST_F(MovementTest, ChaseInformationFromA2DBodyAndFromAPathEasedAsThePathIs) {
    Engine::Physics2DSystem physics(world, Engine::PhysicsWorld2DDef{Engine::Vector2(0, 0)});
    // The z of 7 is there to show that a 2D body's motion leaves depth alone.
    auto& info = Make<CM::Rigidbody2DChaseInfo>("Body", Vector3(1, 2, 7));
    EXPECT_EQ(info.GetPosition(3), Vector3(1, 2, 7)) << "no body: where it is";
    auto& body = info.GetSceneObject().AddComponent<Engine::Rigidbody2D>();
    info.m_Rigidbody = &body;
    body.SetVelocity(Engine::Vector2(2, -1));
    // Half a second at (2, -1) adds (1, -0.5) to (1, 2), and z is carried over.
    EXPECT_EQ(info.GetPosition(0.5f), Vector3(2, 1.5f, 7));

    // Half a second of the 2 s path is a quarter of its time. Linear gives 0.25 * 10 = 2.5;
    // OutQuad gives 1 - 0.75 * 0.75 = 0.4375, so 4.375. Looking ahead by speed alone would miss
    // the second.
    for (const auto& [ease, ahead] : {std::pair<Engine::Ease, float>{Engine::Ease::Linear, 2.5f}, {Engine::Ease::OutQuad, 4.375f}}) {
        SCOPED_TRACE(static_cast<int>(ease));
        // The second round adds another object named Rail, so the rails are reached by reference
        // and not looked up by name.
        Engine::PathAnimation& rail = Rail(ease);
        auto& chase = rail.GetSceneObject().AddComponent<CM::PathChaseInfo>();
        chase.m_Path = &rail;
        EXPECT_NEAR(chase.GetPosition(0.5f).x, ahead, 1e-4f) << "a quarter of the path's time ahead";
        EXPECT_NEAR(chase.GetPosition(0).x, 0, 1e-5f);
        // Halfway through the 2 s, so one more second lands exactly on the end and five more would
        // overshoot it.
        rail.GetTween().Goto(1);
        EXPECT_NEAR(chase.GetPosition(1).x, 10, 1e-4f);
        EXPECT_NEAR(chase.GetPosition(5).x, 10, 1e-4f) << "never past the end";
    }
}

TEST_F(MovementTest, ThePathMoverGoesByTimeOrByProjectionAndStopsAtThePathsEnds) {
    Engine::PathAnimation& rail = Rail();
    auto& mover = rail.GetSceneObject().AddComponent<CM::PathMover>();
    mover.m_Path = &rail;
    // Without gliding each move lands at once, which lets the checks below use exact places. Each
    // one starts from where the last ended.
    mover.m_SmoothMove = false;
    auto x = [&] { return rail.GetTransform().GetPosition().x; };

    // By time: 5 units/s for 0.1 s is half a unit of the 10-unit path, 0.1 s of its 2 s.
    mover.MoveByVelocity(Vector3(0, 5, 0), 0.1f);
    EXPECT_NEAR(x(), 0.5f, 1e-4f);
    mover.m_MoveForward = false;
    // The velocity's length counts, not its direction: (3, 4, 0) is 5 units/s, and 0.04 s of it is
    // 0.2 units, taken backwards from 0.5 to 0.3.
    mover.MoveByVelocity(Vector3(3, 4, 0), 0.04f);
    EXPECT_NEAR(x(), 0.3f, 1e-4f);
    mover.m_MoveForward = true;
    mover.m_UseInputSpeed = false;
    // The path covers 10 units in 2 s, so 0.2 s is one unit, from 0.3 to 1.3.
    mover.MoveByVelocity(Vector3(100, 0, 0), 0.2f);  // 0.2 s of the path's time whatever the speed
    EXPECT_NEAR(x(), 1.3f, 1e-4f);

    // By projection along x: to where the transform plus the velocity's x part lands.
    mover.m_ProjectDirection = Vector3(2, 0, 0);
    // Only the x part counts: 10 * 0.3 = 3 units on from 1.3, with the 7 along y dropped. The
    // direction's length of 2 does not double the move, and the velocity is used although
    // m_UseInputSpeed is still off.
    mover.MoveByVelocity(Vector3(10, 7, 0), 0.3f);
    EXPECT_NEAR(x(), 4.3f, 2e-3f);
    // The sign of the projected velocity sets the way here: it goes back one unit while
    // m_MoveForward is still true.
    mover.MoveByVelocity(Vector3(-10, 0, 0), 0.1f);
    EXPECT_NEAR(x(), 3.3f, 2e-3f);
    // From 3.3 this aims at 103.3 on a path that ends at 10; the next call aims at -90.
    mover.MoveByVelocity(Vector3(100, 0, 0), 1);
    EXPECT_NEAR(x(), 10, 1e-5f) << "a target beyond the end stops there";
    mover.MoveByVelocity(Vector3(-100, 0, 0), 1);
    EXPECT_NEAR(x(), 0, 1e-5f) << "and beyond the start";

    // Gliding: no faster than the velocity towards the point.
    mover.m_SmoothMove = true;
    mover.MoveByVelocity(Vector3(5, 0, 0), 0.1f);
    EXPECT_GT(x(), 0);
    // 5 units/s for 0.1 s allows at most half a unit. Only the bounds are checked, with a little
    // room for rounding.
    EXPECT_LE(x(), 0.5f + 1e-5f);
}

struct StableCase {
    const char* name;
    Engine::Vector2 velocity;
    Engine::Vector2 afterOneStep;
};
void PrintTo(const StableCase& c, std::ostream* os) { *os << c.name; }

class StablerTableTest : public MovementTest, public ::testing::WithParamInterface<StableCase> {};

// Defaults: a band of 1 to 2 units/s with 0.2 of tolerance, closed in 0.1 s; steps of 0.02 s.
TEST_P(StablerTableTest, PushesOrHoldsBackA2DBodyOnlyOutsideItsBand) {
    const StableCase& c = GetParam();
    Engine::Physics2DSystem physics(world, Engine::PhysicsWorld2DDef{Engine::Vector2(0, 0)});
    Engine::SceneObject& object = world.CreateSceneObject("Ball");
    // Kept inactive until both components are on it, so the stabiliser, which is not handed a
    // body, comes alive with one beside it.
    object.SetActive(false);
    auto& body = object.AddComponent<Engine::Rigidbody2D>();
    object.AddComponent<Tovik::Framework::Physics2D::VelocityStabler>();
    object.SetActive(true);
    // Set after activation and before the only step, so the step starts from exactly this
    // velocity.
    body.SetVelocity(c.velocity);
    world.Frame(0.03);  // one physics step
    EXPECT_NEAR(body.GetVelocity().x, c.afterOneStep.x, 1e-4f);
    EXPECT_NEAR(body.GetVelocity().y, c.afterOneStep.y, 1e-4f);
}

// The push is the mass times the missing speed over 0.1 s, so a step of 0.02 s closes a fifth of
// the difference to the nearer edge. From 0.5 that is (1 - 0.5) / 5 = 0.1, giving 0.6; from 3 it
// is (2 - 3) / 5 = -0.2, giving 2.8. The tolerance only decides whether to act: 0.85 is above 1 -
// 0.2 and stays, while 0.5 is aimed at 1 and not at 0.8. A body at rest gives no direction to push
// along.
INSTANTIATE_TEST_SUITE_P(
    Speeds, StablerTableTest,
    ::testing::Values(StableCase{"SlowIsPushedByMassTimesHalfOverATenth", {0.5f, 0}, {0.6f, 0}},
                      StableCase{"SlowAlongItsOwnMotion", {0, -0.3f}, {0, -0.44f}},
                      StableCase{"WithinTheToleranceIsLeftAlone", {0, 0.85f}, {0, 0.85f}},
                      StableCase{"InsideTheBandIsLeftAlone", {1.1f, 0}, {1.1f, 0}},
                      StableCase{"FastIsHeldBack", {0, 3}, {0, 2.8f}},
                      StableCase{"AtRestHasNoDirection", {0, 0}, {0, 0}}),
    Testing::ByName());

TEST_F(MovementTest, ASceneFileWiresARailThatChasesARunnerAndRefusesAMoverThatIsNotOne) {
    Engine::Physics2DSystem physics(world, Engine::PhysicsWorld2DDef{Engine::Vector2(0, 0)});
    Testing::TempFolder folder("sarvo-chase");
    std::filesystem::create_directories(folder.Path() + "/scenes");
    // The parts are joined by id. The updater asks the chase for a velocity and hands it to the
    // mover; the chase measures from the rail's path information to the runner's body. A project
    // direction on the mover makes it follow the velocity's x part instead of the path's own time.
    std::ofstream(folder.Path() + "/scenes/Chase.scene.json") << R"({"objects": [
      {"name": "Runner", "position": [6, 0, 0], "components": [
        {"type": "Engine.Rigidbody2D", "id": "body", "fields": {"m_GravityScale": 0}},
        {"type": "Tovik.Framework.ControlledMovement.Rigidbody2DChaseInfo", "id": "runner",
         "fields": {"m_Rigidbody": {"ref": "body"}}}]},
      {"name": "Rail", "components": [
        {"type": "Engine.PathAnimation", "id": "path", "fields": {
          "m_Waypoints": [[0, 0, 0], [40, 0, 0]], "m_Duration": 8, "m_Ease": 1, "m_AutoPlay": false}},
        {"type": "Tovik.Framework.ControlledMovement.PathChaseInfo", "id": "rail", "fields": {"m_Path": {"ref": "path"}}},
        {"type": "Tovik.Framework.ControlledMovement.PathMover", "id": "mover", "fields": {
          "m_Path": {"ref": "path"}, "m_ProjectDirection": [1, 0, 0], "m_SmoothMove": false}}]},
      {"name": "Chase", "components": [
        {"type": "Tovik.Framework.ControlledMovement.StraightRangeDistanceChasingVelocity", "id": "chase",
         "fields": {"m_Chaser": {"ref": "rail"}, "m_Chasee": {"ref": "runner"}}},
        {"type": "Tovik.Framework.ControlledMovement.FixedRateMoveUpdater", "fields": {
          "m_VelocityCalculator": {"ref": "chase"}, "m_VelocityMover": {"ref": "mover"}}}]}]})";
    // The reference itself can be found, but it names a plain object with no mover on it, so the
    // load has to fail on the kind of thing referred to.
    std::ofstream(folder.Path() + "/scenes/Bad.scene.json") << R"({"objects": [
      {"name": "Plain", "id": "plain"},
      {"name": "Chase", "components": [{"type": "Tovik.Framework.ControlledMovement.FrameRateMoveUpdater",
        "fields": {"m_VelocityMover": {"ref": "plain"}}}]}]})";
    Engine::AssetStore store(world, folder.Path());
    Engine::SceneManager scenes(world, store);
    // On failure the last log entry is printed, since the return value alone gives no reason.
    ASSERT_TRUE(scenes.LoadSceneNow("scenes/Chase")) << (log.Entries().empty() ? "" : log.Entries().back().message);
    Engine::Rigidbody2D* body = world.FindComponent<Engine::Rigidbody2D>();
    ASSERT_NE(body, nullptr);
    body->SetVelocity(Engine::Vector2(1, 0));
    const Engine::Transform& rail = world.Find("Rail")->GetTransform();
    const Engine::Transform& runner = world.Find("Runner")->GetTransform();
    // The gap starts at 6, so the chase begins near 1 + (4 / 3) * 2 = 3.7 units/s against the
    // runner's 1. In half a second the rail gets well past one unit, while the runner covers half
    // of one.
    world.RunFrames(30, 1.0 / 60);
    EXPECT_GT(rail.GetPosition().x, 1.0f) << "far behind: faster than the runner";
    world.RunFrames(600, 1.0 / 60);
    // At a gap of 2 the chase's speed is 1, the same as the runner's, so the gap settles there.
    // The excess over 2 shrinks by about two thirds of itself a second, and after 10.5 s only a
    // few thousandths of the first 4 units are left. The rail is then near 14.5 of its 40 units,
    // so the path's end plays no part.
    const float gap = runner.GetPosition().x - rail.GetPosition().x;
    EXPECT_GT(gap, 1.9f);
    EXPECT_LT(gap, 2.05f) << "caught up to the near distance, then keeps pace";

    EXPECT_FALSE(scenes.LoadSceneNow("scenes/Bad"));
    ASSERT_FALSE(log.Entries().empty());
    // The last entry has to name the file, the field and the interface that was wanted, so that
    // the author of a scene can find the bad reference.
    const std::string& message = log.Entries().back().message;
    EXPECT_NE(message.find("Bad.scene.json"), std::string::npos) << message;
    EXPECT_NE(message.find("m_VelocityMover"), std::string::npos) << message;
    EXPECT_NE(message.find("IVelocityMover"), std::string::npos) << message;
}

}  // namespace
