#pragma once
// TypedCallable<Ts...>: a Callable viewed as the signature (Ts...), the callable type of events and
// actions. It keeps the original Callable (so equality and names are the bound method's) plus, per
// parameter, the address conversion its cast needs. When the bound method takes exactly (Ts...),
// calling it goes straight to the method's typed invoker; otherwise it builds the erased argument
// array on the stack. Neither allocates; calling an empty one does nothing.
#include "framework/events/Callable.h"
#include "framework/events/TypeName.h"

#include "engine/core/Exceptions.h"

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>

namespace Tovik::Framework::GenericEventSystem {

template <class... Ts>
class TypedCallable {
public:
    static constexpr size_t kCount = sizeof...(Ts);
    static_assert(kCount <= 6, "callables take at most six parameters");

    // The empty callable.
    TypedCallable() = default;

    // Binds a method whose parameters fit (Ts...) (the same types, or fitting per ParameterType.h);
    // a method that does not fit throws Engine::InvalidCastException.
    template <class Obj, class M>
    TypedCallable(Obj* target, M method, std::string_view name) {
        Callable raw(target, method, name);
        if (!Cast(raw, *this)) {
            throw Engine::InvalidCastException(
                fmt::format("{0} can not stand for the signature {1}", raw.ToString(), Signature().ToString()));
        }
    }

    // Views `raw` as (Ts...) when its parameters fit; an empty callable casts to the empty one.
    static bool Cast(const Callable& raw, TypedCallable& out) {
        std::array<ArgumentAdaptor, kCount> adaptors{};
        if (!raw.IsEmpty()) {
            const SignatureInfo& from = *raw.Signature();
            if (from.count != kCount) return false;
            for (size_t i = 0; i < kCount; ++i) {
                if (!ParameterFits(*from.params[i], *Signature().params[i], adaptors[i])) return false;
            }
        }
        out.m_Callable = raw;
        out.m_Adaptors = adaptors;
        // The method takes exactly (Ts...): it can be called with the values themselves.
        out.m_Direct = !raw.IsEmpty() && raw.Signature() == &Signature()
                           ? reinterpret_cast<Direct>(raw.DirectInvoker())
                           : nullptr;
        return true;
    }
    static std::optional<TypedCallable> Cast(const Callable& raw) {
        TypedCallable out;
        if (!Cast(raw, out)) return std::nullopt;
        return out;
    }
    // A made callable whose invoker reads exactly (Ts...); `direct`, when given, makes the same
    // call with the values themselves (it gets the made callable's Bound(), whose object is the owner).
    static TypedCallable FromMade(Callable made,
                                  void (*direct)(const Callable::BoundMethod&, const Ts&...) = nullptr) {
        TypedCallable out;
        out.m_Callable = std::move(made);
        out.m_Direct = direct;
        return out;
    }

    const Callable& Raw() const { return m_Callable; }

    // The bound method's typed invoker when its parameters are exactly (Ts...), or a made
    // callable's own (FromMade); else null (a cast that converts, the empty one).
    // Direct(Raw().Bound(), args...) is the call.
    using Direct = void (*)(const Callable::BoundMethod&, const Ts&...);
    Direct DirectInvoker() const { return m_Direct; }
    bool IsEmpty() const { return m_Callable.IsEmpty(); }
    explicit operator bool() const { return !IsEmpty(); }

    void operator()(const Ts&... args) const {
        if (m_Direct != nullptr) {
            m_Direct(m_Callable.Bound(), args...);
            return;
        }
        if (m_Callable.IsEmpty()) return;
        void* erased[kCount + 1];  // entries 0 .. kCount - 1 are written below
        erased[kCount] = nullptr;
        [[maybe_unused]] void* slots[kCount + 1];
        size_t i = 0;
        ((Erase<Ts>(args, m_Adaptors[i], slots[i], erased[i]), ++i), ...);
        m_Callable.InvokeErased(erased);
    }

    friend bool operator==(const TypedCallable& a, const TypedCallable& b) { return a.m_Callable == b.m_Callable; }

    static const SignatureInfo& Signature() { return kSignature<Ts...>; }
    // "TypedCallable<int, float>": the name of this signature type in messages.
    static std::string TypeName() { return "TypedCallable<" + TypeNames<Ts...>() + ">"; }

private:
    template <class T>
    static void Erase(const T& arg, const ArgumentAdaptor& adaptor, void*& slot, void*& entry) {
        if constexpr (IsClassPointer<T>) {
            void* object = const_cast<void*>(static_cast<const void*>(arg));
            slot = adaptor.fromObject ? adaptor.Apply(object) : object;
            entry = &slot;
        } else if constexpr (std::is_class_v<std::remove_cvref_t<T>>) {
            void* value = const_cast<void*>(static_cast<const void*>(std::addressof(arg)));
            entry = adaptor.fromObject ? adaptor.Apply(value) : value;
        } else {
            // Not a class: the parameter rule never converts it (no adaptor to test per call).
            entry = const_cast<void*>(static_cast<const void*>(std::addressof(arg)));
        }
    }

    Callable m_Callable;
    std::array<ArgumentAdaptor, kCount> m_Adaptors{};
    Direct m_Direct = nullptr;
};

// The callable of a method, its signature taken from the method: MakeCallable(SARVO_METHOD(this, Foo::Bar)).
template <class Obj, class C, class... P>
TypedCallable<P...> MakeCallable(Obj* target, void (C::*method)(P...), std::string_view name) {
    return TypedCallable<P...>(target, method, name);
}
template <class Obj, class C, class... P>
TypedCallable<P...> MakeCallable(const Obj* target, void (C::*method)(P...) const, std::string_view name) {
    return TypedCallable<P...>(target, method, name);
}

}  // namespace Tovik::Framework::GenericEventSystem
