// Bad scene, template and asset files are refused whole with one error naming the file, the JSON
// path and what was expected; the JSON nesting limit.
#include "AssetsFixture.h"

#include "engine/assets/JsonFile.h"
#include "testing/TempFolder.h"

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>

namespace AssetsTests {
namespace {

namespace fs = std::filesystem;

// Feeds broken files to the scene, template and asset loaders and checks that each is refused with
// a message that locates the fault. A table row gives the kind of file, its text, the JSON path
// and a fragment of the message; the parameterised test writes the text into a private copy of the
// test data, loads it by kind and compares the log. That copy has to exist before the store is
// built on it. Further tests call the parser directly for its limits, put folders and pipes where
// files belong, and request a broken scene while frames are running.
enum class Kind { Scene, Template, Asset };

// `levels` nested arrays around `inner`.
std::string Nested(int levels, const std::string& inner = "") {
    // The count constructor takes an unsigned size, so levels must not be negative: -1 would
    // become a huge length. Nested(2, "1") gives [[1]], and with an empty inner the innermost
    // array is empty.
    return std::string(static_cast<size_t>(levels), '[') + inner + std::string(static_cast<size_t>(levels), ']');
}

// A scene whose fourth object's second component is `component` (so field paths read
// objects[3].components[1].fields.<name>).
std::string SceneWith(const std::string& component) {
    return R"({"objects": [{"name": "A"}, {"name": "B"}, {"name": "C"},
                {"name": "D", "components": [{"type": "Tests.Recorder"}, )" +
           component + "]}]}";
}
// The argument is the inside of a JSON object without its braces, for instance "m_Speed": 1.
std::string SceneMover(const std::string& fields) { return SceneWith(R"({"type": "Tests.Mover", "fields": {)" + fields + "}}"); }
// The text goes between the array's brackets, so it may hold several objects separated by commas,
// as the duplicate-key row does; the second of them is then objects[1].
std::string SceneObjects(const std::string& object) { return R"({"objects": [)" + object + "]}"; }
// A template's root is the object itself, with no objects array around it, so its error paths
// begin at components[0].
std::string TemplateMover(const std::string& fields) {
    return R"({"name": "T", "components": [{"type": "Tests.Mover", "fields": {)" + fields + "}}]}";
}
// An asset file has its type and fields at the top level, so paths here are as short as
// fields.m_Count.
std::string AssetCounter(const std::string& fields) { return R"({"type": "Tests.Counter", "fields": {)" + fields + "}}"; }

struct BadCase {
    // Also becomes the last part of the gtest test name, so it must be unique and hold only
    // letters and digits.
    const char* name;
    Kind kind;
    std::string text;
    // Written without the ": at " in front and the ": " behind, which the test adds when it
    // searches. It is also empty for a key repeated in the outermost object, which has no path of
    // its own.
    std::string jsonPath;  // empty: the error is about the whole file
    // A fragment, not the whole message: the search accepts any text around it, which lets a row
    // stop before a column number or the system's own error text.
    std::string expected;
};
// gtest finds this by argument-dependent lookup when it prints a parameter, so a row shows as its
// name and not as raw bytes.
void PrintTo(const BadCase& c, std::ostream* os) { *os << c.name; }

// Ends in a dot so that a field name can be appended; the duplicate-field row cuts the dot off
// again, as its error names the fields object. It must stay above the table: globals of one source
// file are initialised in the order they are defined, and the rows read it.
const std::string kFields = "objects[3].components[1].fields.";

// The depth rows reach 65 levels with their wrappers: one object plus Nested(64), or two objects,
// 62 arrays and the inner {}. Number rows probe separate limits: 3000000000 is above the int
// maximum 2147483647, 1e300 fits a double but not a float, and 1e999 or 401 digits fit no double.
// The path templates/../templates/Coin would resolve to a place inside the root and is still
// refused. Names of 250 characters pass the 255-byte limit on a part, but .template.json adds 14
// bytes and .asset.json 11, giving 264 and 261.
const BadCase kBadCases[] = {
    // scenes
    {"SceneNotJson", Kind::Scene, R"({"objects": [)", "", "not valid JSON"},
    {"SceneTooDeep", Kind::Scene, R"({"objects": )" + Nested(64) + "}", "", "nested deeper than 64 levels"},
    {"SceneUnknownType", Kind::Scene, SceneWith(R"({"type": "Tests.Nope"})"), "objects[3].components[1].type",
     "there is none named 'Tests.Nope'"},
    {"SceneUnknownKey", Kind::Scene, SceneObjects(R"({"name": "A", "colour": 1})"), "objects[0].colour", "no such key here"},
    {"SceneUnknownField", Kind::Scene, SceneMover(R"("m_Nope": 1)"), kFields + "m_Nope", "no field of that name in Tests.Mover"},
    {"SceneWrongType", Kind::Scene, SceneMover(R"("m_Gravity": "fast")"), kFields + "m_Gravity", "expected a number"},
    {"SceneWrongElementType", Kind::Scene, SceneMover(R"("m_Weights": [1, "x"])"), kFields + "m_Weights[1]",
     "expected a number"},
    {"SceneWrongVector", Kind::Scene, SceneMover(R"("m_Offset": [1, 2])"), kFields + "m_Offset", "expected an array of 3 numbers"},
    {"SceneIntOutOfRange", Kind::Scene, SceneMover(R"("m_Speed": 3000000000)"), kFields + "m_Speed",
     "expected a whole number from -2147483648 to 2147483647"},
    {"SceneFloatOutOfRange", Kind::Scene, SceneMover(R"("m_Gravity": 1e300)"), kFields + "m_Gravity",
     "expected a number within the range of a float"},
    {"SceneMissingId", Kind::Scene, SceneMover(R"("m_Target": {"ref": "nobody"})"), kFields + "m_Target",
     "no object or component with id 'nobody'"},
    {"SceneMissingChild", Kind::Scene, SceneObjects(R"({"id": "a", "components": [{"type": "Tests.Mover", "fields": {"m_Target": {"ref": "a/Nope"}}}]})"),
     "objects[0].components[0].fields.m_Target", "no object at 'a/Nope'"},
    {"SceneWrongReferenceType", Kind::Scene, SceneMover(R"("m_Target": {"asset": "resources/Coins"})"), kFields + "m_Target",
     "expected a reference to Tests.Recorder"},
    {"SceneMissingAsset", Kind::Scene, SceneMover(R"("m_Config": {"asset": "resources/Nope"})"), kFields + "m_Config",
     "no asset at 'resources/Nope'"},
    {"SceneMissingTemplateRef", Kind::Scene, SceneMover(R"("m_Prefab": {"template": "templates/Nope"})"), kFields + "m_Prefab",
     "no template at 'templates/Nope'"},
    {"SceneMissingTemplate", Kind::Scene, SceneObjects(R"({"template": "templates/Nope"})"), "objects[0].template",
     "no template at 'templates/Nope'"},
    {"SceneMissingOverrideChild", Kind::Scene,
     SceneObjects(R"({"template": "templates/LimboBar", "overrides": [{"path": "Nope", "active": false}]})"),
     "objects[0].overrides[0].path", "a child of the template named 'Nope'"},
    {"SceneOverrideIndexWrongType", Kind::Scene,
     SceneObjects(R"({"template": "templates/LimboBar", "overrides": [{"component": "Tests.Mover", "index": "first"}]})"),
     "objects[0].overrides[0].index", "expected a whole number"},
    {"SceneAssetLeavesFolder", Kind::Scene, SceneMover(R"("m_Config": {"asset": "../assets/resources/Coins"})"),
     kFields + "m_Config", "a path that leaves the assets folder"},
    {"SceneAssetAbsolute", Kind::Scene, SceneMover(R"("m_Config": {"asset": "/etc/passwd"})"), kFields + "m_Config",
     "an absolute path"},
    {"SceneTemplateLeavesFolder", Kind::Scene, SceneObjects(R"({"template": "templates/../templates/Coin"})"),
     "objects[0].template", "a path that leaves the assets folder"},
    {"SceneNumberOverflow", Kind::Scene, SceneMover(R"("m_Gravity": 1e999)"), kFields + "m_Gravity",
     "expected a number within the range of a double, not 1e999 (line 2, column "},
    {"SceneIntegerOf401Digits", Kind::Scene, SceneMover(R"("m_Speed": )" + std::string(401, '7')), kFields + "m_Speed",
     "expected a number within the range of a double, not 7777"},
    {"SceneOverflowInArray", Kind::Scene, SceneMover(R"("m_Weights": [1, 2, -1e400])"), kFields + "m_Weights[2]",
     "expected a number within the range of a double, not -1e400"},
    {"SceneDuplicateKey", Kind::Scene, SceneObjects(R"({"name": "A"}, {"name": "B", "layer": 1, "name": "C"})"),
     "objects[1]", "each key once in an object; 'name' is given again"},
    {"SceneDuplicateField", Kind::Scene, SceneMover(R"("m_Speed": 1, "m_Speed": 2)"), kFields.substr(0, kFields.size() - 1),
     "each key once in an object; 'm_Speed' is given again"},
    {"SceneDuplicateTopKey", Kind::Scene, R"({"objects": [], "objects": [{"name": "A"}]})", "",
     "each key once in an object; 'objects' is given again"},
    {"SceneTemplatePartTooLong", Kind::Scene, SceneObjects(R"({"template": ")" + std::string(300, 'x') + R"("})"),
     "objects[0].template", "a valid template path, not a path with a part longer than 255 bytes"},
    {"SceneAssetPartTooLong", Kind::Scene, SceneMover(R"("m_Config": {"asset": "resources/)" + std::string(300, 'x') + R"("})"),
     kFields + "m_Config", "a valid asset path, not a path with a part longer than 255 bytes"},
    {"SceneTemplateRefPartTooLong", Kind::Scene,
     SceneMover(R"("m_Prefab": {"template": ")" + std::string(256, 'x') + R"("})"), kFields + "m_Prefab",
     "a valid template path, not a path with a part longer than 255 bytes"},
    // A part of 250 bytes is a valid asset path, but with ".template.json" the file name is too long.
    {"SceneTemplateFileNameTooLong", Kind::Scene, SceneObjects(R"({"template": ")" + std::string(250, 'x') + R"("})"),
     "objects[0].template", "a template path the system can look up; '" + std::string(250, 'x') + "' gives: "},
    {"SceneAssetFileNameTooLong", Kind::Scene, SceneMover(R"("m_Config": {"asset": ")" + std::string(250, 'x') + R"("})"),
     kFields + "m_Config", "an asset path the system can look up"},
    // templates
    {"TemplateNotJson", Kind::Template, "{\"name\": ", "", "not valid JSON"},
    {"TemplateTooDeep", Kind::Template, R"({"name": "T", "children": )" + Nested(64) + "}", "", "nested deeper than 64 levels"},
    {"TemplateUnknownType", Kind::Template, R"({"components": [{"type": "Tests.Counter"}]})", "components[0].type",
     "there is none named 'Tests.Counter'"},
    {"TemplateUnknownField", Kind::Template, TemplateMover(R"("m_Nope": 1)"), "components[0].fields.m_Nope",
     "no field of that name in Tests.Mover"},
    {"TemplateWrongType", Kind::Template, TemplateMover(R"("m_Grounded": 1)"), "components[0].fields.m_Grounded",
     "expected true or false"},
    {"TemplateIntOutOfRange", Kind::Template, TemplateMover(R"("m_Speed": -3000000000)"), "components[0].fields.m_Speed",
     "expected a whole number from -2147483648 to 2147483647"},
    {"TemplateMissingId", Kind::Template, TemplateMover(R"("m_Targets": [{"ref": "zone"}])"), "components[0].fields.m_Targets[0]",
     "no object or component with id 'zone'"},
    {"TemplateMissingAsset", Kind::Template, TemplateMover(R"("m_Config": {"asset": "resources/Nope"})"),
     "components[0].fields.m_Config", "no asset at 'resources/Nope'"},
    {"TemplateTemplateAbsolute", Kind::Template, TemplateMover(R"("m_Prefab": {"template": "/templates/Coin"})"),
     "components[0].fields.m_Prefab", "an absolute path"},
    {"TemplateNumberOverflow", Kind::Template, R"({"name": "T", "position": [0, 1e999, 0]})", "position[1]",
     "expected a number within the range of a double, not 1e999 (line 1, column 31)"},
    {"TemplateDuplicateKey", Kind::Template, R"({"name": "T", "children": [{"name": "C", "active": true, "active": false}]})",
     "children[0]", "each key once in an object; 'active' is given again"},
    {"TemplateTemplatePartTooLong", Kind::Template,
     TemplateMover(R"("m_Prefab": {"template": "templates/)" + std::string(300, 'x') + R"("})"),
     "components[0].fields.m_Prefab", "a valid template path, not a path with a part longer than 255 bytes"},
    // assets
    {"AssetNotJson", Kind::Asset, "type: Tests.Counter", "", "not valid JSON"},
    {"AssetTooDeep", Kind::Asset, R"({"type": "Tests.Counter", "fields": {"m_Label": )" + Nested(62, "{}") + "}}", "",
     "nested deeper than 64 levels"},
    {"AssetUnknownType", Kind::Asset, R"({"type": "Tests.Nope"})", "type", "there is none named 'Tests.Nope'"},
    {"AssetComponentType", Kind::Asset, R"({"type": "Tests.Mover"})", "type", "there is none named 'Tests.Mover'"},
    {"AssetUnknownField", Kind::Asset, AssetCounter(R"("m_Nope": 1)"), "fields.m_Nope", "no field of that name in Tests.Counter"},
    {"AssetWrongType", Kind::Asset, AssetCounter(R"("m_Count": "three")"), "fields.m_Count", "expected a whole number"},
    {"AssetIntOutOfRange", Kind::Asset, AssetCounter(R"("m_Count": 3000000000)"), "fields.m_Count",
     "expected a whole number from -2147483648 to 2147483647"},
    {"AssetFloatOutOfRange", Kind::Asset, AssetCounter(R"("m_Rate": -1e300)"), "fields.m_Rate",
     "expected a number within the range of a float"},
    {"AssetMissingAsset", Kind::Asset, AssetCounter(R"("m_Next": {"asset": "resources/Nope"})"), "fields.m_Next",
     "no asset at 'resources/Nope'"},
    {"AssetLeavesFolder", Kind::Asset, AssetCounter(R"("m_Next": {"asset": "resources/../../Coins"})"), "fields.m_Next",
     "a path that leaves the assets folder"},
    {"AssetNumberOverflow", Kind::Asset, AssetCounter(R"("m_Rate": -1E+999)"), "fields.m_Rate",
     "expected a number within the range of a double, not -1E+999"},
    {"AssetIntegerOf401Digits", Kind::Asset, AssetCounter(R"("m_Count": )" + std::string(401, '1')), "fields.m_Count",
     "expected a number within the range of a double, not 1111111111111111111111111111111111111111... (401 characters)"},
    {"AssetDuplicateKey", Kind::Asset, R"({"type": "Tests.Counter", "type": "Tests.Palette"})", "",
     "each key once in an object; 'type' is given again"},
    {"AssetAssetPartTooLong", Kind::Asset, AssetCounter(R"("m_Next": {"asset": ")" + std::string(300, 'x') + R"("})"),
     "fields.m_Next", "a valid asset path, not a path with a part longer than 255 bytes"},
    {"AssetReferenceById", Kind::Asset, AssetCounter(R"("m_Next": {"ref": "coins"})"), "fields.m_Next",
     "no object or component with id 'coins'"},
};

// A copy of tests/data/assets in a temporary folder, for tests that add or break files.
class CopiedRoot {
protected:
    // Returns the path so that the call can serve as a constructor argument. As the target folder
    // exists, the recursive copy puts the contents of kDataRoot directly into it, without a folder
    // level in between.
    std::string CopyTestData() {
        // Throws because gtest's fatal assertions work only in functions returning void. Stopping
        // here also keeps the copy from running with an empty target path.
        if (folder.Path().empty()) throw std::runtime_error("no temporary folder could be made");
        fs::copy(kDataRoot, folder.Path(), fs::copy_options::recursive);
        return folder.Path();
    }
    // Belongs to the first base class of the fixture, so it is built before the store that uses
    // its path and destroyed after it.
    Testing::TempFolder folder{"sarvo-assets"};
};

// The order of the bases matters: CopiedRoot is constructed first, so its folder exists when
// CopyTestData runs for the argument of AssetsTest. Swapped, the call would use a member that is
// not yet constructed.
class CopiedAssetsTest : protected CopiedRoot, public AssetsTest {
protected:
    CopiedAssetsTest() : AssetsTest(CopyTestData()) {}

    // Creates or overwrites a file below the store's root and returns its path in the form that
    // the error messages are matched against. The folder part of the relative path must already
    // exist, since ofstream makes no folders.
    std::string Write(const std::string& relative, const std::string& text) {
        std::string file = store.Root() + "/" + relative;
        // The stream is a temporary, so it is flushed and closed at the end of this statement,
        // before a loader opens the file. Binary mode keeps the bytes as given.
        std::ofstream(file, std::ios::binary) << text;
        return file;
    }
};

// gtest builds a new fixture for each row, and with it a new copy of the data, so the Bad file of
// one row is not there for the next.
class BadInputTest : public CopiedAssetsTest, public ::testing::WithParamInterface<BadCase> {
protected:
    // Joins "scenes" and ".scene.json" to scenes/Bad.scene.json, for example; the loaders then ask
    // for it as scenes/Bad, without the extension.
    std::string WriteBad(const char* folderName, const char* extension, const std::string& text) {
        return Write(std::string(folderName) + "/Bad" + extension, text);
    }
};

// Takes a baseline with a good scene live, loads the bad file, then checks both what stayed as it
// was and what was logged.
TEST_P(BadInputTest, IsRefusedWholeWithOneError) {
    const BadCase& c = GetParam();
    ASSERT_TRUE(scenes.LoadSceneNow("scenes/Start"));
    Scene& before = scenes.GetActiveScene();
    const uint64_t handle = before.GetHandle();
    // Turns false once the object is destroyed, so it reveals a teardown of the live scene even if
    // something similar took its place.
    Ref<SceneObject> marker(before.Roots().front().get());
    int signals = 0;
    // Connected after the good load, so a count above 0 can only come from the bad one.
    scenes.SceneLoaded.Connect([&](Scene&, LoadSceneMode) { ++signals; });
    scenes.SceneUnloaded.Connect([&](Scene&) { ++signals; });
    const size_t assetsBefore = world.Assets().All().size();
    g_Log.clear();

    std::string file;
    // Starts after the good scene is loaded, so the single error expected below belongs to the bad
    // file.
    LogCapture capture;
    switch (c.kind) {
        case Kind::Scene:
            file = WriteBad("scenes", ".scene.json", c.text);
            EXPECT_FALSE(scenes.LoadSceneNow("scenes/Bad"));
            EXPECT_EQ(scenes.GetActiveScene().GetHandle(), handle);
            // The Start scene has two roots; objects of a half-read scene added to it would change
            // the number.
            EXPECT_EQ(scenes.GetActiveScene().RootCount(), 2u);
            EXPECT_TRUE(marker);
            EXPECT_EQ(signals, 0);
            EXPECT_EQ(Joined(), "");  // the live scene saw no hook; nothing of the bad one came alive
            break;
        case Kind::Template:
            file = WriteBad("templates", ".template.json", c.text);
            EXPECT_EQ(store.LoadTemplate("templates/Bad"), nullptr);
            break;
        case Kind::Asset:
            file = WriteBad("resources", ".asset.json", c.text);
            EXPECT_EQ(store.Load<Counter>("resources/Bad"), nullptr);
            // Both the name and the total are checked: an asset left registered under another name
            // would slip past Find but not past the count.
            EXPECT_EQ(world.Assets().Find("resources/Bad"), nullptr);
            EXPECT_EQ(world.Assets().All().size(), assetsBefore);
            break;
    }
    // Fatal, because front() below needs at least one error to exist.
    ASSERT_EQ(capture.Count(LogLevel::Error), 1u) << ::testing::PrintToString(capture.Messages());
    // Not limited to errors, so a warning logged beside the error fails the row too.
    EXPECT_EQ(capture.Entries().size(), 1u);
    const std::string message = capture.Messages(LogLevel::Error).front();
    EXPECT_NE(message.find(file), std::string::npos) << message;
    if (!c.jsonPath.empty()) {
        // The marks on both sides make the path match exactly: an expected objects[1] is not met
        // by a message about objects[1].name, since a colon must follow the bracket.
        EXPECT_NE(message.find(": at " + c.jsonPath + ": "), std::string::npos) << message;
    }
    EXPECT_NE(message.find(c.expected), std::string::npos) << message;
}

// The lambda replaces gtest's running numbers by the row names, so a single row can be picked with
// a filter such as *SceneNotJson.
INSTANTIATE_TEST_SUITE_P(Assets, BadInputTest, ::testing::ValuesIn(kBadCases),
                         [](const auto& test) { return std::string(test.param.name); });

// The limit counts levels of nesting: 64 arrays or objects inside each other are read, 65 are not,
// whatever the innermost holds.
TEST(JsonDepthTest, SixtyFourLevelsAreReadAndSixtyFiveRefused) {
    // `levels` arrays or objects inside each other; the innermost holds `inner` (an object then
    // holds it under a key, or is empty).
    auto deep = [](int levels, bool objects, const std::string& inner) {
        if (!objects) return Nested(levels, inner);
        std::string s;
        // Opens all but the innermost object, which the next line adds whole. With 3 levels and
        // inner "1" the result is {"a":{"a":{"a":1}}}: two openings, then {"a":1}, then two
        // closing braces.
        for (int i = 0; i < levels - 1; ++i) s += R"({"a":)";
        s += inner.empty() ? "{}" : R"({"a":)" + inner + "}";
        return s + std::string(static_cast<size_t>(levels - 1), '}');
    };
    // Tries four combinations, since an empty innermost container could be counted differently
    // from one that holds a value, and arrays differently from objects.
    for (const std::string& inner : {std::string(), std::string("1")}) {
        for (bool objects : {false, true}) {
            SCOPED_TRACE("inner '" + inner + "', " + (objects ? "objects" : "arrays"));
            EXPECT_NO_THROW(ParseJson(deep(64, objects, inner), "f.json"));
            try {
                ParseJson(deep(65, objects, inner), "f.json");
                // Reached only if the parser did not throw. It is not fatal, so the remaining
                // combinations still run; an exception of another type passes the handler and
                // fails the test.
                ADD_FAILURE() << "65 levels were read";
            } catch (const LoadError& e) {
                EXPECT_EQ(e.File(), "f.json");
                EXPECT_EQ(e.Message(), "nested deeper than 64 levels");
            }
        }
    }
}

// What the limits must not refuse: the same key in different objects, and the largest double.
TEST(JsonParseTest, KeysRepeatedAcrossObjectsAndTheLargestDoubleAreRead) {
    // The key "a" occurs four times and "b" twice, each time in a different object. The value
    // -4.9e-324 is at the smallest magnitude a double can hold, so the range check may turn down
    // numbers that are too large but not tiny ones.
    Json j = ParseJson(R"({"a": {"a": 1, "b": [{"a": 2}, {"a": 3}]}, "b": 1.7976931348623157e308, "c": -4.9e-324})", "f.json");
    EXPECT_EQ(j["a"]["b"][1]["a"], 3);
    EXPECT_EQ(j["b"].get<double>(), std::numeric_limits<double>::max());
    // Written out and read again, the extremes must neither change nor be refused.
    EXPECT_EQ(j.dump(), ParseJson(j.dump(), "f.json").dump());
}

// A folder where a file should be is reported as a folder, whichever file the store looks for; a
// pipe is refused rather than waited on.
TEST_F(CopiedAssetsTest, AFolderOrPipeInPlaceOfAFileIsReportedAsSuch) {
    using Load = std::function<bool(SceneManager&, AssetStore&)>;  // false: refused
    // The loaders are named variables because each Case keeps only a reference to one; they live
    // as long as the table does.
    const Load scene = [](SceneManager& m, AssetStore&) { return m.LoadSceneNow("scenes/Other"); };
    const Load buildList = [](SceneManager& m, AssetStore&) { return m.LoadBuildList(); };
    const Load templ = [](SceneManager&, AssetStore& s) { return s.LoadTemplate("templates/Other") != nullptr; };
    const Load asset = [](SceneManager&, AssetStore& s) { return s.LoadAsset("resources/Other") != nullptr; };
    struct Case {
        const char* file;
        bool pipe;
        const Load& load;
    };
    const Case cases[] = {
        {"scenes/Other.scene.json", false, scene},          {"build.json", false, buildList},
        {"templates/Other.template.json", false, templ},    {"resources/Other.asset.json", false, asset},
        {"scenes/Other.scene.json", true, scene},           {"build.json", true, buildList},
        {"templates/Other.template.json", true, templ},     {"resources/Other.asset.json", true, asset},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.file) + (c.pipe ? " (pipe)" : " (folder)"));
        const std::string file = store.Root() + "/" + c.file;
        // Clears whatever holds the path: the copied build.json, or the folder made earlier, as
        // each path comes up twice. Without this mkfifo would fail on the existing name. A path
        // that does not exist is no error.
        fs::remove_all(file);
        if (c.pipe) {
            // Nothing writes to this pipe, so a loader that opened it for reading in the usual
            // blocking way would hang the test.
            ASSERT_EQ(mkfifo(file.c_str(), 0600), 0);
        } else {
            fs::create_directory(file);
        }
        // Made anew in each round, so the count of one covers this case alone.
        LogCapture log;
        EXPECT_FALSE(c.load(scenes, store));
        ASSERT_EQ(log.Count(LogLevel::Error), 1u) << ::testing::PrintToString(log.Messages());
        const std::string message = log.Messages(LogLevel::Error).front();
        const std::string expected = c.pipe ? ": expected a plain file, not a device, pipe or socket" : ": a folder is here; expected a file";
        // The path is joined directly to the text, so the message must give the full path right
        // before the colon.
        EXPECT_NE(message.find(file + expected), std::string::npos) << message;
    }
}

// A next level that can't be read, asked for during play (at the end of a frame, or over frames),
// is refused with the file and the place, and the level being played goes on.
TEST_F(CopiedAssetsTest, AHostileNextLevelIsRefusedDuringPlay) {
    const std::string file = Write("scenes/Bad.scene.json", R"({"objects": [{"name": "A", "layer": 1e999}]})");
    // Replaces the copied build list so that the bad scene has index 1, which the asynchronous
    // load below asks for.
    Write("build.json", R"({"scenes": ["scenes/Start", "scenes/Bad"]})");
    ASSERT_TRUE(scenes.LoadBuildList());
    ASSERT_TRUE(scenes.LoadSceneNow("scenes/Start"));
    const uint64_t handle = scenes.GetActiveScene().GetHandle();
    const std::string expected = file + ": at objects[0].layer: expected a number within the range of a double, not 1e999";
    constexpr double frame = 1.0 / 60;

    LogCapture log;
    // The request itself returns true although the file can't be read; the refusal shows in the
    // log and in the unchanged handle once the frame has run.
    ASSERT_TRUE(scenes.LoadScene("scenes/Bad"));
    world.Frame(frame);
    EXPECT_TRUE(log.ContainsFragment(LogLevel::Error, expected)) << ::testing::PrintToString(log.Messages());
    EXPECT_EQ(scenes.GetActiveScene().GetHandle(), handle);

    // Drops the first error, as the second load has to log the same text itself.
    log.Clear();
    auto load = scenes.LoadSceneAsync(1);
    // Bounded to four frames, so a load that never finishes fails the next check and does not loop
    // forever.
    for (int i = 0; i < 4 && !load->IsDone(); ++i) world.Frame(frame);
    // A refused load counts as done as well as failed, so code waiting on IsDone gets out of its
    // loop and has to ask Failed for the outcome.
    EXPECT_TRUE(load->IsDone());
    EXPECT_TRUE(load->Failed());
    EXPECT_TRUE(log.ContainsFragment(LogLevel::Error, expected)) << ::testing::PrintToString(log.Messages());
    EXPECT_EQ(scenes.GetActiveScene().GetHandle(), handle);
}

}  // namespace
}  // namespace AssetsTests
