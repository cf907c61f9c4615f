// The application's loop on a tiny assets folder (one empty scene): replays feed the recorded input
// in the recorded frames with the recorded time steps, recordings of a run replay as the same input,
// stop requests end the run after the frame under way, and physics.json shapes the physics world.
#include "engine/app/Application.h"
#include "engine/app/PhysicsSettings.h"

#include "engine/log/Log.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

using namespace Engine;
namespace fs = std::filesystem;

void WriteFile(const fs::path& file, const std::string& text) { std::ofstream(file, std::ios::binary) << text; }

// Logs each event with the number of frames run when it arrived.
struct FrameSink final : IPointerSink {
    explicit FrameSink(Application& a) : app(a) {}
    void PointerDown(const Vector2& p, int id) override { Add(fmt::format("down {} {} {}", p.x, p.y, id)); }
    void PointerMove(const Vector2& p, int id) override { Add(fmt::format("move {} {} {}", p.x, p.y, id)); }
    void PointerUp(const Vector2& p, int id) override { Add(fmt::format("up {} {} {}", p.x, p.y, id)); }
    void BackKey() override { Add("back"); }
    void Add(const std::string& what) { log.push_back(fmt::format("{} {}", app.FramesRun(), what)); }
    Application& app;
    std::vector<std::string> log;
};

class ApplicationTest : public ::testing::Test {
protected:
    ApplicationTest() {
        RegisterEngineTypes();
        std::string pattern = (fs::temp_directory_path() / "sarvo-app-XXXXXX").string();
        if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
        root = pattern;
        fs::create_directories(root / "assets" / "scenes");
        WriteFile(root / "assets" / "build.json", R"({"scenes": ["scenes/Empty"]})");
        WriteFile(root / "assets" / "scenes" / "Empty.scene.json", R"({"objects": []})");
    }
    ~ApplicationTest() override { fs::remove_all(root); }

    ApplicationOptions Options() const {
        ApplicationOptions o;
        o.headless = true;
        o.assetsDirectory = (root / "assets").string();
        o.dataDirectory = (root / "data").string();
        return o;
    }
    std::string Path(const char* name) const { return (root / name).string(); }

    LogCapture log;
    fs::path root;
};

// Steps of 1/16, 1/64 and 1/32 s, exact in binary.
const char* const kRecording =
    "sarvo-input 1\n"
    "f 0x1p-4\n"
    "d 10 20 -1\n"
    "m 10 30.5 -1\n"
    "f 0x1p-6\n"
    "f 0x1p-5\n"
    "u 10 30.5 -1\n"
    "b\n";

TEST_F(ApplicationTest, ReplayFeedsEachFramesEventsBeforeBeforeFrameWithTheRecordedSteps) {
    WriteFile(root / "rec.txt", kRecording);
    ApplicationOptions options = Options();
    options.replay = Path("rec.txt");
    Application app(options);
    ASSERT_TRUE(app.Start());
    FrameSink sink(app);
    app.SetPointerSink(&sink);
    app.BeforeFrame = [&] {
        sink.Add("before");
        app.PointerInput().PointerDown({99, 99}, 5);  // live input: ignored during a replay
    };
    EXPECT_EQ(app.Run(), 0);

    EXPECT_EQ(app.FramesRun(), 3);  // the recording's length, not the headless default of 600
    EXPECT_EQ(sink.log, (std::vector<std::string>{"0 down 10 20 -1", "0 move 10 30.5 -1", "0 before", "1 before",
                                                  "2 up 10 30.5 -1", "2 back", "2 before"}));
    // Real time is the sum of the steps: 0.0625 + 0.015625 + 0.03125 = 0.109375 (exact). Physics
    // steps of 0.02 fit 3 times in 0.0625, still 3 in 0.078125, 5 in 0.109375: fixed time 0.1.
    EXPECT_EQ(Time::Current().realtimeSinceStartup, 0.109375);
    EXPECT_NEAR(Time::Current().fixedTime, 0.1, 1e-6);
}

TEST_F(ApplicationTest, FrameLimitEndsAReplayEarly) {
    WriteFile(root / "rec.txt", kRecording);
    ApplicationOptions options = Options();
    options.replay = Path("rec.txt");
    options.frames = 2;
    Application app(options);
    ASSERT_TRUE(app.Start());
    EXPECT_EQ(app.Run(), 0);
    EXPECT_EQ(app.FramesRun(), 2);
    EXPECT_EQ(Time::Current().realtimeSinceStartup, 0.078125);  // 0.0625 + 0.015625
}

