#include "engine/assets/Instantiate.h"

#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"

#include <unordered_map>
#include <utility>
#include <vector>

namespace Engine {
namespace {

// Fields go through JSON, with references into the copied tree remapped to the copies.
class CopyWriter final : public WriteContext {
public:
    std::vector<const Object*> objects;
    Json WriteReference(const Object* object) override {
        objects.push_back(object);
        return Json{{"$obj", objects.size() - 1}};
    }
};

class CopyReader final : public ReadContext {
public:
    CopyReader(const CopyWriter& writer, const std::unordered_map<const Object*, Object*>& map)
        : ReadContext("(copy)"), m_Writer(writer), m_Map(map) {}
    Object* ResolveReference(const Json& value) override {
        const Json* index = FindMember(value, "$obj");
        if (!index || !index->is_number_unsigned() || index->get<size_t>() >= m_Writer.objects.size())
            Fail("a reference made by the copier");
        const Object* original = m_Writer.objects[index->get<size_t>()];
        auto it = m_Map.find(original);
        return it != m_Map.end() ? it->second : const_cast<Object*>(original);
    }

private:
    const CopyWriter& m_Writer;
    const std::unordered_map<const Object*, Object*>& m_Map;
};

std::unique_ptr<SceneObject> CopyStructure(const SceneObject& source, std::unordered_map<const Object*, Object*>& map,
                                           std::vector<std::pair<const Component*, Component*>>& components) {
    auto copy = std::make_unique<SceneObject>(source.GetName());
    copy->SetTag(source.GetTag());
    copy->SetLayer(source.GetLayer());
    copy->SetHideFlags(source.GetHideFlags());
    if (!source.IsActiveSelf()) copy->SetActive(false);
    const Transform& st = source.GetTransform();
    Transform& ct = copy->GetTransform();
    ct.SetLocalPosition(st.GetLocalPosition());
    ct.SetLocalRotation(st.GetLocalRotation());
    ct.SetLocalScale(st.GetLocalScale());
    map[&source] = copy.get();
    map[&st] = &ct;
    for (Component* c : source.GetComponents()) {
        if (c == &st) continue;
        const TypeInfo& type = c->GetType();
        if (!type.createObject || type.kind != TypeKind::Component) {
            Log::Error(fmt::format("The component {} can't be copied: its type is not registered.", c->ToString()), c);
            continue;
        }
        Component* made = copy->AddComponent(type);
        if (!made) continue;
        made->SetName(c->GetName());
        if (!c->IsEnabled()) made->SetEnabled(false);
        map[c] = made;
        components.emplace_back(c, made);
    }
    for (const auto& child : source.Children()) copy->AddChild(CopyStructure(*child, map, components));
    return copy;
}

}  // namespace

std::unique_ptr<SceneObject> CloneDetached(const SceneObject& original) {
    std::unordered_map<const Object*, Object*> map;
    std::vector<std::pair<const Component*, Component*>> components;
    auto copy = CopyStructure(original, map, components);
    CopyWriter writer;
    CopyReader reader(writer, map);
    for (const auto& pair : components) {
        const Component* from = pair.first;
        Component* to = pair.second;
        from->GetType().ForEachField([&](const FieldInfo& f) {
            Json value = f.write(from, writer);
            f.read(to, value, reader);
        });
    }
    return copy;
}

SceneObject& Instantiate(const SceneObject& original, const Vector3& position, const Quaternion& rotation,
                         SceneObject* parent) {
    auto copy = CloneDetached(original);
    Transform& t = copy->GetTransform();
    if (parent) {
        Transform& p = parent->GetTransform();
        t.SetLocalPosition(p.InverseTransformPoint(position));
        t.SetLocalRotation(Quaternion::Inverse(p.GetRotation()) * rotation);
        return parent->AddChild(std::move(copy));
    }
    t.SetLocalPosition(position);
    t.SetLocalRotation(rotation);
    return World::Current().ActiveScene().AddRoot(std::move(copy));
}

SceneObject& Instantiate(const SceneObject& original, SceneObject* parent) {
    auto copy = CloneDetached(original);
    if (parent) return parent->AddChild(std::move(copy));
    return World::Current().ActiveScene().AddRoot(std::move(copy));
}

}  // namespace Engine
