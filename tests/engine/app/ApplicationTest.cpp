// The application's loop on a tiny assets folder (two empty scenes): replays feed the recorded input
// in the recorded frames with the recorded time steps and in the recorded scene, recordings of a run
// replay as the same input, stop requests and stop signals end the run after the frame under way,
// a start that can't go on stops before it makes or loads anything, and physics.json shapes the
// physics world.
#include "engine/app/Application.h"
#include "engine/app/PhysicsSettings.h"

#include "engine/log/Log.h"

#include <gtest/gtest.h>

#include <optional>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace {

using namespace Engine;
namespace fs = std::filesystem;

// The stream is a temporary, so the text is flushed and the file closed before the function
// returns, and an Application started on the next line can read it. An existing file is replaced
// whole, which lets a test swap the fixture's build.json for its own.
void WriteFile(const fs::path& file, const std::string& text) { std::ofstream(file, std::ios::binary) << text; }

// Logs each event with the number of frames run when it arrived.
struct FrameSink final : IPointerSink {
    // Holds a reference, so the application has to outlive the sink's last event.
    explicit FrameSink(Application& a) : app(a) {}
    // fmt prints a float in the shortest form that reads back as the same value, so 0.1f is logged
    // as "0.1". The expected lists can therefore hold plain text and still tell apart two floats
    // that differ only in the last bit.
    void PointerDown(const Vector2& p, int id) override { Add(fmt::format("down {} {} {}", p.x, p.y, id)); }
    void PointerMove(const Vector2& p, int id) override { Add(fmt::format("move {} {} {}", p.x, p.y, id)); }
    void PointerUp(const Vector2& p, int id) override { Add(fmt::format("up {} {} {}", p.x, p.y, id)); }
    void BackKey() override { Add("back"); }
    // The count goes in front: an event that arrives while the first frame is being prepared is
    // logged as "0 ...", and one sent from AfterFrame of that same frame as "1 ...", because the
    // frame has been counted by then.
    void Add(const std::string& what) { log.push_back(fmt::format("{} {}", app.FramesRun(), what)); }
    Application& app;
    std::vector<std::string> log;
};

// Each test gets a folder of its own with a minimal assets tree. The data folder is named in
// Options() but not created here, so a test can tell from its presence whether Start() got as far
// as making it.
class ApplicationTest : public ::testing::Test {
protected:
    ApplicationTest() {
        RegisterEngineTypes();
        std::string pattern = (fs::temp_directory_path() / "sarvo-app-XXXXXX").string();
        // mkdtemp replaces the six X's in the buffer it is given, hence the writable copy in a
        // string and the assignment to root only after the call has succeeded.
        if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
        root = pattern;
        fs::create_directories(root / "assets" / "scenes");
        // Only Empty is listed in the build. Other exists on disk but not here, so a run that
        // opens it must have taken the name from somewhere else, such as a recording.
        WriteFile(root / "assets" / "build.json", R"({"scenes": ["scenes/Empty"]})");
        WriteFile(root / "assets" / "scenes" / "Empty.scene.json", R"({"objects": []})");
        WriteFile(root / "assets" / "scenes" / "Other.scene.json", R"({"objects": []})");
    }
    ~ApplicationTest() override { fs::remove_all(root); }

    // The smallest options that start: no window, and both folders inside the test's own. The
    // frame limit is left alone, so a headless run lasts 600 frames unless the test sets a limit,
    // replays a recording or stops it.
    ApplicationOptions Options() const {
        ApplicationOptions o;
        o.headless = true;
        o.assetsDirectory = (root / "assets").string();
        o.dataDirectory = (root / "data").string();
        return o;
    }
    std::string Path(const char* name) const { return (root / name).string(); }

    // Declared in the fixture, so it is capturing before any test constructs its Application and
    // still holds the messages after that Application has gone.
    LogCapture log;
    fs::path root;
};

// Steps of 1/16, 1/64 and 1/32 s, exact in binary.
const char* const kRecording =
    "sarvo-input 2\n"
    "scene scenes/Empty\n"
    "f 0x1p-4\n"
    "d 10 20 -1\n"
    "m 10 30.5 -1\n"
    "f 0x1p-6\n"
    "f 0x1p-5\n"
    "u 10 30.5 -1\n"
    "b\n"
    "end 3\n";

