#pragma once
// Object pools: finished objects are kept for reuse instead of being destroyed and made again.
//
// BaseObjectPool<T>: a last-in-first-out stack of idle items. GetObject() hands out the top item
//   (the one returned last), or makes a new one with CreateObject() when the stack is empty, then
//   calls DoOnGetObject; PoolObject(item) stacks it and calls DoOnPoolObject. The capacity only
//   sizes the stack at first: the pool has no upper bound. FillPool(count) makes and returns
//   `count` items; FillPool(items) returns each in order. Items given to a constructor are stacked
//   as they are (the last one is handed out first), without DoOnPoolObject.
// ObjectPool<T>: plain objects, made with T's default constructor and shared with the caller
//   (items are std::shared_ptr<T>).
// EngineObjectPool<T>: copies of a template scene object or component (items are T*, the engine
//   owns them); m_InitialName names every item handed out (empty leaves names alone). Making an
//   item without a template throws InvalidOperationException (TemplateMissingMessage), the pool
//   unchanged.
//
// Returning an item that is already in the pool is refused with InvalidOperationException
// (AlreadyPooledMessage), the pool unchanged: stacked twice, it would be handed to two owners. An
// engine item destroyed while it waits in the pool is skipped when its turn comes. The pools never
// destroy items. Getting and returning allocate nothing once the stack has grown to its working
// size (the membership check is a scan of the stack).
#include "engine/assets/Instantiate.h"
#include "engine/core/Component.h"
#include "engine/core/Exceptions.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"

#include <memory>
#include <span>
#include <string>
#include <type_traits>
#include <vector>

namespace Tovik::Framework::Collections {

inline constexpr const char* TemplateMissingMessage =
    "The Engine Object Pool's template is null! Assign a template and continue again.";
inline constexpr const char* AlreadyPooledMessage =
    "The object is already in the pool; returning it again would hand it to two owners.";

namespace Detail {

// How a pool holds its items: engine objects by weak reference (handed out as T*), plain objects
// shared with the caller.
template <class T, bool = std::is_base_of_v<Engine::Object, T>>
struct PoolItem {
    using Handle = T*;
    using Stored = Engine::Ref<T>;
    static Handle Resolve(const Stored& stored) { return stored.Get(); }
    static Stored Keep(Handle item) { return Stored(item); }
};

template <class T>
struct PoolItem<T, false> {
    using Handle = std::shared_ptr<T>;
    using Stored = Handle;
    static const Handle& Resolve(const Stored& stored) { return stored; }
    static const Stored& Keep(const Handle& item) { return item; }
};

// A copy of a scene object with no parent (world placement kept when asked).
Engine::SceneObject& CopySceneObject(const Engine::SceneObject& original, bool worldTransformStays);

template <class T>
T* CopyEngineObject(const T& original, bool worldTransformStays) {
    if constexpr (std::is_same_v<T, Engine::SceneObject>) {
        return &CopySceneObject(original, worldTransformStays);
    } else {
        // The copy's component at the template's place among its object's components.
        const Engine::SceneObject& holder = original.GetSceneObject();
        Engine::SceneObject& copy = CopySceneObject(holder, worldTransformStays);
        const auto& mine = holder.GetComponents();
        const auto& theirs = copy.GetComponents();
        for (size_t i = 0; i < mine.size() && i < theirs.size(); ++i)
            if (mine[i] == &original) return dynamic_cast<T*>(theirs[i]);
        return copy.GetComponent<T>();
    }
}

inline Engine::SceneObject& SceneObjectOf(Engine::SceneObject& item) { return item; }
inline Engine::SceneObject& SceneObjectOf(Engine::Component& item) { return item.GetSceneObject(); }

// Names an item: a scene object, or a component and its scene object. A name that is already
// right is left alone, so lending a named item again copies no string.
inline void Rename(Engine::Object& item, const std::string& name) {
    if (item.GetName() != name) item.SetName(name);
}
inline void Rename(Engine::Component& item, const std::string& name) {
    Rename(static_cast<Engine::Object&>(item), name);
    Rename(static_cast<Engine::Object&>(item.GetSceneObject()), name);
}

}  // namespace Detail

template <class T>
class BaseObjectPool {
public:
    using Item = typename Detail::PoolItem<T>::Handle;

