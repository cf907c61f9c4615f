// Stored registration: the three registeror kinds, index resolution and its messages, refusals,
// and the withdrawal when the action's holder ends.
#include "WiringFixture.h"

#include "framework/events/EditingAttributes.h"
#include "framework/events/EventUnregisteror.h"

#include "engine/log/Log.h"

namespace WiringTests {
namespace {

using Engine::LogLevel;
using GES::DestroyeeEventRegisteror;
using GES::EnableeEventRegisteror;
using GES::EventRegisteror;
using GES::EventUnregisteror;
using GES::WakeeEventRegisteror;

// The base class owns the world, so it exists before these two members are made in it. Both are
// references to components the world removes on destruction: after DestroyNow on one of them, a
// test may look only at the other.
class RegistrationTest : public WiringTest {
protected:
    Emitter& emitter = Make<Emitter>("Emitter");
    Receiver& receiver = Make<Receiver>("Receiver");
};

TEST_F(RegistrationTest, AWakeeRegistersEveryRecordInOrderWhenCreated) {
    // Event 0 (int) to TakeInt and, through the converter, to Ping; event 1 (int, float) to TakeInt.
    MakeRegisteror<WakeeEventRegisteror>(
        {Record(&receiver, 0, &emitter, 0), Record(&receiver, 2, &emitter, 0), Record(&receiver, 0, &emitter, 1)});
    // Records 0 and 1 share event 0, which gives two listeners there. The receiver holds one
    // destruction callback per record, hence three.
    EXPECT_EQ(emitter.OnInt.ListenerCount(), 2u);
    EXPECT_EQ(receiver.callbacks.Count(), 3u);
    receiver.state = 4;
    emitter.OnInt.Invoke(7);
    emitter.OnPair.Invoke(8, 0.5f);
    // Listeners are called newest first, so Ping, added second, comes before TakeInt for the value
    // 7. TakeInt on the pair event gets the 8, and the 0.5 is dropped.
    EXPECT_EQ(Calls(), "Receiver.Ping(4) Receiver.TakeInt(7) Receiver.TakeInt(8)");
}

TEST_F(RegistrationTest, AnEventIndexOutOfRangeIsLoggedAndTheNextRecordsAreProcessed) {
    Engine::LogCapture log;
    MakeRegisteror<WakeeEventRegisteror>({Record(&receiver, 0, &emitter, 5), Record(&receiver, 0, &emitter, 0)});
    // The whole list of messages is compared, so the good second record must add none of its own.
    EXPECT_EQ(log.Messages(),
              std::vector<std::string>{
                  "The stored event index 5 is not in the range (0-1) of added events by Emitter. The AddEvents() code "
                  "in Tests.Events.Emitter or the Tovik.Framework.GenericEventSystem.IMultipleEvent reference in "
                  "Registeror may have changed. Try reselecting the desired event in registeror."});
    EXPECT_EQ(log.Count(LogLevel::Error), 1u);
    EXPECT_EQ(emitter.OnInt.ListenerCount() + emitter.OnPair.ListenerCount(), 1u);  // the second record only
    // The failed record leaves no destruction callback on the receiver, although its action index
    // was valid.
    EXPECT_EQ(receiver.callbacks.Count(), 1u);
}

// The upper bound in the message is the number of actions minus one. With no actions it is -1, and
// the text reads "0--1".
TEST_F(RegistrationTest, AnActionIndexOnAHolderWithoutActionsGivesTheRangeZeroToMinusOne) {
    Engine::LogCapture log;
    Silent& silent = Make<Silent>("Quiet");
    MakeRegisteror<WakeeEventRegisteror>({Record(&silent, 0, &emitter, 0)});
    EXPECT_EQ(log.Messages(),
              std::vector<std::string>{
                  "The stored action index 0 is not in the range (0--1) of added actions by Quiet. The AddActions() "
                  "code in Tests.Events.Silent or the Tovik.Framework.GenericEventSystem.IMultipleEventHandler "
                  "reference in Registeror may have changed. Try reselecting the desired action in registeror."});
    // A record whose action can't be resolved leaves the event untouched, without even an empty
    // action list.
    EXPECT_FALSE(emitter.OnInt.HasActionList());
}

TEST_F(RegistrationTest, BothIndicesOutOfRangeGiveBothMessages) {
    Engine::LogCapture log;
    // Both ends of the range are tried: -1 lies below the three actions 0-2, and 2 is one past the
    // two events 0-1. The action's failure does not stop the event index from being checked, so
    // one record gives two errors.
    MakeRegisteror<WakeeEventRegisteror>({Record(&receiver, -1, &emitter, 2)});
    ASSERT_EQ(log.Count(LogLevel::Error), 2u);
    EXPECT_TRUE(log.ContainsFragment(LogLevel::Error, "The stored action index -1 is not in the range (0-2)"));
    EXPECT_TRUE(log.ContainsFragment(LogLevel::Error, "The stored event index 2 is not in the range (0-1)"));
    EXPECT_EQ(receiver.callbacks.Count(), 0u);
}

TEST_F(RegistrationTest, AnIntEventToAFloatActionLogsTheExceptionAndTheFailureAndKeepsNoEntry) {
    Engine::LogCapture log;
    MakeRegisteror<WakeeEventRegisteror>({Record(&receiver, 1, &emitter, 0), Record(&receiver, 0, &emitter, 0)});
    // One refused record gives two entries in a fixed order: first the exception itself with the
    // receiver as context, then an error naming both holders and their indices. An int argument is
    // not converted to fit a float parameter.
    ASSERT_EQ(log.Entries().size(), 2u);
    EXPECT_EQ(log.Entries()[0].level, LogLevel::Exception);
    EXPECT_EQ(log.Entries()[0].message,
              "CustomEvent of type [int] does not support registering action: TakeFloat(float) of Receiver "
              "(Tests.Events.Receiver)");
    EXPECT_EQ(log.Entries()[0].contextText, receiver.ToString());
    EXPECT_EQ(log.Entries()[1].level, LogLevel::Error);
    EXPECT_EQ(log.Entries()[1].message,
              "The multiple registeration for MultipleAction \"Receiver\" of type Tests.Events.Receiver with index 1 "
              "and MultipleEvent \"Emitter\" of type Tests.Events.Emitter with index 0 was failed by exception.");
    // Only the good second record is attached, and only it left a callback.
    EXPECT_EQ(emitter.OnInt.ListenerCount(), 1u);
    // A callback left by the refused record would make the receiver's end withdraw a listener that
    // was never attached.
    EXPECT_EQ(receiver.callbacks.Count(), 1u);
    emitter.OnInt.Invoke(3);
    EXPECT_EQ(Calls(), "Receiver.TakeInt(3)");
}

TEST_F(RegistrationTest, ATwoArgumentEventCallsAParameterlessActionOnEveryRaising) {
    MakeRegisteror<WakeeEventRegisteror>({Record(&receiver, 2, &emitter, 1)});
    emitter.OnPair.Invoke(1, 1.5f);
    receiver.state = 1;
    emitter.OnPair.Invoke(2, 2.5f);
    // Ping notes the receiver's state when it runs, so 0 and then 1 show a real call per raising,
    // not a repeated earlier result.
    EXPECT_EQ(Calls(), "Receiver.Ping(0) Receiver.Ping(1)");
}

TEST_F(RegistrationTest, EmptyAndDestroyedReferencesAreSkippedSilently) {
    Receiver& gone = Make<Receiver>("Gone");
    // Taken while the object is alive, so that it turns empty through destruction. The assertion
    // below confirms this; otherwise the test would merely repeat the null case.
    Engine::Ref<Engine::Object> stale(&gone);
    DestroyNow(gone);
    ASSERT_FALSE(stale);
    // Capturing starts after the destruction, so the log covers just the registration.
    Engine::LogCapture log;
    // Record takes a raw pointer, which can't express a reference to a destroyed object, so the
    // stale reference is put in afterwards.
    GES::RegisterData destroyed = Record(nullptr, 0, &emitter, 0);
    destroyed.m_Action = stale;
    MakeRegisteror<WakeeEventRegisteror>(
        {Record(nullptr, 0, &emitter, 0), Record(&receiver, 0, nullptr, 0), destroyed, Record(&receiver, 0, &emitter, 0)});
    EXPECT_TRUE(log.Entries().empty());
    EXPECT_EQ(emitter.OnInt.ListenerCount(), 1u);
}

TEST_F(RegistrationTest, AReferenceToAnObjectThatIsNoHolderIsReportedAndTheOthersGoOn) {
    Bystander& bystander = Make<Bystander>("Bystander");
    Engine::LogCapture log;
    // The bystander stands once as the action's holder and once as the event's, each time beside a
    // valid partner. Records are numbered from 0 in the messages, and the third still registers.
    EventRegisteror& registeror = MakeRegisteror<WakeeEventRegisteror>(
        {Record(&bystander, 0, &emitter, 0), Record(&receiver, 0, &bystander, 0), Record(&receiver, 0, &emitter, 0)});
    EXPECT_EQ(log.Messages(LogLevel::Error),
              (std::vector<std::string>{
                  "The stored record 0 of " + registeror.ToString() + " has m_Action " + bystander.ToString() +
                      ", which is not a Tovik.Framework.GenericEventSystem.IMultipleEventHandler; the record is "
                      "skipped.",
                  "The stored record 1 of " + registeror.ToString() + " has m_Event " + bystander.ToString() +
                      ", which is not a Tovik.Framework.GenericEventSystem.IMultipleEvent; the record is skipped."}));
    EXPECT_EQ(emitter.OnInt.ListenerCount(), 1u);
}

TEST_F(RegistrationTest, ASceneObjectReferenceStandsForItsFirstHolderComponent) {
    // Both references name the scene objects, not the components; the holder is looked up among
    // the object's components when the record is resolved.
    MakeRegisteror<WakeeEventRegisteror>({Record(&receiver.GetSceneObject(), 0, &emitter.GetSceneObject(), 0)});
    emitter.OnInt.Invoke(2);
    EXPECT_EQ(Calls(), "Receiver.TakeInt(2)");
}

TEST_F(RegistrationTest, AnInactiveRegisterorRegistersNothingButStillUnregisters) {
    EnableeEventRegisteror& registeror = MakeRegisteror<EnableeEventRegisteror>({Record(&receiver, 0, &emitter, 0)}, false);
    // The active flag is checked before the records are resolved: the receiver was not even asked
    // for its actions.
    EXPECT_EQ(receiver.addActionsCalls, 0);
    EXPECT_FALSE(emitter.OnInt.HasActionList());
    Engine::LogCapture log;
    // Withdrawing ignores the active flag. Removing a listener that was never added must then pass
    // without an error.
    registeror.SetEnabled(false);
    EXPECT_EQ(receiver.addActionsCalls, 1);  // the record was resolved to be withdrawn
    EXPECT_EQ(emitter.addEventsCalls, 1);
    EXPECT_EQ(emitter.OnInt.ListenerCount(), 0u);
    EXPECT_TRUE(log.Entries().empty());
}

TEST_F(RegistrationTest, AnEnableeDisabledAndEnabledAgainCallsTheActionOncePerRaising) {
    EnableeEventRegisteror& registeror = MakeRegisteror<EnableeEventRegisteror>({Record(&receiver, 0, &emitter, 0)});
    registeror.SetEnabled(false);
    emitter.OnInt.Invoke(1);
    registeror.SetEnabled(true);
    emitter.OnInt.Invoke(2);
    // The raising with 1 falls in the disabled time and is lost. A single call for 2 shows that
    // disabling really removed the first entry; otherwise there would be two.
    EXPECT_EQ(Calls(), "Receiver.TakeInt(2)");
    // Each enabling left one unregisteror with the holder; the end of the holder removes them all.
    EXPECT_EQ(receiver.callbacks.Count(), 2u);
    // End(false) hands the holder itself to the callbacks, as its OnDestroy does, but leaves the
    // receiver alive so that its list can still be read.
    receiver.End(false);
    EXPECT_EQ(receiver.callbacks.Count(), 0u);
    EXPECT_EQ(emitter.OnInt.ListenerCount(), 0u);
}

TEST_F(RegistrationTest, ADestroyeeUnregistersWhenDestroyed) {
    DestroyeeEventRegisteror& registeror = MakeRegisteror<DestroyeeEventRegisteror>({Record(&receiver, 0, &emitter, 0)});
    registeror.SetEnabled(false);  // disabling does nothing for this kind
    EXPECT_EQ(emitter.OnInt.ListenerCount(), 1u);
    DestroyNow(registeror);
    EXPECT_EQ(emitter.OnInt.ListenerCount(), 0u);
}

TEST_F(RegistrationTest, OneOfTwoRegisterorsWithTheSameRecordUnregisteringRemovesBothEntries) {
    MakeRegisteror<WakeeEventRegisteror>({Record(&receiver, 0, &emitter, 0)});
    EnableeEventRegisteror& enablee = MakeRegisteror<EnableeEventRegisteror>({Record(&receiver, 0, &emitter, 0)});
    emitter.OnInt.Invoke(1);
    EXPECT_EQ(Calls(), "Receiver.TakeInt(1) Receiver.TakeInt(1)");
    // Removal matches entries by their action, not by the registeror that added them, so the
    // wakee's equal entry goes too. Registerors sharing a record therefore can't be switched off
    // independently.
    enablee.SetEnabled(false);
    EXPECT_EQ(emitter.OnInt.ListenerCount(), 0u);
}

TEST_F(RegistrationTest, TheActionHoldersDestructionWithdrawsTheListenerAndItsUnregisterors) {
    // The count is static and shared beyond this test, so it is compared with its starting value,
    // not with zero.
    const size_t before = EventUnregisteror::LiveCount();
    MakeRegisteror<WakeeEventRegisteror>({Record(&receiver, 0, &emitter, 0), Record(&receiver, 2, &emitter, 1)});
    EXPECT_EQ(EventUnregisteror::LiveCount(), before + 2);
    // The receiver's OnDestroy calls its callbacks with itself, and each unregisteror withdraws
    // its own listener, here from two different events.
    DestroyNow(receiver);
    EXPECT_EQ(emitter.OnInt.ListenerCount(), 0u);
    EXPECT_EQ(emitter.OnPair.ListenerCount(), 0u);
    emitter.OnInt.Invoke(1);
    emitter.OnPair.Invoke(1, 1);
    EXPECT_EQ(Calls(), "");
    EXPECT_EQ(EventUnregisteror::LiveCount(), before);
}

// A holder whose object was never active gets no OnDestroy, so it never calls its callbacks; its
// registrations still go with it, or an event that outlives it (a data asset's, across scene
// loads) would call into freed memory.
TEST_F(RegistrationTest, AHolderThatNeverWokeStillWithdrawsItsListenersWhenItGoes) {
    const size_t before = EventUnregisteror::LiveCount();
    Engine::SceneObject& asleep = world.CreateSceneObject("Asleep");
    // The object must be inactive before the component is added, or the receiver would wake and
    // later get its OnDestroy, which is the path this test has to avoid.
    asleep.SetActive(false);
    Receiver& sleeper = asleep.AddComponent<Receiver>();
    // The registeror sits on an active object of its own, so it registers the sleeping receiver's
    // action as usual.
    MakeRegisteror<WakeeEventRegisteror>({Record(&sleeper, 0, &emitter, 0)});
    EXPECT_EQ(emitter.OnInt.ListenerCount(), 1u);
    DestroyNow(sleeper);
    EXPECT_EQ(emitter.OnInt.ListenerCount(), 0u);
    emitter.OnInt.Invoke(1);
    EXPECT_EQ(Calls(), "");
    EXPECT_EQ(EventUnregisteror::LiveCount(), before);
}

TEST_F(RegistrationTest, TheEventHoldersEarlierDestructionLeavesNothingToRemove) {
    const size_t before = EventUnregisteror::LiveCount();
    MakeRegisteror<WakeeEventRegisteror>({Record(&receiver, 0, &emitter, 0)});
    // The usual order is reversed: the receiver's callbacks later run for an event that no longer
    // exists. They must notice this, log nothing and still release their unregisteror.
    DestroyNow(emitter);  // the event goes with its holder
    Engine::LogCapture log;
    DestroyNow(receiver);
    EXPECT_TRUE(log.Entries().empty());
    EXPECT_EQ(EventUnregisteror::LiveCount(), before);
}

TEST_F(RegistrationTest, AHolderEndingWithAnEmptyArgumentStillLosesTheListenerAndIsTold) {
    MakeRegisteror<WakeeEventRegisteror>({Record(&receiver, 0, &emitter, 0)});
    Engine::LogCapture log;
    // The callbacks get null in place of the holder. The listener still goes, so the withdrawal
    // must not depend on that argument.
    receiver.End(true);
    EXPECT_EQ(emitter.OnInt.ListenerCount(), 0u);
    // The text is compared character by character, spelling included, so the message and this
    // expectation have to change together.
    EXPECT_EQ(log.Messages(LogLevel::Error),
              std::vector<std::string>{std::string(
                  "The MultiAction's OnDestoryed send null for Registeror. ActionReference: TakeInt.\nIf you don't "
                  "need any registerationfor tha MultipleAction, do nothing instead of registering the Registeror's "
                  "action and send null.\nA holder of actions that can be destroyed before the holder of the event "
                  "it is registered to must call its destruction callbacks with itself when it is destroyed.")});
    EXPECT_EQ(receiver.callbacks.Count(), 1u);  // it did not remove itself
}

TEST_F(RegistrationTest, ADataAssetHoldersDisablingWithdrawsItsActions) {
    AssetReceiver& asset = world.Assets().Create<AssetReceiver>("Bell");
    MakeRegisteror<WakeeEventRegisteror>({Record(&asset, 0, &emitter, 1)});
    emitter.OnPair.Invoke(1, 2);
    // An asset has no scene object to destroy; unloading disables it, and its OnDisable calls the
    // callbacks. The second raising therefore adds no Ping.
    world.Assets().Unload(asset);
    emitter.OnPair.Invoke(1, 2);
    EXPECT_EQ(Calls(), "Bell.Ping()");
    EXPECT_EQ(emitter.OnPair.ListenerCount(), 0u);
}

TEST_F(RegistrationTest, TheEditingIdentifiersNameTheStoredFields) {
    using Tovik::Framework::Attributes::EditorModifiableAttribute;
    const Engine::TypeInfo* record = Engine::TypeRegistry::Find("Tovik.Framework.GenericEventSystem.RegisterData");
    const Engine::TypeInfo* wakee = Engine::TypeRegistry::Find("Tovik.Framework.GenericEventSystem.WakeeEventRegisteror");
    ASSERT_NE(record, nullptr);
    ASSERT_NE(wakee, nullptr);
    // The identifiers are tied to the registered fields through the field name. Renaming a stored
    // field without its attribute breaks this link and fails here, with the name printed.
    for (int id : {GES::RegisterData::ActionId, GES::RegisterData::EventId, GES::RegisterData::ActionIndexId,
                   GES::RegisterData::EventIndexId}) {
        const EditorModifiableAttribute* field = EditorModifiableAttribute::FindById<GES::RegisterData>(id);
        ASSERT_NE(field, nullptr);
        EXPECT_NE(record->FindField(field->FieldName), nullptr) << field->FieldName;
    }
    EXPECT_EQ(EditorModifiableAttribute::FindByName<GES::RegisterData>("m_EventIndex")->FieldID, 3);
    const auto* registers = EditorModifiableAttribute::FindById<EventRegisteror>(EventRegisteror::RegistersId);
    ASSERT_NE(registers, nullptr);
    // The attribute belongs to the base EventRegisteror, but the field is looked up in the
    // concrete wakee type, so that type must also list the fields of its base.
    EXPECT_NE(wakee->FindField(registers->FieldName), nullptr);
    EXPECT_NE(wakee->FindField("m_IsActive"), nullptr);
    // The concrete kind can be created from its registered type, while the common base is
    // registered as abstract.
    EXPECT_TRUE(wakee->createObject);
    EXPECT_TRUE(Engine::TypeRegistry::Find("Tovik.Framework.GenericEventSystem.EventRegisteror")->IsAbstract());
}

}  // namespace
}  // namespace WiringTests
