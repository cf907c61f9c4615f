// The pieces around the spine: the upward perpendicular, the stretched bending collider, the
// chest-bone correction after the frame's updates, and the joint-less spring arranger.
#include "PlayerFixture.h"

#include "engine/physics/Collider.h"
#include "game/player/BendingCollider.h"
#include "game/player/RearrangeSprings.h"
#include "game/player/UpperBodyCorrection.h"
#include "game/player/VectorUtilities.h"

#include <cmath>
#include <memory>
#include "testing/ParamName.h"

namespace {

using namespace PlayerTests;
using Tovik::Framework::VectorUtilities;

// ---- VectorUtilities.GetUpwardPrependicular ------------------------------------------------------

struct PerpendicularCase {
    const char* name;
    Vector3 v;
    Vector3 expected;
};

class UpwardPerpendicularTest : public ::testing::TestWithParam<PerpendicularCase> {};

TEST_P(UpwardPerpendicularTest, IsUnitPerpendicularAndNeverPointsDown) {
    const PerpendicularCase& c = GetParam();
    const Vector3 p = VectorUtilities::GetUpwardPrependicular(c.v);
    EXPECT_TRUE(Vector3::ApproxEqual(p, c.expected, 1e-5f)) << p.x << ", " << p.y << ", " << p.z;
    if (c.expected == Vector3::Zero()) return;
    EXPECT_NEAR(p.Magnitude(), 1.0f, 1e-5f);
    EXPECT_NEAR(Vector3::Dot(p, c.v), 0.0f, 1e-5f);
    EXPECT_GE(p.y, 0.0f);
}

const float kRoot5 = std::sqrt(5.0f), kRoot10 = std::sqrt(10.0f), kRoot6 = std::sqrt(6.0f);

INSTANTIATE_TEST_SUITE_P(
    Vectors, UpwardPerpendicularTest,
    ::testing::Values(
        PerpendicularCase{"HorizontalGivesUp", Vector3(1, 0, 2), Vector3(0, 1, 0)},
        PerpendicularCase{"ZeroGivesUp", Vector3(0, 0, 0), Vector3(0, 1, 0)},
        PerpendicularCase{"VerticalGivesZero", Vector3(0, 5, 0), Vector3(0, 0, 0)},
        PerpendicularCase{"DownGivesZero", Vector3(0, -3, 0), Vector3(0, 0, 0)},
        // z = 0: (-y sign(x), x sign(x), 0) normalised
        PerpendicularCase{"InTheXYPlaneRight", Vector3(2, 1, 0), Vector3(-1, 2, 0) / kRoot5},
        PerpendicularCase{"InTheXYPlaneLeft", Vector3(-2, 1, 0), Vector3(1, 2, 0) / kRoot5},
        // x = 0: (0, z sign(z), -y sign(z)) normalised
        PerpendicularCase{"InTheYZPlaneForward", Vector3(0, 1, 3), Vector3(0, 3, -1) / kRoot10},
        PerpendicularCase{"InTheYZPlaneBack", Vector3(0, 1, -3), Vector3(0, 3, 1) / kRoot10},
        // (-z, 0, x) × (x, y, z) = (-xy, x² + z², -yz) = (-1, 2, -1) for (1, 1, 1)
        PerpendicularCase{"General", Vector3(1, 1, 1), Vector3(-1, 2, -1) / kRoot6},
        PerpendicularCase{"GeneralPointingDown", Vector3(1, -1, 1), Vector3(1, 2, 1) / kRoot6}),
    ::Testing::ByName());

// ---- BendingCollider ---------------------------------------------------------------------------------

struct StretchCase {
    const char* name;
    Vector3 offset;   // end point minus start point
    float scaleY;     // the collider object's scale in y
    float height;     // expected capsule height
    Vector3 look;     // expected forward of the body
};

class BendingColliderTest : public PlayerTest, public ::testing::WithParamInterface<StretchCase> {};

TEST_P(BendingColliderTest, SpansTheTwoPointsEveryStep) {
    const StretchCase& c = GetParam();
    const Vector3 from(1, 2, 3);
    SceneObject& start = world.CreateSceneObject("Start");
    start.GetTransform().SetPosition(from);
    SceneObject& end = world.CreateSceneObject("End");
    end.GetTransform().SetPosition(from + c.offset);
    SceneObject& bender = world.CreateSceneObject("Bender");
    bender.SetActive(false);  // fields first, as a scene sets them before the components wake
    bender.GetTransform().SetLocalScale(Vector3(1, c.scaleY, 1));
    auto& body = bender.AddComponent<Rigidbody>();  // authored dynamic: made kinematic on creation
    auto& capsule = bender.AddComponent<CapsuleCollider>();
    capsule.SetRadius(0.1f);
    auto& stretch = bender.AddComponent<BendingCollider>();
    fields.SetRef(stretch, "m_StartPoint", &start.GetTransform());
    fields.SetRef(stretch, "m_EndPoint", &end.GetTransform());
    bender.SetActive(true);
    EXPECT_TRUE(body.IsKinematic());

    Frames(2);
    EXPECT_TRUE(Vector3::ApproxEqual(bender.GetTransform().GetPosition(), from + c.offset * 0.5f, 1e-5f));
    EXPECT_TRUE(Vector3::ApproxEqual(bender.GetTransform().Forward(), c.look, 1e-4f));
    EXPECT_NEAR(capsule.GetHeight(), c.height, 1e-5f);

    // It follows the points as they move.
    end.GetTransform().SetPosition(from + Vector3(0, 0, 4));
    Frames(1);
    EXPECT_NEAR(capsule.GetHeight(), 4.0f / c.scaleY, 1e-5f);
    EXPECT_TRUE(Vector3::ApproxEqual(bender.GetTransform().Forward(), Vector3::Forward(), 1e-4f));
}

const float kRoot2 = std::sqrt(2.0f);

INSTANTIATE_TEST_SUITE_P(
    Points, BendingColliderTest,
    ::testing::Values(StretchCase{"Forward", Vector3(0, 0, 2), 1, 2, Vector3(0, 0, 1)},
                      StretchCase{"DiagonalOnAScaledObject", Vector3(0, 1, 1), 2, kRoot2 / 2, Vector3(0, 1, 1) / kRoot2},
                      // straight up: the length counts as 1, whatever the distance
                      StretchCase{"StraightUpOnAScaledObject", Vector3(0, 3, 0), 2, 0.5f, Vector3(0, 1, 0)},
                      StretchCase{"StraightUpAndShort", Vector3(0, 0.25f, 0), 1, 1, Vector3(0, 1, 0)}),
    ::Testing::ByName());

// ---- UpperBodyCorrection ---------------------------------------------------------------------------

// Poses the bone during the frame updates, as an animation does.
class Poser final : public Component {
public:
    Transform* bone = nullptr;

protected:
    void OnFrame() override { bone->SetLocalPosition(Vector3(0, 5, 0)); }
};

using UpperBodyCorrectionTest = PlayerTest;

TEST_F(UpperBodyCorrectionTest, PutsTheChestBoneOnItsHolderAfterTheFrameUpdates) {
    SceneObject& body = world.CreateSceneObject("AnimatedBody");
    SceneObject& bone = body.CreateChild("Chest");
    bone.GetTransform().SetLocalRotation(Quaternion::Euler(10, 20, 0));
    SceneObject& holder = world.CreateSceneObject("Holder");
    holder.GetTransform().SetPosition(Vector3(0.5f, 1.5f, -0.25f));
    body.AddComponent<Poser>().bone = &bone.GetTransform();

    SceneObject& corrector = world.CreateSceneObject("Corrector");
    corrector.SetActive(false);
    auto& correction = corrector.AddComponent<UpperBodyCorrection>();
    fields.SetRef(correction, "m_ChestBone", &bone.GetTransform());
    fields.SetRef(correction, "m_ChestBoneHolder", &holder.GetTransform());
    corrector.SetActive(true);

    Frames(1);
    EXPECT_TRUE(Vector3::ApproxEqual(bone.GetTransform().GetPosition(), holder.GetTransform().GetPosition(), 1e-5f));
    EXPECT_TRUE(Quaternion::ApproxEqual(bone.GetTransform().GetLocalRotation(), Quaternion::Euler(10, 20, 0)));
    holder.GetTransform().SetPosition(Vector3(-1, 2, 3));
    Frames(1);
    EXPECT_TRUE(Vector3::ApproxEqual(bone.GetTransform().GetPosition(), Vector3(-1, 2, 3), 1e-5f));
}

// ---- RearrangeSprings ----------------------------------------------------------------------------------

class RearrangeSpringsTest : public PlayerTest {
protected:
    RearrangeSpringsTest() : prototype(std::make_unique<SceneObject>("Segment")) {
        prototype->CreateChild("Start");
        prototype->CreateChild("End").GetTransform().SetLocalPosition(Vector3(0, 0.5f, 0));
    }
    // A chain with `count` initial springs, its lower end at (0, 1, 0) and its upper body, the torso,
    // held 0.1 above the last spring's end by its child "Connection" (0.2 below the torso).
    RearrangeSprings& MakeChain(int count, float turnDegrees) {
        lower = &world.CreateSceneObject("Lower");
        lower->GetTransform().SetPosition(Vector3(0, 1, 0));
        torso = &world.CreateSceneObject("Torso");
        torso->GetTransform().SetPosition(Vector3(5, 5, 5));
        SceneObject& connection = torso->CreateChild("Connection");
        connection.GetTransform().SetLocalPosition(Vector3(0, -0.2f, 0));
        SceneObject& chain = world.CreateSceneObject("Chain");
        chain.SetActive(false);
        auto& springs = chain.AddComponent<RearrangeSprings>();
        fields.SetRef(springs, "m_SpringTemplate", prototype.get());
        fields.SetRef(springs, "m_LowerBodyConnection", &lower->GetTransform());
        fields.SetRef(springs, "m_UpperBodyConnection", &connection.GetTransform());
        fields.Set(springs, "m_UpperBodyOffset", Json::array({0, 0.1, 0}));
        fields.Set(springs, "m_CurrentRotation", Json::array({turnDegrees, 0, 0}));
        fields.Set(springs, "m_InitSpringCount", count);
        chain.SetActive(true);
        return springs;
    }
    Vector3 SpringPosition(const RearrangeSprings& r, size_t i) const { return r.Springs()[i]->GetPosition(); }

