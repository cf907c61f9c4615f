// Recordings: what is written reads back the same (scene, and time steps bit for bit), and every
// malformed line, and a file cut short, is refused with the file and line that are wrong.
#include "engine/app/InputRecording.h"

#include <gtest/gtest.h>

#include <bit>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

namespace Engine {
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// InputEvent. It makes a failed comparison of event lists show readable fields.
void PrintTo(const InputEvent& e, std::ostream* out) {
    *out << "{kind " << static_cast<int>(e.kind) << ", " << e.position.x << " " << e.position.y << ", id " << e.pointerId << "}";
}
}  // namespace Engine

namespace {

using namespace Engine;
namespace fs = std::filesystem;

using Kind = InputEventKind;

// Goes through a real file with Save and Load, then compares the steps by their bits and the
// events by value. The end also pins the written text itself, so a change of format shows up even
// if writer and reader change together.
TEST(InputRecordingTest, SavedRecordingReadsBackWithTimeStepsBitExact) {
    // Steps with long binary fractions, a subnormal, and zero; positions that need every digit.
    const std::vector<double> steps{1.0 / 60.0, 0.1, 1.0 / 3.0, 5e-324, 0.0};
    // Row f holds the events of steps[f], so both lists need the same length. The empty rows check
    // that a frame without input survives in the middle and at the end, and INT_MIN and INT_MAX
    // cover the ends of the pointer id range.
    const std::vector<std::vector<InputEvent>> events{
        {{Kind::PointerDown, {0.1f, 959.75f}, -1}, {Kind::PointerMove, {270.33334f, 1e-7f}, -1}},
        {},
        {{Kind::BackKey, {}, 0}, {Kind::PointerUp, {-3.5f, 2.0f}, 7}},
        {{Kind::PointerDown, {1.0f, 2.0f}, INT_MIN}, {Kind::PointerMove, {16777216.0f, 3.4e38f}, INT_MAX}},
        {},
    };
    InputRecording written;
    written.SetScene("levels/Level 01");
    for (size_t f = 0; f < steps.size(); ++f) {
        // The frame has to be added before its events, because an event belongs to the frame that
        // was opened last.
        written.AddFrame(steps[f]);
        for (const InputEvent& e : events[f]) ASSERT_TRUE(written.AddEvent(e));
    }

    // The process id keeps test processes running at the same time from writing to the same file.
    const fs::path file = fs::temp_directory_path() / ("sarvo-recording-" + std::to_string(getpid()) + ".txt");
    std::string error;
    ASSERT_TRUE(written.Save(file.string(), error)) << error;
    InputRecording read;
    ASSERT_TRUE(read.Load(file.string(), error)) << error;
    // Removed as soon as it is loaded, so a failing check further down cannot leave it behind.
    fs::remove(file);

    EXPECT_EQ(read.Scene(), "levels/Level 01");
    EXPECT_EQ(read.SceneLine(), 2u);
    ASSERT_EQ(read.FrameCount(), steps.size());
    for (size_t f = 0; f < steps.size(); ++f) {
        // Comparing the bits is stricter than ==, which would accept -0.0 for 0.0.
        EXPECT_EQ(std::bit_cast<uint64_t>(read.DeltaTime(f)), std::bit_cast<uint64_t>(steps[f])) << "frame " << f;
        auto got = read.Events(f);
        // The events of a frame are copied into a vector so that they can be compared, and
        // printed, as a whole.
        EXPECT_EQ(std::vector<InputEvent>(got.begin(), got.end()), events[f]) << "frame " << f;
    }
    // The header and the scene, then 1/60 = 1.0666…/64 = 0x1.1111111111111p-6 in hexadecimal; the
    // frame count last.
    const std::string text = written.ToText();
    // The repeating ones come from 1.0666… = 1 + 1/15, and 1/15 is 0.111… in base 16.
    EXPECT_TRUE(text.starts_with("sarvo-input 2\nscene levels/Level 01\nf 0x1.1111111111111p-6\n")) << text;
    EXPECT_TRUE(text.ends_with("\nend 5\n")) << text;
}

TEST(InputRecordingTest, HandWrittenTextWithDecimalStepsBlankLinesAndCrLfReads) {
    InputRecording r;
    std::string error;
    // Lines end in CR LF, and fields are split by runs of spaces or by a tab. The scene loses the
    // spaces around it but keeps the one inside, giving "a b". A blank line after the end line is
    // accepted, while the LineAfterEnd row below shows that text there is not.
    ASSERT_TRUE(r.FromText("sarvo-input 2\r\n\r\nscene  a b \r\nf 0.5\r\nd  10\t20 -1\r\nb\r\nf 0.25\r\nend 2\r\n\r\n",
                           "hand.txt", error))
        << error;
    EXPECT_EQ(r.Scene(), "a b");
    // The blank second line is counted, so positions match what an editor shows.
    EXPECT_EQ(r.SceneLine(), 3u);
    ASSERT_EQ(r.FrameCount(), 2u);
    EXPECT_EQ(r.DeltaTime(0), 0.5);
    EXPECT_EQ(r.DeltaTime(1), 0.25);
    auto first = r.Events(0);
    // A "b" line carries no fields, so the back key reads as position zero and pointer id 0.
    EXPECT_EQ(std::vector<InputEvent>(first.begin(), first.end()),
              (std::vector<InputEvent>{{Kind::PointerDown, {10.0f, 20.0f}, -1}, {Kind::BackKey, {}, 0}}));
    EXPECT_TRUE(r.Events(1).empty());
}

// One refused text with its full message. The name becomes part of the test name, so it has to be
// unique and made of letters, digits or underscores.
struct MalformedCase {
    const char* name;
    const char* text;
    const char* error;  // after "rec.txt:"
};

#define HEAD "sarvo-input 2\nscene levels/Level01\n"

// The number that opens each error is the line at fault, or the last line present when something
// is missing: HeaderAlone reports 1. In CutInsideALine the remaining "f 0x1.1" is still a valid
// step, so only the absent end line reveals the cut. In LineAfterEnd the step is on 3, the end on
// 4 and a blank on 5, so the extra line is 6.
const MalformedCase kMalformed[] = {
    {"EmptyFile", "", "1: expected the header \"sarvo-input 2\""},
    {"BadHeader", "sarvo-inptu 2\nscene s\nf 0x1p-6\nend 1\n", "1: expected the header \"sarvo-input 2\""},
    {"HeaderWithExtraField", "sarvo-input 2 x\n", "1: expected the header \"sarvo-input 2\""},
    {"OlderVersion", "sarvo-input 1\nf 0x1p-6\n", "1: format version 1 is not one this build reads (it reads 2)"},
    {"NewerVersion", "sarvo-input 3\nf 0x1p-6\n", "1: format version 3 is not one this build reads (it reads 2)"},
    {"NoScene", "sarvo-input 2\nf 0x1p-6\nend 1\n", "2: expected \"scene <asset path>\" after the header"},
    {"SceneWithoutPath", "sarvo-input 2\nscene \nf 0x1p-6\nend 1\n", "2: expected \"scene <asset path>\" after the header"},
    {"HeaderAlone", "sarvo-input 2\n", "1: expected \"scene <asset path>\" after the header"},
    {"UnknownLineKind", HEAD "f 0x1p-6\nx 1 2 3\nend 1\n", "4: unknown line kind \"x\" (expected f, d, m, u, b or end)"},
    {"BadCoordinate", HEAD "f 0x1p-6\nd 10 abc -1\nend 1\n", "4: \"abc\" is not a finite number"},
    {"InfiniteCoordinate", HEAD "f 0x1p-6\nm inf 2 -1\nend 1\n", "4: \"inf\" is not a finite number"},
    {"FractionalPointerId", HEAD "f 0x1p-6\nu 1 2 1.5\nend 1\n", "4: \"1.5\" is not a pointer id (a whole number)"},
    {"MissingField", HEAD "f 0x1p-6\nm 1 2\nend 1\n", "4: expected \"m <x> <y> <pointer id>\""},
    {"BackKeyWithField", HEAD "f 0x1p-6\nb 1\nend 1\n", "4: expected \"b\" alone"},
    {"NegativeStep", HEAD "f 0x1p-6\nf -0x1p-6\nend 2\n", "4: \"-0x1p-6\" is not a time step (a finite number of seconds, 0 or more)"},
    {"StepNotANumber", HEAD "f nan\nend 1\n", "3: \"nan\" is not a time step (a finite number of seconds, 0 or more)"},
    {"StepMissing", HEAD "f\nend 1\n", "3: expected \"f <time step>\""},
    // The blank line 3 still counts.
    {"EventBeforeFirstFrame", HEAD "\nb\nf 0x1p-6\nend 1\n", "4: an event before the first \"f\" line"},
    // Cut short: after a whole line, inside one, or before any frame.
    {"CutAfterALine", HEAD "f 0x1p-6\nd 1 2 -1\nf 0x1p-6\n", "5: the file ends without its \"end\" line: it was cut short"},
    {"CutInsideALine", HEAD "f 0x1p-6\nd 1 2 -1\nf 0x1.1", "5: the file ends without its \"end\" line: it was cut short"},
    {"CutAfterTheScene", HEAD, "2: the file ends without its \"end\" line: it was cut short"},
    {"EndCountsOtherFrames", HEAD "f 0x1p-6\nf 0x1p-6\nend 3\n", "5: the end line counts 3 frames, but 2 came before it"},
    {"EndWithoutCount", HEAD "f 0x1p-6\nend\n", "4: expected \"end <number of frames>\""},
    {"LineAfterEnd", HEAD "f 0x1p-6\nend 1\n\nf 0x1p-6\n", "6: a line after the \"end\" line"},
};

#undef HEAD

class MalformedRecordingTest : public ::testing::TestWithParam<MalformedCase> {};

// The recording starts with a scene and a frame, so the empty results at the end prove that a
// refused text clears the old content and also leaves nothing of the lines read before the error.
TEST_P(MalformedRecordingTest, IsRefusedNamingFileAndLine) {
    InputRecording r;
    r.SetScene("old");
    r.AddFrame(1.0);  // whatever was there goes, too
    std::string error;
    EXPECT_FALSE(r.FromText(GetParam().text, "rec.txt", error));
    // The whole message is compared, so rewording one in the reader means changing its row in the
    // table.
    EXPECT_EQ(error, std::string("rec.txt:") + GetParam().error);
    EXPECT_EQ(r.FrameCount(), 0u);
    EXPECT_EQ(r.EventCount(), 0u);
    EXPECT_EQ(r.Scene(), "");
}

INSTANTIATE_TEST_SUITE_P(Lines, MalformedRecordingTest, ::testing::ValuesIn(kMalformed),
                         [](const auto& test) { return std::string(test.param.name); });

}  // namespace
