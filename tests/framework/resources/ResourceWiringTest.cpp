// A scene file wires a component's int event to a resource's SetValue by position; the bad records
// are reported with their exact messages, and unloading the resource withdraws the wiring.
#include "ResourcesFixture.h"

#include "engine/assets/SceneManager.h"
#include "framework/events/CustomEvent.h"
#include "framework/events/EventTypes.h"
#include "framework/events/IMultipleEvent.h"
#include "framework/resources/FloatResource.h"
#include "framework/resources/IntResource.h"

namespace ResourcesTests {
namespace {

class Counter final : public Engine::Component, public GES::IMultipleEvent {
public:
    GES::CustomEvent<int> OnCount;
    void AddEvents(GES::EventList list) override { list.Add(&OnCount); }
};

TEST(ResourceWiringTest, AnIntEventSetsAnIntResourceAndTheBadRecordsAreReported) {
    PRS::RegisterResourceTypes();
    GES::RegisterEventTypes();
    Engine::TypeRegistry::Register<Counter, Engine::Component>("Tests.Resources.Counter");
    auto folder = std::filesystem::temp_directory_path() / "sarvo-resource-wiring";
    std::filesystem::remove_all(folder);
    {
        Engine::StoredSettings settings((folder / "settings.db").string());
        Engine::StoredSettings::SetCurrent(&settings);
        Engine::LogCapture log;
        Engine::World world;
        Engine::AssetStore store(world, std::string(SARVO_SOURCE_DIR) + "/tests/data/resources");
        Engine::SceneManager scenes(world, store);
        ASSERT_TRUE(scenes.LoadSceneNow("scenes/ResourceWiring"));
        auto* coins = store.Load<PRS::IntResource>("Coins");
        auto* volume = store.Load<PRS::FloatResource>("Volume");
        ASSERT_TRUE(coins && volume);
        Counter* counter = world.FindComponent<Counter>();
        ASSERT_NE(counter, nullptr);

        std::vector<std::string> errors = log.Messages(Engine::LogLevel::Error);
        ASSERT_EQ(errors.size(), 2u) << fmt::format("{}", fmt::join(errors, "\n"));
        EXPECT_EQ(errors[0],
                  "The stored event index 3 is not in the range (0-0) of added events by Counter. The AddEvents() "
                  "code in Tests.Resources.Counter or the Tovik.Framework.GenericEventSystem.IMultipleEvent reference "
                  "in Wiring may have changed. Try reselecting the desired event in registeror.");
        EXPECT_EQ(errors[1],
                  "The multiple registeration for MultipleAction \"Volume\" of type "
                  "Tovik.Framework.PrimaryResourceSystem.FloatResource with index 2 and MultipleEvent \"Counter\" of "
                  "type Tests.Resources.Counter with index 0 was failed by exception.");
        EXPECT_EQ(log.Count(Engine::LogLevel::Exception), 1u);  // the refusal itself, logged first

        counter->OnCount.Invoke(42);
        EXPECT_EQ(coins->GetValue(), 42);
        EXPECT_FLOAT_EQ(volume->GetValue(), 1.0f);  // the int event never reached the float action

        Engine::Ref<PRS::IntResource> gone(coins);
        Engine::Object::Destroy(coins);  // unloading the action's holder withdraws the wiring
        world.Frame(1.0 / 60);
        EXPECT_FALSE(gone);
        counter->OnCount.Invoke(7);  // reaches nothing (a stale entry would be a use after free)
        Engine::StoredSettings::SetCurrent(nullptr);
    }
    std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace ResourcesTests
