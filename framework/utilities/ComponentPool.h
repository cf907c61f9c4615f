#pragma once
// Pools of components that park their idle items under a parent and switch the items' scene
// objects on and off through small plug-ins.
//
// ComponentPool<T>: an EngineObjectPool of components. Handing out names the item, calls the
//   plug-in's InitializeItem and, when the item sits under m_PoolParent, detaches it to the scene
//   root; returning calls the plug-in's FinalizeItem and parents the item under m_PoolParent (when
//   set). m_WorldTransformStays keeps world placement through both moves. With controlActivation
//   the plug-in is ActivationPlugin<T>::Instance() (lent items active, returned ones inactive).
// ComponentPoolComponent<T>: a component holding a ComponentPool<T> built when it is created, from
//   m_Template (named after the template), m_Capacity and PoolParent() (its own transform), with
//   world placement kept, filled with m_InitialFill parked items.
#include "framework/utilities/ObjectPool.h"

#include "engine/core/TypeRegistry.h"

#include <memory>

namespace Tovik::Framework::Collections {

template <class T>
class IComponentPoolPlugin {
public:
    virtual ~IComponentPoolPlugin() = default;
    virtual void InitializeItem(T* item) = 0;  // on hand-out
    virtual void FinalizeItem(T* item) = 0;    // on return
};

namespace Plugins {

// Activates a lent item's scene object and deactivates a returned one's.
template <class T>
class ActivationPlugin final : public IComponentPoolPlugin<T> {
public:
    static ActivationPlugin& Instance() {
        static ActivationPlugin instance;
        return instance;
    }
    void InitializeItem(T* item) override { item->GetSceneObject().SetActive(true); }
    void FinalizeItem(T* item) override { item->GetSceneObject().SetActive(false); }
};

// Activates a lent item's scene object; returning leaves it as it is.
template <class T>
class GetActivationPlugin final : public IComponentPoolPlugin<T> {
public:
    static GetActivationPlugin& Instance() {
        static GetActivationPlugin instance;
        return instance;
    }
    void InitializeItem(T* item) override { item->GetSceneObject().SetActive(true); }
    void FinalizeItem(T*) override {}
};

// Deactivates a returned item's scene object; handing out leaves it as it is.
template <class T>
class PoolDeactivationPlugin final : public IComponentPoolPlugin<T> {
public:
    static PoolDeactivationPlugin& Instance() {
        static PoolDeactivationPlugin instance;
        return instance;
    }
    void InitializeItem(T*) override {}
    void FinalizeItem(T* item) override { item->GetSceneObject().SetActive(false); }
};

}  // namespace Plugins

template <class T>
class ComponentPool : public EngineObjectPool<T> {
    static_assert(std::is_base_of_v<Engine::Component, T>, "a component pool holds components");

public:
    using Item = T*;

    ComponentPool(int capacity, T* prototype, std::string initialName, bool controlActivation, Engine::Transform* poolParent)
        : EngineObjectPool<T>(capacity, prototype, std::move(initialName)),
          m_PoolParent(poolParent),
          m_Plugin(ActivationFor(controlActivation)) {}
    ComponentPool(std::span<T* const> initialItems, T* prototype, std::string initialName, bool controlActivation,
                  Engine::Transform* poolParent)
        : EngineObjectPool<T>(initialItems, prototype, std::move(initialName)),
          m_PoolParent(poolParent),
          m_Plugin(ActivationFor(controlActivation)) {}
    ComponentPool(int capacity, T* prototype, IComponentPoolPlugin<T>* plugin, std::string initialName,
                  Engine::Transform* poolParent)
        : EngineObjectPool<T>(capacity, prototype, std::move(initialName)), m_PoolParent(poolParent), m_Plugin(plugin) {}
    ComponentPool(std::span<T* const> initialItems, T* prototype, IComponentPoolPlugin<T>* plugin, std::string initialName,
                  Engine::Transform* poolParent)
        : EngineObjectPool<T>(initialItems, prototype, std::move(initialName)), m_PoolParent(poolParent), m_Plugin(plugin) {}

    Engine::Ref<Engine::Transform> m_PoolParent;  // may be none
    IComponentPoolPlugin<T>* m_Plugin = nullptr;  // may be none

protected:
    void DoOnGetObject(Item item) override {
        EngineObjectPool<T>::DoOnGetObject(item);
        if (m_Plugin) m_Plugin->InitializeItem(item);
        Engine::Transform* parent = m_PoolParent.Get();
        Engine::SceneObject& object = item->GetSceneObject();
        if (parent && object.GetParent() == &parent->GetSceneObject())
            object.SetParent(nullptr, this->m_WorldTransformStays);
    }
    void DoOnPoolObject(Item item) override {
        if (m_Plugin) m_Plugin->FinalizeItem(item);
        if (Engine::Transform* parent = m_PoolParent.Get())
            item->GetSceneObject().SetParent(&parent->GetSceneObject(), this->m_WorldTransformStays);
    }

private:
    static IComponentPoolPlugin<T>* ActivationFor(bool controlActivation) {
        return controlActivation ? &Plugins::ActivationPlugin<T>::Instance() : nullptr;
    }
};

template <class T>
class ComponentPoolComponent : public Engine::Component {
public:
    virtual bool ControlActivation() const { return true; }
    virtual Engine::Transform* PoolParent() { return &GetTransform(); }
    virtual T* GetObject() { return m_Pool->GetObject(); }
    virtual void PoolObject(T* component) { m_Pool->PoolObject(component); }
    virtual void FillPool(std::span<T* const> components) { m_Pool->FillPool(components); }

    ComponentPool<T>* Pool() const { return m_Pool.get(); }

    static void RegisterFields(Engine::FieldList<ComponentPoolComponent>& f) {
        f.Add("m_Template", &ComponentPoolComponent::m_Template)
            .Add("m_Capacity", &ComponentPoolComponent::m_Capacity)
            .Add("m_InitialFill", &ComponentPoolComponent::m_InitialFill);
    }

protected:
    void OnCreate() override {
        T* prototype = m_Template.Get();
        m_Pool = std::make_unique<ComponentPool<T>>(m_Capacity, prototype,
                                                    prototype ? prototype->GetSceneObject().GetName() : std::string(),
                                                    ControlActivation(), PoolParent());
        m_Pool->m_WorldTransformStays = true;
        m_Pool->FillPool(m_InitialFill);
    }

    Engine::Ref<T> m_Template;
    int m_Capacity = 20;
    int m_InitialFill = 5;
    std::unique_ptr<ComponentPool<T>> m_Pool;
};

}  // namespace Tovik::Framework::Collections
