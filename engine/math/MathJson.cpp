/*
 * Converts math types to and from JSON values. The readers check the shape of the input first,
 * parse into local variables and assign the result last, so a refused value cannot leave a
 * half-written output. Float components pass through FloatFromJson, which enforces finiteness and
 * range, while Vector2Int has its own whole-number test. On the way out FloatToJson picks the
 * decimal form, and curve tangents take a detour through TangentToJson because they may be
 * infinite.
 */
#include "engine/math/MathJson.h"

#include <fmt/format.h>

#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace Engine {

namespace {

using nlohmann::json;

const char* const kQuaternionExpected = "expected a quaternion: [x, y, z, w] or {\"euler\": [x, y, z]}";
const char* const kColorExpected = "expected a colour: [r, g, b(, a)] or \"#RRGGBB(AA)\"";
const char* const kCurveExpected =
    "expected an animation curve: {\"keys\": [[time, value(, inTangent, outTangent)], ...]} or an array of keys";

std::string ArrayExpected(size_t n) { return fmt::format("expected an array of {} numbers", n); }

// Reads exactly N floats from an array. On failure sets error (expected text, plus which element
// is out of range when that is the problem).
template <size_t N>
bool FloatsFromJson(const json& j, float (&out)[N], std::string& error) {
    if (!j.is_array() || j.size() != N) {
        error = ArrayExpected(N);
        return false;
    }
    // Collected here first, so a bad last element does not leave out partly overwritten.
    float values[N];
    for (size_t i = 0; i < N; ++i) {
        if (!FloatFromJson(j[i], values[i])) {
            error = ArrayExpected(N);
            // FloatFromJson refuses a number only for its range, so a numeric element here means
            // exactly that.
            if (j[i].is_number()) error += fmt::format(" (element {} is out of float range)", i);
            return false;
        }
    }
    for (size_t i = 0; i < N; ++i) out[i] = values[i];
    return true;
}

// A tangent: a float, or "inf" / "-inf".
bool TangentFromJson(const json& j, float& out) {
    if (j.is_string()) {
        const auto& s = j.get_ref<const std::string&>();
        // The comma operator stores the infinity first and then returns true.
        if (s == "inf" || s == "+inf") return out = std::numeric_limits<float>::infinity(), true;
        if (s == "-inf") return out = -std::numeric_limits<float>::infinity(), true;
        return false;
    }
    return FloatFromJson(j, out);
}

// Infinities become the strings that TangentFromJson reads, since FloatToJson would turn them into
// null. NaN is written as 0, a flat tangent.
json TangentToJson(float f) {
    if (std::isinf(f)) return f > 0 ? "inf" : "-inf";
    if (std::isnan(f)) return 0.0;
    return FloatToJson(f);
}

}  // namespace

bool FloatFromJson(const json& j, float& out) {
    if (!j.is_number()) return false;
    const double d = j.get<double>();
    // Checked as a double before narrowing, because converting a double beyond the float range is
    // undefined behaviour. 1e39 is refused, while 1e-60 is accepted and becomes 0.
    if (!std::isfinite(d) || std::fabs(d) > static_cast<double>(FLT_MAX)) return false;
    out = static_cast<float>(d);
    return true;
}

json FloatToJson(float f) {
    if (!std::isfinite(f)) return nullptr;  // not representable; readers refuse it
    // fmt's shortest round-trip form for float, read back as the double nearest that decimal.
    const std::string text = fmt::format("{}", f);
    // Widening 0.1f directly would give 0.10000000149011612; going through the text "0.1" gives
    // the double 0.1, which narrows back to the same float.
    return std::strtod(text.c_str(), nullptr);
}

bool FromJson(const json& j, Vector2& out, std::string& error) {
    // The array length sets N, and with it the element count that is accepted.
    float v[2];
    if (!FloatsFromJson(j, v, error)) return false;
    out = Vector2(v[0], v[1]);
    return true;
}

bool FromJson(const json& j, Vector2Int& out, std::string& error) {
    // Accepts integers only, so 3.0 is refused. The unsigned test is needed because a huge
    // unsigned value wraps when read as int64_t: 18446744073709551615 would come out as -1 and
    // pass the first two comparisons.
    const auto whole = [](const json& v) {
        return v.is_number_integer() && v.get<int64_t>() >= std::numeric_limits<int>::min() &&
               v.get<int64_t>() <= std::numeric_limits<int>::max() &&
               (!v.is_number_unsigned() || v.get<uint64_t>() <= static_cast<uint64_t>(std::numeric_limits<int>::max()));
    };
    if (!j.is_array() || j.size() != 2 || !whole(j[0]) || !whole(j[1])) {
        error = "expected an array of 2 whole numbers within int range";
        return false;
    }
    out = Vector2Int(static_cast<int>(j[0].get<int64_t>()), static_cast<int>(j[1].get<int64_t>()));
    return true;
}

bool FromJson(const json& j, Vector3& out, std::string& error) {
    float v[3];
    if (!FloatsFromJson(j, v, error)) return false;
    out = Vector3(v[0], v[1], v[2]);
    return true;
}

bool FromJson(const json& j, Vector4& out, std::string& error) {
    float v[4];
    if (!FloatsFromJson(j, v, error)) return false;
    out = Vector4(v[0], v[1], v[2], v[3]);
    return true;
}

