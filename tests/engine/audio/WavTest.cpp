// The WAV reader: every sample format it takes decodes to the values written, 16-bit samples are
// read where they lie in the file, and malformed files are refused naming the file, the byte and
// what was expected there.
#include "engine/audio/AudioClipWav.h"

#include "testing/ParamName.h"
#include "testing/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace AudioTests {
namespace {

using namespace Engine;

// A RIFF file built chunk by chunk.
struct Riff {
    std::vector<uint8_t> bytes;
    // Writes exactly four characters with no terminator, so shorter identifiers must be padded by
    // the caller, as in "fmt " with its trailing space.
    void Tag(const char* t) {
        for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<uint8_t>(t[i]));
    }
    // Writes the low byte first, as RIFF requires: 0xFFFE becomes FE FF. Bits above the sixteenth
    // are dropped.
    void U16(uint32_t v) {
        for (int i = 0; i < 2; ++i) bytes.push_back(static_cast<uint8_t>(v >> (8 * i)));
    }
    void U32(uint32_t v) {
        for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<uint8_t>(v >> (8 * i)));
    }
    // The size written is the body's own unless claimed gives another, which lets a test make a
    // header that disagrees with its content. UINT32_MAX means no claim.
    void Chunk(const char* id, const std::vector<uint8_t>& body, uint32_t claimed = UINT32_MAX) {
        Tag(id);
        U32(claimed == UINT32_MAX ? static_cast<uint32_t>(body.size()) : claimed);
        bytes.insert(bytes.end(), body.begin(), body.end());
        // Chunks start at even offsets. The pad byte isn't counted in the size: a body of 3 bytes
        // is written with size 3 but takes up 4.
        if (body.size() % 2 == 1) bytes.push_back(0);
    }
    // Starts the file with its 12-byte header, so the first chunk added lies at byte 12.
    static Riff Wave() {
        Riff r;
        r.Tag("RIFF");
        r.U32(0);  // patched by Done
        r.Tag("WAVE");
        return r;
    }
    std::vector<uint8_t> Done() {
        // The RIFF size leaves out the tag and the size field itself, 8 bytes in all. The buffer
        // must already hold the header that Wave writes, or the subtraction would wrap.
        const auto size = static_cast<uint32_t>(bytes.size() - 8);
        std::memcpy(bytes.data() + 4, &size, 4);
        return bytes;
    }
};

// Builds the body of a format chunk: 16 bytes when plain, 40 when extensible. A negative
// blockAlign means the right frame size is worked out, for example 2 × 24 / 8 = 6 bytes; passing a
// value allows a wrong one, or one for bit depths that don't fill whole bytes.
std::vector<uint8_t> Format(uint16_t tag, uint16_t channels, uint32_t rate, uint16_t bits, int blockAlign = -1,
                            bool extensible = false) {
    Riff f;
    const auto align = static_cast<uint16_t>(blockAlign >= 0 ? blockAlign : channels * bits / 8);
    // An extensible format puts 0xFFFE here and moves the real tag into the sub-format further
    // down.
    f.U16(extensible ? 0xFFFEu : static_cast<uint32_t>(tag));
    f.U16(channels);
    f.U32(rate);
    f.U32(rate * align);
    f.U16(align);
    f.U16(bits);
    if (extensible) {
        // The size of the extension that follows: 2 bytes of valid bits, 4 of channel mask and 16
        // of GUID.
        f.U16(22);
        f.U16(bits);
        f.U32(0);
        f.U16(tag);  // the sub-format GUID starts with the plain tag
        const uint8_t rest[14] = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};
        f.bytes.insert(f.bytes.end(), rest, rest + 14);
    }
    return f.bytes;
}

class WavTest : public ::testing::Test {
protected:
    std::string Write(const std::vector<uint8_t>& bytes) {
        // The counter gives each file written by one test its own path.
        const std::string path = folder.Path() + "/sound" + std::to_string(++m_Count) + ".wav";
        // The stream is a temporary, so it is flushed and closed at the end of this statement,
        // before a test opens the file to read it. Binary mode keeps bytes that look like line
        // ends unchanged.
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        return path;
    }
    Testing::TempFolder folder{"sarvo-wav"};

private:
    int m_Count = 0;
};

