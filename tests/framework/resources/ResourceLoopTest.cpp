// Two int resources whose change events set each other (tests/data/resources/scenes/
// ResourceLoop.scene.json): setting one would ping-pong between them without end. The raise nested
// past the limit is refused with an error naming the resource that raised it, both hold the value
// set, and each later set is stopped the same way.
#include "ResourcesFixture.h"

#include "engine/assets/SceneManager.h"
#include "framework/events/BaseEvent.h"
#include "framework/events/EventTypes.h"
#include "framework/resources/IntResource.h"

namespace ResourcesTests {
namespace {

class ResourceLoopTest : public ResourcesTest {};

TEST_F(ResourceLoopTest, TwoResourcesSettingEachOtherAreStoppedAtTheNestingLimit) {
    GES::RegisterEventTypes();
    Engine::SceneManager scenes(world, Store());
    ASSERT_TRUE(scenes.LoadSceneNow("scenes/ResourceLoop"));
    auto* ping = Store().Load<PRS::IntResource>("loop/Ping");
    auto* pong = Store().Load<PRS::IntResource>("loop/Pong");
    ASSERT_TRUE(ping && pong);
    ASSERT_TRUE(log.Entries().empty()) << log.Entries().front().message;
    ping->OnChangeValue.AddListener(SARVO_METHOD(&recorder, ValueRecorder::RecordInt));

    // Raises alternate Ping, Pong, Ping...: the one past the limit is Ping's when the limit is even.
    static_assert(GES::BaseEvent::kMaxRaiseDepth % 2 == 0);
    const std::string refusal = fmt::format(
        "The event [int] of Ping (Tovik.Framework.PrimaryResourceSystem.IntResource) was not raised: {} raises "
        "were already in progress, nested one in another. Its listeners lead back to raising events without end "
        "(a wiring loop?).",
        GES::BaseEvent::kMaxRaiseDepth);
    for (int value : {9, 4}) {
        ping->SetValue(value);
        EXPECT_EQ(ping->GetValue(), value);
        EXPECT_EQ(pong->GetValue(), value);
        EXPECT_EQ(log.Messages(Engine::LogLevel::Error).back(), refusal);
    }
    EXPECT_EQ(log.Entries().size(), 2u);
    // Ping was raised at every other level of the nesting: half the limit each time.
    EXPECT_EQ(recorder.values.size(), static_cast<size_t>(GES::BaseEvent::kMaxRaiseDepth));
}

}  // namespace
}  // namespace ResourcesTests
