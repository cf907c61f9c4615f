#pragma once
// A fresh temporary folder for a test, removed with everything in it when the object goes.
// Path() is empty when none could be made.
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

namespace Testing {

class TempFolder {
public:
    explicit TempFolder(std::string_view prefix = "sarvo-test") {
        std::error_code ec;
        std::filesystem::path base = std::filesystem::temp_directory_path(ec);
        if (ec) base = "/tmp";
        std::string pattern = (base / (std::string(prefix) + "-XXXXXX")).string();
        if (mkdtemp(pattern.data()) != nullptr) m_Path = pattern;
    }
    ~TempFolder() {
        std::error_code ignored;
        if (!m_Path.empty()) std::filesystem::remove_all(m_Path, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::string& Path() const { return m_Path; }

private:
    std::string m_Path;
};

}  // namespace Testing