// In the recording an "f" line opens a frame and the lines after it are that frame's events: a
// press and a move in the first frame, nothing in the second, a release and the back key in the
// third.
TEST_F(ApplicationTest, ReplayFeedsEachFramesEventsBeforeBeforeFrameWithTheRecordedSteps) {
    WriteFile(root / "rec.txt", kRecording);
    ApplicationOptions options = Options();
    options.replay = Path("rec.txt");
    Application app(options);
    ASSERT_TRUE(app.Start());
    FrameSink sink(app);
    app.SetPointerSink(&sink);
    // The marker shares the sink's log with the replayed events, so the order of entries shows
    // that a frame's recorded input is delivered before this hook runs.
    app.BeforeFrame = [&] {
        sink.Add("before");
        app.PointerInput().PointerDown({99, 99}, 5);  // live input: ignored during a replay
    };
    EXPECT_EQ(app.Run(), 0);

    EXPECT_EQ(app.FramesRun(), 3);  // the recording's length, not the headless default of 600
    // The second frame has no events and logs just its marker. Had the live press got through,
    // "down 99 99 5" would appear in the list.
    EXPECT_EQ(sink.log, (std::vector<std::string>{"0 down 10 20 -1", "0 move 10 30.5 -1", "0 before", "1 before",
                                                  "2 up 10 30.5 -1", "2 back", "2 before"}));
    // Real time is the sum of the steps: 0.0625 + 0.015625 + 0.03125 = 0.109375 (exact). Physics
    // steps of 0.02 fit 3 times in 0.0625, still 3 in 0.078125, 5 in 0.109375: fixed time 0.1.
    EXPECT_EQ(Time::Current().realtimeSinceStartup, 0.109375);
    // The sum of 0.02 steps is not exact in binary, so this is compared with a tolerance, while
    // the frame steps above are powers of two and can be compared exactly.
    EXPECT_NEAR(Time::Current().fixedTime, 0.1, 1e-6);
}

TEST_F(ApplicationTest, FrameLimitEndsAReplayEarly) {
    WriteFile(root / "rec.txt", kRecording);
    ApplicationOptions options = Options();
    options.replay = Path("rec.txt");
    // One less than the recording's three frames. The smaller limit wins, and ending before the
    // recording does still counts as a normal exit with code 0.
    options.frames = 2;
    Application app(options);
    ASSERT_TRUE(app.Start());
    EXPECT_EQ(app.Run(), 0);
    EXPECT_EQ(app.FramesRun(), 2);
    EXPECT_EQ(Time::Current().realtimeSinceStartup, 0.078125);  // 0.0625 + 0.015625
}

// Records a live run, checks the file's contents, then replays it into a second application. The
// sink's log carries frame numbers, so comparing the two logs checks the timing of the events as
// well as their values.
TEST_F(ApplicationTest, RecordedRunReplaysAsTheSameInputInTheSameFrames) {
    std::vector<std::string> live;
    {
        // The block destroys the recording application before its file is loaded and before the
        // second application starts.
        ApplicationOptions options = Options();
        options.record = Path("run.txt");
        options.frames = 5;
        Application app(options);
        ASSERT_TRUE(app.Start());
        FrameSink sink(app);
        app.SetPointerSink(&sink);
        IPointerSink& input = app.PointerInput();
        app.BeforeFrame = [&] {
            if (app.FramesRun() == 0) input.PointerDown({1.25f, 2.5f}, 3);
            if (app.FramesRun() == 2) input.BackKey();
            if (app.FramesRun() == 4) input.PointerUp({7, 8}, 3);
        };
        // Input after a world frame belongs to the next frame.
        app.AfterFrame = [&] {
            // Two frames have been counted here, so the move belongs to the third frame and comes
            // ahead of the back key that BeforeFrame sends in it. The coordinates test the file's
            // number format: 0.1f has no exact binary form and 1e6f is large.
            if (app.FramesRun() == 2) input.PointerMove({0.1f, 1e6f}, 3);
        };
        EXPECT_EQ(app.Run(), 0);
        live = sink.log;
    }
    // Pins the live log first. Without this, two empty logs would satisfy the comparison at the
    // end.
    ASSERT_EQ(live, (std::vector<std::string>{"0 down 1.25 2.5 3", "2 move 0.1 1000000 3", "2 back", "4 up 7 8 3"}));

    InputRecording recording;
    std::string error;
    ASSERT_TRUE(recording.Load(Path("run.txt"), error)) << error;
    ASSERT_EQ(recording.FrameCount(), 5u);
    // Exact equality on purpose: 1/60 has no finite binary form, so a step written as a rounded
    // decimal would come back slightly different and fail here.
    for (size_t f = 0; f < 5; ++f) EXPECT_EQ(recording.DeltaTime(f), 1.0 / 60.0) << "frame " << f;

    ApplicationOptions options = Options();
    options.replay = Path("run.txt");
    Application app(options);
    ASSERT_TRUE(app.Start());
    FrameSink sink(app);
    app.SetPointerSink(&sink);
    EXPECT_EQ(app.Run(), 0);
    EXPECT_EQ(app.FramesRun(), 5);
    EXPECT_EQ(sink.log, live);
}

