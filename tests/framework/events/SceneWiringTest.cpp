// Wiring stored in a real scene file (tests/data/events/scenes/Wiring.scene.json): a registeror
// with three good records, one event index out of range and one int event wired to a float action.
#include "WiringFixture.h"

#include "engine/assets/AssetStore.h"
#include "engine/assets/SceneManager.h"
#include "engine/log/Log.h"

namespace WiringTests {
namespace {

using Engine::LogLevel;

class SceneWiringTest : public WiringTest {
protected:
    Engine::AssetStore store{world, std::string(SARVO_SOURCE_DIR) + "/tests/data/events"};
    Engine::SceneManager scenes{world, store};
};

TEST_F(SceneWiringTest, LoadingLogsTheTwoBadRecordsAndTheGoodWiringWorksUntilTheReceiverGoes) {
    Engine::LogCapture log;
    ASSERT_TRUE(scenes.LoadSceneNow("scenes/Wiring"));
    std::vector<std::pair<LogLevel, std::string>> logged;
    for (const Engine::LogEntry& entry : log.Entries()) logged.emplace_back(entry.level, entry.message);
    EXPECT_EQ(logged,
              (std::vector<std::pair<LogLevel, std::string>>{
                  {LogLevel::Error,
                   "The stored event index 4 is not in the range (0-1) of added events by Emitter. The AddEvents() "
                   "code in Tests.Events.Emitter or the Tovik.Framework.GenericEventSystem.IMultipleEvent reference "
                   "in Wiring may have changed. Try reselecting the desired event in registeror."},
                  {LogLevel::Exception,
                   "CustomEvent of type [int] does not support registering action: TakeFloat(float) of Receiver "
                   "(Tests.Events.Receiver)"},
                  {LogLevel::Error,
                   "The multiple registeration for MultipleAction \"Receiver\" of type Tests.Events.Receiver with "
                   "index 1 and MultipleEvent \"Emitter\" of type Tests.Events.Emitter with index 0 was failed by "
                   "exception."}}));

    // Each frame the emitter raises OnInt(6) (listeners TakeInt, then Ping, called newest first)
    // and OnPair(6, 3) (Ping).
    auto* emitter = world.FindComponent<Emitter>();
    auto* receiver = world.FindComponent<Receiver>();
    ASSERT_NE(emitter, nullptr);
    ASSERT_NE(receiver, nullptr);
    world.Frame(kFrame);
    EXPECT_EQ(Calls(), "Receiver.Ping(0) Receiver.TakeInt(6) Receiver.Ping(0)");
    EXPECT_EQ(receiver->callbacks.Count(), 3u);

    DestroyNow(*receiver);
    EXPECT_EQ(emitter->OnInt.ListenerCount(), 0u);
    EXPECT_EQ(emitter->OnPair.ListenerCount(), 0u);
    g_Calls.clear();
    world.Frame(kFrame);
    EXPECT_EQ(Calls(), "");
    EXPECT_EQ(log.Entries().size(), 3u);
}

}  // namespace
}  // namespace WiringTests
