// Links from data assets to scene objects: who wins, when the link empties, destroyed objects.
#include "framework/infrastructure/BuiltinLinks.h"

#include "engine/core/World.h"

#include <gtest/gtest.h>

namespace {

using namespace Engine;
using namespace Tovik::Framework::ComponentAssetLinking::Builtins;

class LinksTest : public ::testing::Test {
protected:
    void SetUp() override { RegisterBuiltinLinkTypes(); }
    // A TransformLink on a new object, set to `asset` before it is created.
    TransformLink& AddLink(SceneObject& o, TransformAssetLink& asset) {
        o.SetActive(false);
        auto& link = o.AddComponent<TransformLink>();
        SetAsset(link, asset);
        o.SetActive(true);
        return link;
    }
    static void SetAsset(TransformLink& link, TransformAssetLink& asset) {
        // Fields are set the way scene data sets them: through the registry.
        struct Resolver : ReadContext {
            Object* target;
            explicit Resolver(Object* t) : ReadContext("test"), target(t) {}
            Object* ResolveReference(const Json&) override { return target; }
        } resolver(&asset);
        link.GetType().FindField("m_Asset")->read(&link, Json{{"asset", "x"}}, resolver);
    }
    World world;
};

TEST_F(LinksTest, TransformLinkLinksItsOwnTransformOnCreationAndUnlinksOnDestruction) {
    auto& asset = world.Assets().Create<TransformAssetLink>("Camera");
    EXPECT_EQ(asset.LinkedObject(), nullptr);  // read before any component link exists
    SceneObject& o = world.CreateSceneObject("Rig");
    AddLink(o, asset);
    EXPECT_EQ(asset.LinkedObject(), &o.GetTransform());
    o.SetActive(false);  // disabling does not unlink
    EXPECT_EQ(asset.LinkedObject(), &o.GetTransform());
    Object::Destroy(&o);
    world.Frame(1.0 / 60);
    EXPECT_EQ(asset.LinkedObject(), nullptr);
}

TEST_F(LinksTest, FirstLinkWinsSecondIsRefusedAndRemovingItChangesNothing) {
    auto& asset = world.Assets().Create<TransformAssetLink>("Camera");
    SceneObject& first = world.CreateSceneObject("First");
    SceneObject& second = world.CreateSceneObject("Second");
    AddLink(first, asset);
    LogCapture log;
    AddLink(second, asset);
    ASSERT_EQ(log.Count(LogLevel::Error), 1u);
    const std::string& message = log.Entries()[0].message;
    EXPECT_NE(message.find(asset.ToString()), std::string::npos);
    EXPECT_NE(message.find(second.GetTransform().ToString()), std::string::npos);
    EXPECT_EQ(asset.LinkedObject(), &first.GetTransform());

    Object::Destroy(&second);
    world.Frame(1.0 / 60);
    EXPECT_EQ(asset.LinkedObject(), &first.GetTransform());
    Object::Destroy(&first);
    world.Frame(1.0 / 60);
    EXPECT_EQ(asset.LinkedObject(), nullptr);
}

TEST_F(LinksTest, ADestroyedLinkedObjectReadsAsNoneAndANewLinkMayTakeTheAsset) {
    auto& asset = world.Assets().Create<SceneObjectAssetLink>("Target");
    // SceneObjectLink on a holder, linking another object through its field.
    SceneObject& holder = world.CreateSceneObject("Holder");
    SceneObject& target = world.CreateSceneObject("Target");
    SceneObject& replacement = world.CreateSceneObject("Replacement");
    asset.Link(&target);
    Object::Destroy(&target);
    world.Frame(1.0 / 60);
    EXPECT_EQ(asset.LinkedObject(), nullptr);
    asset.Link(&replacement);  // the old object is absent, so this links
    EXPECT_EQ(asset.LinkedObject(), &replacement);
    asset.Unlink(&holder);  // not the linked object: ignored
    EXPECT_EQ(asset.LinkedObject(), &replacement);
}

}  // namespace

namespace {

// Every ready-made component link stores its object field, then its asset as the last field.
struct PairCase {
    const char* link;
    const char* objectField;  // null: links its own transform
};

class BuiltinPairTest : public ::testing::TestWithParam<PairCase> {};

TEST_P(BuiltinPairTest, StoresItsObjectThenItsAssetLast) {
    RegisterBuiltinLinkTypes();
    const Engine::TypeInfo* type =
        Engine::TypeRegistry::Find(std::string("Tovik.Framework.ComponentAssetLinking.Builtins.") + GetParam().link);
    ASSERT_NE(type, nullptr);
    std::vector<std::string> names;
    type->ForEachField([&](const Engine::FieldInfo& f) { names.push_back(f.name); });
    ASSERT_FALSE(names.empty());
    EXPECT_EQ(names.back(), "m_Asset");
    if (GetParam().objectField) {
        EXPECT_EQ(names.front(), GetParam().objectField);
    }
}

INSTANTIATE_TEST_SUITE_P(Links, BuiltinPairTest,
                         ::testing::Values(PairCase{"BehaviourLink", "m_Object"}, PairCase{"CameraLink", "m_Camera"},
                                           PairCase{"SceneObjectLink", "m_Object"},
                                           PairCase{"MeshRendererLink", "m_Renderer"},
                                           PairCase{"Rigidbody2DLink", "m_Rigidbody"},
                                           PairCase{"SliderLink", "m_Rigidbody"}, PairCase{"TextLink", "m_Text"},
                                           PairCase{"TransformFieldLink", "m_TransformObject"},
                                           PairCase{"TransformLink", nullptr}),
                         [](const auto& param_info) { return std::string(param_info.param.link); });

}  // namespace
