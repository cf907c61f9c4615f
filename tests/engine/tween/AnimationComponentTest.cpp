// The tween components set up as scene data sets them: built on creation, autoplay or paused,
// and gone with their object.
#include "engine/tween/TweenAnimation.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/TweenWorldSystem.h"

#include <gtest/gtest.h>

namespace {

using namespace Engine;

// Sets stored fields from JSON, as a scene file does (no references needed here).
void SetFields(Component& c, const char* json) {
    ReadContext context("test");
    Json j = Json::parse(json);
    for (auto it = j.begin(); it != j.end(); ++it) c.GetType().FindField(it.key())->read(&c, it.value(), context);
}

class AnimationComponentTest : public ::testing::Test {
protected:
    AnimationComponentTest() : tweens(world) { RegisterTweenTypes(); }
    // A component added while its object is inactive gets its fields before it is created.
    template <class T>
    T& Add(SceneObject& o, const char* fields) {
        o.SetActive(false);
        T& c = o.AddComponent<T>();
        SetFields(c, fields);
        o.SetActive(true);
        return c;
    }
    World world;
    TweenWorldSystem tweens;
};

TEST_F(AnimationComponentTest, AMoveAnimationIsBuiltOnCreationAndPlaysAtOnce) {
    SceneObject& o = world.CreateSceneObject("Mover");
    auto& anim = Add<TweenAnimation>(o, R"({"m_AnimationType": 0, "m_EndValue": [0, 0, 10], "m_Duration": 1, "m_Ease": 1})");
    ASSERT_TRUE(anim.GetTween());
    world.RunFrames(30, 1.0 / 60);  // half the duration, linear ease
    EXPECT_NEAR(o.GetTransform().GetPosition().z, 5.0f, 1e-3f);
    world.RunFrames(40, 1.0 / 60);
    EXPECT_NEAR(o.GetTransform().GetPosition().z, 10.0f, 1e-5f);
    EXPECT_FALSE(anim.GetTween());  // auto-killed on completion
}

TEST_F(AnimationComponentTest, WithoutAutoPlayTheTweenWaitsPausedUntilPlayed) {
    SceneObject& o = world.CreateSceneObject("Scaler");
    auto& anim = Add<TweenAnimation>(o, R"({"m_AnimationType": 4, "m_EndValue": [2, 2, 2], "m_AutoPlay": false, "m_Ease": 1})");
    world.RunFrames(30, 1.0 / 60);
    EXPECT_EQ(o.GetTransform().GetLocalScale(), Vector3::One());
    anim.GetTweenObject()->Play();
    world.RunFrames(30, 1.0 / 60);
    EXPECT_NEAR(o.GetTransform().GetLocalScale().x, 1.5f, 1e-3f);
}

TEST_F(AnimationComponentTest, APathAnimationWalksItsWaypointsAndGoesWithItsObject) {
    SceneObject& o = world.CreateSceneObject("Walker");
    auto& anim = Add<PathAnimation>(o, R"({"m_Waypoints": [[0, 0, 0], [0, 0, 4], [4, 0, 4]], "m_Duration": 2, "m_Ease": 1})");
    EXPECT_FLOAT_EQ(anim.PathLength(), 8.0f);
    EXPECT_EQ(anim.PathPointAt(0.75f), Vector3(2, 0, 4));
    world.RunFrames(60, 1.0 / 60);  // half of the 8 m path: the corner
    EXPECT_NEAR(o.GetTransform().GetPosition().z, 4.0f, 1e-3f);
    EXPECT_NEAR(anim.Percentage(), 0.5f, 1e-3f);
    TweenHandle tween = anim.GetTween();
    Object::Destroy(&o);
    world.Frame(1.0 / 60);
    EXPECT_FALSE(tween);
}

}  // namespace
