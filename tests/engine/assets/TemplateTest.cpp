// Templates are inert prototypes; instantiating one gives a live copy.
#include "AssetsFixture.h"

#include "engine/assets/Instantiate.h"
#include "engine/core/Transform.h"
#include "testing/CopyCheck.h"
#include "testing/ParamName.h"

#include <cmath>
#include <limits>

namespace AssetsTests {
namespace {

// Checks that a loaded template stays outside any scene and runs no hooks, and that copies made
// from it are complete and independent. The store hands out one shared prototype; Instantiate
// turns it into a live copy at a given world pose, while CloneDetached copies a tree without
// placing it. References are the delicate part: those pointing into the copied tree must move to
// the copy, and those pointing out of it must stay. The last test uses a component of its own with
// values that a plain memberwise copy would carry over differently from a trip through JSON.
TEST_F(AssetsTest, TemplateLoadsInert) {
    SceneObject* prototype = store.LoadTemplate("templates/LimboBar");
    ASSERT_NE(prototype, nullptr);
    EXPECT_EQ(store.LoadTemplate("templates/LimboBar"), prototype);
    EXPECT_EQ(prototype->GetScene(), nullptr);
    auto* zone = prototype->FindChild("Zone")->GetComponent<Recorder>();
    ASSERT_NE(zone, nullptr);
    EXPECT_FALSE(zone->IsActiveAndEnabled());
    EXPECT_EQ(Joined(), "");
}

struct PlaceCase {
    const char* name;
    bool underParent;
};
void PrintTo(const PlaceCase& c, std::ostream* os) { *os << c.name; }

class InstantiateTest : public AssetsTest, public ::testing::WithParamInterface<PlaceCase> {};

TEST_P(InstantiateTest, GivesALiveCopyAtThePose) {
    // The parent is moved, turned and scaled so that local and world poses differ. If the
    // requested position (1, 2, 3) were taken as local, the scale of 2 would put the copy's height
    // at 4 and not at 2.
    SceneObject& parent = world.CreateSceneObject("Parent");
    parent.GetTransform().SetLocalPosition(Vector3(5, 0, 0));
    parent.GetTransform().SetLocalRotation(Quaternion::Euler(0, 90, 0));
    parent.GetTransform().SetLocalScale(Vector3(2, 2, 2));
    const SceneObject& prototype = *store.LoadTemplate("templates/LimboBar");
    const Vector3 position(1, 2, 3);
    const Quaternion rotation = Quaternion::Euler(0, 45, 0);

    SceneObject& copy = Instantiate(prototype, position, rotation, GetParam().underParent ? &parent : nullptr);
    // The hooks have already run when Instantiate returns, with OnCreate before OnEnable.
    EXPECT_EQ(Joined(), "Zone.OnCreate Zone.OnEnable");
    EXPECT_EQ(copy.GetParent(), GetParam().underParent ? &parent : nullptr);
    EXPECT_EQ(copy.GetScene(), &world.ActiveScene());
    // The wider tolerance leaves room for rounding when the pose passes through the parent's
    // rotation and scale.
    EXPECT_TRUE(Vector3::ApproxEqual(copy.GetTransform().GetPosition(), position, 1e-4f));
    EXPECT_TRUE(Quaternion::ApproxEqual(copy.GetTransform().GetRotation(), rotation));
    EXPECT_EQ(copy.GetName(), "Bar");
    EXPECT_EQ(copy.GetTag(), "Bar");
    EXPECT_EQ(copy.GetLayer(), 3);

    auto* mover = copy.GetComponent<Mover>();
    auto* zone = copy.FindChild("Zone")->GetComponent<Recorder>();
    const auto* originalMover = prototype.GetComponent<Mover>();
    ASSERT_NE(mover, nullptr);
    ASSERT_NE(zone, nullptr);
    EXPECT_TRUE(zone->IsActiveAndEnabled());
    EXPECT_EQ(mover->m_Speed, 2);
    EXPECT_EQ(mover->m_Gravity, -9.5f);
    EXPECT_EQ(mover->m_Title, "bar");
    EXPECT_EQ(zone->m_Label, "zone");
    // Inside the copy: to the copy. Outside it: the same objects as the prototype's.
    EXPECT_EQ(mover->m_Target.Get(), zone);
    EXPECT_EQ(mover->m_Targets, (std::vector<Ref<Recorder>>{zone, zone}));
    EXPECT_EQ(mover->m_Config.Get(), store.Load<Counter>("resources/Coins"));
    // Assets are shared, not cloned, so copy and prototype hold equal references.
    EXPECT_EQ(mover->m_Config, originalMover->m_Config);
    EXPECT_EQ(mover->m_Prefab.Get(), store.LoadTemplate("templates/Coin"));
}

INSTANTIATE_TEST_SUITE_P(Assets, InstantiateTest, ::testing::Values(PlaceCase{"UnderParent", true}, PlaceCase{"AtRoot", false}),
                         ::Testing::ByName());

// Field values whose JSON round trip is not the identity, and structs holding references.
struct Link {
    // Lists the fields that are stored; a member left out here, such as m_Unstored, is not carried
    // into a copy.
    static void RegisterFields(FieldList<Link>& f) { f.Add("m_Target", &Link::m_Target).Add("m_Weight", &Link::m_Weight); }
    Ref<SceneObject> m_Target;
    float m_Weight = 0;
    int m_Unstored = 0;  // not a stored field: reading gives the default
};

class Edges : public Component {
public:
    // Covers the kinds of field that need care: a struct list with references inside, an enum, a
    // signed zero, and references to a component and to an object.
    static void RegisterFields(FieldList<Edges>& f) {
        f.Add("m_Turn", &Edges::m_Turn)
            .Add("m_Curve", &Edges::m_Curve)
            .Add("m_Links", &Edges::m_Links)
            .Add("m_Zero", &Edges::m_Zero)
            .Add("m_Mode", &Edges::m_Mode)
            .Add("m_Peer", &Edges::m_Peer)
            .Add("m_Outside", &Edges::m_Outside);
    }
    Quaternion m_Turn;
    AnimationCurve m_Curve;
    std::vector<Link> m_Links;
    float m_Zero = 0;
    Mode m_Mode = Mode::Walk;
    Ref<Recorder> m_Peer;
    Ref<SceneObject> m_Outside;
};

TEST_F(AssetsTest, ACopyHoldsWhatTheJsonRoundTripGives) {
    TypeRegistry::Register<Edges, Component>("Tests.Edges");
    // Stands outside the tree that is copied, so a reference to it must come through unchanged.
    // Declared before root, it is also destroyed after it.
    SceneObject elsewhere("Elsewhere");
    SceneObject root("Root");
    SceneObject& child = root.AddChild(std::make_unique<SceneObject>("Child"));
    Recorder& recorder = child.AddComponent<Recorder>();
    Edges& edges = root.AddComponent<Edges>();
    edges.m_Turn = Quaternion(0.6f, 0.0f, 0.0f, 0.8000001f);  // not of unit length: normalised on reading
    const float nan = std::numeric_limits<float>::quiet_NaN();
    edges.m_Curve = AnimationCurve({Keyframe(0, 1, nan, 2), Keyframe(1, 0, 3, nan)});  // NaN tangents read as 0
    // One link points to a child and one to the root itself, so both have to be redirected. The 7
    // and 9 differ from the default, which makes a wrongly copied m_Unstored visible.
    edges.m_Links = {Link{Ref<SceneObject>(&child), 0.5f, 7}, Link{Ref<SceneObject>(&root), -0.0f, 9}};
    edges.m_Zero = -0.0f;
    edges.m_Mode = Mode::Fly;
    edges.m_Peer = Ref<Recorder>(&recorder);
    edges.m_Outside = Ref<SceneObject>(&elsewhere);

    // The result is owned by this pointer and belongs to no scene.
    std::unique_ptr<SceneObject> copy = CloneDetached(root);
    EXPECT_EQ(Testing::ExpectCopiedAsRoundTrip(root, *copy), 9);
    const Edges* copied = copy->GetComponent<Edges>();
    ASSERT_NE(copied, nullptr);
    // The target is the copy's own child, not the original one; at() throws if the list came out
    // too short.
    EXPECT_EQ(copied->m_Links.at(0).m_Target.Get(), &copy->GetChild(0));
    EXPECT_EQ(copied->m_Links.at(1).m_Target.Get(), copy.get());
    EXPECT_EQ(copied->m_Links.at(0).m_Unstored, 0);
    EXPECT_EQ(copied->m_Peer.Get(), copy->GetChild(0).GetComponent<Recorder>());
    EXPECT_EQ(copied->m_Outside.Get(), &elsewhere);
    // A comparison can't tell -0.0 from 0.0, as the two are equal, so the sign bit is read.
    EXPECT_TRUE(std::signbit(copied->m_Zero));
    EXPECT_EQ(copied->m_Curve.Keys().at(0).inTangent, 0.0f);
}

}  // namespace
}  // namespace AssetsTests
