// A stored record that wires the game-over asset event to its own fire action
// (tests/data/resources/scenes/GameOverLoop.scene.json): firing it would raise it inside itself
// without end. The raise nested past the limit is refused with an error naming the asset, the
// raises already in progress finish, and the event works again afterwards.
#include "framework/assetevents/AssetEvent.h"
#include "framework/assetevents/AssetEventTypes.h"
#include "framework/events/EventTypes.h"

#include "engine/assets/AssetStore.h"
#include "engine/assets/SceneManager.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <string>

namespace {

namespace AE = Tovik::Framework::AssetEvents;
namespace GES = Tovik::Framework::GenericEventSystem;

class Counter final : public Engine::Component {
public:
    void Heard() { ++heard; }
    int heard = 0;
};

TEST(WiringLoopTest, AnAssetEventWiredToItsOwnFireActionIsStoppedAtTheNestingLimit) {
    AE::RegisterAssetEventTypes();
    GES::RegisterEventTypes();
    Engine::LogCapture log;
    Engine::World world;
    Engine::AssetStore store(world, std::string(SARVO_SOURCE_DIR) + "/tests/data/resources");
    Engine::SceneManager scenes(world, store);
    ASSERT_TRUE(scenes.LoadSceneNow("scenes/GameOverLoop"));
    auto* gameOver = store.Load<AE::AssetEvent<>>("events/GameOver");
    ASSERT_NE(gameOver, nullptr);
    ASSERT_EQ(gameOver->Event().ListenerCount(), 1u) << "the scene's record wired the event to itself";
    // Newer than the record, so called first at every level of the nesting.
    Counter& counter = world.CreateSceneObject("Counter").AddComponent<Counter>();
    gameOver->AddEventListener(SARVO_METHOD(&counter, Counter::Heard));

    const std::string refusal = fmt::format(
        "The event [void] of GameOver (Tovik.Framework.AssetEvents.AssetEvent) was not raised: {} raises were "
        "already in progress, nested one in another. Its listeners lead back to raising events without end (a "
        "wiring loop?).",
        GES::BaseEvent::kMaxRaiseDepth);
    for (int firing = 1; firing <= 2; ++firing) {
        gameOver->FireEvent();
        EXPECT_EQ(counter.heard, firing * GES::BaseEvent::kMaxRaiseDepth);
        ASSERT_EQ(log.Messages(Engine::LogLevel::Error), std::vector<std::string>(static_cast<size_t>(firing), refusal));
        EXPECT_EQ(log.Entries().back().contextText, gameOver->ToString());
    }
    world.RunFrames(3);
    EXPECT_EQ(log.Entries().size(), 2u);
}

}  // namespace
