/*
 * Maps a WAV file and walks its RIFF chunks once, front to back. The format chunk is checked and
 * remembered in locals, and the first data chunk ends the walk, so later chunks are not looked at.
 * On a little-endian machine 16-bit samples go out as a view that takes over the mapping; other
 * formats are decoded to float and the mapping is released on return. `out` is written only once
 * the data chunk has been accepted, so a failed call leaves it as it was.
 */
#include "engine/audio/AudioClipWav.h"

#include <fmt/format.h>

#include <bit>
#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Engine {
namespace {

constexpr uint16_t kFormatPcm = 1;
constexpr uint16_t kFormatFloat = 3;
constexpr uint16_t kFormatExtensible = 0xFFFE;

// The whole file, mapped read-only; unmapped when the last holder lets go.
std::shared_ptr<const void> MapFile(const std::string& path, size_t& size, std::string& error) {
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        error = fmt::format("{}: can't be opened: {}", path, std::strerror(errno));
        return nullptr;
    }
    struct stat info {};
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        error = fmt::format("{}: not a regular file", path);
        close(fd);
        return nullptr;
    }
    size = static_cast<size_t>(info.st_size);
    // mmap refuses a length of zero, so an empty file gets its own message here.
    if (size == 0) {
        error = fmt::format("{}: at byte 0: expected a RIFF header, the file is empty", path);
        close(fd);
        return nullptr;
    }
    void* base = mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
    // Saved at once because close may overwrite errno. The mapping stays valid without the
    // descriptor.
    const int mapError = errno;
    close(fd);
    if (base == MAP_FAILED) {
        error = fmt::format("{}: can't be read: {}", path, std::strerror(mapError));
        return nullptr;
    }
    // munmap needs the length, so the deleter carries it.
    return std::shared_ptr<const void>(base, [size](const void* p) { munmap(const_cast<void*>(p), size); });
}

// Bytes are put together one by one, so neither alignment nor the machine's byte order matters:
// 0x44 0xAC gives 44100.
uint16_t U16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
uint32_t U32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
           (static_cast<uint32_t>(p[3]) << 24);
}

// One sample of a non-16-bit format as a float.
float Decode(const uint8_t* p, uint16_t tag, int bits) {
    if (tag == kFormatFloat) {
        if (bits == 32) return std::bit_cast<float>(U32(p));
        const uint64_t raw = static_cast<uint64_t>(U32(p)) | (static_cast<uint64_t>(U32(p + 4)) << 32);
        return static_cast<float>(std::bit_cast<double>(raw));
    }
    switch (bits) {
        // 8-bit samples are unsigned around 128: 0 gives -1, 128 gives 0 and 255 gives about
        // 0.992.
        case 8: return static_cast<float>(p[0]) * (1.0f / 128.0f) - 1.0f;
        case 24: {
            // The three bytes go to the top of the word so that the sign lands in bit 31 and the
            // shift right spreads it: FF FF FF becomes -256, then -1.
            const auto v = static_cast<int32_t>((static_cast<uint32_t>(p[0]) << 8) | (static_cast<uint32_t>(p[1]) << 16) |
                                                (static_cast<uint32_t>(p[2]) << 24));
            return static_cast<float>(v >> 8) * (1.0f / 8388608.0f);
        }
        // Dropping the low 8 bits leaves 24, which a float holds exactly.
        default: return static_cast<float>(static_cast<int32_t>(U32(p)) >> 8) * (1.0f / 8388608.0f);
    }
}

}  // namespace