TEST_F(ApplicationTest, StopRequestEndsTheRunAfterTheFrameUnderWay) {
    Application app(Options());  // headless: 600 frames unless stopped
    ASSERT_TRUE(app.Start());
    std::vector<long> after;
    app.BeforeFrame = [&] {
        // Requested while the third frame is being prepared, with two counted. That frame still
        // runs to its end and reaches AfterFrame, which makes three.
        if (app.FramesRun() == 2) app.RequestStop();
    };
    app.AfterFrame = [&] { after.push_back(app.FramesRun()); };
    EXPECT_EQ(app.Run(), 0);
    EXPECT_EQ(app.FramesRun(), 3);
    EXPECT_EQ(after, (std::vector<long>{1, 2, 3}));
}

TEST_F(ApplicationTest, ScreenshotShowsTheFrameAStopRequestEnded) {
    // SDL reads these when it is initialised, so they must be set before Start(). They belong to
    // the process, not to this test, and stay set afterwards.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    ApplicationOptions options = Options();
    options.headless = false;
    options.width = options.height = 32;
    options.frames = 50;  // the stop comes well before
    options.screenshot = Path("shot.png");
    Application app(options);
    if (!app.Start()) GTEST_SKIP() << "no offscreen GL ES 3.0 window here";
    app.AfterFrame = [&] {
        // Here the third frame is already counted when the stop is asked for, so no fourth one
        // begins. The screenshot must still be written although the limit of 50 was not reached.
        if (app.FramesRun() == 3) app.RequestStop();
    };
    EXPECT_EQ(app.Run(), 0);
    EXPECT_EQ(app.FramesRun(), 3);
    EXPECT_TRUE(fs::exists(root / "shot.png"));
    EXPECT_TRUE(log.Contains(LogLevel::Information, "Screenshot written to " + Path("shot.png")));
}

TEST_F(ApplicationTest, ReplayPlaysInTheRecordedSceneAndRefusesAnother) {
    // 12 is the length of "scenes/Empty". The replacement has the same length, and the scene stays
    // on the recording's second line, which is the 2 in the error expected below.
    WriteFile(root / "rec.txt", std::string(kRecording).replace(std::string(kRecording).find("scenes/Empty"), 12, "scenes/Other"));
    ApplicationOptions options = Options();
    options.replay = Path("rec.txt");
    {
        Application app(options);  // no --scene: the recording's, not the build's first
        ASSERT_TRUE(app.Start());
        EXPECT_EQ(app.Scenes().GetActiveScene().GetPath(), "scenes/Other");
    }
    // The same recording is now asked to play in a scene other than its own. That is an error at
    // the start; neither name silently overrides the other.
    options.scene = "scenes/Empty";
    Application app(options);
    EXPECT_FALSE(app.Start());
    EXPECT_TRUE(log.Contains(LogLevel::Error, "The recording was not replayed: " + Path("rec.txt") +
                                                  ":2: it was made in the scene \"scenes/Other\", not in \"scenes/Empty\""))
        << ::testing::PrintToString(log.Messages(LogLevel::Error));
}

TEST_F(ApplicationTest, StartRefusesARecordingCutShort) {
    std::string cut = kRecording;
    WriteFile(root / "cut.txt", cut.substr(0, cut.find("end 3")));
    ApplicationOptions options = Options();
    options.replay = Path("cut.txt");
    Application app(options);
    EXPECT_FALSE(app.Start());
    EXPECT_TRUE(log.Contains(LogLevel::Error, "The recording was not replayed: " + Path("cut.txt") +
                                                  ":9: the file ends without its \"end\" line: it was cut short"))
        << ::testing::PrintToString(log.Messages(LogLevel::Error));
}

