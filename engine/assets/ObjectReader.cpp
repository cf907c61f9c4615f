/*
 * Builds scene objects from parsed JSON in two steps. ReadObject makes the tree, registers ids and
 * queues each "fields" object together with its target and its path in the file; ReadFields then
 * works through the queue. By that time the ids are known, so ResolveReference can find an object
 * that stands later in the file. An object with a "template" key starts as a clone of a prototype
 * from the store and is changed by its overrides. The parsed JSON must stay alive and unmoved
 * until ReadFields is done, since the queue holds pointers into it.
 */
#include "engine/assets/ObjectReader.h"

#include "engine/assets/AssetStore.h"
#include "engine/assets/Instantiate.h"
#include "engine/assets/JsonFile.h"
#include "engine/core/Transform.h"

#include <algorithm>

namespace Engine {

// Calls itself for children, so ids and queued fields of the whole tree gather in the same reader.
// An error leaves through Fail, and the code after each Fail in this class relies on its not
// returning.
std::unique_ptr<SceneObject> ObjectReader::ReadObject(const Json& j) {
    if (!j.is_object()) Fail("expected an object: {\"name\": ..., \"components\": [...]}");
    // Instances go their own way before the key check, because the set of keys they allow is
    // different.
    if (FindMember(j, "template")) return ReadInstance(j);
    static const char* const keys[] = {"name", "id", "tag", "layer", "active", "position", "rotation",
                                       "scale", "components", "children"};
    CheckKeys(j, keys);
    auto object = std::make_unique<SceneObject>(ReadString(j, "name", "SceneObject"));
    ReadCommon(j, *object);
    ForEachOf(j, "components", "expected an array of components", [&](const Json& c) { ReadComponent(c, *object); });
    ForEachOf(j, "children", "expected an array of objects", [&](const Json& c) { object->AddChild(ReadObject(c)); });
    return object;
}

// Call it after the last ReadObject of the file; a reference to an id not registered by then is
// refused.
void ObjectReader::ReadFields() {
    for (Pending& p : m_Pending) {
        // Puts back the path noted when the fields were queued, so that an error names the place
        // in the file and not the place in the queue.
        SetPathParts(std::move(p.path));
        ReadFieldsOf(*p.target, *p.type, *p.fields);
    }
    m_Pending.clear();
    SetPathParts({});
}

// `target` must really be of type `type`, as the field readers get only its address.
void ObjectReader::ReadFieldsOf(Object& target, const TypeInfo& type, const Json& fields) {
    if (!fields.is_object()) Fail("expected an object of fields");
    for (auto it = fields.begin(); it != fields.end(); ++it) {
        const FieldInfo* field = type.FindField(it.key());
        if (!field) {
            // The scope adds the unknown key to the path before Fail uses it.
            PathScope scope(*this, it.key());
            Fail("no field of that name in " + type.fullName);
        }
        try {
            field->read(&target, it.value(), *this);
        } catch (const Json::exception& e) {
            // The field readers check types before they convert; this keeps a slip there a refusal.
            PathScope scope(*this, it.key());
            Fail(std::string("a value this field can hold (") + e.what() + ")");
        }
    }
}

void ObjectReader::RequireFile(const std::string& path, std::string_view extension, std::string_view kind) {
    const std::string what(kind);
    // This comes before FilePath, so a path such as "../x" is refused without looking at the file
    // system.
    if (auto problem = CheckAssetPath(path); !problem.empty()) Fail("a valid " + what + " path, not " + problem);
    std::string problem;
    if (FileExists(m_Store.FilePath(path, extension), problem)) return;
    // An empty `problem` means that the file is simply not there; otherwise the system could not
    // tell, and its reason goes into the message below.
    if (problem.empty()) Fail("no " + what + " at '" + path + "'");
    const char* article = kind.front() == 'a' ? "an " : "a ";
    Fail(article + what + " path the system can look up; '" + path + "' gives: " + problem);
}

Object* ObjectReader::ResolveReference(const Json& value) {
    // Exactly one member is allowed, so an object with both "ref" and "asset" is refused instead
    // of one of them being picked.
    if (!value.is_object() || value.size() != 1)
        Fail("expected a reference: {\"ref\": id}, {\"asset\": path}, {\"template\": path} or null");
    if (const Json* ref = FindMember(value, "ref")) {
        if (!ref->is_string()) Fail("expected a reference id (a string)");
        const std::string& text = ref->get_ref<const std::string&>();
        size_t slash = text.find('/');
        // An id may be followed by a path to a child: "door/Frame/Knob" looks up "door" and passes
        // "Frame/Knob" to FindChild. Without a slash, substr takes the whole text as the id.
        auto it = m_Ids.find(text.substr(0, slash));
        if (it == m_Ids.end()) Fail("no object or component with id '" + text.substr(0, slash) + "' in this file");
        if (slash == std::string::npos) return it->second;
        // Ids also name components. The cast gives null for those, so a child path after a
        // component's id ends in the failure below.
        auto* object = dynamic_cast<SceneObject*>(it->second);
        SceneObject* found = object ? object->FindChild(std::string_view(text).substr(slash + 1)) : nullptr;
        if (!found) Fail("no object at '" + text + "' in this file");
        return found;
    }
    if (const Json* asset = FindMember(value, "asset")) {
        if (!asset->is_string()) Fail("expected an asset path (a string)");
        const std::string& path = asset->get_ref<const std::string&>();
        RequireFile(path, ".asset.json", "asset");
        return &m_Store.LoadAssetOrThrow(path);
    }
    if (const Json* templ = FindMember(value, "template")) {
        if (!templ->is_string()) Fail("expected a template path (a string)");
        const std::string& path = templ->get_ref<const std::string&>();
        RequireFile(path, ".template.json", "template");
        return &m_Store.LoadTemplateOrThrow(path);
    }
    // Reached when the single member has some other key.
    Fail("expected a reference: {\"ref\": id}, {\"asset\": path}, {\"template\": path} or null");
}

// Refusing unknown keys makes a misspelled one, such as "postion", an error instead of a setting
// that is silently ignored.
void ObjectReader::CheckKeys(const Json& j, const char* const* keys, size_t count) {
    for (auto it = j.begin(); it != j.end(); ++it) {
        if (std::none_of(keys, keys + count, [&](const char* k) { return it.key() == k; })) {
            PathScope scope(*this, it.key());
            Fail("no such key here");
        }
    }
}

// The fallback is for a missing key only; a value that is present goes through the string reader.
std::string ObjectReader::ReadString(const Json& j, const char* key, std::string fallback) {
    const Json* v = FindMember(j, key);
    if (!v) return fallback;
    std::string out;
    PathScope scope(*this, key);
    Serializer<std::string>::Read(*v, out, *this);
    return out;
}

void ObjectReader::RegisterId(const Json& j, Object& object) {
    const Json* id = FindMember(j, "id");
    if (!id) return;
    PathScope scope(*this, "id");
    if (!id->is_string() || id->get_ref<const std::string&>().empty()) Fail("expected an id (a non-empty string)");
    const std::string& text = id->get_ref<const std::string&>();
    // ResolveReference cuts a reference at its first slash, so an id containing one could not be
    // found again.
    if (text.find('/') != std::string::npos) Fail("expected an id without '/'");
    // Objects and components share one set of ids. emplace leaves an existing entry alone and
    // reports it, which is how a repeated id is noticed.
    if (!m_Ids.emplace(text, &object).second) Fail("an id used once in the file; '" + text + "' is used again");
}

// Handles the keys that plain objects and template instances share. A missing key leaves the
// object as it is, so an instance keeps the value cloned from its template.
void ObjectReader::ReadCommon(const Json& j, SceneObject& object) {
    RegisterId(j, object);
    if (const Json* v = FindMember(j, "tag")) {
        std::string tag;
        PathScope scope(*this, "tag");
        Serializer<std::string>::Read(*v, tag, *this);
        object.SetTag(tag);
    }
    if (const Json* v = FindMember(j, "layer")) {
        int layer = 0;
        PathScope scope(*this, "layer");
        Serializer<int>::Read(*v, layer, *this);
        if (layer < 0 || layer > 31) Fail("expected a layer from 0 to 31");
        object.SetLayer(layer);
    }
    if (const Json* v = FindMember(j, "active")) {
        bool active = true;
        PathScope scope(*this, "active");
        Serializer<bool>::Read(*v, active, *this);
        object.SetActive(active);
    }
    Transform& t = object.GetTransform();
    if (const Json* v = FindMember(j, "position")) {
        Vector3 p;
        PathScope scope(*this, "position");
        Serializer<Vector3>::Read(*v, p, *this);
        t.SetLocalPosition(p);
    }
    if (const Json* v = FindMember(j, "rotation")) {
        Quaternion r;
        PathScope scope(*this, "rotation");
        Serializer<Quaternion>::Read(*v, r, *this);
        t.SetLocalRotation(r);
    }
    if (const Json* v = FindMember(j, "scale")) {
        Vector3 s;
        PathScope scope(*this, "scale");
        Serializer<Vector3>::Read(*v, s, *this);
        t.SetLocalScale(s);
    }
}

void ObjectReader::ReadComponent(const Json& j, SceneObject& object) {
    if (!j.is_object()) Fail("expected a component: {\"type\": ..., \"fields\": {...}}");
    static const char* const keys[] = {"type", "id", "enabled", "fields"};
    CheckKeys(j, keys);
    const Json* typeName = FindMember(j, "type");
    const TypeInfo* type = nullptr;
    {
        // The scope is opened even when the key is missing, so the error points at "type".
        PathScope scope(*this, "type");
        if (!typeName || !typeName->is_string()) Fail("expected the component's type name (a string)");
        const std::string& name = typeName->get_ref<const std::string&>();
        type = TypeRegistry::Find(name);
        if (!type || type->kind != TypeKind::Component) Fail("a component type; there is none named '" + name + "'");
        if (type->IsAbstract()) Fail("a concrete component type; '" + type->fullName + "' is abstract");
    }
    Component* component = object.AddComponent(*type);
    if (!component) Fail("a component type that can be made");
    // Done only now because the map needs the address of the finished component.
    RegisterId(j, *component);
    if (const Json* v = FindMember(j, "enabled")) {
        bool enabled = true;
        PathScope scope(*this, "enabled");
        Serializer<bool>::Read(*v, enabled, *this);
        component->SetEnabled(enabled);
    }
    if (const Json* fields = FindMember(j, "fields")) {
        PathScope scope(*this, "fields");
        // PathParts is taken while the "fields" scope is open; the scopes are gone when ReadFields
        // runs.
        m_Pending.push_back({component, type, fields, PathParts()});
    }
}

// Components and children come from the template, so those keys are not accepted here; parts of
// the clone are changed through "overrides".
std::unique_ptr<SceneObject> ObjectReader::ReadInstance(const Json& j) {
    static const char* const keys[] = {"template", "name", "id", "tag", "layer", "active",
                                       "position", "rotation", "scale", "overrides"};
    CheckKeys(j, keys);
    std::string path;
    {
        PathScope scope(*this, "template");
        // ReadObject has already found this key, so the pointer is not null.
        Serializer<std::string>::Read(*FindMember(j, "template"), path, *this);
        RequireFile(path, ".template.json", "template");
    }
    SceneObject& prototype = m_Store.LoadTemplateOrThrow(path);
    // The changes below go to the clone, and the prototype remains as loaded for other users. The
    // clone has its field values already; fields from overrides are queued and written over them
    // in ReadFields.
    auto object = CloneDetached(prototype);
    if (const Json* name = FindMember(j, "name")) {
        PathScope scope(*this, "name");
        std::string text;
        Serializer<std::string>::Read(*name, text, *this);
        object->SetName(text);
    }
    ReadCommon(j, *object);
    // Overrides come after the common keys, so an override without a path that sets "active" wins
    // over the instance's own "active".
    ForEachOf(j, "overrides", "expected an array of overrides", [&](const Json& o) { ReadOverride(o, *object); });
    return object;
}

// Changes one object of the clone: its active state, the fields of one of its components, or both.
void ObjectReader::ReadOverride(const Json& j, SceneObject& root) {
    if (!j.is_object()) Fail("expected an override: {\"path\": ..., \"component\": ..., \"fields\": {...}}");
    static const char* const keys[] = {"path", "component", "index", "active", "fields"};
    CheckKeys(j, keys);
    SceneObject* target = &root;
    if (const Json* path = FindMember(j, "path")) {
        PathScope scope(*this, "path");
        if (!path->is_string()) Fail("expected a path of child names");
        const std::string& text = path->get_ref<const std::string&>();
        // A missing or empty path means the root of the instance.
        if (!text.empty()) target = root.FindChild(text);
        if (!target) Fail("a child of the template named '" + text + "'");
    }
    if (const Json* v = FindMember(j, "active")) {
        bool active = true;
        PathScope scope(*this, "active");
        Serializer<bool>::Read(*v, active, *this);
        target->SetActive(active);
    }
    const Json* fields = FindMember(j, "fields");
    const Json* typeName = FindMember(j, "component");
    // An override may do no more than switch the object on or off. "fields" without "component"
    // goes on and is refused below.
    if (!fields && !typeName) return;
    Component* component = nullptr;
    int index = 0;
    if (const Json* v = FindMember(j, "index")) {
        PathScope scope(*this, "index");
        Serializer<int>::Read(*v, index, *this);
    }
    {
        PathScope scope(*this, "component");
        if (!typeName || !typeName->is_string()) Fail("expected the type name of the component to change");
        const std::string& name = typeName->get_ref<const std::string&>();
        const TypeInfo* type = TypeRegistry::Find(name);
        if (!type) Fail("a component type; there is none named '" + name + "'");
        // Counts matching components only, as `seen` is not touched when IsA fails. With
        // components A, B, A and index 1, the first A compares 0 and raises the count, B is passed
        // over, and the second A compares 1 and is taken. A negative index matches nothing and is
        // refused.
        int seen = 0;
        for (Component* c : target->GetComponents())
            if (c->GetType().IsA(*type) && seen++ == index) {
                component = c;
                break;
            }
        if (!component) Fail("a component of type '" + type->fullName + "' on '" + target->GetName() + "'");
    }
    if (fields) {
        PathScope scope(*this, "fields");
        // The component's own type is used, not the one named in the file, so fields that only the
        // actual type has can be set as well.
        m_Pending.push_back({component, &component->GetType(), fields, PathParts()});
    }
}

}  // namespace Engine
