// A 3D text label is a colour tween target: a fade or colour animation set up as scene data
// drives its colour and alpha like any UI graphic's.
#include "engine/render/TextLabel3D.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/render/RenderTypes.h"
#include "engine/tween/TweenAnimation.h"
#include "engine/tween/TweenWorldSystem.h"

#include <gtest/gtest.h>

namespace {

using namespace Engine;

// Reads the fields as a scene file does; the one reference is the label.
struct ToLabel : ReadContext {
    Object* label;
    explicit ToLabel(Object* l) : ReadContext("test"), label(l) {}
    Object* ResolveReference(const Json&) override { return label; }
};

TEST(TextLabel3DFadeTest, FadeAndColourAnimationsDriveTheLabel) {
    struct Case {
        const char* name;
        const char* fields;
        Color half;  // after half the second, linear
        Color end;
    };
    const Case cases[] = {
        {"fade", R"({"m_AnimationType": 6, "m_EndFloat": 0})", Color(1, 0.5f, 0.25f, 0.5f), Color(1, 0.5f, 0.25f, 0)},
        {"colour", R"({"m_AnimationType": 5, "m_EndColor": [0, 0.5, 1, 0]})", Color(0.5f, 0.5f, 0.625f, 0.5f),
         Color(0, 0.5f, 1, 0)},
    };
    RegisterRenderTypes();
    RegisterTweenTypes();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World world;
        TweenWorldSystem tweens(world);
        LogCapture log;
        SceneObject& o = world.CreateSceneObject("Label");
        auto& label = o.AddComponent<TextLabel3D>();
        label.SetText("x1.5");
        label.SetColor(Color(1, 0.5f, 0.25f, 1));
        o.SetActive(false);
        auto& anim = o.AddComponent<TweenAnimation>();
        ToLabel context(&label);
        Json fields = Json::parse(c.fields);
        fields["m_Target"] = Json{{"ref", "label"}};
        fields["m_Duration"] = 1;
        fields["m_Ease"] = 1;  // linear
        for (auto it = fields.begin(); it != fields.end(); ++it)
            anim.GetType().FindField(it.key())->read(&anim, it.value(), context);
        o.SetActive(true);
        ASSERT_TRUE(anim.GetTween());
        EXPECT_EQ(log.Count(LogLevel::Error), 0u);

        world.RunFrames(30, 1.0 / 60);
        const Color half = label.GetColor();
        EXPECT_NEAR(half.r, c.half.r, 1e-3f);
        EXPECT_NEAR(half.g, c.half.g, 1e-3f);
        EXPECT_NEAR(half.b, c.half.b, 1e-3f);
        EXPECT_NEAR(half.a, c.half.a, 1e-3f);
        world.RunFrames(40, 1.0 / 60);
        EXPECT_EQ(label.GetColor(), c.end);
        EXPECT_EQ(label.GetText(), "x1.5");
    }
}

}  // namespace