struct WavFormatCase {
    const char* name;
    // 1 is integer PCM and 3 is floating point, as the WAV format defines them.
    uint16_t tag;
    uint16_t bits;
    bool extensible;
    std::vector<uint8_t> data;     // two frames of two channels
    std::vector<float> expected;   // as floats (16-bit: sample / 32768)
    friend void PrintTo(const WavFormatCase& c, std::ostream* os) { *os << c.name; }
};

class WavFormatTest : public WavTest, public ::testing::WithParamInterface<WavFormatCase> {};

TEST_P(WavFormatTest, DecodesTheSamplesWritten) {
    const WavFormatCase& c = GetParam();
    Riff r = Riff::Wave();
    r.Chunk("LIST", {1, 2, 3});  // an odd-sized chunk before the format: skipped with its pad byte
    r.Chunk("fmt ", Format(c.tag, 2, 44100, c.bits, -1, c.extensible));
    r.Chunk("data", c.data);
    const std::string path = Write(r.Done());

    WavSound sound;
    std::string error;
    ASSERT_TRUE(ReadWav(path, sound, error)) << error;
    EXPECT_EQ(sound.channels, 2);
    EXPECT_EQ(sound.frequency, 44100);
    EXPECT_EQ(sound.frames, 2);
    std::vector<float> decoded;
    // The sound holds its samples in one of two places: 16-bit data in pcm16, with samples left
    // empty, and other formats converted into samples, with pcm16 left empty. As pcm16 refers to
    // the file's own bytes, an owner must be there to keep them.
    if (c.bits == 16) {
        ASSERT_TRUE(sound.samples.empty());
        ASSERT_NE(sound.owner, nullptr);
        for (int16_t s : sound.pcm16) decoded.push_back(static_cast<float>(s) / 32768.0f);
    } else {
        ASSERT_TRUE(sound.pcm16.empty());
        decoded = sound.samples;
    }
    // Exact comparison works because each expected value is a fraction over a power of two that a
    // float holds without rounding.
    EXPECT_EQ(decoded, c.expected);
}

// Eight-bit samples are unsigned around 0x80, so 0xC0 gives (192 − 128) / 128 = 0.5; the wider
// integers are signed. The last 32-bit sample is −1 but is expected as −1 / 8388608, the same as
// in the 24-bit case: only the top 24 bits count, and −1 shifted down by 8 bits is still −1.
INSTANTIATE_TEST_SUITE_P(
    Formats, WavFormatTest,
    ::testing::Values(
        WavFormatCase{"Unsigned8", 1, 8, false, {0x00, 0x80, 0xC0, 0xFF}, {-1.0f, 0.0f, 0.5f, 127.0f / 128}},
        WavFormatCase{"Signed16", 1, 16, false, {0x00, 0x80, 0x00, 0x00, 0x00, 0x40, 0xFF, 0x7F}, {-1.0f, 0.0f, 0.5f, 32767.0f / 32768}},
        WavFormatCase{"Extensible16", 1, 16, true, {0x00, 0xC0, 0x00, 0x00, 0x00, 0x20, 0x01, 0x00}, {-0.5f, 0.0f, 0.25f, 1.0f / 32768}},
        WavFormatCase{"Signed24", 1, 24, false,
                   {0x00, 0x00, 0x80, 0x00, 0x00, 0x00, 0x00, 0x00, 0x40, 0xFF, 0xFF, 0xFF},
                   {-1.0f, 0.0f, 0.5f, -1.0f / 8388608}},
        WavFormatCase{"Signed32", 1, 32, false,
                   {0, 0, 0, 0x80, 0, 0, 0, 0, 0, 0, 0, 0x40, 0xFF, 0xFF, 0xFF, 0xFF},
                   {-1.0f, 0.0f, 0.5f, -1.0f / 8388608}},
        WavFormatCase{"Float32", 3, 32, false,
                   {0, 0, 0x80, 0x3F, 0, 0, 0, 0xBF, 0, 0, 0x80, 0x3E, 0, 0, 0, 0},
                   {1.0f, -0.5f, 0.25f, 0.0f}},
        WavFormatCase{"ExtensibleFloat64", 3, 64, true,
                   {0, 0, 0, 0, 0, 0, 0xE0, 0xBF, 0, 0, 0, 0, 0, 0, 0xF0, 0x3F,
                    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xD0, 0x3F},
                   {-0.5f, 1.0f, 0.0f, 0.25f}}),
    Testing::ByName());

struct BadCase {
    const char* name;
    std::vector<uint8_t> bytes;
    std::string place;     // "at byte N"
    std::string expected;  // a fragment of what the error says was expected
    friend void PrintTo(const BadCase& c, std::ostream* os) { *os << c.name; }
};