    std::unique_ptr<SceneObject> prototype;  // inert, as a template prototype is
    SceneObject* lower = nullptr;
    SceneObject* torso = nullptr;
};

TEST_F(RearrangeSpringsTest, LinesTheSpringsUpFromTheLowerConnectionAndCarriesTheUpperBody) {
    RearrangeSprings& r = MakeChain(3, 0);
    Frames(1);  // springs made before the first frame, arranged in its physics step
    ASSERT_EQ(r.Springs().size(), 3u);
    EXPECT_EQ(r.GetSceneObject().ChildCount(), 3u);
    for (size_t i = 0; i < 3; ++i)
        EXPECT_TRUE(Vector3::ApproxEqual(SpringPosition(r, i), Vector3(0, 1 + 0.5f * float(i), 0), 1e-5f)) << i;
    // The last end is at y = 2.5; the connection goes 0.1 above it, the torso 0.2 above that.
    EXPECT_TRUE(Vector3::ApproxEqual(torso->GetTransform().GetPosition(), Vector3(0, 2.8f, 0), 1e-5f));

    lower->GetTransform().SetPosition(Vector3(0, 2, 1));
    Frames(1);
    EXPECT_TRUE(Vector3::ApproxEqual(SpringPosition(r, 2), Vector3(0, 3, 1), 1e-5f));
    EXPECT_TRUE(Vector3::ApproxEqual(torso->GetTransform().GetPosition(), Vector3(0, 3.8f, 1), 1e-5f));

    r.Initialize();  // three more, without a limit
    EXPECT_EQ(r.Springs().size(), 6u);
}

TEST_F(RearrangeSpringsTest, TurnsEachSpringOnceInTheFirstStepAndMovesInOwnAxesAfter) {
    RearrangeSprings& r = MakeChain(2, 30);
    Frames(1);
    const Quaternion turn = Quaternion::AngleAxis(30, Vector3::Right());
    for (size_t i = 0; i < 2; ++i) {
        EXPECT_TRUE(Quaternion::ApproxEqual(r.Springs()[i]->GetRotation(), turn)) << i;
        // Turned about its own start, which is its origin: it stays where the move put it.
        EXPECT_TRUE(Vector3::ApproxEqual(SpringPosition(r, i), Vector3(0, 1 + 0.5f * float(i), 0), 1e-5f)) << i;
    }
    Frames(1);
    EXPECT_TRUE(Quaternion::ApproxEqual(r.Springs()[0]->GetRotation(), turn));  // not turned again
    // Spring 1 moves by the world offset from its start to spring 0's end, read in its own axes.
    const Vector3 end0 = Vector3(0, 1, 0) + turn * Vector3(0, 0.5f, 0);
    const Vector3 start1(0, 1.5f, 0);
    EXPECT_TRUE(Vector3::ApproxEqual(SpringPosition(r, 1), start1 + turn * (end0 - start1), 1e-5f));
}

TEST_F(RearrangeSpringsTest, SkipsSpringsThatAreGoneAndDoesNothingWithoutSprings) {
    RearrangeSprings& r = MakeChain(3, 0);
    Frames(1);
    Object::Destroy(&r.Springs()[1]->GetSceneObject());
    Frames(1);
    ASSERT_TRUE(r.Springs()[1].IsEmpty());
    lower->GetTransform().SetPosition(Vector3(0, 0, 0));
    Frames(1);
    EXPECT_TRUE(Vector3::ApproxEqual(SpringPosition(r, 0), Vector3(0, 0, 0), 1e-5f));
    EXPECT_TRUE(Vector3::ApproxEqual(SpringPosition(r, 2), Vector3(0, 2, 0), 1e-5f));  // not moved
    EXPECT_TRUE(Vector3::ApproxEqual(torso->GetTransform().GetPosition(), Vector3(0, 2.8f, 0), 1e-5f));

    RearrangeSprings& empty = MakeChain(0, 30);
    const Vector3 at = torso->GetTransform().GetPosition();
    Frames(3);
    EXPECT_TRUE(empty.Springs().empty());
    EXPECT_EQ(torso->GetTransform().GetPosition(), at);
}

}  // namespace
