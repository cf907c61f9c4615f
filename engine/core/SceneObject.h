#pragma once
// SceneObject: a named node of a scene with a tag, a layer (0..31), an active flag, components and
// one Transform. The parent owns its children; a scene owns its root objects.
//
// A scene object outside any live scene (a template prototype, or one being built by a loader) is
// inert: adding components or activating it runs no hooks. Hooks run once it enters a live scene.
// Changing the children of an object while the world walks it (activation, destruction) is refused
// with an error.
#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

class Scene;
class Transform;
struct TypeInfo;

class SceneObject final : public Object {
public:
    explicit SceneObject(std::string name = "SceneObject");
    ~SceneObject() override;

    Transform& GetTransform() const { return *m_Transform; }
    Scene* GetScene() const { return m_Scene; }

    const std::string& GetTag() const { return m_Tag; }
    void SetTag(std::string tag) { m_Tag = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return m_Tag == tag; }
    int GetLayer() const { return m_Layer; }
    // Layers are 0..31; others are refused with an error.
    void SetLayer(int layer);

    bool IsActiveSelf() const { return m_ActiveSelf; }
    bool IsActiveInHierarchy() const;
    void SetActive(bool active);

    // Components. AddComponent runs the new component's hooks at once when the object is live.
    template <class T>
    T& AddComponent() {
        auto owned = std::make_unique<T>();
        T& ref = *owned;
        Attach(std::move(owned));
        return ref;
    }
    Component* AddComponent(const TypeInfo& type);
    Component& AddComponent(std::unique_ptr<Component> component) { return Attach(std::move(component)); }
    const std::vector<Component*>& GetComponents() const { return m_ComponentView; }

    template <class T>
    T* GetComponent() const {
        for (Component* c : m_ComponentView)
            if (auto* t = CastTo<T>(c)) return t;
        return nullptr;
    }
    template <class T>
    void GetComponents(std::vector<T*>& out) const {
        for (Component* c : m_ComponentView)
            if (auto* t = CastTo<T>(c)) out.push_back(t);
    }
    // This object first, then descendants depth first.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !IsActiveInHierarchy()) return nullptr;
        if (auto* t = GetComponent<T>()) return t;
        for (const auto& child : m_Children)
            if (auto* t = child->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        if (!includeInactive && !IsActiveInHierarchy()) return;
        GetComponents(out);
        for (const auto& child : m_Children) child->GetComponentsInChildren(out, includeInactive);
    }
    // This object first, then its parents.
    template <class T>
    T* GetComponentInParent(bool includeInactive = false) const {
        for (const SceneObject* o = this; o; o = o->m_Parent)
            if (includeInactive || o->IsActiveInHierarchy())
                if (auto* t = o->GetComponent<T>()) return t;
        return nullptr;
    }

    // Hierarchy.
    SceneObject* GetParent() const { return m_Parent; }
    size_t ChildCount() const { return m_Children.size(); }
    SceneObject& GetChild(size_t index) const { return *m_Children.at(index); }
    const std::vector<std::unique_ptr<SceneObject>>& Children() const { return m_Children; }
    // Adds a new child object (inert while this object is inert).
    SceneObject& CreateChild(std::string name);
    // Takes an object made elsewhere (detached) as the last child; it keeps its local placement.
    SceneObject& AddChild(std::unique_ptr<SceneObject> child);
    // Moves this object under `parent` (nullptr: to the root of its scene). With
    // worldPositionStays the world placement is kept, else the local one.
    void SetParent(SceneObject* parent, bool worldPositionStays = true);
    SceneObject* FindChild(std::string_view path) const;
    size_t GetSiblingIndex() const;
    // Moves this object to the end of its siblings (its parent's children, or its scene's roots),
    // keeping its placement: it is then drawn after, so over, the others (UI draws in hierarchy order).
    void SetAsLastSibling();

    // Moves this root object into the world's persistent scene, which survives scene loads.
    // A child is first detached to the root.
    void KeepAcrossSceneLoads();

private:
    friend class Scene;
    friend class World;
    friend class Transform;
    Component& Attach(std::unique_ptr<Component> component);
    void SetSceneRecursive(Scene* scene);
    std::unique_ptr<SceneObject> DetachFromOwner();
    // The list that owns this object: its parent's children or its scene's roots (null for none).
    std::vector<std::unique_ptr<SceneObject>>* OwnerList();
    void OnDestroyRequested() override;

    std::string m_Tag = "Untagged";
    int m_Layer = 0;
    bool m_ActiveSelf = true;
    Scene* m_Scene = nullptr;
    SceneObject* m_Parent = nullptr;
    Transform* m_Transform = nullptr;
    std::vector<std::unique_ptr<Component>> m_Components;
    std::vector<Component*> m_ComponentView;
    std::vector<std::unique_ptr<SceneObject>> m_Children;
    int64_t m_RemovalSlot = -1;  // while the world removes a batch of destroyed objects
};

template <class T>
T* Component::GetComponent() const {
    return m_SceneObject->GetComponent<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return m_SceneObject->GetComponentInChildren<T>(includeInactive);
}
template <class T>
T* Component::GetComponentInParent(bool includeInactive) const {
    return m_SceneObject->GetComponentInParent<T>(includeInactive);
}
template <class T>
void Component::GetComponents(std::vector<T*>& out) const {
    m_SceneObject->GetComponents(out);
}
template <class T>
void Component::GetComponentsInChildren(std::vector<T*>& out, bool includeInactive) const {
    m_SceneObject->GetComponentsInChildren(out, includeInactive);
}

}  // namespace Engine
