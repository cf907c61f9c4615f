#pragma once
// For the fuzz targets: the game's types registered as the app registers them, quiet logging, and
// an assets folder in a temporary folder that holds the shipped assets (linked) beside a file the
// fuzzer writes, so that an input can refer to the real templates and data assets.
#include "engine/app/Application.h"
#include "engine/log/Log.h"
#include "game/flow/GameTypes.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

namespace Fuzz {

inline void RegisterTypes() {
    Engine::Log::SetConsoleLevel(Engine::LogLevel::Exception);  // refusals are expected, by the thousand
    Engine::RegisterEngineTypes();
    Tovik::Sarvo::RegisterGameTypes();
}

class AssetsFolder {
public:
    AssetsFolder() {
        namespace fs = std::filesystem;
        std::string pattern = (fs::temp_directory_path() / "sarvo-fuzz-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) std::abort();
        m_Root = pattern;
        for (const auto& entry : fs::directory_iterator(SARVO_SOURCE_DIR "/assets"))
            fs::create_directory_symlink(entry.path(), m_Root / entry.path().filename());
        fs::create_directory(m_Root / "fuzz");
    }
    ~AssetsFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(m_Root, ignored);  // removes the links, not what they point to
    }
    AssetsFolder(const AssetsFolder&) = delete;
    AssetsFolder& operator=(const AssetsFolder&) = delete;

    std::string Root() const { return m_Root.string(); }
    // Writes `<root>/fuzz/Input<extension>`; its asset path is "fuzz/Input".
    void Write(std::string_view extension, const uint8_t* data, size_t size) const {
        std::ofstream out(m_Root / "fuzz" / ("Input" + std::string(extension)), std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
        if (!out) std::abort();
    }

private:
    std::filesystem::path m_Root;
};

}  // namespace Fuzz
