#include "engine/core/TypeRegistry.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <mutex>

namespace Engine {
namespace {

// Only `types` owns the registered entries; both lookup maps point into it. Each entry is its own
// allocation, so growing the vector leaves those pointers and every `base` link valid.
struct Registry {
    std::vector<std::unique_ptr<TypeInfo>> types;
    std::unordered_map<std::type_index, TypeInfo*> byType;
    std::map<std::string, TypeInfo*, std::less<>> byName;
    // Stand-ins for unregistered classes, made on first ask.
    std::unordered_map<std::type_index, std::unique_ptr<TypeInfo>> standIns;
};

Registry& TheRegistry() {
    static Registry registry;
    return registry;
}

}  // namespace

// Compares addresses, so it relies on there being one TypeInfo per type. A type counts as derived
// from itself.
bool TypeInfo::IsA(const TypeInfo& other) const {
    for (const TypeInfo* t = this; t; t = t->base)
        if (t == &other) return true;
    return false;
}

void FieldInfo::read(void* object, const Json& value, ReadContext& context) const {
    PathScope scope(context, name);
    access->Read(object, value, context);
}

// The nearest type wins, so a field here hides a base's field of the same name. WriteStructFields
// agrees: it goes bases first, and the later value overwrites the earlier.
const FieldInfo* TypeInfo::FindField(std::string_view name) const {
    for (const TypeInfo* t = this; t; t = t->base)
        for (const auto& f : t->fields)
            if (f.name == name) return &f;
    return nullptr;
}

void TypeInfo::ForEachField(const std::function<void(const FieldInfo&)>& f) const {
    if (base) base->ForEachField(f);
    for (const auto& field : fields) f(field);
}

TypeInfo& TypeRegistry::Insert(std::unique_ptr<TypeInfo> info) {
    auto& r = TheRegistry();
    TypeInfo* raw = info.get();
    r.byType[raw->cppType] = raw;
    r.byName[raw->fullName] = raw;
    r.types.push_back(std::move(info));
    return *raw;
}

TypeInfo* TypeRegistry::FindMutable(std::type_index type) {
    auto& r = TheRegistry();
    auto it = r.byType.find(type);
    return it == r.byType.end() ? nullptr : it->second;
}

const TypeInfo* TypeRegistry::Find(std::string_view fullName) {
    auto& r = TheRegistry();
    auto it = r.byName.find(fullName);
    return it == r.byName.end() ? nullptr : it->second;
}

const TypeInfo* TypeRegistry::Find(std::type_index type) { return FindMutable(type); }

const TypeInfo& TypeRegistry::Of(const Object& object) {
    std::type_index type(typeid(object));
    if (const TypeInfo* t = Find(type)) return *t;
    auto& r = TheRegistry();
    auto& standIn = r.standIns[type];
    if (!standIn) {
        standIn = std::make_unique<TypeInfo>();
        standIn->fullName = Detail::ReadableTypeName(type, typeid(object).name());
        auto dot = standIn->fullName.rfind('.');
        standIn->shortName = dot == std::string::npos ? standIn->fullName : standIn->fullName.substr(dot + 1);
        standIn->cppType = type;
        standIn->kind = TypeKind::Object;
    }
    return *standIn;
}

std::vector<const TypeInfo*> TypeRegistry::All() {
    std::vector<const TypeInfo*> out;
    for (const auto& t : TheRegistry().types) out.push_back(t.get());
    return out;
}

namespace Detail {
std::string ReadableTypeName(std::type_index type, const char* cppName) {
    if (const TypeInfo* t = TypeRegistry::Find(type)) return t->fullName;
    int status = 0;
    char* demangled = abi::__cxa_demangle(cppName, nullptr, nullptr, &status);
    std::string name = status == 0 && demangled ? demangled : cppName;
    // The demangler allocates with malloc, so the buffer is freed here, after `name` has its own
    // copy. Freeing null after a failure does nothing.
    std::free(demangled);
    // "Tovik::Framework::X" reads as "Tovik.Framework.X", as every message writes type names.
    for (size_t pos; (pos = name.find("::")) != std::string::npos;) name.replace(pos, 2, ".");
    return name;
}
}  // namespace Detail

// The base is initialised first, so the text is built before the strings are moved. "a.json",
// "m_X[2]" and "bad" give "a.json: at m_X[2]: bad"; an empty path gives "a.json: bad".
LoadError::LoadError(std::string file, std::string path, std::string message)
    : std::runtime_error(file + (path.empty() ? std::string() : ": at " + path) + ": " + message),
      m_File(std::move(file)),
      m_Path(std::move(path)),
      m_Message(std::move(message)) {}

void ReadContext::Push(std::string_view key) { m_Path.emplace_back(key); }

void ReadContext::PushIndex(size_t index) { m_Path.push_back("[" + std::to_string(index) + "]"); }

// Index parts attach without a dot: "m_Items", "[2]", "name" become "m_Items[2].name".
std::string ReadContext::Path() const {
    std::string out;
    for (const auto& part : m_Path) {
        if (!out.empty() && part.front() != '[') out += '.';
        out += part;
    }
    return out;
}

void ReadContext::Fail(std::string_view expected) const { throw LoadError(m_File, Path(), std::string(expected)); }

Object* ReadContext::ResolveReference(const Json&) { Fail("no references can be resolved here"); }

// Null means absent or not an object; a member holding JSON null still gives a pointer.
const Json* FindMember(const Json& object, std::string_view key) {
    if (!object.is_object()) return nullptr;
    auto it = object.find(key);
    return it == object.end() ? nullptr : &*it;
}

// The JSON drives the loop, so fields it doesn't mention keep their current values.
void ReadStructFields(const TypeInfo& type, void* object, const Json& j, ReadContext& c) {
    if (!j.is_object()) c.Fail("expected an object with the fields of " + type.fullName);
    for (auto it = j.begin(); it != j.end(); ++it) {
        const FieldInfo* field = type.FindField(it.key());
        if (!field && c.IgnoresUnknownFields()) continue;
        if (!field) {
            // The unknown key never reaches FieldInfo::read, which adds the name for known fields,
            // so it is added to the path here.
            PathScope scope(c, it.key());
            c.Fail("no field of that name in " + type.fullName);
        }
        field->read(object, it.value(), c);
    }
}

Json WriteStructFields(const TypeInfo& type, const void* object, WriteContext& c) {
    Json out = Json::object();
    type.ForEachField([&](const FieldInfo& f) { out[f.name] = f.write(object, c); });
    return out;
}

// Both pointers must address objects of `type`: the accessors cast them unchecked.
void CopyStructFields(const TypeInfo& type, const void* from, void* to, CopyContext& c) {
    type.ForEachField([&](const FieldInfo& f) { f.copy(from, to, c); });
}

void VisitStructRefs(const TypeInfo& type, const void* object, const std::function<void(Object*)>& visit) {
    type.ForEachField([&](const FieldInfo& f) {
        if (f.hasRefs) f.visitRefs(object, visit);
    });
}

}  // namespace Engine
