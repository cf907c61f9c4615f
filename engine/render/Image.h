#pragma once
// Image: 8-bit RGBA pixels, row 0 at the top (as PNG files store them); PNG reading and writing
// (stb), and the difference between two images for reference-image checks.
#include <cstdint>
#include <string>
#include <vector>

namespace Engine {

struct Image {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;  // width * height * 4 bytes

    const uint8_t* At(int x, int y) const { return &pixels[(static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4]; }
};

// False, with `error` set, when the file is missing or not an image; the image is read as RGBA.
bool LoadPng(const std::string& path, Image& out, std::string& error);
// The same, refusing before anything is decoded a file that is not a PNG or whose header gives a
// side longer than `maxSide` pixels (a small hostile file can claim a huge image).
bool LoadPng(const std::string& path, Image& out, std::string& error, int maxSide);
// False (logged) when the image is empty or the file cannot be written.
bool WritePng(const std::string& path, const Image& image);

struct ImageDifference {
    bool sameSize = false;
    double meanAbsolute = 0;      // mean |a - b| over every colour channel (red, green, blue), 0..255
    double differingFraction = 0; // pixels where some channel differs by more than the threshold
};
// Compares the colour channels of two images (alpha is ignored). Images of different sizes give
// sameSize false and a difference of 255 everywhere.
ImageDifference CompareImages(const Image& a, const Image& b, int channelThreshold);

}  // namespace Engine
