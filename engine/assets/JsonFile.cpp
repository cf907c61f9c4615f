/*
 * Turns JSON text into a Json tree and reports failures as LoadError. ReadJsonFile checks what is
 * at the path and passes the text to ParseJson, which runs one TreeBuilder over the parser's
 * events. The builder keeps a stack of open containers: opening one stores it in its parent and
 * pushes it, a key prepares a slot, and a value fills that slot or is appended to the array. The
 * same stack yields the path for error messages. FileExists and CheckAssetPath work apart from
 * this and answer by return value.
 */
#include "engine/assets/JsonFile.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace Engine {
namespace {

// Builds the tree from the parser's events. Each value goes straight into its parent, so reading is
// linear in the input, and the builder knows where it is when it refuses something.
class TreeBuilder final : public nlohmann::json_sax<Json> {
public:
    TreeBuilder(const std::string& text, const std::string& file) : m_Text(text), m_File(file) {}

    Json TakeResult() { return std::move(m_Root); }

    bool null() override { return Put(nullptr); }
    bool boolean(bool value) override { return Put(value); }
    bool number_integer(number_integer_t value) override { return Put(value); }
    bool number_unsigned(number_unsigned_t value) override { return Put(value); }
    bool number_float(number_float_t value, const string_t&) override { return Put(value); }
    bool string(string_t& value) override { return Put(std::move(value)); }
    bool binary(binary_t& value) override { return Put(Json::binary(std::move(value))); }

    bool start_object(std::size_t) override { return Open(Json::object()); }
    bool start_array(std::size_t) override { return Open(Json::array()); }
    bool end_object() override { return Close(); }
    bool end_array() override { return Close(); }

    bool key(string_t& name) override {
        Level& level = m_Open.back();
        // The member is made with a null value at once; Store overwrites it through `slot` when
        // the value arrives.
        auto [it, added] = level.value->get_ref<Json::object_t&>().emplace(std::move(name), nullptr);
        // The innermost level is left out because its `key` still names the member read before.
        // For {"a": {"b": 1, "b": 2}} the place is "a".
        if (!added) Refuse(Place(m_Open.size() - 1), "each key once in an object; '" + it->first + "' is given again");
        level.key = &it->first;
        level.slot = &it->second;
        return true;
    }

    bool parse_error(std::size_t position, const std::string& token, const nlohmann::detail::exception& e) override {
        if (e.id == 406) {
            // A number beyond the range of a double (1e999, or an integer of hundreds of digits).
            Refuse(Place(m_Open.size()), "expected a number within the range of a double, not " + Shortened(token) +
                                             " (" + LineAndColumn(position - std::min(position, token.size())) + ")");
        }
        Refuse("", std::string("not valid JSON (") + e.what() + ")");  // the library's text gives line and column
    }

private:
    struct Level {
        Json* value;                       // the open object or array
        const std::string* key = nullptr;  // in an object: the last key read
        Json* slot = nullptr;              // in an object: where the value of that key goes
    };

    bool Put(Json value) {
        Store(std::move(value));
        return true;
    }

    // Puts a value where the innermost container expects it and returns its address there, which
    // Open keeps as the new level. With nothing open, the value is the root.
    Json* Store(Json value) {
        if (m_Open.empty()) {
            m_Root = std::move(value);
            return &m_Root;
        }
        Level& level = m_Open.back();
        if (level.value->is_array()) {
            auto& array = level.value->get_ref<Json::array_t&>();
            array.push_back(std::move(value));
            return &array.back();
        }
        *level.slot = std::move(value);
        return level.slot;
    }

    bool Open(Json container) {
        // The new container counts too: with 64 open, the next one is refused before it is stored.
        if (m_Open.size() + 1 > static_cast<size_t>(MaxJsonDepth))
            Refuse(Place(m_Open.size()), "nested deeper than " + std::to_string(MaxJsonDepth) + " levels");
        // The parent is not written to while this container is open, so the pointer stays valid.
        m_Open.push_back({Store(std::move(container)), nullptr, nullptr});
        return true;
    }

    bool Close() {
        // The value was stored in its parent when it was opened, so nothing needs to be moved on
        // closing.
        m_Open.pop_back();
        return true;
    }

    // The JSON path of the first `levels` open containers, in the form ReadContext writes
    // ("objects[3].components[1].fields.m_Speed"); in an array, the element being read.
    std::string Place(size_t levels) const {
        std::string out;
        for (size_t i = 0; i < levels; ++i) {
            const Level& level = m_Open[i];
            if (level.value->is_array()) {
                size_t count = level.value->size();
                // While the third element is read the index must be 2. A scalar is not stored yet,
                // so the count is 2 and is used as it is; an open container is stored already, so
                // the count is 3 and one is taken off.
                size_t index = i + 1 < m_Open.size() ? count - 1 : count;  // an open child is already in it
                out += "[" + std::to_string(index) + "]";
            } else if (level.key) {
                if (!out.empty()) out += '.';
                out += *level.key;
            }
        }
        return out;
    }