// A start that can't go on says why, before it has made the data folder or loaded anything.
struct RefusedStartCase {
    const char* name;
    // A function rather than ready-made options, because the table is built before any test has
    // its folder. The test passes the folder in when it runs.
    std::function<void(ApplicationOptions&, const fs::path& root)> change;
    std::string error;  // "<root>" stands for the test's folder
};

// Each entry spoils one thing in options that are otherwise valid, so exactly one error is
// expected. The texts are compared in full, final full stop included where there is one.
const RefusedStartCase kRefusedStarts[] = {
    {"HeadlessScreenshot", [](ApplicationOptions& o, const fs::path& r) { o.screenshot = (r / "shot.png").string(); },
     "--screenshot needs drawing; it can't be combined with --headless."},
    {"ReplayWithAutoplay",
     [](ApplicationOptions& o, const fs::path& r) {
         // This file is never written: the combination has to be refused before the recording is
         // opened, or the error would be about the missing file.
         o.replay = (r / "rec.txt").string();
         o.autoplay = true;
     },
     "--replay and --autoplay can't be combined."},
    {"RecordIntoAFolder", [](ApplicationOptions& o, const fs::path& r) { o.record = (r / "assets").string(); },
     "--record \"<root>/assets\": a folder, not a file."},
    {"RecordIntoAMissingFolder", [](ApplicationOptions& o, const fs::path& r) { o.record = (r / "none" / "run.txt").string(); },
     "--record \"<root>/none/run.txt\": the folder \"<root>/none\" does not exist."},
    {"RecordUnderAFile",
     [](ApplicationOptions& o, const fs::path& r) { o.record = (r / "assets" / "build.json" / "run.txt").string(); },
     "--record \"<root>/assets/build.json/run.txt\": \"<root>/assets/build.json\" is not a folder."},
    {"NoAssetsFolder", [](ApplicationOptions& o, const fs::path& r) { o.assetsDirectory = (r / "none").string(); },
     "The assets folder \"<root>/none\" does not exist."},
    {"UnreadableReplay", [](ApplicationOptions& o, const fs::path& r) { o.replay = (r / "assets").string(); },
     "The recording was not replayed: <root>/assets: a folder, not a recording"},
};

// ApplicationTest is already a ::testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class RefusedStartTest : public ApplicationTest, public ::testing::WithParamInterface<RefusedStartCase> {};

TEST_P(RefusedStartTest, SaysWhyBeforeMakingOrLoadingAnything) {
    // A first scene that is not there: trying to load it would say so.
    WriteFile(root / "assets" / "build.json", R"({"scenes": ["scenes/Missing"]})");
    ApplicationOptions options = Options();
    GetParam().change(options, root);
    std::string expected = GetParam().error;
    // 6 is the length of "<root>". The search starts over after each replacement, so a text with
    // two placeholders, as in RecordUnderAFile, has both filled in.
    for (size_t at; (at = expected.find("<root>")) != std::string::npos;) expected.replace(at, 6, root.string());
    Application app(options);
    EXPECT_FALSE(app.Start());
    EXPECT_TRUE(log.Contains(LogLevel::Error, expected)) << ::testing::PrintToString(log.Messages(LogLevel::Error));
    // Cases with a replay are left out of the folder check; for them the message and the error
    // count are what is tested.
    if (options.replay.empty()) {
        EXPECT_FALSE(fs::exists(root / "data")) << "the data folder was made";
    }
    // A second error would mean the start carried on after the first, for instance to the missing
    // scene.
    EXPECT_EQ(log.Count(LogLevel::Error), 1u) << ::testing::PrintToString(log.Messages(LogLevel::Error));
}

// GoogleTest wants these names unique within the suite and made of letters, digits and
// underscores, which limits what a new table entry may be called.
INSTANTIATE_TEST_SUITE_P(Options, RefusedStartTest, ::testing::ValuesIn(kRefusedStarts),
                         [](const auto& test) { return std::string(test.param.name); });

