/*
 * Runs the level builder through RunLevelBuilder on real files in a temporary folder, then
 * compares the exit code, the error text and the files left behind. The fixture writes a valid
 * description and the templates it needs before each test; a test changes one thing, calls Run and
 * reads m_StdErr, which holds the latest run's text alone. The tests expect 0 for a written or
 * up-to-date scene, 1 for bad input, a failed write or an out-of-date scene, and 2 for wrong
 * arguments.
 */
#include "tools/level-builder/LevelBuilderCommand.h"

#include "tools/level-builder/LevelEmitter.h"

#include "LevelText.h"
#include "testing/TempFolder.h"

#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace LevelBuilder::Testing {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

// A file that cannot be opened gives an empty string, as the iterators meet the end at once.
// Binary mode keeps the bytes comparable with SceneText's string.
std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteFile(const fs::path& path, const std::string& text) {
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // builder opens the file.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

// A temporary assets folder (build.json and the templates Track0To100 uses) holding a description in
// levels/, and the program run on it.
class LevelBuilderCommand : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "sarvo-levels-XXXXXX").string();
        // mkdtemp replaces the X characters in place, so it needs a writable buffer, and pattern
        // holds the real folder name only after this call.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        m_Folder = pattern;
        WriteFile(m_Folder / "build.json", "{\"scenes\": []}");
        fs::create_directories(m_Folder / "templates" / "track");
        for (const char* name : {"Floor", "LimboBar", "JumpZone", "Water", "TrackEnd"})
            WriteFile(m_Folder / "templates" / "track" / (std::string(name) + ".template.json"), "{}");
        fs::create_directories(m_Folder / "levels");
        m_In = (m_Folder / "levels" / "L.level").string();
        // Just the path is set: no scene exists until a test or a run writes one, which the
        // missing-file and fs::exists checks depend on.
        m_Out = (m_Folder / "levels" / "L.scene.json").string();
        WriteFile(m_In, Track0To100 + "bar 20 2.4\n");
    }
    void TearDown() override { fs::remove_all(m_Folder); }

    // Both streams are emptied first, so a test can compare a whole message even after several
    // runs.
    int Run(const std::vector<std::string>& args) {
        m_StdOut.str("");
        m_StdErr.str("");
        return RunLevelBuilder(args, m_StdOut, m_StdErr);
    }
    std::string Hint() const {
        return m_Out + " is out of date; run: level-builder " + m_In + " " + m_Out + "\n";
    }

    fs::path m_Folder;
    std::string m_In, m_Out;
    std::ostringstream m_StdOut, m_StdErr;
};

TEST_F(LevelBuilderCommand, WritesTheSceneAndChecksItByValue) {
    ASSERT_EQ(Run({m_In, m_Out}), 0) << m_StdErr.str();
    const std::string text = ReadFile(m_Out);
    // The expected text comes from the same parser and emitter, so this checks how the command
    // joins them and not what a scene should contain.
    EXPECT_EQ(text, SceneText(EmitScene(ParseLevelDescription(Track0To100 + "bar 20 2.4\n", m_In))));
    EXPECT_EQ(Run({"--check", m_In, m_Out}), 0) << m_StdErr.str();

    // The same values written another way are still up to date.
    WriteFile(m_Out, Json::parse(text).dump(4));
    EXPECT_EQ(Run({"--check", m_In, m_Out}), 0) << m_StdErr.str();

    // Moving the bar from 2.4 to 2.5 changes a value and not just the layout, so the scene on disk
    // no longer matches.
    WriteFile(m_In, Track0To100 + "bar 20 2.5\n");
    EXPECT_EQ(Run({"--check", m_In, m_Out}), 1);
    EXPECT_EQ(m_StdErr.str(), Hint());
}

TEST_F(LevelBuilderCommand, CheckCallsAMissingOrBrokenSceneOutOfDate) {
    EXPECT_EQ(Run({"--check", m_In, m_Out}), 1);
    EXPECT_EQ(m_StdErr.str(),
              m_Out + " is out of date (the file could not be opened); run: level-builder " + m_In + " " + m_Out + "\n");
    // The array is left open, so the file can be read but not parsed.
    WriteFile(m_Out, "{\"objects\": [");
    EXPECT_EQ(Run({"--check", m_In, m_Out}), 1);
    EXPECT_NE(m_StdErr.str().find(" is out of date (not valid JSON"), std::string::npos) << m_StdErr.str();
}

