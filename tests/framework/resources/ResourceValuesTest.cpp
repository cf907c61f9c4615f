// Value resources: announcing on every set, the enable sequence, keys, persistence by entry kind,
// the never-unload flag, the disable order and the event and action lists.
#include "ResourcesFixture.h"

#include "framework/resources/BoolResource.h"
#include "framework/resources/FloatResource.h"
#include "framework/resources/IntResource.h"

#include <regex>
#include "testing/ParamName.h"

namespace ResourcesTests {
namespace {

using PRS::BoolResource;
using PRS::FloatResource;
using PRS::IntResource;

// The action objects belong to the local vector and die on return, so their names are copied into
// strings first.
std::vector<std::string> ActionNames(GES::IMultipleEventHandler& holder) {
    std::vector<std::unique_ptr<GES::BaseAction>> actions;
    holder.AddActions(GES::ActionList(actions));
    std::vector<std::string> names;
    for (const auto& a : actions) names.emplace_back(a->ActionName());
    return names;
}

// SetValue does not compare with the current value: setting 5 on a resource that holds 5 is
// announced each time. Persisting is a separate step, so the entry still holds 5 after the value
// has gone to 8.
TEST_F(ResourcesTest, SetValueAnnouncesEveryCallAndDoesNotSave) {
    auto made = Make<IntResource>("Coins");
    made->SetValue(5);  // the start value
    IntResource& coins = Enable(std::move(made));
    // Joins after the enable, so the start value's own announcement is not in the recorded text.
    coins.OnChangeValue.AddListener(SARVO_METHOD(&recorder, ValueRecorder::RecordInt));

    coins.SetValue(5);
    coins.SetValue(5);
    coins.SetValue(8);
    EXPECT_EQ(recorder.Text(), "5 5 8");
    EXPECT_EQ(coins.GetValue(), 8);
    // The enable wrote the start value; the sets wrote nothing.
    EXPECT_EQ(settings.GetInt(coins.StorageId(), -1), 5);
}

// One row for each combination of an existing entry and the auto-load flag. `announced` lists the
// values in the order raised, separated by spaces.
struct EnableCase {
    const char* name;
    bool persisted;  // an entry of 9 exists before the enable
    bool autoLoad;
    const char* announced;
    bool storedAfter;
    int valueAfter;
};

class EnableSequence : public ResourcesTest, public ::testing::WithParamInterface<EnableCase> {};

// Enabling first announces the start value and then, if auto-load is on and an entry exists, loads
// and announces that too: "5 9". A listener must therefore expect a short-lived start value before
// the persisted one.
TEST_P(EnableSequence, AnnouncesTheStartValueThenThePersistedOne) {
    const EnableCase& c = GetParam();
    auto coins = Make<IntResource>("Coins");
    coins->SetValue(5);
    coins->SetInitializeOptions(RC::Initialization::ResourceInitializeOptions(
        RC::Initialization::StartValueMode::InitialValue, c.autoLoad, true));
    // The entry has to be in place before Enable, which is the moment the resource looks for it.
    if (c.persisted) settings.SetInt(coins->StorageId(), 9);
    // Attached before the enable on purpose, since the announcements made during it are what is
    // being checked.
    coins->OnChangeValue.AddListener(SARVO_METHOD(&recorder, ValueRecorder::RecordInt));

    IntResource& enabled = Enable(std::move(coins));
    EXPECT_EQ(recorder.Text(), c.announced);
    // IsStored tells whether an entry exists, not whether it was loaded: EntryAutoLoadOff reports
    // true while the value is still 5.
    EXPECT_EQ(enabled.IsStored(), c.storedAfter);
    EXPECT_EQ(enabled.GetValue(), c.valueAfter);
    if (c.storedAfter) {
        // An entry that was there keeps its 9 with auto-load on or off. Only a missing one is
        // filled with the start value 5.
        EXPECT_EQ(settings.GetInt(enabled.StorageId(), -1), c.persisted ? 9 : 5);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Resources, EnableSequence,
    ::testing::Values(
        // First run: nothing persisted, auto-load writes the start value at once.
        EnableCase{"NoEntryAutoLoadOn", false, true, "5", true, 5},
        EnableCase{"EntryAutoLoadOn", true, true, "5 9", true, 9},
        EnableCase{"EntryAutoLoadOff", true, false, "5", true, 5},
        // Auto-load off writes nothing until something saves.
        EnableCase{"NoEntryAutoLoadOff", false, false, "5", false, 5}),
    ::Testing::ByName());

// The flag starts as true, so the first SetTrue already changes nothing and is still announced.
// Listeners cannot take a call as proof of a change.
TEST_F(ResourcesTest, SetTrueOnATrueFlagAnnouncesAgain) {
    auto made = Make<BoolResource>("Tutorial");
    made->SetValue(true);
    BoolResource& flag = Enable(std::move(made));
    flag.OnChangeValue.AddListener(SARVO_METHOD(&recorder, ValueRecorder::RecordBool));

    flag.SetTrue();
    flag.SetTrue();
    flag.SetFalse();
    EXPECT_EQ(recorder.Text(), "true true false");
}

struct BoolEntryCase {
    const char* name;
    int entry;
    bool expected;
};

class BoolEntry : public ResourcesTest, public ::testing::WithParamInterface<BoolEntryCase> {};

// A flag is persisted as an integer, and reading tests it against zero, so 7 and -3 both give
// true.
TEST_P(BoolEntry, AnyNonZeroIntegerReadsAsTrue) {
    auto made = Make<BoolResource>("Flag");
    // Starting from the opposite of the expected value makes the check fail if the enable did not
    // load the entry.
    made->SetValue(!GetParam().expected);
    settings.SetInt(made->StorageId(), GetParam().entry);
    BoolResource& flag = Enable(std::move(made));
    EXPECT_EQ(flag.GetValue(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Resources, BoolEntry,
                         ::testing::Values(BoolEntryCase{"Seven", 7, true}, BoolEntryCase{"One", 1, true},
                                           BoolEntryCase{"MinusThree", -3, true}, BoolEntryCase{"Zero", 0, false}),
                         ::Testing::ByName());

// Each type uses its own kind of entry: an integer, a float, and for the flag an integer of 1 or
// 0. The values are set first and saved explicitly, because a set alone writes nothing.
TEST_F(ResourcesTest, EachResourceWritesItsOwnEntryKind) {
    IntResource& coins = Enable(Make<IntResource>("Coins"));
    FloatResource& volume = Enable(Make<FloatResource>("Volume"));
    BoolResource& flag = Enable(Make<BoolResource>("Flag"));
    coins.SetValue(3);
    // 0.25 and 0.75 have exact binary forms, so the comparisons below can ask for equality.
    volume.SetValue(0.25f);
    flag.SetTrue();
    coins.Save();
    volume.Save();
    flag.Save();
    EXPECT_EQ(settings.GetInt(coins.StorageId(), -1), 3);
    EXPECT_EQ(settings.GetFloat(volume.StorageId(), -1), 0.25f);
    EXPECT_EQ(settings.GetInt(flag.StorageId(), -1), 1);
    flag.SetFalse();
    flag.Save();
    EXPECT_EQ(settings.GetInt(flag.StorageId(), -1), 0);

    // And a float entry reads back through SetValue.
    volume.OnChangeValue.AddListener(SARVO_METHOD(&recorder, ValueRecorder::RecordFloat));
    // Changes the entry behind the resource's back. Load then fetches it and announces it like a
    // set, which is what the recorder picks up.
    settings.SetFloat(volume.StorageId(), 0.75f);
    volume.Load();
    EXPECT_EQ(recorder.Text(), "0.75");
}

// Identity follows the key and not the object or its name: A and B hash alike and use one entry.
// Their values in memory stay separate, so B sees A's 3 only after its own Load.
TEST_F(ResourcesTest, ResourcesWithTheSameKeyHashAlikeAndShareOneEntry) {
    const std::string key = "0d4e5c1b-2a3f-4e6d-8b7a-9c0d1e2f3a4b";
    IntResource& a = Enable(Make<IntResource>("A", key));
    IntResource& b = Enable(Make<IntResource>("B", key));
    // The hash is exactly that of the key string, so changing a key changes the hash as well.
    EXPECT_EQ(a.GetHashCode(), std::hash<std::string>()(key));
    EXPECT_EQ(a.GetHashCode(), b.GetHashCode());

    a.SetValue(3);
    a.Save();
    b.Load();
    EXPECT_EQ(b.GetValue(), 3);
}

// A resource made in code gets a fresh key of its own, while one loaded from the store keeps the
// key in its file, so its entry can be found again.
TEST_F(ResourcesTest, KeysAreNewGuidsInCodeAndTheFilesKeyWhenLoaded) {
    auto first = Make<IntResource>("First");
    auto second = Make<IntResource>("Second");
    // Groups of 8, 4, 4, 4 and 12 hexadecimal digits, lower case only; the anchors rule out extra
    // characters on either side.
    const std::regex guid("^[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}$");
    EXPECT_TRUE(std::regex_match(first->StorageId(), guid)) << first->StorageId();
    EXPECT_NE(first->StorageId(), second->StorageId());
    EXPECT_EQ(first->StorageId(), first->Key().ID());

    IntResource* coins = Store().Load<IntResource>("Coins");
    ASSERT_NE(coins, nullptr);
    EXPECT_EQ(coins->StorageId(), CoinsKey);
    EXPECT_EQ(coins->GetValue(), 5);
    EXPECT_TRUE(coins->IsStored());  // auto-load on: the first enable wrote the start value
}

struct EmptyKeyCase {
    const char* name;
    bool save;
    const char* message;
};

class EmptyKey : public ResourcesTest, public ::testing::WithParamInterface<EmptyKeyCase> {};

// Save and Load with an empty key each log one error and leave both the settings and the value
// alone.
TEST_P(EmptyKey, LogsTheErrorWithTheResourceAndTouchesNothing) {
    auto made = Make<IntResource>("Coins");
    made->SetKey(RC::UniqueID());
    // Auto-load is off so that the enable itself does not try to load or save under the empty key.
    made->SetInitializeOptions(RC::Initialization::ResourceInitializeOptions(
        RC::Initialization::StartValueMode::InitialValue, false, false));
    IntResource& coins = Enable(std::move(made));
    coins.SetValue(4);
    settings.SetInt("", 9);  // were the empty key used, a load would read this
    // Drops whatever the set-up logged, so that the count of one below belongs to the call under
    // test.
    log.Clear();

    if (GetParam().save) {
        // The entry planted above must go first, or HasKey would find it whether or not Save had
        // written anything.
        settings.DeleteKey("");
        coins.Save();
        EXPECT_FALSE(settings.HasKey(""));
    } else {
        coins.Load();
        // The value set earlier survives; a 9 would mean that the empty key had been looked up.
        EXPECT_EQ(coins.GetValue(), 4);
    }
    EXPECT_EQ(log.Messages(Engine::LogLevel::Error), std::vector<std::string>{GetParam().message});
    ASSERT_EQ(log.Entries().size(), 1u);
    // The log entry also carries the resource as its context, apart from being named in the
    // message.
    EXPECT_EQ(log.Entries()[0].contextText, coins.ToString());
}

INSTANTIATE_TEST_SUITE_P(
    Resources, EmptyKey,
    ::testing::Values(EmptyKeyCase{"Save", true,
                                   "The local key of Coins (Tovik.Framework.PrimaryResourceSystem.IntResource) is empty "
                                   "or null! It's value won't be saved."},
                      EmptyKeyCase{"Load", false,
                                   "The local key of Coins (Tovik.Framework.PrimaryResourceSystem.IntResource) is empty "
                                   "or null! It's value won't be loaded."}),
    ::Testing::ByName());

struct UnloadCase {
    const char* name;
    bool autoSave;
    int keptValue;  // what a reload of the asset starts with after a change to 8 that was not saved
};

class UnloadAndReload : public ResourcesTest, public ::testing::WithParamInterface<UnloadCase> {};

// Unloading runs the destroy callbacks first and only then saves if auto-save is on. With the
// value changed from 5 to 8, the entry becomes 8 or stays 5, and the reloaded asset starts from
// whichever is there.
TEST_P(UnloadAndReload, CallsTheDestroyCallbacksThenAppliesAutoSave) {
    IntResource* coins = Store().Load<IntResource>("Coins");
    ASSERT_NE(coins, nullptr);
    // Applied to the asset after it was loaded. The load already wrote 5 under the file's own
    // options, so these matter only for the unload.
    coins->SetInitializeOptions(RC::Initialization::ResourceInitializeOptions(
        RC::Initialization::StartValueMode::InitialValue, true, GetParam().autoSave));
    coins->SetValue(8);
    int storedDuringCallback = -1;
    // Reads the entry at the moment the callback runs; looking after the sweep could not tell
    // which of the two steps came first.
    recorder.onHolder = [&] { storedDuringCallback = settings.GetInt(CoinsKey, -1); };
    coins->AddOnDestroy(GES::MakeCallable(SARVO_METHOD(&recorder, ValueRecorder::RecordHolder)));

    world.SweepAssets();  // nothing refers to it: it is unloaded
    // The asset is gone, so `coins` must not be used from here on, and the next Load has to build
    // a new object.
    EXPECT_EQ(world.Assets().Find("Coins"), nullptr);
    ASSERT_EQ(recorder.holders.size(), 1u);
    EXPECT_NE(recorder.holders[0], nullptr);
    EXPECT_EQ(storedDuringCallback, 5);  // the callbacks run before the auto-save
    EXPECT_EQ(settings.GetInt(CoinsKey, -1), GetParam().keptValue);

    IntResource* reloaded = Store().Load<IntResource>("Coins");
    ASSERT_NE(reloaded, nullptr);
    EXPECT_EQ(reloaded->GetValue(), GetParam().keptValue);
}

INSTANTIATE_TEST_SUITE_P(Resources, UnloadAndReload,
                         ::testing::Values(UnloadCase{"AutoSaveOn", true, 8}, UnloadCase{"AutoSaveOff", false, 5}),
                         ::Testing::ByName());

// The flag is the only thing that keeps the unreferenced asset through a sweep: the first sweep
// leaves it, and the second, after the flag is cleared, removes it.
TEST_F(ResourcesTest, NeverUnloadKeepsTheAssetAndItsRunTimeValueThroughSweeps) {
    IntResource* coins = Store().Load<IntResource>("Coins");
    ASSERT_NE(coins, nullptr);
    // Auto-save is off so that 8 exists only in memory. Finding it after the sweep proves that the
    // object was kept and not reloaded.
    coins->SetInitializeOptions(RC::Initialization::ResourceInitializeOptions(
        RC::Initialization::StartValueMode::InitialValue, true, false));
    // Sets another bit first to check that the flag is added and removed without disturbing it: 1
    // becomes 33, then 1 again.
    coins->SetHideFlags(coins->GetHideFlags() | 1);
    coins->SetNeverUnload(true);
    EXPECT_EQ(coins->GetHideFlags(), 1 | 32);  // the flag bit joins the others
    coins->SetValue(8);

    world.SweepAssets();
    // Compares the address as well, since a reloaded asset of the same name would be a different
    // object.
    ASSERT_EQ(world.Assets().Find("Coins"), coins);
    EXPECT_EQ(coins->GetValue(), 8);  // in memory, not read again: 8 was never saved

    coins->SetNeverUnload(false);
    EXPECT_EQ(coins->GetHideFlags(), 1);
    world.SweepAssets();
    EXPECT_EQ(world.Assets().Find("Coins"), nullptr);
}

// Save, Load and SetValue hold positions 0 to 2 in all three types, and the flag appends its own
// two behind them. Wiring goes by position, so inserting an action earlier would redirect existing
// connections.
TEST_F(ResourcesTest, ExposesOnChangeValueAndItsActionsByPosition) {
    IntResource& coins = Enable(Make<IntResource>("Coins"));
    FloatResource& volume = Enable(Make<FloatResource>("Volume"));
    BoolResource& flag = Enable(Make<BoolResource>("Flag"));
    using Names = std::vector<std::string>;
    EXPECT_EQ(ActionNames(coins), (Names{"Save", "Load", "SetValue"}));
    EXPECT_EQ(ActionNames(volume), (Names{"Save", "Load", "SetValue"}));
    EXPECT_EQ(ActionNames(flag), (Names{"Save", "Load", "SetValue", "SetTrue", "SetFalse"}));

    std::vector<GES::BaseEvent*> events;
    coins.AddEvents(GES::EventList(events));
    ASSERT_EQ(events.size(), 1u);
    // The list hands out the resource's own event, not a copy, so listeners added through it reach
    // the real one.
    EXPECT_EQ(events[0], &coins.OnChangeValue);

    // Wired by position: another event's int drives SetValue (2); a parameterless one drives Save (0).
    std::vector<std::unique_ptr<GES::BaseAction>> actions;
    coins.AddActions(GES::ActionList(actions));
    GES::CustomEvent<int> scored;
    GES::CustomEvent<> finished;
    scored.AddListener(*actions[2]);
    finished.AddListener(*actions[0]);
    coins.OnChangeValue.AddListener(SARVO_METHOD(&recorder, ValueRecorder::RecordInt));
    scored.Invoke(12);
    // Writes the 12 that the previous event set. Save does not announce, so the recorder still
    // shows a single 12.
    finished.Invoke();
    EXPECT_EQ(recorder.Text(), "12");
    EXPECT_EQ(settings.GetInt(coins.StorageId(), -1), 12);
}

// The two-value form: Initialize announces both values once; SetValue is action 2.
class SpanResource final : public PRS::ValueResource<int, float> {
public:
    // With more than one value the results go out through reference parameters, in the order of
    // the template arguments.
    void GetValue(int& count, float& length) const override {
        count = m_Count;
        length = m_Length;
    }
    // Empty Save and Load keep this type away from the settings, leaving only the announcing to be
    // tested.
    void Save() override {}
    void Load() override {}
    void RecordPair(int count, float length) { announced.push_back(fmt::format("{}/{}", count, length)); }
    std::vector<std::string> announced;
    int m_Count = 3;
    float m_Length = 1.5f;

protected:
    // Only stores the values. Nothing here raises OnChangeValue; the base class does that around
    // this call.
    void SetValueInternal(int count, float length) override {
        m_Count = count;
        m_Length = length;
    }
};

// Both values travel in one announcement. The enable gives "3/1.5" from the member defaults, and
// the event then drives SetValue to give "4/2.5".
TEST_F(ResourcesTest, MultiValueFormAnnouncesAllValuesTogether) {
    auto made = std::make_unique<SpanResource>();
    // Attached before the enable to catch the start values. The raw pointer stays valid because
    // moving the unique_ptr does not move the object.
    made->OnChangeValue.AddListener(SARVO_METHOD(made.get(), SpanResource::RecordPair));
    SpanResource& span = Enable(std::move(made));
    std::vector<std::unique_ptr<GES::BaseAction>> actions;
    span.AddActions(GES::ActionList(actions));
    GES::CustomEvent<int, float> resized;
    resized.AddListener(*actions[2]);
    resized.Invoke(4, 2.5f);
    EXPECT_EQ(span.announced, (std::vector<std::string>{"3/1.5", "4/2.5"}));
}

}  // namespace
}  // namespace ResourcesTests
