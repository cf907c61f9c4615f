// Clips: WAV files read through the asset store and converted to the mixer's format, clips made in
// code, bad input, and the game's generated clips.
#include "AudioFixture.h"

#include "engine/assets/AssetStore.h"

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace AudioTests {
namespace {

namespace fs = std::filesystem;

// Writes a PCM WAV file: frames of `channels` samples, 8-bit unsigned or 16-bit signed.
void WriteWav(const fs::path& path, const std::vector<float>& samples, int channels, int rate, int bits) {
    // The samples are encoded first because two header fields, the RIFF size and the data size,
    // depend on the number of bytes they take.
    std::vector<uint8_t> data;
    for (float s : samples) {
        if (bits == 8) {
            // 8-bit WAV samples are unsigned with silence at 128, so −1 becomes 1, 0.5 becomes 192
            // and 1 becomes 255. Input must stay within −1 to 1, or the cast wraps.
            data.push_back(static_cast<uint8_t>(std::lround(128 + s * 127)));
        } else {
            // Rounded to a signed value, then reinterpreted as unsigned so that the shift below
            // splits it into bytes cleanly: 0.5 becomes 16384, stored as 0x00, 0x40.
            const auto q = static_cast<uint16_t>(static_cast<int16_t>(std::lround(s * 32767)));
            data.push_back(static_cast<uint8_t>(q));
            data.push_back(static_cast<uint8_t>(q >> 8));
        }
    }
    std::vector<uint8_t> out;
    out.reserve(44 + data.size());
    // WAV numbers are little-endian. Shifting the bytes out one by one gives that order whatever
    // the byte order of the machine running the test.
    auto u32 = [&](uint32_t v) {
        for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
    };
    auto u16 = [&](uint16_t v) {
        out.push_back(static_cast<uint8_t>(v));
        out.push_back(static_cast<uint8_t>(v >> 8));
    };
    auto tag = [&](const char* t) {
        for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(t[i]));
    };
    // Bytes in one frame across its channels: 16-bit stereo gives 2 * 16 / 8 = 4. The byte rate
    // below is this times the frame rate.
    const int blockAlign = channels * bits / 8;
    tag("RIFF");
    // The RIFF size leaves out the tag and the size field themselves: 4 bytes for WAVE, 24 for the
    // fmt chunk and 8 for the data chunk's header make 36, plus the samples.
    u32(static_cast<uint32_t>(36 + data.size()));
    tag("WAVE");
    tag("fmt ");
    // The fmt body is 16 bytes long, and the format code 1 that follows means plain PCM.
    u32(16);
    u16(1);
    u16(static_cast<uint16_t>(channels));
    u32(static_cast<uint32_t>(rate));
    u32(static_cast<uint32_t>(rate * blockAlign));
    u16(static_cast<uint16_t>(blockAlign));
    u16(static_cast<uint16_t>(bits));
    tag("data");
    u32(static_cast<uint32_t>(data.size()));
    out.insert(out.end(), data.begin(), data.end());
    // The stream is a temporary, so the file is flushed and closed by the end of this statement,
    // before a test goes on to load it.
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(out.data()), static_cast<std::streamsize>(out.size()));
}

// Gives each test its own asset root on disk. Tests write files under it first and then open an
// AssetStore on it; the destructor deletes the whole tree, before the base fixture's world goes.
class ClipFileTest : public AudioTest {
protected:
    // The process id keeps test programs that run at the same time out of each other's files.
    ClipFileTest() : root(fs::temp_directory_path() / ("sarvo-audio-" + std::to_string(getpid()))) {
        fs::create_directories(root / "sounds");
    }
    ~ClipFileTest() override { fs::remove_all(root); }