    explicit BaseObjectPool(int capacity) {
        if (capacity < 0) throw Engine::ArgumentOutOfRangeException("capacity");
        m_Pool.reserve(static_cast<size_t>(capacity));
    }
    explicit BaseObjectPool(std::span<const Item> initialItems) {
        m_Pool.reserve(initialItems.size());
        for (const Item& item : initialItems) {
            Refuse(item);
            m_Pool.push_back(Detail::PoolItem<T>::Keep(item));
        }
    }
    virtual ~BaseObjectPool() = default;
    BaseObjectPool(const BaseObjectPool&) = delete;
    BaseObjectPool& operator=(const BaseObjectPool&) = delete;

    void FillPool(int count) {
        for (int i = 0; i < count; ++i) PoolObject(CreateObject());
    }
    void FillPool(std::span<const Item> items) {
        for (const Item& item : items) PoolObject(item);
    }

    Item GetObject() {
        Item item{};
        while (!item && !m_Pool.empty()) {
            item = Detail::PoolItem<T>::Resolve(m_Pool.back());
            m_Pool.pop_back();
        }
        if (!item) item = CreateObject();
        DoOnGetObject(item);
        return item;
    }

    void PoolObject(Item item) {
        Refuse(item);
        m_Pool.push_back(Detail::PoolItem<T>::Keep(item));
        DoOnPoolObject(item);
    }

    // Idle items (destroyed engine items still waiting count until their turn comes).
    size_t Count() const { return m_Pool.size(); }
    bool Contains(const Item& item) const {
        for (const auto& stored : m_Pool)
            if (Detail::PoolItem<T>::Resolve(stored) == item) return true;
        return false;
    }

protected:
    virtual Item CreateObject() = 0;
    virtual void DoOnGetObject(Item item) {}
    virtual void DoOnPoolObject(Item item) {}

    std::vector<typename Detail::PoolItem<T>::Stored> m_Pool;

private:
    void Refuse(const Item& item) const {
        if (!item) throw Engine::ArgumentNullException("item");
        if (Contains(item)) throw Engine::InvalidOperationException(AlreadyPooledMessage);
    }
};

template <class T>
class ObjectPool : public BaseObjectPool<T> {
public:
    using Item = typename BaseObjectPool<T>::Item;
    using BaseObjectPool<T>::BaseObjectPool;

protected:
    Item CreateObject() override { return std::make_shared<T>(); }
};

template <class T>
class EngineObjectPool : public BaseObjectPool<T> {
    static_assert(std::is_base_of_v<Engine::SceneObject, T> || std::is_base_of_v<Engine::Component, T>,
                  "an engine object pool holds scene objects or components");

public:
    using Item = typename BaseObjectPool<T>::Item;

    EngineObjectPool(int capacity, T* prototype, std::string initialName)
        : BaseObjectPool<T>(capacity), m_Template(prototype), m_InitialName(std::move(initialName)) {}
    EngineObjectPool(std::span<T* const> initialItems, T* prototype, std::string initialName)
        : BaseObjectPool<T>(initialItems), m_Template(prototype), m_InitialName(std::move(initialName)) {}

    Engine::Ref<T> m_Template;
    std::string m_InitialName;
    bool m_WorldTransformStays = false;

protected:
    Item CreateObject() override {
        T* prototype = m_Template.Get();
        if (!prototype) throw Engine::InvalidOperationException(TemplateMissingMessage);
        return Detail::CopyEngineObject(*prototype, m_WorldTransformStays);
    }
    void DoOnGetObject(Item item) override {
        if (!m_InitialName.empty()) Detail::Rename(*item, m_InitialName);
    }
};

}  // namespace Tovik::Framework::Collections
