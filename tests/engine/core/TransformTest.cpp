// Transform math through a rotated, non-uniformly scaled parent.
#include "CoreFixture.h"

#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"

#include <cstdint>
#include <cstring>
#include <functional>
#include <vector>

namespace CoreTests {
namespace {

using namespace Engine;

::testing::AssertionResult Near(const Vector3& actual, const Vector3& expected, float eps = 1e-4f) {
    if (Vector3::ApproxEqual(actual, expected, eps)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << actual << " is not " << expected;
}

::testing::AssertionResult Same(const Quaternion& actual, const Quaternion& expected) {
    if (Quaternion::ApproxEqual(actual, expected, 0.01f)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << actual << " is not " << expected;
}

// The parent P at (1, 2, 3), turned 90 degrees about y, scaled (2, 1, 1). Its local x axis points
// along world -z and its local z axis along world +x (turning +90 about y takes z to x).
class TransformTest : public CoreTest {
protected:
    TransformTest() {
        parent.SetLocalPosition({1, 2, 3});
        parent.SetLocalRotation(Quaternion::Euler(0, 90, 0));
        parent.SetLocalScale({2, 1, 1});
    }
    Transform& parent = world.CreateSceneObject("P").GetTransform();
};

TEST_F(TransformTest, ChildWorldPositionGoesThroughParentScaleRotationAndPosition) {
    Transform& child = parent.GetSceneObject().CreateChild("C").GetTransform();
    child.SetLocalPosition({1, 1, 1});
    // Scaled: (2, 1, 1). Turned: x=2 goes to z=-2, z=1 goes to x=1: (1, 1, -2). Moved: (2, 3, 1).
    EXPECT_TRUE(Near(child.GetPosition(), {2, 3, 1}));
}

TEST_F(TransformTest, SetPositionRoundTripsThroughTheParent) {
    Transform& child = parent.GetSceneObject().CreateChild("C").GetTransform();
    child.SetPosition({5, -1, 2});
    EXPECT_TRUE(Near(child.GetPosition(), {5, -1, 2}));
    // (5, -1, 2) - (1, 2, 3) = (4, -3, -1); turned back: (1, -3, 4); unscaled: (0.5, -3, 4).
    EXPECT_TRUE(Near(child.GetLocalPosition(), {0.5f, -3, 4}));
}

struct ReparentCase {
    const char* name;
    bool worldPositionStays;
    Vector3 localPosition, worldPosition;
    float worldTurnAboutY;  // degrees
    Vector3 lossyScale;
};
void PrintTo(const ReparentCase& c, std::ostream* os) { *os << c.name; }

// The object starts at the root at (2, 3, 1), unturned, unscaled.
const ReparentCase kReparentCases[] = {
    // World placement kept: local (1, 1, 1) is where (2, 3, 1) lies under P (see above).
    {"KeepsWorldPlacement", true, {1, 1, 1}, {2, 3, 1}, 0, {1, 1, 1}},
    // Local placement kept: (2, 3, 1) scaled (4, 3, 1), turned (1, 3, -4), moved (2, 5, -1).
    {"KeepsLocalPlacement", false, {2, 3, 1}, {2, 5, -1}, 90, {2, 1, 1}},
};

class ReparentTest : public TransformTest, public ::testing::WithParamInterface<ReparentCase> {};

TEST_P(ReparentTest, SetParent) {
    const ReparentCase& c = GetParam();
    Transform& object = world.CreateSceneObject("O").GetTransform();
    object.SetLocalPosition({2, 3, 1});
    object.SetParent(&parent, c.worldPositionStays);
    ASSERT_EQ(object.GetParent(), &parent);
    EXPECT_TRUE(Near(object.GetLocalPosition(), c.localPosition));
    EXPECT_TRUE(Near(object.GetPosition(), c.worldPosition));
    EXPECT_TRUE(Same(object.GetRotation(), Quaternion::Euler(0, c.worldTurnAboutY, 0)));
    EXPECT_TRUE(Near(object.GetLossyScale(), c.lossyScale));
}

INSTANTIATE_TEST_SUITE_P(Core, ReparentTest, ::testing::ValuesIn(kReparentCases),
                         [](const auto& test) { return std::string(test.param.name); });

// Moving to the end of the siblings reorders only the list it is in (a parent's children or the
// scene's roots) and leaves the placement alone.
TEST_F(TransformTest, SetAsLastSiblingMovesOnlyWithinItsOwnList) {
    SceneObject& p = parent.GetSceneObject();
    SceneObject& a = p.CreateChild("A");
    SceneObject& b = p.CreateChild("B");
    SceneObject& c = p.CreateChild("C");
    a.GetTransform().SetLocalPosition({1, 1, 1});
    const Vector3 placed = a.GetTransform().GetPosition();
    a.GetTransform().SetAsLastSibling();
    EXPECT_EQ(&p.GetChild(0), &b);
    EXPECT_EQ(&p.GetChild(1), &c);
    EXPECT_EQ(&p.GetChild(2), &a);
    EXPECT_EQ(a.GetSiblingIndex(), 2u);
    EXPECT_EQ(a.GetParent(), &p);
    EXPECT_TRUE(Near(a.GetTransform().GetPosition(), placed));
    c.SetAsLastSibling();
    EXPECT_EQ(b.GetSiblingIndex(), 0u);
    EXPECT_EQ(a.GetSiblingIndex(), 1u);
    EXPECT_EQ(c.GetSiblingIndex(), 2u);
    c.SetAsLastSibling();  // already last
    EXPECT_EQ(c.GetSiblingIndex(), 2u);

    SceneObject& root = world.CreateSceneObject("Other root");
    EXPECT_EQ(p.GetSiblingIndex(), 0u);
    p.SetAsLastSibling();
    EXPECT_EQ(root.GetSiblingIndex(), 0u);
    EXPECT_EQ(p.GetSiblingIndex(), 1u);
    EXPECT_EQ(p.ChildCount(), 3u);
}

TEST_F(TransformTest, EulerAnglesRoundTripThroughTheParent) {
    Transform& child = parent.GetSceneObject().CreateChild("C").GetTransform();
    const Vector3 angles[] = {{30, 45, 10}, {320, 200, 300}, {60, 330, 170}};
    for (const Vector3& e : angles) {
        child.SetEulerAngles(e);
        EXPECT_TRUE(Near(child.GetEulerAngles(), e, 0.01f));
        EXPECT_TRUE(Same(child.GetRotation(), Quaternion::Euler(e)));
        EXPECT_TRUE(Same(parent.GetRotation() * child.GetLocalRotation(), Quaternion::Euler(e)));
    }
}

TEST_F(TransformTest, LookAtThroughTheParent) {
    Transform& child = parent.GetSceneObject().CreateChild("C").GetTransform();
    child.SetLocalPosition({1, 1, 1});  // world (2, 3, 1)
    const Vector3 target(4, -2, 7), toTarget = Vector3(target - child.GetPosition()).Normalized();
    child.LookAt(target);
    EXPECT_TRUE(Near(child.Forward(), toTarget));
    EXPECT_NEAR(child.Right().y, 0, 1e-4f);  // the world up keeps the right axis level
    EXPECT_GT(child.Up().y, 0);
    EXPECT_TRUE(Same(child.GetRotation(), Quaternion::LookRotation(toTarget)));

    child.SetRotation(Quaternion::LookRotation({-1, 0, 1}, Vector3::Up()));
    EXPECT_TRUE(Near(child.Forward(), Vector3(-1, 0, 1).Normalized()));
}

// The change stamp moves on with every real change of the world placement: the transform's own
// local values, a parent's, a new parent; a value set to what it was, or a child's change, is none.
TEST_F(TransformTest, TheChangeStampMovesOnWithTheWorldPlacementOnly) {
    Transform& child = parent.GetSceneObject().CreateChild("C").GetTransform();
    Transform& grandchild = child.GetSceneObject().CreateChild("G").GetTransform();
    Transform& other = world.CreateSceneObject("O").GetTransform();
    struct Step {
        const char* what;
        std::function<void()> act;
        bool moves;
    };
    const std::vector<Step> steps = {
        {"child's local position", [&] { child.SetLocalPosition({1, 1, 1}); }, true},
        {"the same local position", [&] { child.SetLocalPosition({1, 1, 1}); }, false},
        {"parent's rotation", [&] { parent.SetLocalRotation(Quaternion::Euler(0, 45, 0)); }, true},
        {"parent's scale", [&] { parent.SetLocalScale({1, 1, 1}); }, true},
        {"a grandchild's position", [&] { grandchild.SetLocalPosition({0, 3, 0}); }, false},
        {"a new parent", [&] { child.SetParent(&other, false); }, true},
        {"the old parent", [&] { parent.SetLocalPosition({9, 9, 9}); }, false},
        {"the new parent", [&] { other.Rotate({0, 0, 30}); }, true},
    };
    for (const Step& s : steps) {
        const uint64_t before = child.LastChange();
        s.act();
        EXPECT_EQ(child.LastChange() != before, s.moves) << s.what;
    }
}

// A parent's placement worked out once reads and sets its children's world poses to the same bits
// as the children's own calls, through a nested, turned and unevenly scaled parent; a fault there
// moves a chain's segments off the poses a stored replay holds.
TEST_F(TransformTest, AParentPlacementGivesTheChildrensOwnPosesToTheBit) {
    Transform& middle = parent.GetSceneObject().CreateChild("M").GetTransform();
    middle.SetLocalPosition({0.3f, -1.7f, 0.9f});
    middle.SetLocalRotation(Quaternion::Euler(23, -41, 7));
    middle.SetLocalScale({1, 0.5f, 3});
    auto same = [](const auto& a, const auto& b) { return std::memcmp(&a, &b, sizeof a) == 0; };
    const ParentPlacement placement(middle);
    const Vector3 targets[] = {{5, -1, 2}, {-0.1f, 0.0f, 1e3f}, {1e-3f, 7.25f, -3.5f}};
    const Quaternion turns[] = {Quaternion::Euler(0, 90, 0), Quaternion::Euler(-33, 12, 170), Quaternion::Euler(1, 2, 3)};
    for (int i = 0; i < 3; ++i) {
        Transform& own = middle.GetSceneObject().CreateChild("Own").GetTransform();
        Transform& placed = middle.GetSceneObject().CreateChild("Placed").GetTransform();
        for (Transform* t : {&own, &placed}) {
            t->SetLocalPosition(targets[(i + 1) % 3]);
            t->SetLocalRotation(turns[(i + 2) % 3]);
        }
        EXPECT_TRUE(same(placement.PointToWorld(placed.GetLocalPosition()), own.GetPosition()));
        EXPECT_TRUE(same(placement.RotationToWorld(placed.GetLocalRotation()), own.GetRotation()));
        own.SetPosition(targets[i]);
        own.SetRotation(turns[i]);
        placed.SetPosition(targets[i], placement);
        placed.SetRotation(turns[i], placement);
        EXPECT_TRUE(same(placed.GetLocalPosition(), own.GetLocalPosition()));
        EXPECT_TRUE(same(placed.GetLocalRotation(), own.GetLocalRotation()));
    }
}

}  // namespace
}  // namespace CoreTests
