// Data assets and the asset sweep; the clock.
#include "CoreFixture.h"

#include "engine/core/DataAsset.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "testing/ParamName.h"

namespace CoreTests {
namespace {

using namespace Engine;

// Checks which data assets a sweep of the world unloads, and how the clock turns real frame
// lengths into game time. The assets write their hooks to the fixture's shared log, so a test sees
// both whether an asset is gone and whether it was disabled on the way. A component with a
// registered asset field supplies the reference that keeps an asset loaded.
class TestAsset : public DataAsset {
protected:
    void OnEnable() override { Note(GetName() + ".OnEnable"); }
    void OnDisable() override { Note(GetName() + ".OnDisable"); }
};

class TestHolder : public Component {
public:
    static void RegisterFields(FieldList<TestHolder>& f) { f.Add("m_Asset", &TestHolder::m_Asset); }
    Ref<TestAsset> m_Asset;
};

struct SweepCase {
    const char* name;
    bool keepLoaded;
    bool referenced;  // by a TestHolder in the active scene
    bool staysLoaded;
};
void PrintTo(const SweepCase& c, std::ostream* os) { *os << c.name; }

const SweepCase kSweepCases[] = {
    {"Unreferenced", false, false, false},
    {"KeptLoaded", true, false, true},
    {"ReferencedByComponent", false, true, true},
};

class AssetSweepTest : public CoreTest, public ::testing::WithParamInterface<SweepCase> {
protected:
    // Runs anew for each case, so registering the same types again must be harmless.
    AssetSweepTest() {
        TypeRegistry::Register<Component>("Engine.Component");
        TypeRegistry::Register<TestHolder, Component>("Tests.TestHolder");
    }
};

TEST_P(AssetSweepTest, SweepUnloadsWhatNothingRefersTo) {
    const SweepCase& c = GetParam();
    TestAsset& asset = world.Assets().Create<TestAsset>("Coins");
    EXPECT_TRUE(asset.IsEnabledAsset());
    EXPECT_EQ(Joined(), "Coins.OnEnable");
    asset.SetKeepLoaded(c.keepLoaded);
    // The holder exists in each case, so only its field being set makes the difference.
    TestHolder& holder = world.CreateSceneObject("H").AddComponent<TestHolder>();
    if (c.referenced) holder.m_Asset = &asset;
    // This local Ref only watches: it doesn't keep the asset loaded, and it turns empty once the
    // asset is unloaded.
    Ref<TestAsset> ref(asset);

    world.SweepAssets();
    EXPECT_EQ(static_cast<bool>(ref), c.staysLoaded);
    EXPECT_EQ(Joined(), c.staysLoaded ? "Coins.OnEnable" : "Coins.OnEnable Coins.OnDisable");
}

INSTANTIATE_TEST_SUITE_P(Core, AssetSweepTest, ::testing::ValuesIn(kSweepCases),
                         ::Testing::ByName());

TEST_F(CoreTest, TimeFollowsTheScaleAndClampsLongFrames) {
    struct FrameCase {
        float timeScale;
        double realDelta;
        float deltaTime, unscaledDeltaTime;
    };
    // The last row shows the order of the steps: the frame is capped first and scaled after,
    // giving 1/3 × 0.5 = 1/6. Scaling first would give 0.5, capped to 1/3.
    const FrameCase frames[] = {
        {0.5f, 0.1, 0.05f, 0.1f},
        {0.5f, 0.1, 0.05f, 0.1f},
        {1.0f, 1.0, 1.0f / 3, 1.0f / 3},  // a 1-second frame counts as the maximum, 1/3 s
        {0.5f, 1.0, 1.0f / 6, 1.0f / 3},
    };
    double elapsed = 0;
    int64_t frameCount = 0;
    for (const FrameCase& f : frames) {
        Time::SetTimeScale(f.timeScale);
        world.Frame(f.realDelta);
        // Elapsed time adds up the scaled deltas, not the real ones: 0.05, 0.1, 0.433 and 0.6
        // after the four frames.
        elapsed += f.deltaTime;
        SCOPED_TRACE(::testing::Message() << "frame " << frameCount + 1);
        EXPECT_NEAR(Time::DeltaTime(), f.deltaTime, 1e-6);
        EXPECT_NEAR(Time::UnscaledDeltaTime(), f.unscaledDeltaTime, 1e-6);
        EXPECT_NEAR(Time::Elapsed(), elapsed, 1e-5);
        EXPECT_EQ(Time::FrameCount(), ++frameCount);
    }
}

}  // namespace
}  // namespace CoreTests
