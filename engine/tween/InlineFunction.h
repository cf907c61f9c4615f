#pragma once
// InlineFunction<R(A...), Capacity>: a move-only callable holder with fixed inline storage.
//
// It replaces std::function where a heap allocation must never happen: the callable is stored
// inside the object (Capacity bytes, 8-byte aligned); a callable that does not fit is refused at
// compile time by a static_assert, never moved to the heap. Capture less (a pointer to your state,
// a handle) when that fires.
//
// - Empty when default-made, made from nullptr, or moved from. Calling an empty one is undefined;
//   test it with operator bool first.
// - A null function pointer is stored as empty.
// - Trivially copyable callables (the common lambda capturing pointers and numbers) move by a plain
//   byte copy and need no destructor call.
#include <cstddef>
#include <cstring>
#include <functional>
#include <new>
#include <type_traits>
#include <utility>

namespace Engine {

template <class Signature, size_t Capacity = 48>
class InlineFunction;

template <class R, class... A, size_t Capacity>
class InlineFunction<R(A...), Capacity> {
public:
    static constexpr size_t kCapacity = Capacity;
    static constexpr size_t kAlignment = 8;

    InlineFunction() noexcept = default;
    InlineFunction(std::nullptr_t) noexcept {}  // NOLINT: implicit, like std::function

    template <class F>
        requires(!std::is_same_v<std::decay_t<F>, InlineFunction> &&
                 std::is_invocable_r_v<R, std::decay_t<F>&, A...>)
    InlineFunction(F&& f) {  // NOLINT: implicit, like std::function
        Emplace(std::forward<F>(f));
    }

    InlineFunction(InlineFunction&& other) noexcept { MoveFrom(other); }
    InlineFunction& operator=(InlineFunction&& other) noexcept {
        if (this != &other) {
            Reset();
            MoveFrom(other);
        }
        return *this;
    }
    InlineFunction& operator=(std::nullptr_t) noexcept {
        Reset();
        return *this;
    }
    template <class F>
        requires(!std::is_same_v<std::decay_t<F>, InlineFunction> &&
                 std::is_invocable_r_v<R, std::decay_t<F>&, A...>)
    InlineFunction& operator=(F&& f) {
        Reset();
        Emplace(std::forward<F>(f));
        return *this;
    }
    InlineFunction(const InlineFunction&) = delete;
    InlineFunction& operator=(const InlineFunction&) = delete;
    ~InlineFunction() { Reset(); }

    explicit operator bool() const noexcept { return m_Ops != nullptr; }

    // Calls the stored callable (which may be a mutable lambda, as with std::function).
    R operator()(A... args) const {
        return m_Ops->invoke(const_cast<unsigned char*>(m_Storage), std::forward<A>(args)...);
    }

    void Reset() noexcept {
        if (m_Ops) {
            if (m_Ops->destroy) m_Ops->destroy(m_Storage);
            m_Ops = nullptr;
        }
    }

private:
    struct Ops {
        R (*invoke)(void*, A&&...);
        void (*move)(void* destination, void* source);  // null: byte copy
        void (*destroy)(void*);                         // null: nothing to do
    };

    template <class D>
    static R Invoke(void* storage, A&&... args) {
        return std::invoke(*static_cast<D*>(storage), std::forward<A>(args)...);
    }
    template <class D>
    static void Move(void* destination, void* source) {
        ::new (destination) D(std::move(*static_cast<D*>(source)));
        static_cast<D*>(source)->~D();
    }
    template <class D>
    static void Destroy(void* storage) {
        static_cast<D*>(storage)->~D();
    }
    template <class D>
    static constexpr Ops kOps = {&Invoke<D>, std::is_trivially_copyable_v<D> ? nullptr : &Move<D>,
                                 std::is_trivially_destructible_v<D> ? nullptr : &Destroy<D>};

    template <class F>
    void Emplace(F&& f) {
        using D = std::decay_t<F>;
        static_assert(sizeof(D) <= Capacity,
                      "InlineFunction: the callable is larger than the inline storage; capture less "
                      "(a pointer to your state, a handle) or raise the capacity of this holder");
        static_assert(alignof(D) <= kAlignment, "InlineFunction: the callable needs more than 8-byte alignment");
        static_assert(std::is_nothrow_move_constructible_v<D>,
                      "InlineFunction: the callable must be nothrow move constructible");
        if constexpr (std::is_pointer_v<D> || std::is_member_pointer_v<D>) {
            if (f == nullptr) return;
        }
        ::new (static_cast<void*>(m_Storage)) D(std::forward<F>(f));
        m_Ops = &kOps<D>;
    }

    void MoveFrom(InlineFunction& other) noexcept {
        if (!other.m_Ops) return;
        if (other.m_Ops->move)
            other.m_Ops->move(m_Storage, other.m_Storage);
        else
            std::memcpy(m_Storage, other.m_Storage, Capacity);
        m_Ops = other.m_Ops;
        other.m_Ops = nullptr;
    }

    alignas(kAlignment) unsigned char m_Storage[Capacity];
    const Ops* m_Ops = nullptr;
};

}  // namespace Engine
