#pragma once
// InterfaceRef<I>: a stored reference to an engine object that implements the interface I (a
// condition, a switchable thing), where the field's type cannot name a class. It reads as the
// object when that implements I, or, for a scene object, as its first component that does (as
// HolderOf does); empty when the reference is empty or its object is gone.
//
// Stored as any reference ({"ref": ...}, {"asset": ...}, null). Reading refuses an object that is
// not an I, naming the file and the place, so a scene cannot hold a reference that would be
// useless at run time.
#include "framework/events/RegisterData.h"
#include "framework/events/TypeName.h"

#include "engine/core/Exceptions.h"
#include "engine/core/Object.h"
#include "engine/core/TypeRegistry.h"

#include <typeinfo>

namespace Tovik::Framework::GenericEventSystem {

template <class I>
class InterfaceRef {
public:
    InterfaceRef() = default;
    InterfaceRef(std::nullptr_t) {}  // NOLINT: implicit, like Ref
    // `object` must implement I (or, for a scene object, have a component that does).
    InterfaceRef(Engine::Object* object) : m_Object(object) {}  // NOLINT: implicit, like Ref

    I* Get() const { return HolderOf<I>(m_Object); }
    // Get() for a reference that must be an I when set (one made in code can be anything): none
    // when empty, InvalidCastException naming the object when it is not an I.
    I* GetChecked() const {
        if (!m_Object) return nullptr;
        I* held = Get();
        if (!held) throw Engine::InvalidCastException("'" + m_Object->GetName() + "' is not a " + DemangledName(typeid(I)));
        return held;
    }
    explicit operator bool() const { return Get() != nullptr; }
    const Engine::Ref<Engine::Object>& Object() const { return m_Object; }
    Engine::Ref<Engine::Object>& Object() { return m_Object; }

    friend bool operator==(const InterfaceRef& a, const InterfaceRef& b) { return a.m_Object == b.m_Object; }

private:
    Engine::Ref<Engine::Object> m_Object;
};

}  // namespace Tovik::Framework::GenericEventSystem

namespace Engine {

template <class I>
struct Serializer<Tovik::Framework::GenericEventSystem::InterfaceRef<I>> {
    using Value = Tovik::Framework::GenericEventSystem::InterfaceRef<I>;
    static constexpr bool HasRefs = true;
    static void Read(const Json& j, Value& v, ReadContext& c) {
        Serializer<Ref<Object>>::Read(j, v.Object(), c);
        if (v.Object() && !v.Get())
            c.Fail("expected a reference to a " + Tovik::Framework::GenericEventSystem::DemangledName(typeid(I)));
    }
    static Json Write(const Value& v, WriteContext& c) { return Serializer<Ref<Object>>::Write(v.Object(), c); }
    static void VisitRefs(const Value& v, const std::function<void(Object*)>& visit) {
        Serializer<Ref<Object>>::VisitRefs(v.Object(), visit);
    }
    static void Copy(const Value& from, Value& to, CopyContext& c) {
        Serializer<Ref<Object>>::Copy(from.Object(), to.Object(), c);
    }
};

}  // namespace Engine
