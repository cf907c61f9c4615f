#pragma once
// The converter family: ActionConverterKArgs<T1..Tn> lets an event with the arguments (T1..Tn)
// call an action with the first K of them as parameters, for every 0 <= K < n <= 6 (21 classes).
// One template, ActionConverter<K, Ts...>, with an alias per K.
#include "framework/events/BaseActionConverter.h"
#include "framework/events/TypedCallable.h"

#include <cstddef>
#include <string>
#include <tuple>
#include <utility>

namespace Tovik::Framework::GenericEventSystem {

namespace Detail {

// TypedCallable of the first K types of a pack.
template <size_t K, class Done, class... Rest>
struct FirstTypes;
template <class... Done, class... Rest>
struct FirstTypes<0, TypedCallable<Done...>, Rest...> {
    using Type = TypedCallable<Done...>;
};
template <size_t K, class... Done, class Next, class... Rest>
    requires(K > 0)
struct FirstTypes<K, TypedCallable<Done...>, Next, Rest...> {
    using Type = typename FirstTypes<K - 1, TypedCallable<Done..., Next>, Rest...>::Type;
};

}  // namespace Detail

template <size_t K, class... Ts>
using InnerCallable = typename Detail::FirstTypes<K, TypedCallable<>, Ts...>::Type;

template <size_t K, class... Ts>
class ActionConverter final : public BaseActionConverter<TypedCallable<Ts...>, InnerCallable<K, Ts...>> {
    static_assert(K < sizeof...(Ts) && sizeof...(Ts) <= 6, "a converter drops at least one of at most six arguments");

public:
    using Outer = TypedCallable<Ts...>;
    using Inner = InnerCallable<K, Ts...>;

    explicit ActionConverter(const Inner& inner) : BaseActionConverter<Outer, Inner>(inner, TypeName()) {
        this->m_Action = ConvertAction(this->m_InternalAction);
    }

    // The made callable calls this converter's m_InternalAction (which `inner` is, see the constructor).
    Outer ConvertAction(const Inner& inner) override {
        return Outer::FromMade(Callable::Made(this, &Invoke, Outer::Signature(), "ConvertAction"), &InvokeDirect);
    }

    // "ActionConverter1Args<int, float>"
    static std::string TypeName() { return "ActionConverter" + std::to_string(K) + "Args<" + TypeNames<Ts...>() + ">"; }

private:
    // The made callable's direct form: the values themselves, the first K passed on. An event
    // calls it straight from its list, with the made callable's bound object (this converter).
    static void InvokeDirect(const Callable::BoundMethod& bound, const Ts&... args) {
        const auto* converter = static_cast<const ActionConverter*>(bound.object);
        const std::tuple<const Ts&...> values(args...);
        [&]<size_t... I>(std::index_sequence<I...>) {
            converter->m_InternalAction(std::get<I>(values)...);
        }(std::make_index_sequence<K>{});
    }
    static void Invoke(const Callable& self, void* const* args) {
        const auto* converter = static_cast<const ActionConverter*>(self.Object());
        [&]<size_t... I>(std::index_sequence<I...>) {
            converter->m_InternalAction(
                Callable::ReadArgument<std::tuple_element_t<I, std::tuple<Ts...>>>(args[I])...);
        }(std::make_index_sequence<K>{});
    }
};

template <class... Ts>
using ActionConverter0Args = ActionConverter<0, Ts...>;
template <class... Ts>
using ActionConverter1Args = ActionConverter<1, Ts...>;
template <class... Ts>
using ActionConverter2Args = ActionConverter<2, Ts...>;
template <class... Ts>
using ActionConverter3Args = ActionConverter<3, Ts...>;
template <class... Ts>
using ActionConverter4Args = ActionConverter<4, Ts...>;
template <class... Ts>
using ActionConverter5Args = ActionConverter<5, Ts...>;

}  // namespace Tovik::Framework::GenericEventSystem