// Wraps a format body in an otherwise complete file with four zero bytes of samples. Without data
// the file ends after the format chunk, at 12 + 8 + 16 = 36 bytes for a plain format.
std::vector<uint8_t> WithFormat(const std::vector<uint8_t>& format, bool data = true) {
    Riff r = Riff::Wave();
    r.Chunk("fmt ", format);
    if (data) r.Chunk("data", {0, 0, 0, 0});
    return r.Done();
}

class WavRefusalTest : public WavTest, public ::testing::WithParamInterface<BadCase> {};

TEST_P(WavRefusalTest, NamesTheFileThePlaceAndWhatWasExpected) {
    const BadCase& c = GetParam();
    const std::string path = Write(c.bytes);
    WavSound sound;
    std::string error;
    EXPECT_FALSE(ReadWav(path, sound, error));
    // Searching backwards from position 0 can match only at the very start, so this checks that
    // the message begins with the path and the place.
    EXPECT_EQ(error.rfind(path + ": " + c.place + ": ", 0), 0u) << error;
    EXPECT_NE(error.find(c.expected), std::string::npos) << error;
}

std::vector<uint8_t> DataFirst() {
    Riff r = Riff::Wave();
    r.Chunk("data", {0, 0});
    r.Chunk("fmt ", Format(1, 1, 8000, 16));
    return r.Done();
}

// The header claims 1000 bytes while 4 follow, and the error must state both numbers.
std::vector<uint8_t> DataLongerThanTheFile() {
    Riff r = Riff::Wave();
    r.Chunk("fmt ", Format(1, 1, 8000, 16));
    r.Chunk("data", {0, 0, 0, 0}, 1000);
    return r.Done();
}

// The places are where the chunk at fault begins: 12 for the first chunk after the header, 36 for
// the one after a 16-byte format body. ShortExtensible names the extensible tag but keeps the
// plain 16-byte body, and WrongFrameSize says 2 bytes where 2 channels of 16 bits need 4.
INSTANTIATE_TEST_SUITE_P(
    Malformed, WavRefusalTest,
    ::testing::Values(
        BadCase{"Empty", {}, "at byte 0", "the file is empty"},
        BadCase{"NotRiff", {'R', 'I', 'F', 'X', 0, 0, 0, 0, 'W', 'A', 'V', 'E'}, "at byte 0", "expected a RIFF header"},
        BadCase{"NotWave", {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'A', 'V', 'I', ' '}, "at byte 0", "of type WAVE"},
        BadCase{"ShortFormat", WithFormat({1, 0, 1, 0}), "at byte 12", "at least 16 bytes"},
        BadCase{"Compressed", WithFormat(Format(2, 1, 8000, 4)), "at byte 12", "not format 2 with 4 bits"},
        BadCase{"TwelveBits", WithFormat(Format(1, 1, 8000, 12, 2)), "at byte 12", "not format 1 with 12 bits"},
        BadCase{"NoChannels", WithFormat(Format(1, 0, 8000, 16)), "at byte 12", "at least one channel"},
        BadCase{"NoRate", WithFormat(Format(1, 1, 0, 16)), "at byte 12", "sample rate"},
        BadCase{"WrongFrameSize", WithFormat(Format(1, 2, 8000, 16, 2)), "at byte 12", "frames of 4 bytes"},
        BadCase{"ShortExtensible", WithFormat(Format(0xFFFE, 1, 8000, 16)), "at byte 12", "at least 40 bytes"},
        BadCase{"NoData", WithFormat(Format(1, 1, 8000, 16), false), "at byte 36", "expected a data chunk"},
        BadCase{"DataBeforeFormat", DataFirst(), "at byte 12", "the format chunk before the samples"},
        BadCase{"DataLongerThanTheFile", DataLongerThanTheFile(), "at byte 36", "says 1000 bytes, the file holds 4"}),
    Testing::ByName());

TEST_F(WavTest, AMissingFileIsNamed) {
    WavSound sound;
    std::string error;
    const std::string path = folder.Path() + "/none.wav";
    EXPECT_FALSE(ReadWav(path, sound, error));
    // With no file to read, the message has no byte position, unlike the refusals above.
    EXPECT_EQ(error.rfind(path + ": can't be opened", 0), 0u) << error;
}

}  // namespace
}  // namespace AudioTests
