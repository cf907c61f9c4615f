/*
 * Keeps the object tree and its components consistent while nodes change owner. An object is held
 * by one list, its parent's children or its scene's roots, and a move takes the unique_ptr out of
 * one list and puts it in another. The parent pointer and the scene pointers of the subtree are
 * set next, and the world is asked to refresh liveness last, when the tree is whole again.
 * Attaching a component or changing the active flag ends in the same refresh, which is skipped
 * while no world is attached.
 */
#include "engine/core/SceneObject.h"

#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"

#include <algorithm>

namespace Engine {

SceneObject::SceneObject(std::string name) : Object(std::move(name)) {
    auto transform = std::make_unique<Transform>();
    // Attached before any other component, so the transform is first in the list and the last one
    // destroyed.
    m_Transform = transform.get();
    Attach(std::move(transform));
}

SceneObject::~SceneObject() {
    // Children first, then components in reverse order of adding (the transform last).
    m_Children.clear();
    // The view holds raw pointers to the components about to die; once it is empty, a lookup made
    // from a component's destructor finds nothing.
    m_ComponentView.clear();
    while (!m_Components.empty()) m_Components.pop_back();
}

void SceneObject::SetLayer(int layer) {
    if (layer < 0 || layer > 31) {
        Log::Error(fmt::format("A layer must be from 0 to 31; {} was refused.", layer), this);
        return;
    }
    m_Layer = layer;
}

bool SceneObject::IsActiveInHierarchy() const {
    for (const SceneObject* o = this; o; o = o->m_Parent)
        if (!o->m_ActiveSelf) return false;
    return true;
}

void SceneObject::SetActive(bool active) {
    if (m_ActiveSelf == active) return;
    m_ActiveSelf = active;
    if (m_Scene && m_Scene->GetWorld()) m_Scene->GetWorld()->RefreshLiveness(*this);
}

Component* SceneObject::AddComponent(const TypeInfo& type) {
    if (type.kind != TypeKind::Component || !type.createObject) return nullptr;
    std::unique_ptr<Object> made = type.createObject();
    auto* component = dynamic_cast<Component*>(made.get());
    if (!component) return nullptr;
    // Released only after the cast has succeeded; until then `made` still owns the object and
    // deletes it on the early return.
    made.release();
    return &Attach(std::unique_ptr<Component>(component));
}

Component& SceneObject::Attach(std::unique_ptr<Component> component) {
    Component& ref = *component;
    ref.m_SceneObject = this;
    if (ref.GetName().empty()) ref.SetName(GetName());
    // The raw pointer is read before the move empties `component`. Both lists grow in the same
    // order, and GetComponent returns the first match in it.
    m_ComponentView.push_back(component.get());
    m_Components.push_back(std::move(component));
    if (m_Scene && m_Scene->GetWorld()) m_Scene->GetWorld()->RefreshLiveness(ref);
    return ref;
}

SceneObject& SceneObject::CreateChild(std::string name) {
    return AddChild(std::make_unique<SceneObject>(std::move(name)));
}

SceneObject& SceneObject::AddChild(std::unique_ptr<SceneObject> child) {
    SceneObject& ref = *child;
    child->m_Parent = this;
    m_Children.push_back(std::move(child));
    ref.SetSceneRecursive(m_Scene);
    if (m_Scene && m_Scene->GetWorld()) m_Scene->GetWorld()->RefreshLiveness(ref);
    return ref;
}

void SceneObject::SetSceneRecursive(Scene* scene) {
    m_Scene = scene;
    for (auto& child : m_Children) child->SetSceneRecursive(scene);
}

// The parent is tested first because a child in a scene has both pointers set, yet only its
// parent's list owns it.
std::vector<std::unique_ptr<SceneObject>>* SceneObject::OwnerList() {
    return m_Parent ? &m_Parent->m_Children : m_Scene ? &m_Scene->m_Roots : nullptr;
}

// The caller must keep the result: dropping it destroys this object. m_Scene still names the old
// scene until the caller sets a new one.
std::unique_ptr<SceneObject> SceneObject::DetachFromOwner() {
    auto* siblings = OwnerList();
    if (!siblings) return nullptr;
    auto it = std::find_if(siblings->begin(), siblings->end(), [this](const auto& p) { return p.get() == this; });
    if (it == siblings->end()) return nullptr;
    // Moved out before the erase, which would otherwise destroy this object in the middle of its
    // own method.
    std::unique_ptr<SceneObject> owned = std::move(*it);
    siblings->erase(it);
    m_Parent = nullptr;
    return owned;
}

void SceneObject::SetParent(SceneObject* parent, bool worldPositionStays) {
    if (parent == m_Parent) return;
    // The walk starts at the new parent itself, so making an object its own parent is refused too.
    for (SceneObject* p = parent; p; p = p->m_Parent) {
        if (p == this) {
            Log::Error(fmt::format("'{}' can't become a child of its own descendant '{}'.", GetName(), parent->GetName()), this);
            return;
        }
    }
    if (!m_Parent && !m_Scene) {
        Log::Error(fmt::format("'{}' is owned by nothing (a template prototype) and can't be re-parented.", GetName()), this);
        return;
    }
    // World placement has to be read while the old parent chain is still in place.
    Vector3 position = m_Transform->GetPosition();
    Quaternion rotation = m_Transform->GetRotation();
    Vector3 scale = m_Transform->GetLossyScale();
    Scene* targetScene = parent ? parent->m_Scene : m_Scene;
    std::unique_ptr<SceneObject> owned = DetachFromOwner();
    if (!owned) return;
    if (parent) {
        owned->m_Parent = parent;
        parent->m_Children.push_back(std::move(owned));
    } else {
        targetScene->m_Roots.push_back(std::move(owned));
    }
    SetSceneRecursive(targetScene);
    if (worldPositionStays) {
        m_Transform->SetPosition(position);
        m_Transform->SetRotation(rotation);
        // The parent's scale as seen along this object's own (new local) axes: the lossy scale with
        // a unit local scale. Dividing by the parent's lossy scale axis by axis is wrong when this
        // object is turned relative to a non-uniformly scaled parent.
        m_Transform->SetLocalScale(Vector3::One());
        Vector3 parentScale = m_Transform->GetLossyScale();
        // A wanted scale of 6 under a parent scale of 2 gives a local scale of 3. With a parent
        // scale of 0 there is no quotient, so the wanted scale is used as it is.
        auto safe = [](float s, float p) { return p != 0 ? s / p : s; };
        m_Transform->SetLocalScale(Vector3(safe(scale.x, parentScale.x), safe(scale.y, parentScale.y),
                                           safe(scale.z, parentScale.z)));
    }
    if (m_Scene && m_Scene->GetWorld()) m_Scene->GetWorld()->RefreshLiveness(*this);
}

// Takes one name per turn: "a/b" looks for "a" here, then "b" under it. An empty path returns this
// object. Among children of the same name only the first is followed, so "a/b" fails if just the
// second "a" has a "b".
SceneObject* SceneObject::FindChild(std::string_view path) const {
    const SceneObject* current = this;
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view name = path.substr(0, slash);
        const SceneObject* next = nullptr;
        for (const auto& child : current->m_Children)
            if (child->GetName() == name) {
                next = child.get();
                break;
            }
        if (!next) return nullptr;
        current = next;
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    }
    return const_cast<SceneObject*>(current);
}