bool FromJson(const json& j, Quaternion& out, std::string& error) {
    if (j.is_object()) {
        const auto euler = j.find("euler");
        float v[3];
        std::string inner;
        // The tests run left to right: euler is dereferenced only once it is known to exist, and
        // an extra key beside it is refused.
        if (j.size() != 1 || euler == j.end() || !FloatsFromJson(*euler, v, inner)) {
            error = kQuaternionExpected;
            // With "euler" as the sole key, the failure came from FloatsFromJson, so inner holds
            // its message.
            if (euler != j.end() && j.size() == 1) error += fmt::format(" (\"euler\": {})", inner);
            return false;
        }
        out = Quaternion::Euler(v[0], v[1], v[2]);
        return true;
    }
    float v[4];
    std::string inner;
    if (!j.is_array() || !FloatsFromJson(j, v, inner)) {
        error = kQuaternionExpected;
        return false;
    }
    // Summed in double because the square of a large float, such as 1e30, overflows float.
    const double length = std::sqrt(static_cast<double>(v[0]) * v[0] + static_cast<double>(v[1]) * v[1] +
                                    static_cast<double>(v[2]) * v[2] + static_cast<double>(v[3]) * v[3]);
    // Nearly zero lengths are refused too, as their direction would be mostly rounding noise. [0,
    // 0, 0, 2] has length 2 and is stored as (0, 0, 0, 1).
    if (!(length > 1e-6)) {
        error = "expected a quaternion of non-zero length: [x, y, z, w]";
        return false;
    }
    out = Quaternion(static_cast<float>(v[0] / length), static_cast<float>(v[1] / length),
                     static_cast<float>(v[2] / length), static_cast<float>(v[3] / length));
    return true;
}

bool FromJson(const json& j, Color& out, std::string& error) {
    if (j.is_string()) {
        // FromHex writes out only on success, so no temporary is needed.
        if (!Color::FromHex(j.get_ref<const std::string&>(), out)) {
            error = kColorExpected;
            return false;
        }
        return true;
    }
    if (!j.is_array() || (j.size() != 3 && j.size() != 4)) {
        error = kColorExpected;
        return false;
    }
    // The preset 1 is the alpha of a three-element array.
    float c[4] = {0, 0, 0, 1};
    for (size_t i = 0; i < j.size(); ++i) {
        // FloatFromJson must come first, as it fills c[i] for the two range tests. Values are
        // refused rather than clamped: 1.5 is an error.
        if (!FloatFromJson(j[i], c[i]) || c[i] < 0.0f || c[i] > 1.0f) {
            error = kColorExpected;
            if (j[i].is_number()) error += fmt::format(" with components 0..1 (element {} is not)", i);
            return false;
        }
    }
    out = Color(c[0], c[1], c[2], c[3]);
    return true;
}

bool FromJson(const json& j, AnimationCurve& out, std::string& error) {
    // Points at whichever array holds the keys, either j itself or its "keys" member, so both
    // forms share the loop below without copying.
    const json* keys = &j;
    if (j.is_object()) {
        const auto found = j.find("keys");
        if (found == j.end() || j.size() != 1) {
            error = kCurveExpected;
            return false;
        }
        keys = &*found;
    }
    if (!keys->is_array()) {
        error = kCurveExpected;
        return false;
    }
    std::vector<Keyframe> frames;
    frames.reserve(keys->size());
    for (size_t i = 0; i < keys->size(); ++i) {
        const json& k = (*keys)[i];
        Keyframe frame;
        // The size is tested before any element is read. A two-element key keeps the tangents that
        // Keyframe starts with, and a three-element key is refused because tangents come in pairs.
        const bool ok =
            k.is_array() && (k.size() == 2 || k.size() == 4) && FloatFromJson(k[0], frame.time) &&
            FloatFromJson(k[1], frame.value) &&
            (k.size() == 2 || (TangentFromJson(k[2], frame.inTangent) && TangentFromJson(k[3], frame.outTangent)));
        if (!ok) {
            // The index counts keys in input order, before any sorting.
            error = fmt::format("{} (key {}: expected [time, value] or [time, value, inTangent, outTangent])",
                                kCurveExpected, i);
            return false;
        }
        frames.push_back(frame);
    }
    out = AnimationCurve(std::move(frames));
    return true;
}

json ToJson(const Vector2Int& v) { return json::array({v.x, v.y}); }
json ToJson(const Vector2& v) { return json::array({FloatToJson(v.x), FloatToJson(v.y)}); }
json ToJson(const Vector3& v) { return json::array({FloatToJson(v.x), FloatToJson(v.y), FloatToJson(v.z)}); }
json ToJson(const Vector4& v) {
    return json::array({FloatToJson(v.x), FloatToJson(v.y), FloatToJson(v.z), FloatToJson(v.w)});
}
// Components are written as stored; normalising happens only on reading.
json ToJson(const Quaternion& q) {
    return json::array({FloatToJson(q.x), FloatToJson(q.y), FloatToJson(q.z), FloatToJson(q.w)});
}
// Alpha is written even when it is 1, so the array has four elements.
json ToJson(const Color& c) {
    return json::array({FloatToJson(c.r), FloatToJson(c.g), FloatToJson(c.b), FloatToJson(c.a)});
}
// Writes the object form with four elements per key, whichever form was read. The tangents go
// through TangentToJson so that steps survive as "inf" or "-inf".
json ToJson(const AnimationCurve& curve) {
    json keys = json::array();
    for (const Keyframe& k : curve.Keys())
        keys.push_back(json::array({FloatToJson(k.time), FloatToJson(k.value), TangentToJson(k.inTangent),
                                    TangentToJson(k.outTangent)}));
    // A braced pair whose first item is a string makes nlohmann build an object, here with the
    // single key the reader requires.
    return json{{"keys", std::move(keys)}};
}

}  // namespace Engine