    std::string LineAndColumn(size_t offset) const {
        offset = std::min(offset, m_Text.size());
        auto begin = m_Text.begin(), at = begin + static_cast<std::ptrdiff_t>(offset);
        size_t line = 1 + static_cast<size_t>(std::count(begin, at, '\n'));
        // The search starts one byte before the offset, so a newline standing at the offset itself
        // still belongs to the line it ends.
        size_t lineStart = m_Text.rfind('\n', offset == 0 ? 0 : offset - 1);
        size_t column = lineStart == std::string::npos || offset == 0 ? offset + 1 : offset - lineStart;
        return "line " + std::to_string(line) + ", column " + std::to_string(column);
    }

    static std::string Shortened(const std::string& token) {
        constexpr size_t Longest = 40;
        return token.size() <= Longest ? token : token.substr(0, Longest) + "... (" + std::to_string(token.size()) + " characters)";
    }

    [[noreturn]] void Refuse(std::string place, std::string message) const {
        throw LoadError(m_File, std::move(place), std::move(message));
    }

    // Both strings belong to the caller and must outlive the builder.
    const std::string& m_Text;
    const std::string& m_File;
    Json m_Root;
    std::vector<Level> m_Open;
};

}  // namespace

Json ParseJson(const std::string& text, const std::string& file) {
    TreeBuilder builder(text, file);
    try {
        // The result needs no check, because the handlers either return true or throw.
        Json::sax_parse(text, &builder);
    } catch (const Json::exception& e) {
        throw LoadError(file, "", std::string("not valid JSON (") + e.what() + ")");
    }
    return builder.TakeResult();
}

Json ReadJsonFile(const std::string& fsPath) {
    std::error_code ec;
    // The overload with an error code doesn't throw; `ec` is kept for the message if opening
    // fails.
    const std::filesystem::file_status status = std::filesystem::status(fsPath, ec);
    if (std::filesystem::is_directory(status))
        throw LoadError(fsPath, "", "a folder is here; expected a file");
    // A path with nothing there passes this test and is reported by the failed open below.
    if (std::filesystem::exists(status) && !std::filesystem::is_regular_file(status))
        throw LoadError(fsPath, "", "expected a plain file, not a device, pipe or socket");
    // Binary mode keeps the bytes as they are, so offsets in error messages match the file.
    std::ifstream in(fsPath, std::ios::binary);
    if (!in) {
        // For a missing file the plain message is enough; other system errors, such as a denied
        // permission, are added to it.
        const bool missing = ec == std::errc::no_such_file_or_directory || ec == std::errc::not_a_directory;
        throw LoadError(fsPath, "", "the file could not be opened" + (ec && !missing ? " (" + ec.message() + ")" : std::string()));
    }
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad()) throw LoadError(fsPath, "", "the file could not be read");
    return ParseJson(text.str(), fsPath);
}

bool FileExists(const std::string& fsPath, std::string& problem) {
    std::error_code ec;
    const std::filesystem::file_status status = std::filesystem::status(fsPath, ec);
    // Cleared before the first return, so that text left from an earlier call can't be taken for
    // this call's answer.
    problem.clear();
    if (std::filesystem::exists(status)) return true;
    if (ec && ec != std::errc::no_such_file_or_directory && ec != std::errc::not_a_directory) problem = ec.message();
    return false;
}

std::string CheckAssetPath(std::string_view path) {
    if (path.empty()) return "an empty path";
    if (path.front() == '/') return "an absolute path";
    size_t start = 0;
    // With "<=" the loop also sees the empty part after a trailing slash: for "a/" the start
    // becomes 2, equal to the size, and the path is refused.
    while (start <= path.size()) {
        size_t slash = path.find('/', start);
        std::string_view part = path.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
        if (part.empty()) return "a path with an empty part";
        // Whole parts are compared, so a name such as "a..b" is still accepted.
        if (part == "." || part == "..") return "a path that leaves the assets folder";
        if (part.size() > MaxPathPartBytes)
            return "a path with a part longer than " + std::to_string(MaxPathPartBytes) + " bytes";
        for (char ch : part) {
            // Explicit ranges don't depend on the locale, and they refuse the bytes of non-ASCII
            // UTF-8 characters.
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