size_t SceneObject::GetSiblingIndex() const {
    // With neither parent nor scene the search runs over its own children, which never include it,
    // so the result is 0.
    const auto& siblings = m_Parent ? m_Parent->m_Children : m_Scene ? m_Scene->Roots() : m_Children;
    for (size_t i = 0; i < siblings.size(); ++i)
        if (siblings[i].get() == this) return i;
    return 0;
}

void SceneObject::SetAsLastSibling() {
    auto* siblings = OwnerList();
    if (!siblings) return;
    auto it = std::find_if(siblings->begin(), siblings->end(), [this](const auto& p) { return p.get() == this; });
    // Rotating from B turns A, B, C, D into A, C, D, B: the others keep their order.
    if (it != siblings->end()) std::rotate(it, it + 1, siblings->end());
}

void SceneObject::KeepAcrossSceneLoads() {
    if (!m_Scene || !m_Scene->GetWorld()) return;
    World& world = *m_Scene->GetWorld();
    if (m_Scene == &world.PersistentScene()) return;
    // Moving to the root first keeps the world placement, which detaching alone would not.
    if (m_Parent) SetParent(nullptr, true);
    std::unique_ptr<SceneObject> owned = DetachFromOwner();
    if (owned) world.PersistentScene().AddRoot(std::move(owned));
}

void SceneObject::OnDestroyRequested() {
    SetDestroying();
    World* world = m_Scene ? m_Scene->GetWorld() : World::TryCurrent();
    if (world) world->RequestDestroy(*this);
}

}  // namespace Engine