TEST_F(ApplicationTest, DataFolderThatCantBeMadeStopsTheStart) {
    // A plain file in the folder's place makes creating it fail for every user, root included,
    // which removing permissions would not.
    WriteFile(root / "data", "a file where the folder should be");
    Application app(Options());
    EXPECT_FALSE(app.Start());
    EXPECT_TRUE(log.ContainsFragment(LogLevel::Error, "The data folder \"" + Path("data") + "\" can't be made"))
        << ::testing::PrintToString(log.Messages(LogLevel::Error));
}

TEST_F(ApplicationTest, LogPathThatIsAFolderIsReportedAndTheRunGoesOn) {
    // A folder with the log's own name keeps the log from being opened. Unlike an unusable data
    // folder, this is reported but does not stop the start.
    fs::create_directories(root / "data" / Application::LogFileName);
    Application app(Options());
    ASSERT_TRUE(app.Start());
    EXPECT_TRUE(log.Contains(LogLevel::Error, "The log can't be written to \"" + Path("data") + "/sarvo.log\": a folder, not a file; "
                                              "it goes to the console only."))
        << ::testing::PrintToString(log.Messages(LogLevel::Error));
}

// --- Stop signals ---

class StopSignalTest : public ApplicationTest, public ::testing::WithParamInterface<int> {};

TEST_P(StopSignalTest, EndsTheRunAfterTheFrameUnderWayAndWritesTheRecording) {
    const int signal = GetParam();
    struct sigaction before {};
    // With no new action given, sigaction only reports the current one, to be compared once the
    // application is gone.
    sigaction(signal, nullptr, &before);
    {
        ApplicationOptions options = Options();
        options.record = Path("run.txt");
        Application app(options);  // headless: 600 frames unless stopped
        ASSERT_TRUE(app.Start());
        app.BeforeFrame = [&] {
            // raise() returns after the handler has run, so the fourth frame carries on and is
            // completed, counted and recorded.
            if (app.FramesRun() == 3) raise(signal);
        };
        // The shell's convention for a process ended by a signal: 143 for SIGTERM (15), 130 for
        // SIGINT (2). A stop through RequestStop() returns 0 instead.
        EXPECT_EQ(app.Run(), 128 + signal);
        EXPECT_EQ(app.FramesRun(), 4);
    }
    InputRecording recording;
    std::string error;
    ASSERT_TRUE(recording.Load(Path("run.txt"), error)) << error;
    EXPECT_EQ(recording.FrameCount(), 4u);
    // The handlers there were are back.
    struct sigaction after {};
    sigaction(signal, nullptr, &after);
    EXPECT_EQ(after.sa_handler, before.sa_handler);
}

TEST_P(StopSignalTest, ASecondSignalEndsTheProcessAtOnce) {
    const int signal = GetParam();
    // The block runs in a child process, so the test program survives it. A failed start exits
    // with 3 and two survived signals with 0; neither satisfies KilledBySignal, which wants the
    // signal itself to have ended the child.
    EXPECT_EXIT(
        {
            Application app(Options());
            if (!app.Start()) std::exit(3);
            raise(signal);
            raise(signal);
            std::exit(0);
        },
        ::testing::KilledBySignal(signal), "");
}

// Everything but SIGTERM is named "Int", so a further signal needs a name of its own here to avoid
// a duplicate.
INSTANTIATE_TEST_SUITE_P(Signals, StopSignalTest, ::testing::Values(SIGTERM, SIGINT),
                         [](const auto& test) { return std::string(test.param == SIGTERM ? "Term" : "Int"); });

// --- physics.json ---

TEST_F(ApplicationTest, PhysicsSettingsShapeTheWorldAndTheirAbsenceKeepsTheDefaults) {
    {
        // No physics.json exists yet, so these are the defaults: normal gravity, and a mask with
        // all 32 bits set, meaning layer 9 collides with every layer.
        Application app(Options());
        ASSERT_TRUE(app.Start());
        PhysicsWorld& world = app.Physics().GetPhysicsWorld();
        EXPECT_EQ(world.GetGravity(), Vector3(0, -9.81f, 0));
        EXPECT_EQ(world.GetLayerCollisionMask(9), 0xFFFFFFFFu);
    }
    WriteFile(root / "assets" / "physics.json",
              R"({"gravity": [0, -3, 1], "ignoreLayerCollisions": [[9, 10], [11, 9]]})");
    Application app(Options());
    ASSERT_TRUE(app.Start());
    PhysicsWorld& world = app.Physics().GetPhysicsWorld();
    EXPECT_EQ(world.GetGravity(), Vector3(0, -3, 1));
    // Both bits are cleared although 9 comes first in one pair and second in the other, so the
    // order within a pair does not matter. The mask is 0xFFFFF3FF.
    EXPECT_EQ(world.GetLayerCollisionMask(9), ~((1u << 10) | (1u << 11)));
    EXPECT_FALSE(world.GetLayerCollision(10, 9));
    // Ignoring is per pair: 10 and 11 each ignore 9 but still collide with one another.
    EXPECT_TRUE(world.GetLayerCollision(10, 11));
}

