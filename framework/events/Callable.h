#pragma once
// Callable: a method bound to its target, with the type of its parameters erased.
//
// - Value identity: two callables are equal when they have the same target and the same method;
//   a callable made now for (component, method) equals every one made earlier for the same pair.
//   The target's identity is its complete object's address, so binding through a base pointer
//   or a derived pointer gives the same callable. Two empty callables are equal.
// - The method is kept as its member-function pointer (compared by value) with its name as text,
//   for ActionName and messages. SARVO_METHOD(object, Class::Method) passes the three together.
// - The target is not owned. A callable must not be called after its target is gone; holders
//   withdraw their callables when they end (the destruction callbacks of IMultipleEventHandler).
// - Signature() tells the parameter types; TypedCallable<Ts...>::Cast applies the parameter rule
//   of ParameterType.h to view a callable as another signature.
// - Calling goes through one plain function pointer with an array of argument addresses; nothing
//   is allocated by a call. A bound method also keeps a typed invoker taking its own parameter
//   types directly, which TypedCallable uses when the signature is exactly the method's (the
//   common case, and the cheapest call: no argument array).
#include "framework/events/ParameterType.h"

#include "engine/core/Exceptions.h"
#include "engine/core/Object.h"

#include <cstddef>
#include <cstring>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <utility>

