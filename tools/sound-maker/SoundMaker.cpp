// sound-maker: writes the game's synthesised clips as 16-bit PCM mono WAV files, one
// "<Name>.asset.json" clip asset beside each, and prints each clip's length, peak and RMS.
//
//   sound-maker <output folder> [<asset folder>]
//
// <asset folder> is the output folder's path under assets/ (default: its last name), which the
// assets' m_File starts with: sound-maker /work/main/assets/sounds  →  "m_File": "sounds/Coin.wav".
// The output is the same on every run (every random source is seeded).
#include "tools/sound-maker/Clips.h"

#include <fmt/format.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {

void PutU32(std::vector<uint8_t>& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
void PutU16(std::vector<uint8_t>& out, uint16_t v) {
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}
void PutTag(std::vector<uint8_t>& out, const char* tag) { out.insert(out.end(), tag, tag + 4); }

std::vector<uint8_t> EncodeWav(const SoundMaker::Buffer& sound) {
    const auto& samples = sound.Samples();
    const uint32_t dataBytes = static_cast<uint32_t>(samples.size() * 2);
    std::vector<uint8_t> out;
    out.reserve(44 + dataBytes);
    PutTag(out, "RIFF");
    PutU32(out, 36 + dataBytes);
    PutTag(out, "WAVE");
    PutTag(out, "fmt ");
    PutU32(out, 16);
    PutU16(out, 1);  // PCM
    PutU16(out, 1);  // mono
    PutU32(out, static_cast<uint32_t>(sound.Rate()));
    PutU32(out, static_cast<uint32_t>(sound.Rate()) * 2);
    PutU16(out, 2);
    PutU16(out, 16);
    PutTag(out, "data");
    PutU32(out, dataBytes);
    for (float s : samples) {
        const long q = std::lround(std::fmax(-1.0f, std::fmin(1.0f, s)) * 32767.0f);
        PutU16(out, static_cast<uint16_t>(static_cast<int16_t>(q)));
    }
    return out;
}

// Temp file, then rename: a run that is interrupted never leaves half a file behind.
bool WriteFile(const std::filesystem::path& path, const void* data, size_t size) {
    const std::filesystem::path temp = path.string() + ".tmp";
    std::FILE* f = std::fopen(temp.c_str(), "wb");
    if (!f) return false;
    const bool ok = std::fwrite(data, 1, size, f) == size;
    if (std::fclose(f) != 0 || !ok) {
        std::remove(temp.c_str());
        return false;
    }
    std::error_code error;
    std::filesystem::rename(temp, path, error);
    return !error;
}

std::string Decibels(float level) {
    return level > 0 ? fmt::format("{:6.1f} dBFS", 20 * std::log10(level)) : std::string("  -inf dBFS");
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: sound-maker <output folder> [<asset folder>]\n");
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    std::error_code error;
    std::string assetFolder =
        argc == 3 ? argv[2] : std::filesystem::absolute(folder, error).lexically_normal().filename().string();
    if (assetFolder.empty()) assetFolder = std::filesystem::absolute(folder, error).parent_path().filename().string();
    std::filesystem::create_directories(folder, error);
    if (error) {
        std::fprintf(stderr, "sound-maker: cannot make %s: %s\n", folder.c_str(), error.message().c_str());
        return 1;
    }

    size_t totalBytes = 0;
    for (const SoundMaker::Clip& clip : SoundMaker::MakeAllClips()) {
        const std::vector<uint8_t> wav = EncodeWav(clip.sound);
        const std::string file = clip.name + ".wav";
        const std::string asset = fmt::format(
            "{{\"type\": \"Engine.AudioClip\", \"fields\": {{\"m_File\": \"{0}/{1}\"}}}}\n", assetFolder, file);
        if (!WriteFile(folder / file, wav.data(), wav.size()) ||
            !WriteFile(folder / (clip.name + ".asset.json"), asset.data(), asset.size())) {
            std::fprintf(stderr, "sound-maker: cannot write %s in %s\n", clip.name.c_str(), folder.c_str());
            return 1;
        }
        totalBytes += wav.size();
        fmt::print("{0:<13} {1:5} Hz {2:6.3f} s  peak {3}  rms {4}  {5:7} bytes\n", clip.name, clip.sound.Rate(),
                   static_cast<double>(clip.sound.Frames()) / clip.sound.Rate(), Decibels(clip.sound.Peak()),
                   Decibels(clip.sound.Rms()), wav.size());
    }
    fmt::print("total {0} bytes in {1}\n", totalBytes, folder.string());
    return 0;
}