    // sounds/<name>.wav and its clip asset.
    void WriteClip(const std::string& name, const std::vector<float>& samples, int channels, int rate, int bits) {
        WriteWav(root / "sounds" / (name + ".wav"), samples, channels, rate, bits);
        std::ofstream(root / "sounds" / (name + ".asset.json"))
            << R"({"type": "Engine.AudioClip", "fields": {"m_File": "sounds/)" << name << R"(.wav"}})";
    }

    // The root handed to AssetStore; asset names and the m_File paths are written relative to it.
    fs::path root;
};

struct FormatCase {
    const char* name;
    int channels;
    int rate;
    int bits;
    // GoogleTest finds this by argument-dependent lookup and prints the case's name in failure
    // messages instead of its raw bytes.
    friend void PrintTo(const FormatCase& c, std::ostream* os) { *os << c.name; }
};

class ClipFormatTest : public ClipFileTest, public ::testing::WithParamInterface<FormatCase> {};

// Whatever the file's format, the clip reports it, and played at pitch 1 it lasts its length.
TEST_P(ClipFormatTest, LoadsAndPlaysForItsLength) {
    const FormatCase& c = GetParam();
    // The rates used here divide by 10 without remainder (22050 gives 2205 frames), so the length
    // can be compared with 0.1 s exactly.
    const int frames = c.rate / 10;  // 0.1 s
    std::vector<float> samples(static_cast<size_t>(frames * c.channels));
    // The channel number shifts the phase, so left and right of a stereo file differ. Frame 0 of
    // the first channel is exactly 0, which is why SoundingFrames() can't measure this clip.
    for (int f = 0; f < frames; ++f)
        for (int ch = 0; ch < c.channels; ++ch)
            samples[static_cast<size_t>(f * c.channels + ch)] = 0.5f * std::sin(0.05f * static_cast<float>(f) + static_cast<float>(ch));
    WriteClip("Tone", samples, c.channels, c.rate, c.bits);

    AssetStore store(world, root.string());
    AudioClip* clip = store.Load<AudioClip>("sounds/Tone", true);
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->Samples(), frames);
    EXPECT_EQ(clip->Channels(), c.channels);
    EXPECT_EQ(clip->Frequency(), c.rate);
    EXPECT_FLOAT_EQ(clip->Length(), 0.1f);

    AudioSource& source = Source(clip);
    source.Play();
    // Twice the clip's length, so the voice reaches its end inside this one pull and the source
    // must already report that it stopped.
    Block block = Pull(Rate / 5);
    EXPECT_FALSE(source.IsPlaying());
    // The last frames of a resampled sine may pass through 0; count to the last sounding frame.
    int last = block.Frames() - 1;
    while (last >= 0 && block.Left(last) == 0 && block.Right(last) == 0) --last;
    // The length in seconds must survive the conversion: 2205 frames at 22050 Hz become 4800 at 48
    // kHz. A few frames of slack cover the faint tail at the end.
    EXPECT_NEAR(last + 1, Rate / 10, 4);
    EXPECT_TRUE(logs.Messages(LogLevel::Error).empty());
}