// Object, &Class::Method and the method's name, for the constructors of callables and actions:
// CustomAction<int>(SARVO_METHOD(this, Door::Open)).
#define SARVO_METHOD(object, method) \
    (object), &method, ::Tovik::Framework::GenericEventSystem::UnqualifiedName(#method)

namespace Tovik::Framework::GenericEventSystem {

class Callable {
    static constexpr size_t kMethodBytes = 2 * sizeof(void*) + sizeof(void*);

public:
    // Calls the method with args[i] the address of argument i (see ParameterType.h).
    using Invoker = void (*)(const Callable& self, void* const* args);

    // The empty callable.
    Callable() = default;

    // Binds a method of the target. Throws Engine::ArgumentNullException for a null target or method.
    template <class Obj, class C, class... P>
        requires std::is_convertible_v<Obj*, C*>
    Callable(Obj* target, void (C::*method)(P...), std::string_view name) {
        Bind<Obj, C, decltype(method), P...>(target, method, name);
    }
    template <class Obj, class C, class... P>
        requires std::is_convertible_v<const Obj*, const C*>
    Callable(const Obj* target, void (C::*method)(P...) const, std::string_view name) {
        Bind<const Obj, C, decltype(method), P...>(target, method, name);
    }

    // A callable made by the framework rather than bound to a method (a converter's outer call):
    // its identity is (owner, invoker), so it equals nothing but itself.
    static Callable Made(void* owner, Invoker invoker, const SignatureInfo& signature, std::string_view name);

    bool IsEmpty() const { return m_Invoker == nullptr; }
    explicit operator bool() const { return m_Invoker != nullptr; }

    // The target's identity (its complete object's address); null when empty.
    const void* Target() const { return m_Identity; }
    // The target as an engine object (scene object, component, data asset), or null.
    const Engine::Object* TargetObject() const { return m_TargetObject; }
    // "Name (Type)" for engine objects, the target's type name otherwise; "null" when empty.
    std::string TargetText() const;
    // The method's name ("" when empty).
    const std::string& MethodName() const { return m_MethodName; }
    // The parameter types of the method; null when empty.
    const SignatureInfo* Signature() const { return m_Signature; }
    // "Method(int, float) of Target" or "empty callable": the text form used in messages.
    std::string ToString() const;
    size_t Hash() const;

    friend bool operator==(const Callable& a, const Callable& b);

    // The raw call; args[i] per the erased calling convention. Does nothing when empty.
    void InvokeErased(void* const* args) const {
        if (m_Invoker) m_Invoker(*this, args);
    }
    // The object the invoker works on: the target as the method's class, or a made callable's owner.
    void* Object() const { return m_Bound.object; }

    // What a call of the bound method reads: the object and the member-function pointer. Small
    // and self-contained, so a listener list can keep a copy beside each entry.
    struct BoundMethod {
        void* object = nullptr;
        unsigned char method[kMethodBytes] = {};
    };
    const BoundMethod& Bound() const { return m_Bound; }
    // The typed invoker of a bound method, void(*)(const BoundMethod&, const P&...) for its own
    // parameters P, stored untyped; null for a made callable and when empty. Only a caller that
    // knows the exact P may cast it back (TypedCallable does, by comparing Signature()). It reads
    // the BoundMethod before the method runs.
    using UntypedFunction = void (*)();
    UntypedFunction DirectInvoker() const { return m_Direct; }

    // Reads argument P back from its erased entry.
    template <class P>
    static decltype(auto) ReadArgument(void* entry) {
        if constexpr (IsClassPointer<P>) {
            return static_cast<P>(*static_cast<void**>(entry));
        } else {
            return static_cast<std::remove_reference_t<P>&>(*static_cast<std::remove_cvref_t<P>*>(entry));
        }
    }

private:
    template <class Obj, class C, class M, class... P>
    void Bind(Obj* target, M method, std::string_view name) {
        static_assert(sizeof(M) <= kMethodBytes, "member function pointer larger than expected");
        if (target == nullptr) throw Engine::ArgumentNullException("target");
        if (method == nullptr) throw Engine::ArgumentNullException("method");
        using Plain = std::remove_cv_t<Obj>;
        if constexpr (std::is_polymorphic_v<Plain>) {
            m_Identity = dynamic_cast<const void*>(target);
            m_TargetType = &typeid(*target);
            if constexpr (std::is_base_of_v<Engine::Object, Plain>) {
                m_TargetObject = static_cast<const Engine::Object*>(target);
            } else {
                m_TargetObject = dynamic_cast<const Engine::Object*>(target);
            }
        } else {
            m_Identity = static_cast<const void*>(target);
            m_TargetType = &typeid(Plain);
        }
        using Class = std::conditional_t<std::is_const_v<Obj>, const C, C>;
        m_Bound.object = const_cast<void*>(static_cast<const void*>(static_cast<Class*>(target)));
        m_MethodType = &typeid(M);
        std::memcpy(m_Bound.method, &method, sizeof(M));
        m_MethodName = std::string(name);
        m_Signature = &kSignature<P...>;
        m_Invoker = &InvokeMethod<Class, M, P...>;
        m_Direct = reinterpret_cast<UntypedFunction>(&InvokeDirect<Class, M, P...>);
    }

    template <class Class, class M, class... P>
    static void InvokeDirect(const BoundMethod& bound, const P&... args) {
        M method;
        std::memcpy(&method, bound.method, sizeof(M));
        (static_cast<Class*>(bound.object)->*method)(const_cast<P&>(args)...);
    }

    template <class Class, class M, class... P>
    static void InvokeMethod(const Callable& self, void* const* args) {
        M method;
        std::memcpy(&method, self.m_Bound.method, sizeof(M));
        Class* object = static_cast<Class*>(self.m_Bound.object);
        [&]<size_t... I>(std::index_sequence<I...>) {
            (object->*method)(ReadArgument<P>(args[I])...);
        }(std::index_sequence_for<P...>{});
    }

    const void* m_Identity = nullptr;
    const std::type_info* m_TargetType = nullptr;
    const Engine::Object* m_TargetObject = nullptr;
    const std::type_info* m_MethodType = nullptr;
    BoundMethod m_Bound;
    std::string m_MethodName;
    const SignatureInfo* m_Signature = nullptr;
    Invoker m_Invoker = nullptr;
    UntypedFunction m_Direct = nullptr;
};

}  // namespace Tovik::Framework::GenericEventSystem

template <>
struct std::hash<Tovik::Framework::GenericEventSystem::Callable> {
    size_t operator()(const Tovik::Framework::GenericEventSystem::Callable& c) const { return c.Hash(); }
};
