/*
 * Copies a tree of scene objects in two passes. The first builds the objects and their components
 * and notes each original with its copy in one map; the second copies the component fields and
 * hands the map to every field copier, so that references can be redirected. The passes can't be
 * merged, since a field may refer to an object that comes later in the tree. Both Instantiate
 * overloads work on the detached result and attach it as their last step.
 */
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

// References to objects of the copied tree go to their copies; references outside it stay.
class CopyMap final : public CopyContext {
public:
    std::unordered_map<const Object*, Object*> copies;
    Object* MapReference(Object* original) override {
        auto it = copies.find(original);
        return it != copies.end() ? it->second : original;
    }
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
        // The new object already has its own Transform, which was filled and mapped above.
        if (c == &st) continue;
        const TypeInfo& type = c->GetType();
        // A component refused here is missing from the map too, so references to it from inside
        // the tree keep pointing at the original's component.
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
    CopyMap map;
    std::vector<std::pair<const Component*, Component*>> components;
    auto copy = CopyStructure(original, map.copies, components);
    for (const auto& pair : components) {
        const Component* from = pair.first;
        Component* to = pair.second;
        from->GetType().ForEachField([&](const FieldInfo& f) { f.copy(from, to, map); });
    }
    return copy;
}

SceneObject& Instantiate(const SceneObject& original, const Vector3& position, const Quaternion& rotation,
                         SceneObject* parent) {
    auto copy = CloneDetached(original);
    Transform& t = copy->GetTransform();
    if (parent) {
        Transform& p = parent->GetTransform();
        // World placement has to be turned into local placement. Under an unrotated, unscaled
        // parent at (10, 0, 0), world (12, 0, 0) becomes local (2, 0, 0).
        t.SetLocalPosition(p.InverseTransformPoint(position));
        // World rotation is the parent's times the local one, so the parent's inverse goes on the
        // left.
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
