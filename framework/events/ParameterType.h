#pragma once
// ParameterType and SignatureInfo: the run-time signature tag of a callable, and the one rule that
// says when a callable taking (P1..Pk) may stand for the signature (T1..Tk).
//
// The rule, per parameter (P the callable's parameter, T the signature's):
// - The same type (const and reference included) always fits.
// - Class pointers: P = B* fits T = D* when D is B or derives from B, and P does not drop a const
//   that T has. When D is not B the pointer is converted on each call through Engine::Object with
//   dynamic_cast, so D must derive from Engine::Object (every component, scene object and data
//   asset does); B may be any base class or interface of the object. Other class types must be
//   the same class. The derivation itself is tested once, when the callable is cast, by throwing
//   a null D* and catching it as B* (the runtime's own test, so interfaces and deep hierarchies
//   need no registration anywhere).
// - Everything else is passed as a value: P fits T when both name the same type once const and
//   reference are dropped (a method taking const std::string& listens to an event passing
//   std::string). A non-const reference parameter needs exactly the same T. A const class
//   reference (const B&) also accepts a derived class D as above (D derives from Engine::Object).
//
// How values travel (the erased calling convention): a call passes an array of void*, one per
// parameter. A class pointer parameter's entry points to a void* slot holding the object address
// (already converted to the parameter's class); every other entry points to the value itself.
#include "framework/events/TypeName.h"

#include "engine/core/Object.h"

#include <cstddef>
#include <string>
#include <type_traits>
#include <typeinfo>

namespace Tovik::Framework::GenericEventSystem {

template <class T>
inline constexpr bool IsClassPointer = std::is_pointer_v<T> && std::is_class_v<std::remove_pointer_t<T>>;

// The class a parameter refers to, const kept: B for B*, const B& and B; void for the rest.
template <class T>
using ParameterClass = std::conditional_t<
    IsClassPointer<T>, std::remove_pointer_t<T>,
    std::conditional_t<std::is_class_v<std::remove_cvref_t<T>>, std::remove_reference_t<T>, void>>;

// Exact identity of a type including const and reference (typeid alone drops both).
template <class T>
struct ExactTypeTag {};

struct ParameterType {
    const std::type_info* exact;    // typeid(ExactTypeTag<P>)
    const std::type_info* decayed;  // typeid(P): const and reference dropped
    const std::type_info* cls;      // the class without const, or null
    bool isClassPointer;
    bool isConstLvalueRef;
    bool isNonConstLvalueRef;
    bool derivesFromObject;                       // the class derives from Engine::Object
    void (*throwNull)();                          // throws a null pointer to the class (const kept)
    bool (*catchesNull)(void (*thrower)());       // true when the thrower's pointer converts to ours
    Engine::Object* (*toObject)(void* object);    // the class address as Engine::Object (when derived)
    void* (*fromObject)(Engine::Object* object);  // dynamic_cast from Engine::Object to the class
    std::string (*name)();
};

// Per call, the conversion of one argument from the signature's class to the parameter's class.
struct ArgumentAdaptor {
    Engine::Object* (*toObject)(void* object) = nullptr;
    void* (*fromObject)(Engine::Object* object) = nullptr;
    void* Apply(void* object) const { return object ? fromObject(toObject(object)) : nullptr; }
};

// True when a callable parameter of type `parameter` can receive arguments of type `argument`;
// `adaptor` is set when the argument's address must be converted on each call.
bool ParameterFits(const ParameterType& parameter, const ParameterType& argument, ArgumentAdaptor& adaptor);

namespace Detail {

template <class C>
void ThrowNull() {
    throw static_cast<C*>(nullptr);
}

template <class C>
bool CatchesNull(void (*thrower)()) {
    try {
        thrower();
    } catch (C*) {
        return true;
    } catch (...) {
        return false;
    }
    return false;
}

template <class C>
Engine::Object* ToObject(void* object) {
    if constexpr (std::is_base_of_v<Engine::Object, std::remove_cv_t<C>>) {
        return static_cast<Engine::Object*>(static_cast<std::remove_cv_t<C>*>(object));
    } else {
        return nullptr;
    }
}

template <class C>
void* FromObject(Engine::Object* object) {
    return const_cast<void*>(static_cast<const void*>(dynamic_cast<C*>(object)));
}

template <class P>
constexpr ParameterType MakeParameterType() {
    static_assert(!std::is_rvalue_reference_v<P>, "callable parameters may not be rvalue references");
    using C = ParameterClass<P>;
    constexpr bool hasClass = !std::is_void_v<C>;
    ParameterType t{};
    t.exact = &typeid(ExactTypeTag<P>);
    t.decayed = &typeid(P);
    t.isClassPointer = IsClassPointer<P>;
    t.isConstLvalueRef = std::is_lvalue_reference_v<P> && std::is_const_v<std::remove_reference_t<P>>;
    t.isNonConstLvalueRef = std::is_lvalue_reference_v<P> && !std::is_const_v<std::remove_reference_t<P>>;
    t.name = &TypeName<P>;
    if constexpr (hasClass) {
        t.cls = &typeid(std::remove_cv_t<C>);
        t.derivesFromObject = std::is_base_of_v<Engine::Object, std::remove_cv_t<C>>;
        t.throwNull = &ThrowNull<C>;
        t.catchesNull = &CatchesNull<C>;
        t.toObject = &ToObject<C>;
        t.fromObject = &FromObject<C>;
    }
    return t;
}

}  // namespace Detail

template <class P>
inline constexpr ParameterType kParameterType = Detail::MakeParameterType<P>();

// The parameter list of a signature; one instance per pack, so its address identifies the signature.
struct SignatureInfo {
    const ParameterType* const* params;
    size_t count;
    // "(int, float)"
    std::string ToString() const;
};

namespace Detail {
template <class... Ts>
inline constexpr const ParameterType* kParameterList[sizeof...(Ts) + 1] = {&kParameterType<Ts>..., nullptr};
}

template <class... Ts>
inline constexpr SignatureInfo kSignature{Detail::kParameterList<Ts...>, sizeof...(Ts)};

}  // namespace Tovik::Framework::GenericEventSystem