TEST_F(ApplicationTest, RecordedRunReplaysAsTheSameInputInTheSameFrames) {
    std::vector<std::string> live;
    {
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
            if (app.FramesRun() == 2) input.PointerMove({0.1f, 1e6f}, 3);
        };
        EXPECT_EQ(app.Run(), 0);
        live = sink.log;
    }
    ASSERT_EQ(live, (std::vector<std::string>{"0 down 1.25 2.5 3", "2 move 0.1 1000000 3", "2 back", "4 up 7 8 3"}));

    InputRecording recording;
    std::string error;
    ASSERT_TRUE(recording.Load(Path("run.txt"), error)) << error;
    ASSERT_EQ(recording.FrameCount(), 5u);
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
        if (app.FramesRun() == 2) app.RequestStop();
    };
    app.AfterFrame = [&] { after.push_back(app.FramesRun()); };
    EXPECT_EQ(app.Run(), 0);
    EXPECT_EQ(app.FramesRun(), 3);
    EXPECT_EQ(after, (std::vector<long>{1, 2, 3}));
}

TEST_F(ApplicationTest, ScreenshotShowsTheFrameAStopRequestEnded) {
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
        if (app.FramesRun() == 3) app.RequestStop();
    };
    EXPECT_EQ(app.Run(), 0);
    EXPECT_EQ(app.FramesRun(), 3);
    EXPECT_TRUE(fs::exists(root / "shot.png"));
    EXPECT_TRUE(log.Contains(LogLevel::Information, "Screenshot written to " + Path("shot.png")));
}

TEST_F(ApplicationTest, StartRefusesARecordingItCantReadOrCantWrite) {
    WriteFile(root / "bad.txt", "sarvo-input 1\nd 1 2 3\n");
    ApplicationOptions replay = Options();
    replay.replay = Path("bad.txt");
    {
        Application app(replay);
        EXPECT_FALSE(app.Start());
    }
    EXPECT_TRUE(log.Contains(LogLevel::Error,
                             "The recording was not replayed: " + Path("bad.txt") + ":2: an event before the first \"f\" line"));

    ApplicationOptions record = Options();
    record.record = Path("no-such-folder/run.txt");
    {
        Application app(record);
        EXPECT_FALSE(app.Start());
    }
    EXPECT_TRUE(log.Contains(LogLevel::Error, "The recording can't be written to \"" + record.record +
                                                  "\": the folder does not exist."));
}

// --- physics.json ---

TEST_F(ApplicationTest, PhysicsSettingsShapeTheWorldAndTheirAbsenceKeepsTheDefaults) {
    {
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
    EXPECT_EQ(world.GetLayerCollisionMask(9), ~((1u << 10) | (1u << 11)));
    EXPECT_FALSE(world.GetLayerCollision(10, 9));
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
    EXPECT_TRUE(log.ContainsFragment(LogLevel::Error, "The physics settings were not read: " + file.string() + GetParam().error))
        << ::testing::PrintToString(log.Messages(LogLevel::Error));
}

INSTANTIATE_TEST_SUITE_P(Files, BadPhysicsSettingsTest, ::testing::ValuesIn(kBadPhysics),
                         [](const auto& info) { return std::string(info.param.name); });

// --- The command line ---

struct ArgumentCase {
    const char* name;
    std::vector<std::string> args;
    const char* error;  // empty: accepted
};

const ArgumentCase kArguments[] = {
    {"RecordWithAutoplay", {"--record", "run.txt", "--autoplay"}, ""},
    {"ReplayThenAutoplay", {"--replay", "run.txt", "--autoplay"}, "--replay and --autoplay can't be combined"},
    {"AutoplayThenReplay", {"--autoplay", "--replay", "run.txt"}, "--replay and --autoplay can't be combined"},
    {"RecordAndReplay", {"--record", "a.txt", "--replay", "b.txt"}, "--record and --replay can't be combined"},
    {"ReplayWithoutFile", {"--replay"}, "missing value after --replay"},
};

class ArgumentTest : public ::testing::TestWithParam<ArgumentCase> {};

TEST_P(ArgumentTest, RecordAndReplayOptions) {
    ApplicationOptions options;
    bool help = false;
    std::string error;
    bool ok = ParseArguments(GetParam().args, options, help, error);
    EXPECT_EQ(error, GetParam().error);
    EXPECT_EQ(ok, error.empty());
    if (ok) EXPECT_EQ(options.record, "run.txt");
}

INSTANTIATE_TEST_SUITE_P(CommandLine, ArgumentTest, ::testing::ValuesIn(kArguments),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