TEST_F(LevelBuilderCommand, ABadDescriptionLeavesTheSceneAlone) {
    WriteFile(m_Out, "old");
    // The bad lines are 7 and 8, and one run has to report both, so reading goes on after the
    // first error.
    WriteFile(m_In, Track0To100 + "bra 20 2.4\nbar 200 2\n");
    EXPECT_EQ(Run({m_In, m_Out}), 1);
    EXPECT_EQ(m_StdErr.str(), m_In + ":7: unknown keyword 'bra'\n" + m_In + ":8: bar at z=200 is outside the track (0 to 100)\n");
    // The old text survives only if the output is not truncated before the description has been
    // accepted.
    EXPECT_EQ(ReadFile(m_Out), "old");
    // "old" is not valid JSON either, so a check that looked at the scene first would print the
    // wrong complaint.
    EXPECT_EQ(Run({"--check", m_In, m_Out}), 1);
    EXPECT_EQ(m_StdErr.str().find("out of date"), std::string::npos) << "the description is at fault, not the scene";
}

TEST_F(LevelBuilderCommand, FilesThatCannotBeReadOrWrittenFail) {
    EXPECT_EQ(Run({(m_Folder / "none.level").string(), m_Out}), 1);
    EXPECT_EQ(m_StdErr.str(), (m_Folder / "none.level").string() + ": the file could not be read\n");
    // Opening a file for writing does not create its parent folder, so this write fails and must
    // show in the exit code.
    EXPECT_EQ(Run({m_In, (m_Folder / "no-folder" / "L.scene.json").string()}), 1);
    EXPECT_NE(m_StdErr.str().find("not written"), std::string::npos) << m_StdErr.str();
}

TEST_F(LevelBuilderCommand, AFolderGivenAsTheDescriptionIsRefusedByName) {
    const std::string folder = (m_Folder / "levels").string();
    EXPECT_EQ(Run({folder, m_Out}), 1);
    EXPECT_EQ(m_StdErr.str(), folder + ": is a folder, not a level description\n");
    EXPECT_EQ(Run({"--check", folder, m_Out}), 1);
    EXPECT_EQ(m_StdErr.str(), folder + ": is a folder, not a level description\n");
}

TEST_F(LevelBuilderCommand, TemplatesMustExistInTheAssetsFolder) {
    WriteFile(m_In, Track0To100 + "object templates/level/Setup\n");
    // A template path is looked up under the assets folder with ".template.json" added.
    const std::string missing = (m_Folder / "templates" / "level" / "Setup.template.json").string();
    EXPECT_EQ(Run({m_In, m_Out}), 1);
    EXPECT_EQ(m_StdErr.str(), m_In + ":7: no template 'templates/level/Setup' (" + missing + " is not there)\n");
    EXPECT_FALSE(fs::exists(m_Out));

    fs::create_directories(m_Folder / "templates" / "level");
    WriteFile(missing, "{}");
    EXPECT_EQ(Run({m_In, m_Out}), 0) << m_StdErr.str();

    // --assets names another folder; without a build.json above it, the description needs one.
    ::Testing::TempFolder elsewhere("sarvo-levels");
    // The description now lies outside m_Folder while the output stays inside it, so the search
    // for build.json has to start from the description.
    const std::string in = elsewhere.Path() + "/L.level";
    WriteFile(in, Track0To100);
    EXPECT_EQ(Run({in, m_Out}), 1);
    EXPECT_EQ(m_StdErr.str(), in + ": no assets folder (one holding build.json) above it to find the templates in; "
                                   "give --assets DIR\n");
    EXPECT_EQ(Run({"--assets", m_Folder.string(), in, m_Out}), 0) << m_StdErr.str();
    EXPECT_EQ(Run({"--check", "--assets", m_Folder.string(), in, m_Out}), 0) << m_StdErr.str();
    EXPECT_EQ(Run({"--assets", elsewhere.Path(), in, m_Out}), 1);
    EXPECT_EQ(m_StdErr.str().find(in + ":1: no template 'templates/track/Floor'"), 0u) << m_StdErr.str();
}

TEST_F(LevelBuilderCommand, BadArgumentsPrintTheUsage) {
    // In the seventh case --assets takes m_In as its value, which leaves a single path. The eighth
    // puts an option after a path, and the last repeats one.
    const std::vector<std::vector<std::string>> bad = {
        {}, {m_In}, {m_In, m_Out, m_Out}, {"--check", m_In}, {"--force", m_In}, {"--check", m_In, m_Out, m_Out},
        {"--assets", m_In, m_Out}, {m_In, "--assets", m_Folder.string(), m_Out}, {"--check", "--check", m_In, m_Out}};
    for (const auto& args : bad) {
        EXPECT_EQ(Run(args), 2) << args.size();
        // Searching backwards from position 0 can match only at the start, which makes this a
        // prefix test.
        EXPECT_EQ(m_StdErr.str().rfind("usage: level-builder", 0), 0u) << m_StdErr.str();
    }
    EXPECT_FALSE(fs::exists(m_Out));
}

}  // namespace
}  // namespace LevelBuilder::Testing