INSTANTIATE_TEST_SUITE_P(Formats, ClipFormatTest,
                         ::testing::Values(FormatCase{"Mono16At48k", 1, 48000, 16},
                                           FormatCase{"Stereo16At48k", 2, 48000, 16},
                                           FormatCase{"Mono16At22k", 1, 22050, 16},
                                           FormatCase{"Stereo8At44k", 2, 44100, 8}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(ClipFileTest, SamplesAtTheMixRateReachTheMixUnchanged) {
    // 16-bit values that are exact in float: 16384 / 32768 = 0.5, −8192 / 32768 = −0.25.
    const std::vector<float> samples = {16384.0f / 32767, -8192.0f / 32767, 0, 0};
    WriteClip("Exact", samples, 2, Rate, 16);
    AssetStore store(world, root.string());
    AudioClip* clip = store.Load<AudioClip>("sounds/Exact", true);
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->MixData()->pcm16.size(), 4u) << "kept 16-bit, as the file holds it";
    AudioSource& source = Source(clip);
    source.Play();
    Block block = Pull(2);
    // Compared for exact equality on purpose: at the mix rate, pitch 1 and full volume, no step
    // may alter a sample.
    EXPECT_EQ(block.Left(0), 0.5f);
    EXPECT_EQ(block.Right(0), -0.25f);
}

// A mono clip stays one channel and is heard equally on both sides; mixed with a stereo clip, each
// side is the sum of both, read between frames at the voices' pitches.
TEST_F(ClipFileTest, AMonoClipStaysMonoAndIsHeardOnBothSides) {
    const int n = 600;
    std::vector<float> mono(n);
    // Rounded to whole 16-bit steps, from 33 in frame 0 up to 20000 in the last, so writing the
    // file loses nothing more.
    for (int i = 0; i < n; ++i) mono[static_cast<size_t>(i)] = static_cast<float>(std::lround(Ramp(i, n) * 20000)) / 32767;
    WriteClip("Mono", mono, 1, Rate, 16);
    std::vector<float> stereo(static_cast<size_t>(n) * 2);
    // A sine on the left and a constant on the right, so swapped or merged sides would show in the
    // sums below.
    for (int i = 0; i < n; ++i) {
        stereo[static_cast<size_t>(i) * 2] = 0.5f * std::sin(0.01f * static_cast<float>(i));
        stereo[static_cast<size_t>(i) * 2 + 1] = -0.25f;
    }
    AssetStore store(world, root.string());
    AudioClip* monoClip = store.Load<AudioClip>("sounds/Mono", true);
    ASSERT_NE(monoClip, nullptr);
    AudioClip& stereoClip = AudioClip::Create(world, "Stereo", stereo, 2, Rate);
    const AudioClipData& m = *monoClip->MixData();
    EXPECT_EQ(m.channels, 1);
    EXPECT_EQ(m.pcm16.size(), static_cast<size_t>(n)) << "one sample a frame";
    EXPECT_EQ(stereoClip.MixData()->channels, 2);

    AudioSource& a = Source(monoClip, "Mono");
    a.SetVolume(0.5f);
    // At 1.5 each odd output frame falls halfway between two clip frames, which makes the mixer
    // interpolate.
    a.SetPitch(1.5f);
    AudioSource& b = Source(&stereoClip, "Stereo");
    b.SetVolume(0.25f);
    a.Play();
    b.Play();
    const int frames = 300;
    Block block = Pull(frames);
    for (int k = 0; k < frames; ++k) {
        // Works out by hand what the mixer should read. For k = 1 the position is 1.5, so the
        // result is the mean of frames 1 and 2. The last position is 1.5 * 299 = 448.5, inside the
        // 600 frames, so the clamps don't come into play here.
        const double position = std::min(1.5 * k, static_cast<double>(n - 1));
        const auto i = static_cast<int64_t>(position);
        const int64_t j = std::min<int64_t>(i + 1, n - 1);
        const double heard = m.At(i, 0) + (position - static_cast<double>(i)) * (m.At(j, 0) - m.At(i, 0));
        // The stereo source runs at pitch 1, so its frame is k itself; each source is scaled by
        // its own volume before the two are added.
        ASSERT_NEAR(block.Left(k), 0.5 * heard + 0.25 * stereo[static_cast<size_t>(k) * 2], 1e-6) << "frame " << k;
        ASSERT_NEAR(block.Right(k), 0.5 * heard + 0.25 * stereo[static_cast<size_t>(k) * 2 + 1], 1e-6) << "frame " << k;
    }
}

TEST_F(ClipFileTest, AMissingOrBrokenFileLeavesAnEmptyClipAndAnError) {
    // Two ways to fail: this asset names a WAV that is never written, while Broken.wav exists and
    // starts with the right tag but has no valid content.
    std::ofstream(root / "sounds" / "Missing.asset.json")
        << R"({"type": "Engine.AudioClip", "fields": {"m_File": "sounds/Missing.wav"}})";
    std::ofstream(root / "sounds" / "Broken.wav") << "RIFF not really a wave file";
    std::ofstream(root / "sounds" / "Broken.asset.json")
        << R"({"type": "Engine.AudioClip", "fields": {"m_File": "sounds/Broken.wav"}})";
    AssetStore store(world, root.string());
    for (const char* name : {"Missing", "Broken"}) {
        SCOPED_TRACE(name);
        // Cleared on each pass so that an error is matched against the clip that was just loaded.
        logs.Clear();
        AudioClip* clip = store.Load<AudioClip>(std::string("sounds/") + name, true);
        ASSERT_NE(clip, nullptr) << "the asset itself loads";
        EXPECT_TRUE(clip->IsEmpty());
        EXPECT_EQ(clip->Length(), 0);
        EXPECT_TRUE(logs.ContainsFragment(LogLevel::Error, std::string("sounds/") + name + ".wav"));

        AudioSource& source = Source(clip, name);
        source.Play();
        EXPECT_FALSE(source.IsPlaying());
    }
}

TEST_F(AudioTest, ClipDataThatDoesNotMakeWholeFramesIsRefused) {
    AudioClip& clip = RampClip(10);
    const std::vector<float> odd = {0.1f, 0.2f, 0.3f};
    // Three samples can't fill two-channel frames. The next call has a valid sample count but a
    // rate of 0; each refusal logs one error and leaves the clip's ten frames alone.
    EXPECT_FALSE(clip.SetData(odd, 2, Rate));
    EXPECT_FALSE(clip.SetData(odd, 1, 0));
    EXPECT_EQ(clip.Samples(), 10) << "unchanged";
    EXPECT_EQ(logs.Count(LogLevel::Error), 2u);
}

TEST_F(AudioTest, AClipUnloadedWhilePlayingFallsSilent) {
    AudioClip& clip = RampClip(5000);
    AudioSource& source = Source(&clip);
    source.Play();
    // Moves the voice into the clip with 4990 frames still to go, so the silence below comes from
    // unloading and not from reaching the end.
    Pull(10);
    world.Assets().Unload(clip);
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_TRUE(Pull(100).Silent());
    source.Play();  // its clip is gone
    EXPECT_FALSE(source.IsPlaying());
}

// The clips tools/sound-maker wrote into assets/sounds: each is at the mix rate, loads, is loud
// enough to hear without clipping, and plays for its length.
TEST_F(AudioTest, TheGeneratedClipsLoadAndPlayForTheirLength) {
    AssetStore store(world, std::string(SARVO_SOURCE_DIR) + "/assets");
    const std::vector<AudioClip*> clips = store.LoadAll<AudioClip>("sounds");
    // Without a minimum count, an empty or misplaced folder would let the loop below pass without
    // checking anything.
    ASSERT_GE(clips.size(), 10u);
    for (AudioClip* clip : clips) {
        SCOPED_TRACE(clip->GetName());
        ASSERT_FALSE(clip->IsEmpty());
        EXPECT_EQ(clip->Frequency(), Rate) << "shipped at the mix rate: nothing to convert at start-up";
        AudioSource& source = Source(clip, clip->GetName());
        source.Play();
        const int frames = static_cast<int>(std::lround(clip->Length() * Rate));
        // Eight frames past the end let the voice finish within this pull, as the IsPlaying check
        // needs.
        Block block = Pull(frames + 8);
        float peak = 0;
        double sum = 0;
        for (float s : block.samples) {
            peak = std::max(peak, std::fabs(s));
            sum += static_cast<double>(s) * s;
        }
        EXPECT_GT(peak, 0.3f);
        EXPECT_LT(peak, 0.99f);
        // The root mean square over both channels catches a clip that has one loud peak but is
        // otherwise nearly silent.
        EXPECT_GT(std::sqrt(sum / static_cast<double>(block.samples.size())), 0.02);
        EXPECT_FALSE(source.IsPlaying());
        // A failed EXPECT doesn't end the loop, so a source that still plays is stopped here to
        // keep it out of the next clip's measurements.
        source.Stop();
    }
    EXPECT_TRUE(logs.Messages(LogLevel::Error).empty());
}

// The music loops: across the seam from its last frame to its first the signal moves no more
// than between the neighbouring frames on either side, so no click is heard there.
TEST_F(AudioTest, TheMusicLoopHasNoSeam) {
    AssetStore store(world, std::string(SARVO_SOURCE_DIR) + "/assets");
    AudioClip* music = store.Load<AudioClip>("sounds/MusicLoop", true);
    ASSERT_NE(music, nullptr);
    ASSERT_FALSE(music->IsEmpty());
    const AudioClipData& data = *music->MixData();
    const int64_t n = data.frameCount;
    // Wraps a frame number into the loop. The second modulo is needed because % keeps the sign of
    // a negative number: with n = 100, −1 becomes 99.
    auto at = [&](int64_t f) { return data.At(((f % n) + n) % n, 0); };
    float nearby = 0;
    // Finds the largest step among the first 32 and the last 32 pairs of neighbours. The seam
    // itself, from n − 1 to 0, is left out, or it would be measured against itself.
    for (int64_t f = 1; f <= 32; ++f) {
        nearby = std::max(nearby, std::fabs(at(f) - at(f - 1)));
        nearby = std::max(nearby, std::fabs(at(n - f) - at(n - f - 1)));
    }
    EXPECT_LE(std::fabs(at(0) - at(n - 1)), 1.5f * nearby);
}

struct RateCase {
    const char* name;
    int rate;
    friend void PrintTo(const RateCase& c, std::ostream* os) { *os << c.name; }
};

class ResampleTest : public AudioTest, public ::testing::WithParamInterface<RateCase> {};

// A clip at another rate is converted once to the mix rate, band-limited: a 441 Hz tone (a whole
// number of cycles in its one second) comes out as the same tone at 48 kHz, seam included.
TEST_P(ResampleTest, AToneKeepsItsPitchAndLevel) {
    const int rate = GetParam().rate;
    constexpr double TwoPi = 6.283185307179586;
    std::vector<float> tone(static_cast<size_t>(rate));
    for (int i = 0; i < rate; ++i)
        tone[static_cast<size_t>(i)] = static_cast<float>(0.5 * std::sin(TwoPi * 441 * i / rate));
    // The fixture's system has opened a device, so the clip is converted as it is made; without a
    // device its data would keep the original rate.
    AudioClip& clip = AudioClip::Create(world, "Tone", tone, 1, rate);
    EXPECT_FLOAT_EQ(clip.Length(), 1.0f);
    const AudioClipData& data = *clip.MixData();
    ASSERT_EQ(data.frameCount, Rate);
    double worst = 0;
    // Compared frame by frame against the ideal tone, so a delay fails as well as a wrong level: a
    // shift of one frame alone would give an error of about 0.029, far above the limit.
    for (int k = 0; k < Rate; ++k)
        worst = std::max(worst,
                         std::fabs(data.At(k, 0) - 0.5 * std::sin(TwoPi * 441 * k / Rate)));
    EXPECT_LT(worst, 2e-3);
}

// The cases cover both directions and an awkward ratio: 44100 to 48000 reduces to 160/147, but
// 44056 to 48000 only to 6000/5507.
INSTANTIATE_TEST_SUITE_P(Rates, ResampleTest,
                         ::testing::Values(RateCase{"Up22050", 22050}, RateCase{"Up44100", 44100},
                                           RateCase{"Down96000", 96000}, RateCase{"UnevenUp44056", 44056}),
                         [](const auto& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace AudioTests
