#pragma once
// Reading WAV files for AudioClip: the RIFF chunks, the format chunk and the samples.
//
// Read: integer PCM of 8 (unsigned), 16, 24 or 32 bits and float of 32 or 64 bits, as plain or
// extensible format chunks, any number of channels, chunks in any order (the format before the
// samples), unknown chunks skipped. A partial last frame is dropped. Anything else is refused
// with an error naming the file, the byte offset and what was expected there.
//
// 16-bit samples are not copied: the file is mapped and the samples are read where they lie, so a
// clip nobody plays costs no memory traffic. Assets are therefore replaced by renaming a new file
// over them, never rewritten in place while the game runs (the tools write them that way). Other
// formats are converted to float in [-1, 1].
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace Engine {

struct WavSound {
    int channels = 0;
    int frequency = 0;
    int64_t frames = 0;
    // 16-bit files: interleaved samples as stored, kept alive by `owner`.
    std::span<const int16_t> pcm16;
    std::shared_ptr<const void> owner;
    // Other formats: interleaved samples converted to float.
    std::vector<float> samples;
};

// False (with `error` saying where and what, starting with the path) when the file can't be read
// or is not a WAV file this reader takes.
bool ReadWav(const std::string& path, WavSound& out, std::string& error);

}  // namespace Engine
