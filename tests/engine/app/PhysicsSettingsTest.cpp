// physics.json read from a real file: every setting has a range, and a value outside it, a number
// beyond a double, a key given twice or a folder in the file's place refuses the file with the file,
// the place and what was expected, leaving the settings as they were.
#include "engine/app/PhysicsSettings.h"

#include "engine/log/Log.h"
#include "testing/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

using namespace Engine;

// Each test gets its own temporary folder and its own log capture, so the error counts include
// only what that test caused.
class PhysicsSettingsFileTest : public ::testing::Test {
protected:
    std::string File() const { return folder.Path() + "/" + PhysicsSettings::FileName; }
    // The stream is a temporary that closes at the end of the statement, so the text is fully on
    // disk before a test calls the loader. Binary mode keeps the bytes as given.
    void Write(const std::string& text) const { std::ofstream(File(), std::ios::binary) << text; }

    Testing::TempFolder folder{"sarvo-physics"};
    LogCapture log;
};

// The json is a std::string because one row is joined together at run time. The error is matched
// as a fragment of the log message, so it may stop early, as "not 999" does for the number with
// 401 digits.
struct RefusedCase {
    const char* name;
    std::string json;
    std::string error;  // after "<file>"
};
// Prints only the case name where GoogleTest would otherwise dump the bytes of the struct.
void PrintTo(const RefusedCase& c, std::ostream* os) { *os << c.name; }

// The JustAbove rows sit right past a limit, 1001 against 1000, to catch a bound that is off by
// one. 401 nines are about 1e401, beyond the roughly 1.8e308 a double can hold. Places count from
// zero, so ignoreLayerCollisions[1][1] is the second number of the second pair, the 1e999.
const RefusedCase kRefused[] = {
    {"SolverIterationsHuge", R"({"solverIterations": 2000000000})",
     ": at solverIterations: expected a whole number of passes, 1 or more and at most 1000"},
    {"SolverIterationsJustAbove", R"({"solverIterations": 1001})",
     ": at solverIterations: expected a whole number of passes, 1 or more and at most 1000"},
    {"JointIterationsJustAbove", R"({"jointSolverIterations": 1001})",
     ": at jointSolverIterations: expected a whole number of passes, 1 or more and at most 1000"},
    {"JointIterationsNegative", R"({"jointSolverIterations": -5})",
     ": at jointSolverIterations: expected a whole number of passes, 1 or more and at most 1000"},
    {"GravityHuge", R"({"gravity": [0, -1e6, 0]})",
     ": at gravity: expected an acceleration from -1000 to 1000 m/s² along each axis"},
    {"GravityJustAbove", R"({"gravity": [1000.5, 0, 0]})",
     ": at gravity: expected an acceleration from -1000 to 1000 m/s² along each axis"},
    {"ContactOffsetAbove", R"({"contactOffset": 1.5})", ": at contactOffset: expected a distance in metres, 0 or more and at most 1"},
    {"ContactOffsetNegative", R"({"contactOffset": -0.01})",
     ": at contactOffset: expected a distance in metres, 0 or more and at most 1"},
    {"ErpZero", R"({"jointErp": 0})", ": at jointErp: expected a number above 0 and at most 1"},
    {"NumberOverflow", R"({"jointErp": 1e999})", ": at jointErp: expected a number within the range of a double, not 1e999"},
    {"IntegerOf401Digits", R"({"solverIterations": )" + std::string(401, '9') + "}",
     ": at solverIterations: expected a number within the range of a double, not 999"},
    {"OverflowInAPair", R"({"ignoreLayerCollisions": [[1, 2], [3, 1e999]]})",
     ": at ignoreLayerCollisions[1][1]: expected a number within the range of a double"},
    {"DuplicateKey", R"({"solverIterations": 5, "gravity": [0, -1, 0], "solverIterations": 6})",
     ": each key once in an object; 'solverIterations' is given again"},
};

// Joins the file fixture with the table, so each row runs with a fresh folder and log.
class RefusedPhysicsSettingsTest : public PhysicsSettingsFileTest, public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(RefusedPhysicsSettingsTest, NameFileAndPlaceAndKeepTheSettings) {
    Write(GetParam().json);
    PhysicsSettings settings;
    // A marker value set before loading: if it is still 7 afterwards, the refused file did not
    // overwrite it or reset the settings.
    settings.world.solverIterations = 7;
    EXPECT_FALSE(LoadPhysicsSettings(folder.Path(), settings));
    EXPECT_EQ(settings.world.solverIterations, 7);
    // The DuplicateKey row has a gravity within range ahead of the repeated key, and that must not
    // be applied either: a file counts as a whole or not at all.
    EXPECT_EQ(settings.world.gravity, PhysicsWorldDef{}.gravity);
    // Exactly one error is expected per file, so the same problem must not be reported twice on
    // its way up.
    ASSERT_EQ(log.Count(LogLevel::Error), 1u) << ::testing::PrintToString(log.Messages());
    EXPECT_TRUE(log.ContainsFragment(LogLevel::Error, "The physics settings were not read: " + File() + GetParam().error))
        << ::testing::PrintToString(log.Messages(LogLevel::Error));
}

INSTANTIATE_TEST_SUITE_P(Files, RefusedPhysicsSettingsTest, ::testing::ValuesIn(kRefused),
                         [](const auto& test) { return std::string(test.param.name); });

TEST_F(PhysicsSettingsFileTest, TheEndsOfEveryRangeAreRead) {
    Write(R"({"gravity": [1000, -1000, 0], "solverIterations": 1000, "jointSolverIterations": 1, "jointErp": 1,
              "contactOffset": 1, "ignoreLayerCollisions": [[0, 31]]})");
    PhysicsSettings settings;
    ASSERT_TRUE(LoadPhysicsSettings(folder.Path(), settings)) << ::testing::PrintToString(log.Messages());
    EXPECT_EQ(settings.world.gravity, Vector3(1000, -1000, 0));
    EXPECT_EQ(settings.world.solverIterations, 1000);
    EXPECT_EQ(settings.world.jointSolverIterations, 1);
    EXPECT_EQ(settings.world.jointErp, 1.0f);
    EXPECT_EQ(settings.world.contactOffset, 1.0f);
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
}

TEST_F(PhysicsSettingsFileTest, AFolderInTheFilesPlaceIsReportedAsAFolder) {
    // On Linux a folder can be opened for reading like a file and fails only at the first read, so
    // this case needs a message of its own.
    std::filesystem::create_directory(File());
    PhysicsSettings settings;
    EXPECT_FALSE(LoadPhysicsSettings(folder.Path(), settings));
    EXPECT_TRUE(log.ContainsFragment(LogLevel::Error, File() + ": a folder is here; expected a file"))
        << ::testing::PrintToString(log.Messages(LogLevel::Error));
}

}  // namespace
