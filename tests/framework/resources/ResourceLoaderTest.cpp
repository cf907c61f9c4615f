// Loading and saving: the start-up options, the loader's pass over its list (at once and spread over
// frames), and the JSON path of custom storable data with its failures.
#include "ResourcesFixture.h"

#include "framework/resources/CustomStorable.h"
#include "framework/resources/IntResource.h"
#include "framework/resources/ResourceLoader.h"

#include "engine/core/SceneObject.h"
#include "testing/ParamName.h"

namespace ResourcesTests {
namespace {

using PRS::IntResource;
using PRS::ResourceLoader;
using RC::Initialization::ResourceInitializeOptions;
using RC::Initialization::StartValueMode;

// The saved-value start mode overrides the auto-load argument: `saved` is built with false for it
// and still reports m_AutoLoad as true. The auto-save argument is taken as given in both modes,
// and default construction turns both flags on.
TEST(ResourceInitializeOptionsTest, SavedValueAlwaysLoadsAndTheRulesFollowTheFlags) {
    ResourceInitializeOptions fresh;
    EXPECT_TRUE(fresh.m_AutoLoad);
    EXPECT_TRUE(fresh.m_AutoSave);
    // Arguments are the mode, then auto-load, then auto-save. The false for auto-load is the one
    // that gets overruled.
    ResourceInitializeOptions saved(StartValueMode::SavedValue, false, false);
    EXPECT_TRUE(saved.m_AutoLoad);
    EXPECT_FALSE(saved.m_AutoSave);
    ResourceInitializeOptions initial(StartValueMode::InitialValue, false, true);
    EXPECT_FALSE(initial.m_AutoLoad);
    EXPECT_TRUE(initial.m_AutoSave);

    EXPECT_TRUE(initial.InitialCanInit());
    // Load: stored and auto-load; save: auto-load and not stored.
    EXPECT_TRUE(fresh.InitialCanLoad(true));
    // With auto-load on, load and save exclude each other: an existing entry permits only the
    // load, a missing one only the save.
    EXPECT_FALSE(fresh.InitialCanLoad(false));
    EXPECT_FALSE(initial.InitialCanLoad(true));
    EXPECT_TRUE(fresh.InitialCanSave(false));
    EXPECT_FALSE(fresh.InitialCanSave(true));
    // `initial` has auto-save on, yet this is false: the start-up save depends on auto-load, and
    // m_AutoSave has no say in it.
    EXPECT_FALSE(initial.InitialCanSave(false));
}

// Supplies resources that have no entry after being enabled, so an entry found later under their
// keys was put there by the loader's pass or by the test itself.
class LoaderTest : public ResourcesTest {
protected:
    // An enabled resource that neither loads nor writes by itself, starting at `start`.
    IntResource& Quiet(const std::string& name, int start) {
        // Value and options are set before Enable because the enable reads both. With auto-load
        // off it neither loads an entry nor writes the start value.
        auto made = Make<IntResource>(name);
        made->SetValue(start);
        made->SetInitializeOptions(ResourceInitializeOptions(StartValueMode::InitialValue, false, false));
        return Enable(std::move(made));
    }
    ResourceLoader& MakeLoader() {
        Engine::SceneObject& object = world.CreateSceneObject("Loader");
        return object.AddComponent<ResourceLoader>();
    }
};

// The pass takes one of two branches for each resource. Fresh has no entry, so it announces 5 and
// writes it. Known has an entry of 9, so it goes straight to 9 without announcing its start value
// 1.
TEST_F(LoaderTest, LoadsStoredResourcesAndInitialisesAndSavesTheOthers) {
    IntResource& fresh = Quiet("Fresh", 5);
    IntResource& known = Quiet("Known", 1);
    // Written after Known was enabled, so the value in memory is still 1 and only the loader's
    // pass can bring in the 9.
    settings.SetInt(known.StorageId(), 9);
    // Listeners join after the enable, which announces the start value itself. Attached earlier,
    // they would record those announcements too.
    fresh.OnChangeValue.AddListener(SARVO_METHOD(&recorder, ValueRecorder::RecordInt));
    known.OnChangeValue.AddListener(SARVO_METHOD(&recorder, ValueRecorder::RecordInt));
    ResourceLoader& loader = MakeLoader();
    loader.SetResources({&fresh, &known});

    loader.LoadDeterminedResources();
    // Fresh: announced once by Initialize, then its start value written; known: its entry loaded.
    EXPECT_EQ(recorder.Text(), "5 9");
    // The fallback of -1 tells a missing entry apart from a written 5.
    EXPECT_EQ(settings.GetInt(fresh.StorageId(), -1), 5);
    EXPECT_EQ(known.GetValue(), 9);
}

// The pass goes through the list in order and gives up at the first unsuitable entry: index 0 is
// already stored, index 1 is refused, and index 2 is not reached. Work done before the error is
// kept.
TEST_F(LoaderTest, AnEntryThatIsNotStorableEndsThePassWithAnError) {
    IntResource& first = Quiet("First", 1);
    IntResource& last = Quiet("Last", 2);
    // A scene object fits the list, which holds references to plain engine objects, so whether an
    // entry is storable comes out only during the pass.
    Engine::SceneObject& other = world.CreateSceneObject("Other");
    ResourceLoader& loader = MakeLoader();
    loader.SetResources({&first, &other, &last});

    loader.LoadDeterminedResources();
    EXPECT_TRUE(first.IsStored());
    EXPECT_FALSE(last.IsStored());
    // The message is filled with the zero-based position in the list, the refused object and the
    // loader. Comparing the whole list also proves that the pass logs a single error.
    EXPECT_EQ(log.Messages(Engine::LogLevel::Error),
              std::vector<std::string>{fmt::format(fmt::runtime(ResourceLoader::NotStorableMessage), 1,
                                                   other.ToString(), loader.ToString())});
}

// The length of handledAfter also sets how long the test runs: four numbers mean one reading after
// the start and three frames.
struct RoutineCase {
    const char* name;
    int perFrame;
    int resources;
    std::vector<int> handledAfter;  // after StartRoutine, then after each frame
};

class LoaderRoutine : public LoaderTest, public ::testing::WithParamInterface<RoutineCase> {};

// The wait follows the zero-based indexes that are multiples of the per-frame count. With 100, the
// routine pauses after index 0 (1 handled) and after index 100 (101 handled), then finishes the
// other 49. The first step is therefore shorter than the later full ones.
TEST_P(LoaderRoutine, WaitsAFrameAfterEveryMultipleOfThePerFrameCount) {
    const RoutineCase& c = GetParam();
    std::vector<IntResource*> resources;
    // The loader takes references to plain objects, while the typed pointers in `resources` are
    // kept to ask each one whether it is stored.
    std::vector<Engine::Ref<Engine::Object>> list;
    for (int i = 0; i < c.resources; ++i) {
        resources.push_back(&Quiet("R" + std::to_string(i), i));
        list.emplace_back(resources.back());
    }
    ResourceLoader& loader = MakeLoader();
    loader.SetResourceLoadPerFrame(c.perFrame);
    loader.SetResources(list);
    // Counting stored resources measures progress because Quiet leaves each without an entry and
    // the loader writes one as it handles it.
    auto handled = [&] {
        return static_cast<int>(std::count_if(resources.begin(), resources.end(), [](IntResource* r) { return r->IsStored(); }));
    };

    std::vector<int> seen;
    // The routine runs up to its first wait inside StartRoutine, which is why a count is taken
    // before any frame has passed.
    loader.StartRoutine(loader.LoadDeterminedResourcesAsync());
    seen.push_back(handled());
    // Starts at 1 because element 0 of handledAfter was covered by the reading above.
    for (size_t frame = 1; frame < c.handledAfter.size(); ++frame) {
        world.Frame(1.0 / 60);
        seen.push_back(handled());
    }
    EXPECT_EQ(seen, c.handledAfter);
}

// The repeated last number in each case is one more frame after the end, showing that the count
// stays put once the list is done.
INSTANTIATE_TEST_SUITE_P(
    Resources, LoaderRoutine,
    ::testing::Values(RoutineCase{"OnePerFrame", 1, 3, {1, 2, 3, 3}},
                      // The first resource, then 100, then the remaining 49: 1, 101, 150.
                      RoutineCase{"HundredPerFrame", 100, 150, {1, 101, 150, 150}}),
    ::Testing::ByName());

// Custom storable data: a struct of two fields and a storable that keeps it in place.
struct Progress {
    // The defaults double as markers: a test that still finds "none" knows that the name was not
    // read.
    int m_Count = 0;
    std::string m_Name = "none";
    // The names registered here become the member names in the JSON text, so renaming one stops
    // existing entries from filling that field.
    static void RegisterFields(Engine::FieldList<Progress>& f) {
        f.Add("m_Count", &Progress::m_Count).Add("m_Name", &Progress::m_Name);
    }
};

// Hands out a storage object that refers to `data` itself, so a load writes straight into the
// member. SetStorageData then has nothing to copy and only counts the call, which lets tests tell
// a completed load from an abandoned one.
class ProgressStorable final : public Engine::DataAsset, public RC::ICustomStorable {
public:
    std::string StorageId() const override { return key; }
    RC::StorageObject GetStorageData() override { return RC::StorageObject::Of(data); }
    void SetStorageData(const RC::StorageObject& received) override {
        ++setCalls;
        // Compares addresses, not contents: the object handed back must be the same one that
        // GetStorageData gave out.
        EXPECT_EQ(received.As<Progress>(), &data);
    }
    std::string key = "a7c1d2e3-f4a5-4b6c-8d7e-9f0a1b2c3d4e";
    Progress data;
    int setCalls = 0;
};

class StorableTest : public ResourcesTest {
protected:
    // The registered type name and the object name together form the text "Progress
    // (Tests.ProgressStorable)" that the expected log messages contain.
    StorableTest() {
        Engine::TypeRegistry::Register<ProgressStorable, Engine::DataAsset>("Tests.ProgressStorable");
        storable.SetName("Progress");
    }
    ProgressStorable storable;
};

// Members absent from the text keep what they held. After the second read m_Count is 7, while
// m_Name is still the "three" set before the save.
TEST_F(StorableTest, WritesCompactJsonAndReadsBackOnlyThePresentMembers) {
    storable.data = {3, "three"};
    ResourceLoader::SaveStorable(storable);
    EXPECT_EQ(settings.GetString(storable.key), R"({"m_Count":3,"m_Name":"three"})");

    settings.SetString(storable.key, R"({"m_Count":7})");
    ResourceLoader::LoadStorable(storable);
    EXPECT_EQ(storable.data.m_Count, 7);
    EXPECT_EQ(storable.data.m_Name, "three");
    EXPECT_EQ(storable.setCalls, 1);
    EXPECT_TRUE(log.Entries().empty());
}

// Both cases must end alike: an entry that exists but holds an empty string is treated as no
// entry.
struct MissingCase {
    const char* name;
    bool emptyEntry;  // an empty string entry, or none at all
};

class MissingEntry : public StorableTest, public ::testing::WithParamInterface<MissingCase> {};

TEST_P(MissingEntry, CountsAsKeyNotFoundAndKeepsTheData) {
    if (GetParam().emptyEntry) settings.SetString(storable.key, "");
    // The lower-level call reports the outcome through its result, and the LoadStorable call below
    // turns the same outcome into a log message.
    EXPECT_EQ(ResourceLoader::LoadFromStoredSettings(RC::StorageObject::Of(storable.data), storable.key),
              ResourceLoader::LoadResult::KeyNotFound);

    ResourceLoader::LoadStorable(storable);
    EXPECT_EQ(storable.setCalls, 0);
    EXPECT_EQ(storable.data.m_Name, "none");
    // One message for two load attempts: the direct call above adds none at this level.
    EXPECT_EQ(log.Messages(Engine::LogLevel::Information),
              std::vector<std::string>{"The key \"a7c1d2e3-f4a5-4b6c-8d7e-9f0a1b2c3d4e\" of object \"Progress "
                                       "(Tests.ProgressStorable)\" does not exist in stored settings, so the object "
                                       "keeps its default value."});
    EXPECT_EQ(log.Count(Engine::LogLevel::Error), 0u);
}

INSTANTIATE_TEST_SUITE_P(Resources, MissingEntry,
                         ::testing::Values(MissingCase{"EmptyString", true}, MissingCase{"Absent", false}),
                         ::Testing::ByName());

// An empty key is turned down before the settings are touched. The direct calls answer with false
// or InvalidKey, while SaveStorable and LoadStorable each log an error naming the object.
TEST_F(StorableTest, AnEmptyKeyIsRefusedBothWays) {
    storable.key.clear();
    EXPECT_FALSE(ResourceLoader::SaveToStoredSettings(RC::StorageObject::Of(storable.data), ""));
    ResourceLoader::SaveStorable(storable);
    EXPECT_FALSE(settings.HasKey(""));
    // Filled beforehand to show that the output text is cleared even when the key is refused, so a
    // caller does not see stale content.
    std::string text = "left over";
    EXPECT_EQ(ResourceLoader::LoadFromStoredSettings(RC::StorageObject::Of(storable.data), "", text),
              ResourceLoader::LoadResult::InvalidKey);
    EXPECT_EQ(text, "");
    ResourceLoader::LoadStorable(storable);
    EXPECT_EQ(storable.setCalls, 0);
    EXPECT_EQ(log.Messages(Engine::LogLevel::Error),
              (std::vector<std::string>{
                  "The local key of Progress (Tests.ProgressStorable) is empty or null! It's value won't be saved.",
                  "The local key of Progress (Tests.ProgressStorable) is empty or null! It's value won't be loaded."}));
}

struct MalformedCase {
    const char* name;
    const char* text;
    int countAfter;  // what the partial read left
};

class MalformedJson : public StorableTest, public ::testing::WithParamInterface<MalformedCase> {};

// A failed conversion skips SetStorageData but does not roll back. Because the read fills the data
// in place, members taken before the failure keep their new values: WrongKind leaves m_Count at 4.
TEST_P(MalformedJson, LogsTheFailureAndTheConversionErrorWithoutHandingTheDataBack) {
    settings.SetString(storable.key, GetParam().text);
    ResourceLoader::LoadStorable(storable);
    EXPECT_EQ(storable.setCalls, 0);
    EXPECT_EQ(storable.data.m_Count, GetParam().countAfter);
    EXPECT_EQ(storable.data.m_Name, "none");
    // Must stop the test on a mismatch, since the lines below index both entries. The exception
    // comes first, then the error that names the object.
    ASSERT_EQ(log.Entries().size(), 2u);
    EXPECT_EQ(log.Entries()[0].level, Engine::LogLevel::Exception);
    EXPECT_FALSE(log.Entries()[0].message.empty());
    EXPECT_EQ(log.Entries()[1].level, Engine::LogLevel::Error);
    EXPECT_EQ(log.Entries()[1].message, fmt::format("The data string \"{0}\" for object \"Progress "
                                                    "(Tests.ProgressStorable)\" couldn't convert from json to object.",
                                                    GetParam().text));
}

// NotJson also contains a 4 for m_Count, but the text breaks off and fails as a whole before a
// member is taken, so the count stays 0.
INSTANTIATE_TEST_SUITE_P(Resources, MalformedJson,
                         ::testing::Values(
                             // Members are read in name order: m_Count is taken before m_Name fails.
                             MalformedCase{"WrongKind", R"({"m_Count":4,"m_Name":5})", 4},
                             MalformedCase{"NotJson", R"({"m_Count":4,)", 0}),
                         ::Testing::ByName());

// The resource form: a CustomStorable keeps Progress in its holder and persists it as JSON.
class ProgressHolder : public Tovik::Framework::RuntimeValueDistinguishing::RuntimeDistinguishable<Progress> {
public:
    static void RegisterFields(Engine::FieldList<ProgressHolder>& f) { AddStoredFields(f); }
};

class ProgressResource final : public RC::CustomStorable<Progress, ProgressHolder> {};

// `written` and `read` are separate objects that share only the key, so the data can travel
// between them only through the stored entry.
TEST_F(ResourcesTest, CustomStorableRoundTripsItsDataThroughStoredSettings) {
    const Engine::TypeInfo& type =
        Engine::TypeRegistry::Register<ProgressResource, RC::StorableResource>("Tests.ProgressResource");
    EXPECT_NE(type.FindField("m_Data"), nullptr);  // stored with the asset
    const std::string key = "b8d2e3f4-a5b6-4c7d-9e8f-0a1b2c3d4e5f";
    ProgressResource& written = Enable(Make<ProgressResource>("Written", key));
    written.SetData({5, "five"});
    written.Save();
    EXPECT_EQ(settings.GetString(key), R"({"m_Count":5,"m_Name":"five"})");

    // A second resource with the same key loads it on enable (auto-load, entry present).
    ProgressResource& read = Enable(Make<ProgressResource>("Read", key));
    // A new Progress holds 0 and "none", so 5 and "five" can only have come from the entry.
    EXPECT_EQ(read.Data().m_Count, 5);
    EXPECT_EQ(read.Data().m_Name, "five");
}

// Actions are found by position, so their order is part of what callers rely on. The second half
// checks that the destroy callback receives the loader itself and runs once.
TEST_F(LoaderTest, ExposesItsActionsAndAnnouncesItsEnd) {
    ResourceLoader& loader = MakeLoader();
    std::vector<std::unique_ptr<GES::BaseAction>> actions;
    loader.AddActions(GES::ActionList(actions));
    ASSERT_EQ(actions.size(), 3u);
    EXPECT_EQ(actions[0]->ActionName(), "LoadDeterminedResources");
    EXPECT_EQ(actions[1]->ActionName(), "SaveStorable");
    EXPECT_EQ(actions[2]->ActionName(), "LoadStorable");

    // Action 1 takes the storable from the event that calls it.
    Engine::TypeRegistry::Register<ProgressStorable, Engine::DataAsset>("Tests.ProgressStorable");
    ProgressStorable storable;
    storable.data = {2, "two"};
    GES::CustomEvent<ProgressStorable*> reached;
    // The action has no storable of its own set here; the pointer passed to Invoke becomes the
    // object to save.
    reached.AddListener(*actions[1]);
    reached.Invoke(&storable);
    EXPECT_EQ(settings.GetString(storable.key), R"({"m_Count":2,"m_Name":"two"})");

    loader.AddOnDestroy(GES::MakeCallable(SARVO_METHOD(&recorder, ValueRecorder::RecordHolder)));
    Engine::Object::Destroy(&loader.GetSceneObject());
    // The destroy callback is expected to have run by the end of this frame.
    world.Frame(1.0 / 60);
    EXPECT_EQ(recorder.holders, std::vector<GES::IMultipleEventHandler*>{&loader});
}

}  // namespace
}  // namespace ResourcesTests
