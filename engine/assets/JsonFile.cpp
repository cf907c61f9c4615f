#include "engine/assets/JsonFile.h"

#include <fstream>
#include <sstream>

namespace Engine {

Json ParseJson(const std::string& text, const std::string& file) {
    struct TooDeep {};
    try {
        // `depth` counts the containers around the event; at the start of an object or array it
        // does not yet count the one being opened.
        return Json::parse(text, [](int depth, Json::parse_event_t event, Json&) {
            bool opens = event == Json::parse_event_t::object_start || event == Json::parse_event_t::array_start;
            if (depth + (opens ? 1 : 0) > MaxJsonDepth) throw TooDeep{};
            return true;
        });
    } catch (const TooDeep&) {
        throw LoadError(file, "", "nested deeper than " + std::to_string(MaxJsonDepth) + " levels");
    } catch (const Json::parse_error& e) {
        throw LoadError(file, "", std::string("not valid JSON (") + e.what() + ")");
    }
}

Json ReadJsonFile(const std::string& fsPath) {
    std::ifstream in(fsPath, std::ios::binary);
    if (!in) throw LoadError(fsPath, "", "the file could not be opened");
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad()) throw LoadError(fsPath, "", "the file could not be read");
    return ParseJson(text.str(), fsPath);
}

std::string CheckAssetPath(std::string_view path) {
    if (path.empty()) return "an empty path";
    if (path.front() == '/') return "an absolute path";
    size_t start = 0;
    while (start <= path.size()) {
        size_t slash = path.find('/', start);
        std::string_view part = path.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
        if (part.empty()) return "a path with an empty part";
        if (part == "." || part == "..") return "a path that leaves the assets folder";
        for (char ch : part) {
            bool ok = (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9') || ch == '_' ||
                      ch == '-' || ch == '.' || ch == ' ';
            if (!ok) return "a path with a character other than letters, digits, '_', '-', '.' and ' '";
        }
        if (slash == std::string_view::npos) break;
        start = slash + 1;
    }
    return {};
}

}  // namespace Engine
