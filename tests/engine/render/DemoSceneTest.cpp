// The demo scene (assets/demo/Demo3D) drawn offscreen and compared with the stored reference
// image, and the proof that the comparison notices when any one thing is not drawn.
// SARVO_UPDATE_REFERENCE=1 rewrites the reference from this run instead of comparing.
#include "RenderFixture.h"

#include "engine/core/SceneObject.h"
#include "testing/ParamName.h"

#include <cstdlib>

namespace RenderTests {
namespace {

const std::string kReference = kDataRoot + "/Demo3D.png";

// Another Mesa build may rasterise edges a little differently; anything missing changes far more.
constexpr int kChannelThreshold = 24;     // a pixel differs when a channel is off by more than this
constexpr double kMaxMeanDifference = 1.0;
constexpr double kMaxDifferingFraction = 0.001;  // 0.1 %: 57 of the 57,600 pixels

bool WithinTolerance(const ImageDifference& d) {
    return d.sameSize && d.meanAbsolute <= kMaxMeanDifference && d.differingFraction <= kMaxDifferingFraction;
}

class DemoSceneTest : public GlRenderTest {
protected:
    DemoSceneTest() : store(world, kAssetsRoot), scenes(world, store) {}

    // Loads the demo, switches off the named object (none: everything shows), runs 30 frames
    // (half a second: the burst is in the air) and draws.
    Image RenderDemo(const std::string& hidden = {}) {
        EXPECT_TRUE(scenes.LoadSceneNow("demo/Demo3D"));
        if (!hidden.empty()) {
            SceneObject* object = world.Find(hidden);
            EXPECT_NE(object, nullptr) << hidden;
            if (object) object->SetActive(false);
        }
        Frames(30);
        return Draw();
    }

    static Image Reference() {
        Image reference;
        std::string error;
        EXPECT_TRUE(LoadPng(kReference, reference, error)) << error << " (SARVO_UPDATE_REFERENCE=1 makes it)";
        return reference;
    }

    AssetStore store;
    SceneManager scenes;
};

TEST_F(DemoSceneTest, MatchesTheStoredReferenceThroughTheScreenshotFile) {
    const Image frame = RenderDemo();
    const RenderStats& stats = GetRenderer().LastFrameStats();
    EXPECT_EQ(stats.cameras, 1);
    EXPECT_EQ(stats.meshes, 9);  // floor, three boxes, two spheres, two capsules, one cylinder
    EXPECT_EQ(stats.labels, 1);
    EXPECT_EQ(stats.particles, 60);  // the one burst, all still alive after 0.5 s (lifetimes 1.2..1.6 s)

    // The screenshot file holds exactly the frame read back.
    const std::string path = ::testing::TempDir() + "/demo3d.png";
    ASSERT_TRUE(GetRenderer().WriteScreenshot(path));
    Image written;
    std::string error;
    ASSERT_TRUE(LoadPng(path, written, error)) << error;
    const ImageDifference same = CompareImages(frame, written, 0);
    EXPECT_TRUE(same.sameSize);
    EXPECT_EQ(same.meanAbsolute, 0.0);

    const char* update = std::getenv("SARVO_UPDATE_REFERENCE");
    if (update && std::string(update) == "1") {
        ASSERT_TRUE(WritePng(kReference, written));
        GTEST_SKIP() << "reference rewritten: " << kReference;
    }
    const ImageDifference d = CompareImages(written, Reference(), kChannelThreshold);
    EXPECT_TRUE(WithinTolerance(d)) << "mean " << d.meanAbsolute << ", differing " << d.differingFraction;
}

struct Hidden {
    const char* name;    // test name
    const char* object;  // scene object switched off
};

class DemoSceneMissingTest : public DemoSceneTest, public ::testing::WithParamInterface<Hidden> {};

TEST_P(DemoSceneMissingTest, ComparisonFailsWhenOneThingIsNotDrawn) {
    const Image frame = RenderDemo(GetParam().object);
    const ImageDifference d = CompareImages(frame, Reference(), kChannelThreshold);
    EXPECT_FALSE(WithinTolerance(d)) << GetParam().object << ": mean " << d.meanAbsolute << ", differing "
                                     << d.differingFraction;
}

INSTANTIATE_TEST_SUITE_P(EachPart, DemoSceneMissingTest,
                         ::testing::Values(Hidden{"Floor", "Floor"}, Hidden{"Box", "Red Box"},
                                           Hidden{"FoggedBox", "Far Box"}, Hidden{"Sphere", "Yellow Sphere"},
                                           Hidden{"Capsule", "Orange Capsule"}, Hidden{"Cylinder", "Cyan Cylinder"},
                                           Hidden{"ParticleBurst", "Burst"}, Hidden{"TextLabel", "Score Label"},
                                           Hidden{"Sunlight", "Sun"}, Hidden{"Fog", "Render Settings"}),
                         ::Testing::ByName());

}  // namespace
}  // namespace RenderTests
