#pragma once
// Reading and writing stored fields as JSON.
//
// Serializer<T> knows one field type: Read(json, T&, ReadContext&) checks the JSON and fills the
// value, reporting mistakes through ReadContext::Fail (which throws LoadError naming the file, the
// JSON path and what was expected); Write(const T&, WriteContext&) gives the JSON back;
// Copy(const T&, T&, CopyContext&) sets a copy's value member to member, to exactly what reading
// the written JSON would give, with references mapped by the context.
//
// Field types: bool, int, int64_t, float, double, std::string, enums (stored as integers), the math
// types (Vector2/3/4, Quaternion, Color, AnimationCurve), std::vector<T>, Ref<T> to engine objects,
// std::optional<T>, and structs that declare `static void RegisterFields(FieldList<T>&)` (stored as
// JSON objects).
//
// std::optional<T> is a value that may be absent: null reads as absent, and so does a member left
// out of the file (the field keeps its default, absent); an absent value is written as null. It is
// how a field tells an absent array from an empty one (std::optional<std::vector<T>>: null or
// missing versus []), where the two mean different things.
//
// References are resolved by the context: {"ref": "local-id"} in a scene or template,
// {"asset": "path/Name"} for a data asset, {"template": "path/Name"} for a template, null for none.
#include "engine/core/Component.h"
#include "engine/core/DataAsset.h"
#include "engine/core/SceneObject.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Color.h"
#include "engine/math/MathJson.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector.h"

#include <nlohmann/json.hpp>

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

namespace Engine {

using Json = nlohmann::json;
template <class T>
class FieldList;
struct TypeInfo;

// A load refused: names the file, the place in it and what was expected.
class LoadError : public std::runtime_error {
public:
    LoadError(std::string file, std::string path, std::string message);
    const std::string& File() const { return m_File; }
    const std::string& JsonPath() const { return m_Path; }
    const std::string& Message() const { return m_Message; }

private:
    std::string m_File, m_Path, m_Message;
};

class ReadContext {
public:
    explicit ReadContext(std::string file) : m_File(std::move(file)) {}
    virtual ~ReadContext() = default;

    const std::string& File() const { return m_File; }
    void Push(std::string_view key);
    void PushIndex(size_t index);
    void Pop() { m_Path.pop_back(); }
    // "objects[3].components[1].fields.m_Gravity"
    std::string Path() const;
    [[noreturn]] void Fail(std::string_view expected) const;
    // The path as parts, to resume reading at a place later (fields are read after all objects exist).
    const std::vector<std::string>& PathParts() const { return m_Path; }
    void SetPathParts(std::vector<std::string> parts) { m_Path = std::move(parts); }

    // Resolves a reference value (never null JSON). Returns the object, or fails.
    virtual Object* ResolveReference(const Json& value);