TEST(PhysicsSettingsTest, EveryMemberReachesTheWorldDefinition) {
    PhysicsSettings s = ParsePhysicsSettings(
        R"({"gravity": [0, -9.81, 0], "solverIterations": 12, "jointSolverIterations": 200, "jointErp": 0.3,
            "contactOffset": 0.05, "ignoreLayerCollisions": [[9, 10], [0, 31]]})",
        "physics.json");
    EXPECT_EQ(s.world.gravity, Vector3(0, -9.81f, 0));
    EXPECT_EQ(s.world.solverIterations, 12);
    EXPECT_EQ(s.world.jointSolverIterations, 200);
    EXPECT_EQ(s.world.jointErp, 0.3f);
    EXPECT_EQ(s.world.contactOffset, 0.05f);
    // Pairs are kept in the file's order. Layers 0 and 31 are the two ends of the accepted range.
    EXPECT_EQ(s.ignoredLayerPairs, (std::vector<std::pair<int, int>>{{9, 10}, {0, 31}}));
    // What is not given keeps the definition's default.
    EXPECT_EQ(ParsePhysicsSettings(R"({"jointErp": 0.5})", "physics.json").world.jointSolverIterations,
              PhysicsWorldDef{}.jointSolverIterations);
}

struct BadPhysicsCase {
    const char* name;
    const char* json;
    const char* error;  // after "<file>"
};

// Positions in the messages count from 0: in [[9, 10], [1, 2, 3]] the bad pair is [1], and in [[9,
// 32]] the bad layer is [0][1]. A fault in the document as a whole has no "at" part. The last
// entry stops at the bracket, leaving the parser's own words unpinned.
const BadPhysicsCase kBadPhysics[] = {
    {"UnknownMember", R"({"gravty": [0, -1, 0]})",
     ": at gravty: no setting of that name (expected gravity, solverIterations, jointSolverIterations, jointErp, "
     "contactOffset or ignoreLayerCollisions)"},
    {"GravityOfTwoNumbers", R"({"gravity": [0, -9.81]})", ": at gravity: expected an array of 3 numbers"},
    {"IterationsNotWhole", R"({"solverIterations": 2.5})", ": at solverIterations: expected a whole number"},
    {"IterationsZero", R"({"jointSolverIterations": 0})",
     ": at jointSolverIterations: expected a whole number of passes, 1 or more"},
    {"ErpAboveOne", R"({"jointErp": 1.5})", ": at jointErp: expected a number above 0 and at most 1"},
    {"OffsetAsText", R"({"contactOffset": "0.02"})", ": at contactOffset: expected a number"},
    {"PairsNotAnArray", R"({"ignoreLayerCollisions": {"9": 10}})",
     ": at ignoreLayerCollisions: expected an array of layer pairs: [[a, b], ...]"},
    {"PairOfThree", R"({"ignoreLayerCollisions": [[9, 10], [1, 2, 3]]})",
     ": at ignoreLayerCollisions[1]: expected a pair of layers: [a, b]"},
    {"LayerOutOfRange", R"({"ignoreLayerCollisions": [[9, 32]]})",
     ": at ignoreLayerCollisions[0][1]: expected a layer from 0 to 31"},
    {"NotAnObject", R"([0, -9.81, 0])", ": expected an object of physics settings"},
    {"NotJson", R"({"gravity": )", ": not valid JSON ("},
};

class BadPhysicsSettingsTest : public ApplicationTest, public ::testing::WithParamInterface<BadPhysicsCase> {};

