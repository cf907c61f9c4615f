/*
 * Reads and writes PNG files through stb and measures how far two images differ. The loader with a
 * side limit inspects the header first and then hands over to the plain loader, which opens the
 * file anew and decodes it. The pixels are kept as four bytes each throughout, which the writer
 * and the comparison rely on.
 */
#include "engine/render/Image.h"

#include "engine/log/Log.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wimplicit-fallthrough"
#endif
#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#define STBI_ONLY_PNG
#include <stb/stb_image.h>
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#include <stb/stb_image_write.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

namespace Engine {

bool LoadPng(const std::string& path, Image& out, std::string& error) {
    int w = 0, h = 0, channels = 0;
    // The final 4 makes stb expand whatever the file holds to RGBA; `channels` receives the file's
    // own count and is not used.
    unsigned char* data = stbi_load(path.c_str(), &w, &h, &channels, 4);
    if (!data) {
        const char* reason = stbi_failure_reason();
        error = "could not read \"" + path + "\": " + (reason ? reason : "unknown error");
        return false;
    }
    out.width = w;
    out.height = h;
    // The pixels are copied because stb owns `data`, which is freed next. `out` is untouched on
    // failure.
    out.pixels.assign(data, data + static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    stbi_image_free(data);
    return true;
}

bool LoadPng(const std::string& path, Image& out, std::string& error, int maxSide) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) {
        error = "could not read \"" + path + "\": " + std::strerror(errno);
        return false;
    }
    static constexpr unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    unsigned char head[8] = {};
    const bool isPng = std::fread(head, 1, sizeof head, file) == sizeof head && std::memcmp(head, kSignature, sizeof head) == 0;
    int w = 0, h = 0, channels = 0;
    // The signature test has moved the file position, so it is rewound before stb reads the header
    // for the size.
    const bool sized = isPng && std::fseek(file, 0, SEEK_SET) == 0 && stbi_info_from_file(file, &w, &h, &channels) != 0;
    std::fclose(file);
    if (!isPng) {
        error = "\"" + path + "\" is not a PNG file";
        return false;
    }
    if (!sized) {
        const char* reason = stbi_failure_reason();
        error = "could not read \"" + path + "\": " + (reason ? reason : "unknown error");
        return false;
    }
    // A side of exactly `maxSide` is accepted.
    if (w > maxSide || h > maxSide) {
        error = fmt::format("\"{}\" is {} x {} pixels; at most {} a side fits", path, w, h, maxSide);
        return false;
    }
    return LoadPng(path, out, error);
}

bool WritePng(const std::string& path, const Image& image) {
    // The pixel count must match the size as well, since stb reads height rows of width * 4 bytes:
    // a 2 x 2 image needs 16.
    if (image.width <= 0 || image.height <= 0 ||
        image.pixels.size() != static_cast<size_t>(image.width) * static_cast<size_t>(image.height) * 4) {
        Log::Error(fmt::format("The image \"{}\" was not written: it is empty.", path));
        return false;
    }
    if (!stbi_write_png(path.c_str(), image.width, image.height, 4, image.pixels.data(), image.width * 4)) {
        Log::Error(fmt::format("The image \"{}\" could not be written.", path));
        return false;
    }
    return true;
}

ImageDifference CompareImages(const Image& a, const Image& b, int channelThreshold) {
    ImageDifference d;
    if (a.width != b.width || a.height != b.height || a.pixels.size() != b.pixels.size()) {
        d.meanAbsolute = 255;
        d.differingFraction = 1;
        return d;
    }
    d.sameSize = true;
    const size_t count = static_cast<size_t>(a.width) * static_cast<size_t>(a.height);
    // Two images without pixels count as equal; this also avoids dividing by 0 below.
    if (count == 0) return d;
    uint64_t total = 0, differing = 0;
    for (size_t i = 0; i < count; ++i) {
        int worst = 0;
        for (size_t c = 0; c < 3; ++c) {
            const int diff = std::abs(static_cast<int>(a.pixels[i * 4 + c]) - static_cast<int>(b.pixels[i * 4 + c]));
            total += static_cast<uint64_t>(diff);
            worst = diff > worst ? diff : worst;
        }
        // A pixel counts once, by its worst channel. Differences of 3, 10 and 2 with a threshold
        // of 8 add 15 to the total and 1 here; a worst difference of exactly 8 would add nothing.
        differing += worst > channelThreshold;
    }
    d.meanAbsolute = static_cast<double>(total) / static_cast<double>(count * 3);
    d.differingFraction = static_cast<double>(differing) / static_cast<double>(count);
    return d;
}

}  // namespace Engine
