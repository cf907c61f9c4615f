/*
 * Turns a parsed level description into scene JSON and, as a separate step, lays scene JSON out as
 * text. The first step builds a flat list of entries in output order, then gives them names and
 * ids, then makes one template instance from each. Entries point into the description's
 * placements, so these must stay put until the scene is built. The text step recurses through the
 * JSON, choosing one line or many by nesting depth, and sends floating-point values through one
 * formatter so that numbers look alike throughout.
 */
#include "tools/level-builder/LevelEmitter.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <set>

namespace LevelBuilder {

using Json = nlohmann::json;

namespace {

const char* DisplayName(Kind kind) {
    switch (kind) {
        case Kind::Floor: return "Floor";
        case Kind::Bar: return "Bar";
        case Kind::Jump: return "Jump Zone";
        case Kind::Water: return "Water";
        case Kind::End: return "Track End";
        case Kind::Wall: return "Wall";
        case Kind::Coin: return "Coin";
        case Kind::Ending: return "Ending";
        case Kind::Object: return "";
    }
    // Reached only by a value that is none of the enumerators.
    return "";
}

// One instance to write, in output order.
struct Entry {
    Kind kind = Kind::Object;
    const Placement* placement = nullptr;  // null for a floor stretch
    Number from, to;                       // a floor stretch
    int coin = 0;                          // which coin of its row
    std::string id, name;
};

// Sweeps along the track with `from` as the start of the floor not yet written. For a track 0 to
// 100 with water at 20 (length 5) and 50 (length 10) it gives 0 to 20, 25 to 50 and 60 to 100.
std::vector<Entry> FloorStretches(const Track& track, const std::vector<Placement>& placements) {
    std::vector<const Placement*> gaps;
    for (const Placement& p : placements)
        if (p.kind == Kind::Water) gaps.push_back(&p);
    // The sweep needs the gaps near to far. Sorting pointers leaves the placements in their
    // written order, which the output order depends on.
    std::stable_sort(gaps.begin(), gaps.end(), [](const Placement* a, const Placement* b) { return a->z.value < b->z.value; });
    std::vector<Entry> out;
    Number from = track.start;
    for (const Placement* gap : gaps) {
        // The strict comparison leaves out empty stretches, as when a gap starts right at the
        // track's start or touches the gap before it.
        if (gap->z.value > from.value) out.push_back({Kind::Floor, nullptr, from, gap->z, 0, {}, {}});
        Number end = gap->z + gap->size;
        // `from` moves forward only, so a gap lying inside an earlier one does not bring floor
        // back.
        if (end.value > from.value) from = end;
    }
    if (from.value < track.end.value) out.push_back({Kind::Floor, nullptr, from, track.end, 0, {}, {}});
    return out;
}

Json Vec(Number x, Number y, Number z) { return Json::array({x.value, y.value, z.value}); }
// Whole-number arguments become doubles here, so vector parts are all stored as floats and take
// the same path through Scalar.
Json Vec(double x, double y, double z) { return Json::array({x, y, z}); }

std::vector<std::string> KeysInOrder(const Json& object) {
    // Every key of the scene format (objects, instances, overrides, components) in its documented order.
    static const char* const known[] = {"objects", "template", "type",     "path",     "component", "index",
                                        "name",    "id",       "tag",      "layer",    "active",    "enabled",
                                        "position", "rotation", "scale",   "overrides", "fields",   "components",
                                        "children"};
    std::vector<std::string> keys;
    for (const char* key : known)
        if (object.contains(key)) keys.push_back(key);
    // The library's default object iterates in alphabetical order, so keys outside the known list
    // follow it sorted.
    for (auto it = object.begin(); it != object.end(); ++it)
        if (std::find(keys.begin(), keys.end(), it.key()) == keys.end()) keys.push_back(it.key());
    return keys;
}

std::string Quoted(const std::string& text) {
    // The replace handler swaps invalid UTF-8 for the replacement character, where the default
    // handler would throw.
    return Json(text).dump(-1, ' ', false, Json::error_handler_t::replace);
}

std::string Scalar(const Json& value) {
    // The library's own dump would write 20.0 as "20.0"; this gives "20".
    if (value.is_number_float()) return FormatNumber(value.get<double>());
    if (value.is_number_integer()) return value.dump();
    return value.dump(-1, ' ', false, Json::error_handler_t::replace);
}

std::string Compact(const Json& value) {
    if (value.is_array()) {
        std::string out = "[";
        for (size_t i = 0; i < value.size(); ++i) out += (i ? ", " : "") + Compact(value[i]);
        return out + "]";
    }
    if (value.is_object()) {
        std::string out = "{";
        bool first = true;
        for (const std::string& key : KeysInOrder(value)) {
            out += (first ? "" : ", ") + Quoted(key) + ": " + Compact(value.at(key));
            first = false;
        }
        return out + "}";
    }
    return Scalar(value);
}

// 0 for a plain value, 1 for a container of plain values, and so on.
int Depth(const Json& value) {
    // An empty container counts as 1. In a scene, a position is 1, its instance 2, the objects
    // array 3 and the scene 4, so the last two are split over lines.
    int inner = 0;
    if (value.is_structured())
        for (const Json& item : value) inner = std::max(inner, Depth(item));
    return value.is_structured() ? inner + 1 : 0;
}

// Containers holding nothing deeper than arrays of plain values (an instance with its position)
// go on one line; others get one line per item.
void Write(const Json& value, size_t indent, std::string& out) {
    if (Depth(value) <= 2) {
        out += Compact(value);
        return;
    }
    // The caller has already indented the line on which a value opens, so only the items and the
    // closing bracket are indented here.
    const std::string inner(indent + 2, ' ');
    if (value.is_array()) {
        out += "[\n";
        for (size_t i = 0; i < value.size(); ++i) {
            out += inner;
            Write(value[i], indent + 2, out);
            out += i + 1 < value.size() ? ",\n" : "\n";
        }
        out += std::string(indent, ' ') + "]";
        return;
    }
    out += "{\n";
    std::vector<std::string> keys = KeysInOrder(value);
    for (size_t i = 0; i < keys.size(); ++i) {
        out += inner + Quoted(keys[i]) + ": ";
        Write(value.at(keys[i]), indent + 2, out);
        out += i + 1 < keys.size() ? ",\n" : "\n";
    }
    out += std::string(indent, ' ') + "}";
}

}  // namespace

Json EmitScene(const LevelDescription& description) {
    // The output order first, then the ids: an object's id must avoid every feature's, even later ones.
    std::vector<Entry> entries;
    const bool floor = description.track && !description.Use(Kind::Floor).path.empty();
    bool floorPlaced = false;
    auto placeFloor = [&] {
        if (floor && !floorPlaced)
            for (Entry& e : FloorStretches(*description.track, description.placements)) entries.push_back(e);
        // Set even when there is no floor to write; the call after the loop then does nothing
        // unless no feature was placed.
        floorPlaced = true;
    };
    for (const Placement& p : description.placements) {
        if (p.kind != Kind::Object) {
            // A feature without a template is dropped and does not bring the floor forward. Its
            // water gap still cuts the floor, since FloorStretches looks at the kind alone.
            if (description.Use(p.kind).path.empty()) continue;
            placeFloor();
        }
        if (p.kind == Kind::Coin) {
            for (int i = 0; i < p.count; ++i) entries.push_back({p.kind, &p, {}, {}, i, {}, {}});
            continue;
        }
        entries.push_back({p.kind, &p, {}, {}, 0, {}, {}});
    }
    placeFloor();

    std::set<std::string> taken;
    int counts[UseKindCount] = {};
    for (Entry& e : entries) {
        // Object has no slot in `counts`, which ends at Ending, so this check also keeps the index
        // in range.
        if (e.kind == Kind::Object) continue;
        int n = ++counts[static_cast<int>(e.kind)];
        e.name = fmt::format("{} {}", DisplayName(e.kind), n);
        e.id = fmt::format("{}{}", Keyword(e.kind), n);
        taken.insert(e.id);
    }
    for (Entry& e : entries) {
        if (e.kind != Kind::Object) continue;
        // A template ending in "Floor1" gives "floor1"; if a floor stretch holds that id, the
        // object becomes "floor12", the base with 2 added.
        const std::string base = ObjectId(e.placement->templatePath);
        e.id = base;
        for (int n = 2; taken.count(e.id); ++n) e.id = base + std::to_string(n);
        taken.insert(e.id);
    }

    Json objects = Json::array();
    for (const Entry& e : entries) {
        const Placement* p = e.placement;
        // `p` is null for a floor stretch, so it is read here only for objects.
        Json instance = {{"template", e.kind == Kind::Object ? p->templatePath : description.Use(e.kind).path},
                         {"id", e.id}};
        if (!e.name.empty()) instance["name"] = e.name;
        switch (e.kind) {
            case Kind::Floor:
                instance["position"] = Vec(0, 0, e.from.value);
                // Floor entries exist only when the track is set, so it can be dereferenced. The
                // stretch 25 to 50 is placed at 25 with a z scale of 25.
                instance["scale"] = Vec(description.track->width.value, 1, (e.to - e.from).value);
                break;
            case Kind::Bar:
                // Shifts the template by the difference in height: built for 2 and wanted at 1.5,
                // it goes to y = -0.5.
                instance["position"] = Vec(0, (p->size - description.Use(Kind::Bar).designHeight).value, p->z.value);
                break;
            case Kind::Jump:
            case Kind::Water:
                instance["position"] = Vec(0, 0, p->z.value);
                instance["scale"] = Vec(1, 1, p->size.value);
                break;
            case Kind::End:
            case Kind::Wall:
            case Kind::Ending: instance["position"] = Vec(0, 0, p->z.value); break;
            case Kind::Coin: instance["position"] = Vec(p->x, p->y, CoinZ(*p, e.coin)); break;
            case Kind::Object: instance["position"] = Vec(p->x, p->y, p->z); break;
        }
        objects.push_back(std::move(instance));
    }
    return Json{{"objects", std::move(objects)}};
}

std::string SceneText(const Json& scene) {
    std::string out;
    Write(scene, 0, out);
    return out + "\n";
}

std::string FormatNumber(double value) {
    if (value == 0) return "0";                  // no "-0"
    if (!std::isfinite(value)) return "null";    // JSON has no infinities; a description cannot make one
    // The plain "{}" format ignores the locale, so the decimal mark stays a point, as JSON
    // requires.
    return fmt::format("{}", value);
}

std::string ObjectId(const std::string& templatePath) {
    // Without a slash, rfind gives npos, and adding 1 wraps to 0, so the whole path is taken.
    const std::string last = templatePath.substr(templatePath.rfind('/') + 1);
    // Starts with one empty word so that back() is valid. A run of separators adds at most one new
    // word, and a trailing one leaves an empty word that is skipped below.
    std::vector<std::string> words(1);
    for (char ch : last) {
        // The character functions are undefined for negative values, which a plain char may hold,
        // hence the cast.
        if (std::isalnum(static_cast<unsigned char>(ch)))
            words.back() += ch;
        else if (!words.back().empty())
            words.emplace_back();
    }
    std::string id;
    for (std::string& word : words) {
        if (word.empty()) continue;
        if (id.empty()) {
            // The leading capitals go to lower case, but the last of them starts the next word when
            // a lower-case letter follows ("HUDCanvas" → "hudCanvas", "Player" → "player").
            size_t caps = 0;
            while (caps < word.size() && std::isupper(static_cast<unsigned char>(word[caps]))) ++caps;
            // "HUDCanvas" has four leading capitals and then an "a", so three are lowered and the
            // C stays. "HUD" alone has nothing after its capitals and becomes "hud".
            size_t lower = caps;
            if (caps > 1 && caps < word.size() && std::islower(static_cast<unsigned char>(word[caps]))) --lower;
            for (size_t i = 0; i < lower; ++i) word[i] = static_cast<char>(std::tolower(static_cast<unsigned char>(word[i])));
        } else {
            // Only the first character changes, so capitals further on stay; a leading digit is
            // left as it is.
            word[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(word[0])));
        }
        id += word;
    }
    return id.empty() ? "object" : id;
}

}  // namespace LevelBuilder