bool ReadWav(const std::string& path, WavSound& out, std::string& error) {
    size_t size = 0;
    std::shared_ptr<const void> file = MapFile(path, size, error);
    if (!file) return false;
    const auto* bytes = static_cast<const uint8_t*>(file.get());
    auto fail = [&](size_t at, std::string_view what) {
        error = fmt::format("{}: at byte {}: {}", path, at, what);
        return false;
    };
    if (size < 12 || std::memcmp(bytes, "RIFF", 4) != 0 || std::memcmp(bytes + 8, "WAVE", 4) != 0)
        return fail(0, "expected a RIFF header of type WAVE");

    bool haveFormat = false;
    uint16_t tag = 0;
    int channels = 0, bits = 0, blockAlign = 0;
    uint32_t frequency = 0;
    for (size_t at = 12; at + 8 <= size;) {
        const uint8_t* chunk = bytes + at;
        const size_t length = U32(chunk + 4);
        const uint8_t* body = chunk + 8;
        // The loop condition guarantees at + 8 <= size, so the subtraction can't wrap, and past
        // this check the whole chunk body lies inside the mapping.
        if (length > size - at - 8)
            return fail(at, fmt::format("the chunk \"{}\" says {} bytes, the file holds {} after its header",
                                        std::string(reinterpret_cast<const char*>(chunk), 4), length, size - at - 8));
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            if (length < 16) return fail(at, "expected a format chunk of at least 16 bytes");
            tag = U16(body);
            channels = U16(body + 2);
            frequency = U32(body + 4);
            blockAlign = U16(body + 12);
            bits = U16(body + 14);
            if (tag == kFormatExtensible) {
                if (length < 40) return fail(at, "expected an extensible format chunk of at least 40 bytes");
                tag = U16(body + 24);  // the sub-format's first two bytes are the plain format tag
            }
            const bool pcm = tag == kFormatPcm && (bits == 8 || bits == 16 || bits == 24 || bits == 32);
            const bool floating = tag == kFormatFloat && (bits == 32 || bits == 64);
            if (!pcm && !floating)
                return fail(at, fmt::format("expected PCM of 8, 16, 24 or 32 bits or float of 32 or 64 bits, "
                                            "not format {} with {} bits",
                                            tag, bits));
            if (channels == 0) return fail(at, "expected at least one channel");
            if (frequency == 0 || frequency > 1'000'000) return fail(at, "expected a sample rate from 1 to 1000000 Hz");
            // Two channels of 24 bits need 6. The match also rules out a blockAlign of 0, which
            // would break the division in the data branch.
            if (blockAlign != channels * bits / 8)
                return fail(at, fmt::format("expected frames of {} bytes ({} channels of {} bits), not {}",
                                            channels * bits / 8, channels, bits, blockAlign));
            haveFormat = true;
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            if (!haveFormat) return fail(at, "expected the format chunk before the samples");
            out = WavSound{};
            out.channels = channels;
            out.frequency = static_cast<int>(frequency);
            // Whole frames only: 10 bytes in 4-byte frames give 2, and the last 2 bytes are
            // dropped.
            out.frames = static_cast<int64_t>(length / static_cast<size_t>(blockAlign));
            const size_t count = static_cast<size_t>(out.frames) * static_cast<size_t>(channels);
            if (bits == 16 && std::endian::native == std::endian::little) {
                // RIFF chunks start on even offsets, so the samples are aligned where they lie.
                out.pcm16 = std::span<const int16_t>(reinterpret_cast<const int16_t*>(body), count);
                // Hands the mapping to the caller; without this it would be unmapped on return and
                // the view left dangling.
                out.owner = std::move(file);
            } else if (bits == 16) {
                auto copy = std::make_shared<std::vector<int16_t>>(count);
                for (size_t i = 0; i < count; ++i) (*copy)[i] = static_cast<int16_t>(U16(body + 2 * i));
                out.pcm16 = *copy;
                out.owner = std::move(copy);
            } else {
                const size_t step = static_cast<size_t>(bits / 8);
                out.samples.resize(count);
                for (size_t i = 0; i < count; ++i) out.samples[i] = Decode(body + i * step, tag, bits);
            }
            return true;
        }
        // A chunk of odd length is followed by a pad byte that its length doesn't count: 5 bytes
        // advance by 8 + 5 + 1 = 14.
        at += 8 + length + (length & 1);
    }
    // Reached only without a data chunk, since that branch returns.
    return fail(size, haveFormat ? "expected a data chunk" : "expected a format chunk and a data chunk");
}

}  // namespace Engine