TEST_P(BadPhysicsSettingsTest, StopsTheStartNamingFileAndPath) {
    const fs::path file = root / "assets" / "physics.json";
    WriteFile(file, GetParam().json);
    Application app(Options());
    EXPECT_FALSE(app.Start());
    // Matched as a fragment because the tail of the message is not given for invalid JSON. The
    // full file path is part of the match, so the error must name the file as well as the member.
    EXPECT_TRUE(log.ContainsFragment(LogLevel::Error, "The physics settings were not read: " + file.string() + GetParam().error))
        << ::testing::PrintToString(log.Messages(LogLevel::Error));
}

INSTANTIATE_TEST_SUITE_P(Files, BadPhysicsSettingsTest, ::testing::ValuesIn(kBadPhysics),
                         [](const auto& test) { return std::string(test.param.name); });

// --- The command line ---

struct ArgumentCase {
    const char* name;
    std::vector<std::string> args;
    const char* error;   // empty: accepted
    const char* record;  // the record path read, also when refused
    // Has a default so that only the seed rows need to give it. The refused seeds rely on it too:
    // they must leave the option unset.
    std::optional<uint32_t> seed = std::nullopt;
};

// Conflicting options are listed in both orders because the check must not depend on which came
// first. 4294967295 is the largest 32-bit value; -1 and 4294967296 are just outside the range and
// would wrap to valid seeds if converted unchecked. Record paths are checked against the file
// system during parsing, so RecordWithAutoplay needs a writable working directory.
const ArgumentCase kArguments[] = {
    {"RecordWithAutoplay", {"--record", "run.txt", "--autoplay"}, "", "run.txt"},
    {"ReplayThenAutoplay", {"--replay", "run.txt", "--autoplay"}, "--replay and --autoplay can't be combined", ""},
    {"AutoplayThenReplay", {"--autoplay", "--replay", "run.txt"}, "--replay and --autoplay can't be combined", ""},
    {"RecordAndReplay", {"--record", "a.txt", "--replay", "b.txt"}, "--record and --replay can't be combined", "a.txt"},
    {"ReplayWithoutFile", {"--replay"}, "missing value after --replay", ""},
    {"HeadlessScreenshot", {"--screenshot", "a.png", "--headless"},
     "--screenshot needs drawing; it can't be combined with --headless", ""},
    {"RecordIntoAFolder", {"--record", "/"}, "--record \"/\": a folder, not a file", "/"},
    {"RecordIntoAMissingFolder", {"--record", "no-such-folder/run.txt"},
     "--record \"no-such-folder/run.txt\": the folder \"no-such-folder\" does not exist", "no-such-folder/run.txt"},
    // Read-only however the tests are run (also as root).
    {"RecordIntoAReadOnlyFolder", {"--record", "/proc/run.txt"}, "--record \"/proc/run.txt\": the folder \"/proc\" can't be written to",
     "/proc/run.txt"},
    {"Seed", {"--seed", "4294967295"}, "", "", 4294967295u},
    {"NegativeSeed", {"--seed", "-1"}, "--seed takes a whole number from 0 to 4294967295, not '-1'", ""},
    {"SeedTooLarge", {"--seed", "4294967296"}, "--seed takes a whole number from 0 to 4294967295, not '4294967296'", ""},
    {"SeedWithText", {"--seed", "12ab"}, "--seed takes a whole number from 0 to 4294967295, not '12ab'", ""},
};

// Needs no assets folder, since no Application is made: only the parser runs.
class ArgumentTest : public ::testing::TestWithParam<ArgumentCase> {};

TEST_P(ArgumentTest, RecordAndReplayOptions) {
    ApplicationOptions options;
    bool help = false;
    std::string error;
    bool ok = ParseArguments(GetParam().args, options, help, error);
    EXPECT_EQ(error, GetParam().error);
    // The return value and the error text must agree: success exactly when the text is empty.
    EXPECT_EQ(ok, error.empty());
    // Options read before the refusal keep their values, as with "a.txt" in RecordAndReplay.
    EXPECT_EQ(options.record, GetParam().record);
    EXPECT_EQ(options.seed, GetParam().seed);
}

INSTANTIATE_TEST_SUITE_P(CommandLine, ArgumentTest, ::testing::ValuesIn(kArguments),
                         [](const auto& test) { return std::string(test.param.name); });

}  // namespace
