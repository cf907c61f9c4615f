// EnableEvent: the stored parameterless actions run, in array order, each time the component is
// enabled (m_OnEnableActions) or disabled (m_OnDisableActions); a record without a holder is
// passed over.
#include "WiringFixture.h"

#include "framework/events/EnableEvent.h"

#include "engine/log/Log.h"

namespace WiringTests {
namespace {

GES::ActionRegisterData ActionRecord(Engine::Object* holder, int index) {
    GES::ActionRegisterData record;
    record.m_Action = holder;
    record.m_ActionIndex = index;
    return record;
}

TEST_F(WiringTest, EnableEventCallsItsActionsOnEachEnableAndDisable) {
    Receiver& first = Make<Receiver>("First");
    Receiver& second = Make<Receiver>("Second");
    Engine::SceneObject& holder = world.CreateSceneObject("Marker");
    holder.SetActive(false);
    auto& enable = holder.AddComponent<GES::EnableEvent>();
    enable.m_OnEnableActions = {ActionRecord(&second, 2), ActionRecord(nullptr, 2), ActionRecord(&first, 2)};
    enable.m_OnDisableActions = {ActionRecord(&first, 2)};
    EXPECT_EQ(Calls(), "") << "nothing runs while the object has never been on";

    holder.SetActive(true);
    EXPECT_EQ(Calls(), "Second.Ping(0) First.Ping(0)");
    g_Calls.clear();
    holder.SetActive(false);
    EXPECT_EQ(Calls(), "First.Ping(0)");
    g_Calls.clear();
    holder.SetActive(true);  // each showing again, as fever mode shows its marker
    EXPECT_EQ(Calls(), "Second.Ping(0) First.Ping(0)");
}

TEST_F(WiringTest, EnableEventLogsARecordWhoseHolderHasNoActionsAndCallsTheRest) {
    Engine::LogCapture log;
    Receiver& receiver = Make<Receiver>("Receiver");
    Bystander& bystander = Make<Bystander>("Bystander");
    Engine::SceneObject& holder = world.CreateSceneObject("Marker");
    holder.SetActive(false);
    auto& enable = holder.AddComponent<GES::EnableEvent>();
    enable.m_OnEnableActions = {ActionRecord(&bystander, 0), ActionRecord(&receiver, 2)};
    holder.SetActive(true);
    EXPECT_EQ(Calls(), "Receiver.Ping(0)");
    ASSERT_EQ(log.Entries().size(), 1u);
    EXPECT_EQ(log.Entries()[0].level, Engine::LogLevel::Exception);
    EXPECT_NE(log.Entries()[0].message.find("can not be cast to Tovik.Framework.GenericEventSystem.IMultipleEventHandler"),
              std::string::npos)
        << log.Entries()[0].message;
}

}  // namespace
}  // namespace WiringTests
