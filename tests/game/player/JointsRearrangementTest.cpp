// The spring spine of the character scene: building the chain, the limits on adding and removing,
// removals within one frame, the limits every bend writes, the game-over pose, and the chain's
// real bending and straightening on Bullet.
#include "PlayerFixture.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>
#include "testing/ParamName.h"

namespace {

using namespace PlayerTests;

class JointsRearrangementTest : public PlayerTest {
protected:
    void SetUp() override { LoadCharacter(); }

    // The upper body sits on the top of spring `i` (0-based) and is joined to it.
    void ExpectUpperBodyOn(size_t i) {
        Rigidbody& body = SpringBody(i);
        EXPECT_EQ(upper->GetConnectedBody(), &body);
        EXPECT_TRUE(Vector3::ApproxEqual(upper->GetTransform().GetPosition(), EndOf(body), 1e-4f));
    }
    // Sets the bend multiplier to a straight line through (0, 0) and (10, 1): f(count) = count / 10.
    void UseLinearMultiplier() {
        fields.Set(*spine, "m_BendMultiplier", Json{{"keys", {{0, 0, 0.1, 0.1}, {10, 1, 0.1, 0.1}}}});
    }
    void ExpectLimits(float min, float max) {
        ASSERT_FALSE(spine->Joints().empty());
        for (const auto& joint : spine->Joints()) {
            const JointLimitsData l = joint->GetLimits();
            EXPECT_FLOAT_EQ(l.m_Min, min);
            EXPECT_FLOAT_EQ(l.m_Max, max);
            EXPECT_EQ(l.m_Bounciness, 0.0f);
            EXPECT_EQ(l.m_BounceMinVelocity, 0.0f);
            EXPECT_EQ(l.m_ContactDistance, 0.0f);
            EXPECT_TRUE(joint->GetUseLimits());  // the template's switch stays
        }
    }
    // Height of the head above the hips and how far back (-z) it is from them.
    float HeadHeight() const { return world.Find("Head")->GetTransform().GetPosition().y - hips->GetTransform().GetPosition().y; }
    float HeadBack() const { return hips->GetTransform().GetPosition().z - world.Find("Head")->GetTransform().GetPosition().z; }
};

TEST_F(JointsRearrangementTest, InitializeStacksTheSpringsFromTheRootAndPutsTheUpperBodyOnTop) {
    spine->Initialize(5);
    EXPECT_EQ(spine->GetSpringsCount(), 5);
    EXPECT_EQ(spine->InitialSpringCount(), 5);
    ASSERT_EQ(spine->Joints().size(), 5u);
    for (size_t i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        SceneObject& spring = SpringObject(i);
        EXPECT_EQ(spring.GetParent(), &spine->GetSceneObject());
        EXPECT_EQ(spine->Joints()[i].Get(), spring.GetComponent<HingeJoint>());
        Rigidbody* below = i == 0 ? hips : &SpringBody(i - 1);
        EXPECT_EQ(spine->Joints()[i]->GetConnectedBody(), below);
        EXPECT_TRUE(Vector3::ApproxEqual(spring.GetTransform().GetPosition(), EndOf(*below), 1e-4f));
    }
    ExpectUpperBodyOn(4);
    // The hips' End is 0.1 above them and every spring 0.2 tall: the upper body 1.1 above the hips.
    EXPECT_NEAR(upper->GetTransform().GetPosition().y - hips->GetTransform().GetPosition().y, 1.1f, 1e-4f);
}

TEST_F(JointsRearrangementTest, AddingAtTheMaximumAddsNothingAndLeavesTheUpperBody) {
    fields.Set(*spine, "m_MaxSprings", 3);
    spine->Initialize(5);  // the last two are refused
    EXPECT_EQ(spine->GetSpringsCount(), 3);
    EXPECT_EQ(spine->MaxSprings(), 3);
    const Vector3 at = upper->GetTransform().GetPosition();
    spine->AddSpring();
    EXPECT_EQ(spine->GetSpringsCount(), 3);
    EXPECT_EQ(spine->Joints().size(), 3u);
    EXPECT_EQ(upper->GetTransform().GetPosition(), at);
    ExpectUpperBodyOn(2);
}

struct RefusedRemoval {
    const char* name;
    int minSprings;
    int springs;
};

class RemovalRefusedTest : public JointsRearrangementTest, public ::testing::WithParamInterface<RefusedRemoval> {};

TEST_P(RemovalRefusedTest, ReturnsFalseAndChangesNothing) {
    fields.Set(*spine, "m_MinSprings", GetParam().minSprings);
    spine->Initialize(GetParam().springs);
    Frames(1);
    const size_t top = static_cast<size_t>(GetParam().springs) - 1;
    EXPECT_FALSE(spine->RemoveSpring());
    Frames(1);
    EXPECT_EQ(spine->GetSpringsCount(), GetParam().springs);
    EXPECT_EQ(spine->Joints().size(), static_cast<size_t>(GetParam().springs));
    EXPECT_EQ(upper->GetConnectedBody(), &SpringBody(top));
}

INSTANTIATE_TEST_SUITE_P(AtTheMinimum, RemovalRefusedTest,
                         ::testing::Values(RefusedRemoval{"MinimumOneWithOneSpring", 1, 1},
                                           RefusedRemoval{"MinimumThreeWithThreeSprings", 3, 3},
                                           RefusedRemoval{"MinimumZeroWithOnlyTheFirstSpring", 0, 1}),
                         ::Testing::ByName());

TEST_F(JointsRearrangementTest, ThreeRemovalsInOneFrameAllSucceedAndTheCountFollowsAtTheFrameEnd) {
    spine->Initialize(5);
    Frames(5);
    EXPECT_TRUE(spine->RemoveSpring());
    EXPECT_TRUE(spine->RemoveSpring());
    EXPECT_TRUE(spine->RemoveSpring());
    EXPECT_EQ(spine->GetSpringsCount(), 5);  // the removed ones go at the end of the frame
    EXPECT_EQ(spine->Joints().size(), 2u);
    EXPECT_TRUE(SpringObject(2).IsDestroying());
    EXPECT_TRUE(SpringObject(4).IsDestroying());
    ExpectUpperBodyOn(1);
    Frames(1);
    EXPECT_EQ(spine->GetSpringsCount(), 2);
    EXPECT_EQ(upper->GetConnectedBody(), &SpringBody(1));
    Frames(25);
    // The upper body stays on the shorter chain: 0.1 + 2 × 0.2 above the hips.
    EXPECT_NEAR(upper->GetTransform().GetPosition().y - hips->GetTransform().GetPosition().y, 0.5f, 0.02f);
}

struct BendCase {
    const char* name;
    float min, max;           // the request; max is NaN for the one-sided form
    float limitMin, limitMax;  // the limits written with f = 0.5 (five springs)
};

class BendLimitsTest : public JointsRearrangementTest, public ::testing::WithParamInterface<BendCase> {};

TEST_P(BendLimitsTest, WritesTheSameCompleteLimitsToEveryJoint) {
    const BendCase& c = GetParam();
    UseLinearMultiplier();
    spine->Initialize(5);
    spine->BendSprings(-30);  // something else first, so every case overwrites
    if (std::isnan(c.max)) spine->BendSprings(c.min);
    else spine->BendSprings(c.min, c.max);
    ExpectLimits(c.limitMin, c.limitMax);
}

constexpr float kOneSided = std::numeric_limits<float>::quiet_NaN();

INSTANTIATE_TEST_SUITE_P(
    Requests, BendLimitsTest,
    ::testing::Values(BendCase{"BelowTheMinimumIsClamped", -200, kOneSided, -45, 0},  // -90 × 0.5
                      BendCase{"ForwardLimitIsTheMinimum", 90, kOneSided, 45, 0},      // 90 × 0.5, max 0
                      BendCase{"ZeroStraightens", 0, kOneSided, 0, 0},
                      BendCase{"WithinTheRange", -20, kOneSided, -10, 0},
                      BendCase{"BothLimitsClamped", -200, 200, -45, 45},
                      BendCase{"BothLimitsWithin", -30, 10, -15, 5}),
    ::Testing::ByName());

TEST_F(JointsRearrangementTest, TheFactorFollowsTheSpringCountAndResetStraightens) {
    UseLinearMultiplier();
    spine->Initialize(8);
    spine->BendSprings(-50);
    ExpectLimits(-40, 0);  // -50 × 8 / 10
    spine->ResetJoints();
    ExpectLimits(0, 0);

    // A bend writes the limits only: a joint whose limits are switched off keeps them off.
    HingeJoint& first = *spine->Joints()[0];
    first.SetLimits(false, first.GetLimits());
    spine->BendSprings(-50);
    EXPECT_FALSE(first.GetUseLimits());
    EXPECT_FLOAT_EQ(first.GetLimits().m_Min, -40.0f);
}

TEST_F(JointsRearrangementTest, ASpringAddedToABentChainContinuesItsTopSegment) {
    spine->Initialize(3);
    Frames(5);
    spine->BendSprings(-90);
    Frames(30);
    Rigidbody& top = SpringBody(2);
    const Quaternion topRotation = top.GetTransform().GetRotation();
    ASSERT_GT(Vector3::Angle(topRotation * Vector3::Up(), Vector3::Up()), 30.0f);  // really bent
    spine->AddSpring();
    SceneObject& added = SpringObject(3);
    EXPECT_TRUE(Quaternion::ApproxEqual(added.GetTransform().GetRotation(), topRotation));
    EXPECT_TRUE(Vector3::ApproxEqual(added.GetTransform().GetPosition(), EndOf(top), 1e-4f));
    EXPECT_TRUE(Quaternion::ApproxEqual(upper->GetTransform().GetRotation(), topRotation));
    ExpectUpperBodyOn(3);
}

TEST_F(JointsRearrangementTest, GameOverTweensTheUpperBodyMeshOverOneSecond) {
    Transform& mesh = world.Find("Mesh")->GetTransform();
    spine->GameOverArrangement();
    Frames(25);
    const Vector3 halfway = mesh.GetLocalPosition();
    EXPECT_GT(halfway.x, 0.0f);
    EXPECT_LT(halfway.x, 0.3f);  // moving, not snapped
    Frames(30);
    EXPECT_TRUE(Vector3::ApproxEqual(mesh.GetLocalPosition(), Vector3(0.3f, -1.5f, -0.58f), 1e-4f));
    EXPECT_TRUE(Quaternion::ApproxEqual(mesh.GetLocalRotation(), Quaternion::Euler(90, 0, 0), 0.01f));
}

// The spine as the game uses it, on real physics: hinge springs pull every segment back as far as
// the limits let them, so a bend folds the chain back and a bend of 0 stands it up again.
TEST_F(JointsRearrangementTest, AFiveSpringSpineBendsBackAndStraightensOnRelease) {
    spine->Initialize(5);
    Frames(25);
    const float standing = HeadHeight();
    EXPECT_NEAR(standing, 1.1f + 0.6f, 0.02f);  // hips' End 0.1, five springs of 0.2, head 0.6 up
    EXPECT_NEAR(HeadBack(), 0.0f, 0.02f);

    spine->BendSprings(-90);  // f(5) = 0.32 in the scene: each hinge may fold 28.8 degrees back
    const int bent = FramesUntil([&] { return spine->Joints().back()->GetAngle() < -0.9f * 28.8f; }, 50);
    EXPECT_GT(bent, 0);
    EXPECT_LE(bent, 15);  // within 0.3 s
    Frames(25);
    for (const auto& joint : spine->Joints()) EXPECT_NEAR(joint->GetAngle(), -28.8f, 3.0f);
    // Five hinges of 28.8 degrees: the chain is an arc turning 144 degrees, the head far behind.
    EXPECT_GT(HeadBack(), 0.8f);
    EXPECT_LT(HeadHeight(), standing - 0.8f);
    EXPECT_NEAR(Vector3::Angle(upper->GetTransform().Up(), Vector3::Up()), 144.0f, 8.0f);

    spine->BendSprings(0);
    const int straight = FramesUntil([&] { return HeadBack() < 0.05f; }, 50);
    EXPECT_GT(straight, 0);
    EXPECT_LE(straight, 15);  // within 0.3 s
    Frames(40);
    for (const auto& joint : spine->Joints()) EXPECT_NEAR(joint->GetAngle(), 0.0f, 1.0f);
    EXPECT_NEAR(HeadHeight(), standing, 0.02f);
}

TEST_F(JointsRearrangementTest, MoreSpringsMakeATallerBodyThatStillBendsAndStraightens) {
    spine->Initialize(5);
    Frames(10);
    const float fiveTall = HeadHeight();
    for (int i = 0; i < 3; ++i) spine->AddSpring();
    Frames(25);
    EXPECT_NEAR(HeadHeight() - fiveTall, 3 * 0.2f, 0.02f);
    spine->BendSprings(-90);
    Frames(40);
    EXPECT_GT(HeadBack(), 1.0f);
    spine->BendSprings(0);
    EXPECT_GT(FramesUntil([&] { return HeadBack() < 0.05f; }, 25), 0);
    Frames(100);  // a longer chain rings longer
    EXPECT_NEAR(HeadHeight() - fiveTall, 3 * 0.2f, 0.05f);
}

// The carry after a move of the character puts every body's physics pose at its transform's world
// pose, and leaves each transform's local pose where Transform::SetPosition and SetRotation would
// from that world pose: bit for bit, as the stored Level01 replay needs it. A bent chain, the
// character moved and turned: the bodies under the spine and the others.
TEST_F(JointsRearrangementTest, TheCarryPutsEveryBodyAtItsTransformToTheBit) {
    spine->Initialize(5);
    spine->BendSprings(-90);
    Frames(20);
    Transform& character = player->GetTransform();
    character.SetPositionAndRotation(character.GetPosition() + Vector3(0.37f, 0.0f, 1.91f),
                                     Quaternion::Euler(Vector3(0.0f, 17.0f, 0.0f)) * character.GetRotation());
    std::vector<Rigidbody*> bodies{hips, upperBody};
    for (size_t i = 0; i < spine->GetSceneObject().ChildCount(); ++i) bodies.push_back(&SpringBody(i));
    struct Expected {
        Vector3 position, localPosition;
        Quaternion rotation, localRotation;
    };
    std::vector<Expected> expected;
    for (Rigidbody* body : bodies) {
        const Transform& t = body->GetTransform();
        const Vector3 p = t.GetPosition();
        const Quaternion r = t.GetRotation();
        const Transform* parent = t.GetParent();
        ASSERT_NE(parent, nullptr);
        expected.push_back({p, parent->InverseTransformPoint(p), r,
                            (Quaternion::Inverse(parent->GetRotation()) * r).Normalized()});
    }
    spine->CarryWithCharacter();
    auto same = [](const auto& a, const auto& b) { return std::memcmp(&a, &b, sizeof a) == 0; };
    for (size_t i = 0; i < bodies.size(); ++i) {
        SCOPED_TRACE(bodies[i]->GetSceneObject().GetName());
        const Transform& t = bodies[i]->GetTransform();
        EXPECT_TRUE(Vector3::ApproxEqual(bodies[i]->GetPosition(), expected[i].position, 1e-5f));
        EXPECT_TRUE(Quaternion::ApproxEqual(bodies[i]->GetRotation(), expected[i].rotation));
        EXPECT_TRUE(same(t.GetLocalPosition(), expected[i].localPosition));
        EXPECT_TRUE(same(t.GetLocalRotation(), expected[i].localRotation));
    }
}

}  // namespace