    // Members a struct does not have: an error (scene data, where a typo must show) or skipped
    // (stored data written by another version of the game).
    bool IgnoresUnknownFields() const { return m_IgnoreUnknownFields; }
    void SetIgnoreUnknownFields(bool ignore) { m_IgnoreUnknownFields = ignore; }

private:
    std::string m_File;
    std::vector<std::string> m_Path;
    bool m_IgnoreUnknownFields = false;
};

class PathScope {
public:
    PathScope(ReadContext& c, std::string_view key) : m_Context(c) { c.Push(key); }
    PathScope(ReadContext& c, size_t index) : m_Context(c) { c.PushIndex(index); }
    ~PathScope() { m_Context.Pop(); }
    PathScope(const PathScope&) = delete;
    PathScope& operator=(const PathScope&) = delete;

private:
    ReadContext& m_Context;
};

class WriteContext {
public:
    virtual ~WriteContext() = default;
    // How a reference is written. The plain form writes null (stored-settings JSON holds plain data).
    virtual Json WriteReference(const Object* object) {
        (void)object;
        return nullptr;
    }
};

// How references are copied: an object copied along is given its copy, others are kept.
class CopyContext {
public:
    virtual ~CopyContext() = default;
    virtual Object* MapReference(Object* original) { return original; }
};

// Copy for values that come back from their JSON form unchanged.
template <class T>
struct CopyByAssignment {
    static void Copy(const T& from, T& to, CopyContext&) { to = from; }
};

// Checked lookups into parsed JSON (never operator[] on untrusted input).
const Json* FindMember(const Json& object, std::string_view key);

template <class T, class Enable = void>
struct Serializer;

template <>
struct Serializer<bool> : CopyByAssignment<bool> {
    static constexpr bool HasRefs = false;
    static void Read(const Json& j, bool& v, ReadContext& c) {
        if (!j.is_boolean()) c.Fail("expected true or false");
        v = j.get<bool>();
    }
    static Json Write(const bool& v, WriteContext&) { return v; }
};

template <class I>
struct IntegerSerializer : CopyByAssignment<I> {
    static constexpr bool HasRefs = false;
    static void Read(const Json& j, I& v, ReadContext& c) {
        constexpr auto lo = std::numeric_limits<I>::lowest();
        constexpr auto hi = std::numeric_limits<I>::max();
        if (j.is_number_integer()) {
            if (j.is_number_unsigned()) {
                auto u = j.get<uint64_t>();
                if (u > static_cast<uint64_t>(hi)) c.Fail(RangeText());
                v = static_cast<I>(u);
                return;
            }
            auto s = j.get<int64_t>();
            if (s < static_cast<int64_t>(lo) || s > static_cast<int64_t>(hi)) c.Fail(RangeText());
            v = static_cast<I>(s);
            return;
        }
        if (j.is_number_float()) {
            double d = j.get<double>();
            if (std::floor(d) != d) c.Fail("expected a whole number");
            if (d < static_cast<double>(lo) || d > static_cast<double>(hi)) c.Fail(RangeText());
            v = static_cast<I>(d);
            return;
        }
        c.Fail("expected a whole number");
    }
    static Json Write(const I& v, WriteContext&) { return v; }
    static std::string RangeText() {
        return "expected a whole number from " + std::to_string(std::numeric_limits<I>::lowest()) + " to " +
               std::to_string(std::numeric_limits<I>::max());
    }
};
template <>
struct Serializer<int> : IntegerSerializer<int> {};
template <>
struct Serializer<int64_t> : IntegerSerializer<int64_t> {};
template <>
struct Serializer<uint32_t> : IntegerSerializer<uint32_t> {};

template <class F>
struct FloatSerializer : CopyByAssignment<F> {
    static constexpr bool HasRefs = false;
    static void Read(const Json& j, F& v, ReadContext& c) {
        if (!j.is_number()) c.Fail("expected a number");
        double d = j.get<double>();
        if (!std::isfinite(d) || std::fabs(d) > static_cast<double>(std::numeric_limits<F>::max()))
            c.Fail("expected a number within the range of a float");
        v = static_cast<F>(d);
    }
    static Json Write(const F& v, WriteContext&) {
        if constexpr (std::is_same_v<F, float>) {
            // The shortest text that reads back as this float: 0.1f is written as 0.1.
            char text[32];
            auto end = std::to_chars(text, text + sizeof text, v).ptr;
            return std::strtod(std::string(text, end).c_str(), nullptr);
        } else {
            return v;
        }
    }
};
template <>
struct Serializer<float> : FloatSerializer<float> {};
template <>
struct Serializer<double> : FloatSerializer<double> {};

template <>
struct Serializer<std::string> : CopyByAssignment<std::string> {
    static constexpr bool HasRefs = false;
    static void Read(const Json& j, std::string& v, ReadContext& c) {
        if (!j.is_string()) c.Fail("expected a string");
        v = j.get<std::string>();
    }
    static Json Write(const std::string& v, WriteContext&) { return v; }
};

template <class E>
struct Serializer<E, std::enable_if_t<std::is_enum_v<E>>> : CopyByAssignment<E> {
    static constexpr bool HasRefs = false;
    using U = std::underlying_type_t<E>;
    static void Read(const Json& j, E& v, ReadContext& c) {
        int64_t raw = 0;
        IntegerSerializer<int64_t>::Read(j, raw, c);
        if (raw < static_cast<int64_t>(std::numeric_limits<U>::lowest()) ||
            raw > static_cast<int64_t>(std::numeric_limits<U>::max()))
            c.Fail("expected an enumeration value");
        v = static_cast<E>(raw);
    }
    static Json Write(const E& v, WriteContext&) { return static_cast<int64_t>(v); }
};

// Math types go through the math library's JSON forms.
template <class M>
struct MathSerializer : CopyByAssignment<M> {
    static constexpr bool HasRefs = false;
    static void Read(const Json& j, M& v, ReadContext& c) {
        std::string error;
        if (!FromJson(j, v, error)) c.Fail(error);
    }
    static Json Write(const M& v, WriteContext&) { return ToJson(v); }
};
template <>
struct Serializer<Vector2> : MathSerializer<Vector2> {};
template <>
struct Serializer<Vector2Int> : MathSerializer<Vector2Int> {};
template <>
struct Serializer<Vector3> : MathSerializer<Vector3> {};
template <>
struct Serializer<Vector4> : MathSerializer<Vector4> {};
template <>
struct Serializer<Quaternion> : MathSerializer<Quaternion> {
    // Normalised as the reader normalises; a quaternion the reader would refuse is kept as it is.
    static void Copy(const Quaternion& from, Quaternion& to, CopyContext&) {
        const double length =
            std::sqrt(static_cast<double>(from.x) * from.x + static_cast<double>(from.y) * from.y +
                      static_cast<double>(from.z) * from.z + static_cast<double>(from.w) * from.w);
        if (!(length > 1e-6)) {
            to = from;
            return;
        }
        to = Quaternion(static_cast<float>(from.x / length), static_cast<float>(from.y / length),
                        static_cast<float>(from.z / length), static_cast<float>(from.w / length));
    }
};
template <>
struct Serializer<Color> : MathSerializer<Color> {};
template <>
struct Serializer<AnimationCurve> : MathSerializer<AnimationCurve> {
    // A NaN tangent is written as 0.
    static void Copy(const AnimationCurve& from, AnimationCurve& to, CopyContext&) {
        std::vector<Keyframe> keys = from.Keys();
        for (Keyframe& k : keys) {
            if (std::isnan(k.inTangent)) k.inTangent = 0;
            if (std::isnan(k.outTangent)) k.outTangent = 0;
        }
        to = AnimationCurve(std::move(keys));
    }
};

template <>
struct Serializer<Rect> : CopyByAssignment<Rect> {
    static constexpr bool HasRefs = false;
    static void Read(const Json& j, Rect& v, ReadContext& c) {
        Vector4 raw;
        std::string error;
        if (!FromJson(j, raw, error)) c.Fail("expected a rectangle: [x, y, width, height]");
        v = Rect(raw.x, raw.y, raw.z, raw.w);
    }
    static Json Write(const Rect& v, WriteContext&) { return Json::array({v.x, v.y, v.width, v.height}); }
};

template <class T>
struct Serializer<std::vector<T>> {
    static constexpr bool HasRefs = Serializer<T>::HasRefs;
    static void Read(const Json& j, std::vector<T>& v, ReadContext& c) {
        if (!j.is_array()) c.Fail("expected an array");
        std::vector<T> out(j.size());
        for (size_t i = 0; i < j.size(); ++i) {
            PathScope scope(c, i);
            Serializer<T>::Read(j.at(i), out[i], c);
        }
        v = std::move(out);
    }
    static Json Write(const std::vector<T>& v, WriteContext& c) {
        Json out = Json::array();
        for (const auto& e : v) out.push_back(Serializer<T>::Write(e, c));
        return out;
    }
    static void VisitRefs(const std::vector<T>& v, const std::function<void(Object*)>& visit) {
        if constexpr (Serializer<T>::HasRefs)
            for (const auto& e : v) Serializer<T>::VisitRefs(e, visit);
    }
    // Into new elements, as reading does (a struct element keeps none of the old element's members).
    static void Copy(const std::vector<T>& from, std::vector<T>& to, CopyContext& c) {
        if constexpr (std::is_arithmetic_v<T> || std::is_enum_v<T>) {
            to = from;
        } else {
            std::vector<T> out(from.size());
            for (size_t i = 0; i < from.size(); ++i) Serializer<T>::Copy(from[i], out[i], c);
            to = std::move(out);
        }
    }
};

template <class T>
struct Serializer<std::optional<T>> {
    static constexpr bool HasRefs = Serializer<T>::HasRefs;
    static void Read(const Json& j, std::optional<T>& v, ReadContext& c) {
        if (j.is_null()) {
            v.reset();
            return;
        }
        T value{};
        Serializer<T>::Read(j, value, c);
        v = std::move(value);
    }
    static Json Write(const std::optional<T>& v, WriteContext& c) {
        if (!v) return nullptr;
        return Serializer<T>::Write(*v, c);
    }
    static void VisitRefs(const std::optional<T>& v, const std::function<void(Object*)>& visit) {
        if constexpr (Serializer<T>::HasRefs)
            if (v) Serializer<T>::VisitRefs(*v, visit);
    }
    static void Copy(const std::optional<T>& from, std::optional<T>& to, CopyContext& c) {
        if (!from) {
            to.reset();
            return;
        }
        T value{};
        Serializer<T>::Copy(*from, value, c);
        to = std::move(value);
    }
};

// Casts a resolved object to T. A scene object stands for its first component of type T.
template <class T>
T* AdaptReference(Object* object) {
    if (!object) return nullptr;
    if (auto* direct = dynamic_cast<T*>(object)) return direct;
    if constexpr (!std::is_base_of_v<SceneObject, T>) {
        if (auto* sceneObject = dynamic_cast<SceneObject*>(object)) {
            for (Component* component : sceneObject->GetComponents())
                if (auto* match = dynamic_cast<T*>(component)) return match;
        }
    }
    return nullptr;
}

template <class T>
struct Serializer<Ref<T>> {
    static constexpr bool HasRefs = true;
    static void Read(const Json& j, Ref<T>& v, ReadContext& c) {
        if (j.is_null()) {
            v.Reset();
            return;
        }
        Object* resolved = c.ResolveReference(j);
        T* typed = AdaptReference<T>(resolved);
        if (!typed) c.Fail("expected a reference to " + ReferenceTypeName());
        v = Ref<T>(typed);
    }
    static Json Write(const Ref<T>& v, WriteContext& c) {
        if (!v) return nullptr;
        return c.WriteReference(v.Get());
    }
    static void VisitRefs(const Ref<T>& v, const std::function<void(Object*)>& visit) {
        if (T* p = v.Get()) visit(p);
    }
    static void Copy(const Ref<T>& from, Ref<T>& to, CopyContext& c) {
        T* original = from.Get();
        if (!original) {
            to.Reset();
            return;
        }
        Object* mapped = c.MapReference(original);
        T* typed = mapped == original ? original : AdaptReference<T>(mapped);
        if (typed) to = Ref<T>(typed);
        else to.Reset();
    }
    static std::string ReferenceTypeName();
};

// Structs that register their fields are stored as JSON objects of those fields.
template <class T>
concept RegisteredStruct = requires(FieldList<T>& f) { T::RegisterFields(f); } && !std::is_base_of_v<Object, T>;

void ReadStructFields(const TypeInfo& type, void* object, const Json& j, ReadContext& c);
Json WriteStructFields(const TypeInfo& type, const void* object, WriteContext& c);
void VisitStructRefs(const TypeInfo& type, const void* object, const std::function<void(Object*)>& visit);
void CopyStructFields(const TypeInfo& type, const void* from, void* to, CopyContext& c);
namespace Detail {
std::string ReadableTypeName(std::type_index type, const char* cppName);
}

// The registration of a stored struct; registered on first use under its C++ name when the
// owning library did not register it by name.
template <class T>
const TypeInfo& StructType() {
    if (const TypeInfo* t = TypeRegistry::Find<T>()) return *t;
    return TypeRegistry::Register<T>(Detail::ReadableTypeName(std::type_index(typeid(T)), typeid(T).name()));
}

template <RegisteredStruct T>
struct Serializer<T> {
    static constexpr bool HasRefs = true;  // conservatively: its fields may hold references
    static void Read(const Json& j, T& v, ReadContext& c) {
        ReadStructFields(StructType<T>(), &v, j, c);
    }
    static Json Write(const T& v, WriteContext& c) {
        return WriteStructFields(StructType<T>(), &v, c);
    }
    static void VisitRefs(const T& v, const std::function<void(Object*)>& visit) {
        VisitStructRefs(StructType<T>(), &v, visit);
    }
    static void Copy(const T& from, T& to, CopyContext& c) { CopyStructFields(StructType<T>(), &from, &to, c); }
};

namespace Detail {
template <class T>
TypeKind KindOf() {
    if constexpr (std::is_base_of_v<Component, T>) return TypeKind::Component;
    else if constexpr (std::is_base_of_v<DataAsset, T>) return TypeKind::DataAsset;
    else if constexpr (std::is_base_of_v<SceneObject, T>) return TypeKind::SceneObject;
    else return TypeKind::Object;
}
}  // namespace Detail

template <class T>
std::string Serializer<Ref<T>>::ReferenceTypeName() {
    return Detail::ReadableTypeName(std::type_index(typeid(T)), typeid(T).name());
}

}  // namespace Engine
