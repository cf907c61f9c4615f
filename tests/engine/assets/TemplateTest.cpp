// Templates are inert prototypes; instantiating one gives a live copy.
#include "AssetsFixture.h"

#include "engine/core/Transform.h"
#include "testing/ParamName.h"

namespace AssetsTests {
namespace {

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
    SceneObject& parent = world.CreateSceneObject("Parent");
    parent.GetTransform().SetLocalPosition(Vector3(5, 0, 0));
    parent.GetTransform().SetLocalRotation(Quaternion::Euler(0, 90, 0));
    parent.GetTransform().SetLocalScale(Vector3(2, 2, 2));
    const SceneObject& prototype = *store.LoadTemplate("templates/LimboBar");
    const Vector3 position(1, 2, 3);
    const Quaternion rotation = Quaternion::Euler(0, 45, 0);

    SceneObject& copy = Instantiate(prototype, position, rotation, GetParam().underParent ? &parent : nullptr);
    EXPECT_EQ(Joined(), "Zone.OnCreate Zone.OnEnable");
    EXPECT_EQ(copy.GetParent(), GetParam().underParent ? &parent : nullptr);
    EXPECT_EQ(copy.GetScene(), &world.ActiveScene());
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
    EXPECT_EQ(mover->m_Config, originalMover->m_Config);
    EXPECT_EQ(mover->m_Prefab.Get(), store.LoadTemplate("templates/Coin"));
}

INSTANTIATE_TEST_SUITE_P(Assets, InstantiateTest, ::testing::Values(PlaceCase{"UnderParent", true}, PlaceCase{"AtRoot", false}),
                         ::Testing::ByName());

}  // namespace
}  // namespace AssetsTests
