#pragma once
// Object: the base of everything the engine owns and names (scene objects, components, data assets).
// Ref<T>: a weak handle to an Object that reads as empty once the object is gone.
//
// Lifetime rules
// - Owners hold objects in std::unique_ptr (a scene or parent owns its scene objects, a scene object
//   its components, the asset store its data assets). Everyone else holds Ref<T>.
// - Object::Destroy() only marks; the object is removed at the end of the frame. Until then it is
//   alive and its Refs resolve. IsDestroying() tells that it is marked.
// - A Ref is a small value {slot, generation}: slot 0 means none; a slot is reused with a new
//   generation, so a stale Ref fails cleanly and never reaches a newer object.
#include "engine/log/Assert.h"
#include "engine/log/Log.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>

namespace Engine {

struct TypeInfo;

class Object : public ILogContext {
public:
    Object();
    explicit Object(std::string name);
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    const std::string& GetName() const { return m_Name; }
    void SetName(std::string name) { m_Name = std::move(name); }
    // Unique for the life of the process; never reused.
    int64_t GetInstanceID() const { return m_InstanceId; }
    // "Name (Full.Type.Name)": the form messages use for an object.
    std::string ToString() const override;
    // The registered type of this object (the registry falls back to the C++ name).
    const TypeInfo& GetType() const;
    // Short and full type names as messages use them ("IntResource", "Tovik.Framework....IntResource").
    std::string_view TypeShortName() const;
    std::string_view TypeFullName() const;

    // Marks the object for removal at the end of the frame (scene objects take their subtree and
    // components along; data assets are unloaded). Safe on null and on already-marked objects.
    static void Destroy(Object* object);
    bool IsDestroying() const { return m_Destroying; }

    // Engine hide flags; 1 hides the object from object listings.
    int GetHideFlags() const { return m_HideFlags; }
    void SetHideFlags(int flags) { m_HideFlags = flags; }

    // Slot of this object in the handle table (for Ref).
    uint32_t HandleSlot() const { return m_Slot; }
    uint32_t HandleGeneration() const { return m_Generation; }

protected:
    // Called by Destroy() after marking; subclasses route the request to their owner.
    virtual void OnDestroyRequested() {}
    void SetDestroying() { m_Destroying = true; }

private:
    friend class ObjectTable;
    friend class World;  // marks a destroyed subtree (SetDestroying) without asking each object
    std::string m_Name;
    int64_t m_InstanceId;
    uint32_t m_Slot = 0;
    uint32_t m_Generation = 0;
    int m_HideFlags = 0;
    bool m_Destroying = false;
};

// The object as a T, or null, as dynamic_cast gives it. For a final T only an object of exactly
// that type is one, so a comparison of types answers: lookups try every component of an object and
// most tries fail, where dynamic_cast walks the object's bases. The type records are compared by
// address: the program is linked from static libraries, so each type has one record, and the
// library's equality would compare the names character by character on every miss.
template <class T, class From>
T* CastTo(From* object) {
    using Target = std::remove_cv_t<T>;
    if constexpr (std::is_final_v<Target> && std::is_base_of_v<From, Target> && !std::is_same_v<From, Target>)
        return object && &typeid(*object) == &typeid(Target) ? static_cast<T*>(object) : nullptr;
    else
        return dynamic_cast<T*>(object);
}

// The table behind Ref: maps {slot, generation} to a live object.
class ObjectTable {
public:
    static Object* Resolve(uint32_t slot, uint32_t generation);
    static size_t LiveCount();

private:
    friend class Object;
    static void Add(Object& object);
    static void Remove(Object& object);
};

// Weak handle. Empty when default-made, made from nullptr, or once its object is gone.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object) {  // NOLINT: implicit from a pointer, like a nullable reference
        if (object) {
            m_Slot = object->HandleSlot();
            m_Generation = object->HandleGeneration();
        }
    }
    Ref(T& object) : Ref(&object) {}
    template <class U>
        requires std::is_convertible_v<U*, T*>
    Ref(const Ref<U>& other) : Ref(other.Get()) {}

    T* Get() const {
        if (m_Slot == 0) return nullptr;
        return static_cast<T*>(ObjectTable::Resolve(m_Slot, m_Generation));
    }
    // Reaching through a Ref that names nothing (never set, or its object gone) is a caller's
    // error: check the Ref first where the object may be gone.
    T* operator->() const { return Live(); }
    T& operator*() const { return *Live(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool IsEmpty() const { return Get() == nullptr; }
    void Reset() { m_Slot = m_Generation = 0; }

    // A Ref of another type to the same object, empty when the object is not a U.
    template <class U>
    Ref<U> As() const {
        return Ref<U>(dynamic_cast<U*>(Get()));
    }

    friend bool operator==(const Ref& a, const Ref& b) { return a.Get() == b.Get(); }
    friend bool operator==(const Ref& a, std::nullptr_t) { return a.Get() == nullptr; }
    friend bool operator==(const Ref& a, const T* b) { return a.Get() == b; }

private:
    T* Live() const {
        T* object = Get();
        SARVO_ASSERT(object, "a Ref that names no live object (slot {}, generation {}) was dereferenced", m_Slot,
                     m_Generation);
        return object;
    }

    uint32_t m_Slot = 0;
    uint32_t m_Generation = 0;
};

// True when the object exists and is not gone ("an engine object that was destroyed counts as empty").
template <class T>
bool IsAlive(const Ref<T>& ref) {
    return ref.Get() != nullptr;
}

}  // namespace Engine
