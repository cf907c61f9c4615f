// icon-maker: draws the game's icons (Icons.cpp) and writes each as a "<Name>.png" with a
// "<Name>.asset.json" image sprite asset beside it; --check tells whether a folder holds what it
// draws now; --sheet draws them all on one dark picture to look at.
//
//   icon-maker <output folder> [<asset folder>]
//   icon-maker --check <folder> [<asset folder>]
//   icon-maker --sheet <file.png>
//
// <asset folder> is the folder's path under assets/ (default: its last name), which the assets'
// m_File starts with: icon-maker assets/icons  →  "m_File": "icons/Settings.png". The output is
// the same on every run. --check compares pixels, not file bytes (another PNG encoder may pack the
// same pixels differently), allowing one step per channel for a maths library's last bits.
#include "tools/icon-maker/Icons.h"

#include "engine/render/Image.h"

#include <fmt/format.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

std::string AssetText(const std::string& assetFolder, const std::string& name) {
    return fmt::format("{{\"type\": \"Engine.ImageSprite\", \"fields\": {{\"m_File\": \"{0}/{1}.png\"}}}}\n", assetFolder, name);
}

// Temp file, then rename: a run that is interrupted never leaves half a file behind.
bool WriteText(const fs::path& path, const std::string& text) {
    const fs::path temp = path.string() + ".tmp";
    {
        std::ofstream out(temp, std::ios::binary);
        out << text;
        if (!out.flush()) return false;
    }
    std::error_code error;
    fs::rename(temp, path, error);
    return !error;
}

bool WriteImage(const fs::path& path, const Engine::Image& image) {
    const fs::path temp = path.string() + ".tmp";
    if (!Engine::WritePng(temp.string(), image)) return false;
    std::error_code error;
    fs::rename(temp, path, error);
    return !error;
}

std::string ReadText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Empty when the file holds the image, else what differs.
std::string Differs(const fs::path& path, const Engine::Image& drawn) {
    Engine::Image stored;
    std::string error;
    if (!Engine::LoadPng(path.string(), stored, error)) return error;
    if (stored.width != drawn.width || stored.height != drawn.height)
        return fmt::format("{} x {} pixels, drawn {} x {}", stored.width, stored.height, drawn.width, drawn.height);
    int worst = 0;
    size_t differing = 0;
    for (size_t i = 0; i < drawn.pixels.size(); ++i) {
        const int d = std::abs(static_cast<int>(stored.pixels[i]) - static_cast<int>(drawn.pixels[i]));
        worst = std::max(worst, d);
        differing += d > 1;
    }
    return differing == 0 ? std::string() : fmt::format("{} channel values differ (by up to {})", differing, worst);
}

std::string DefaultAssetFolder(const fs::path& folder) {
    std::error_code error;
    const fs::path absolute = fs::absolute(folder, error).lexically_normal();
    std::string name = absolute.filename().string();
    return name.empty() ? absolute.parent_path().filename().string() : name;
}

int Sheet(const fs::path& file) {
    const std::vector<IconMaker::Icon> icons = IconMaker::AllIcons();
    constexpr int columns = 6, cell = IconMaker::kIconSize + 40;
    const int rows = static_cast<int>((icons.size() + columns - 1) / columns);
    Engine::Image sheet;
    sheet.width = columns * cell;
    sheet.height = rows * cell;
    sheet.pixels.resize(static_cast<size_t>(sheet.width) * static_cast<size_t>(sheet.height) * 4);
    for (size_t i = 0; i < sheet.pixels.size(); i += 4) {
        sheet.pixels[i] = 26;
        sheet.pixels[i + 1] = 31;
        sheet.pixels[i + 2] = 51;
        sheet.pixels[i + 3] = 255;
    }
    for (size_t k = 0; k < icons.size(); ++k) {
        const Engine::Image icon = IconMaker::Rasterise(icons[k].shape, IconMaker::kIconSize);
        const int left = static_cast<int>(k % columns) * cell + 20, top = static_cast<int>(k / columns) * cell + 20;
        for (int y = 0; y < icon.height; ++y)
            for (int x = 0; x < icon.width; ++x) {
                const float a = icon.At(x, y)[3] / 255.0f;
                uint8_t* p = &sheet.pixels[(static_cast<size_t>(top + y) * static_cast<size_t>(sheet.width) + static_cast<size_t>(left + x)) * 4];
                for (int c = 0; c < 3; ++c) p[c] = static_cast<uint8_t>(std::lround(p[c] + (255.0f - p[c]) * a));
            }
    }
    return Engine::WritePng(file.string(), sheet) ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string first = argc > 1 ? argv[1] : "";
    if (first == "--sheet" && argc == 3) return Sheet(argv[2]);
    const bool check = first == "--check";
    const int at = check ? 2 : 1;
    if (argc < at + 1 || argc > at + 2) {
        std::fprintf(stderr,
                     "usage: icon-maker <output folder> [<asset folder>]\n"
                     "       icon-maker --check <folder> [<asset folder>]\n"
                     "       icon-maker --sheet <file.png>\n");
        return 2;
    }
    const fs::path folder = argv[at];
    const std::string assetFolder = argc == at + 2 ? argv[at + 1] : DefaultAssetFolder(folder);
    std::error_code error;
    if (!check) {
        fs::create_directories(folder, error);
        if (error) {
            std::fprintf(stderr, "icon-maker: cannot make %s: %s\n", folder.c_str(), error.message().c_str());
            return 1;
        }
    }

    int stale = 0;
    for (const IconMaker::Icon& icon : IconMaker::AllIcons()) {
        const Engine::Image image = IconMaker::Rasterise(icon.shape, IconMaker::kIconSize);
        const fs::path png = folder / (icon.name + ".png"), asset = folder / (icon.name + ".asset.json");
        const std::string text = AssetText(assetFolder, icon.name);
        if (check) {
            const std::string problem = Differs(png, image);
            if (!problem.empty()) fmt::print(stderr, "icon-maker: {} is not what is drawn now: {}\n", png.string(), problem);
            const bool assetStale = ReadText(asset) != text;
            if (assetStale) fmt::print(stderr, "icon-maker: {} should read: {}", asset.string(), text);
            stale += !problem.empty() || assetStale;
            continue;
        }
        if (!WriteImage(png, image) || !WriteText(asset, text)) {
            std::fprintf(stderr, "icon-maker: cannot write %s in %s\n", icon.name.c_str(), folder.c_str());
            return 1;
        }
        fmt::print("{0:<13} {1} x {1}  {2:6} bytes\n", icon.name, image.width, fs::file_size(png, error));
    }
    if (check && stale > 0) {
        fmt::print(stderr, "icon-maker: {} icons are stale; run icon-maker {}\n", stale, folder.string());
        return 1;
    }
    return 0;
}
