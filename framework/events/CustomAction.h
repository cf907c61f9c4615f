#pragma once
// CustomAction<Ts...>: an action wrapping a callable with the parameters (Ts...), zero to six.
// CustomAction<> is the parameterless action. Holders make these in AddActions, bound to
// themselves and one of their methods, so two calls give actions that compare equal:
//
//     list.Add(MakeAction(SARVO_METHOD(this, Door::Open)));
//     CustomAction<int> action(SARVO_METHOD(this, Door::OpenBy));
#include "framework/events/BaseCustomAction.h"
#include "framework/events/BaseEvent.h"
#include "framework/events/TypedCallable.h"

#include <memory>
#include <string_view>

namespace Tovik::Framework::GenericEventSystem {

template <class... Ts>
class CustomAction : public BaseCustomAction<TypedCallable<Ts...>> {
public:
    // The callable type (named so as not to hide the Action() accessor).
    using CallableType = TypedCallable<Ts...>;

    explicit CustomAction(CallableType action) : BaseCustomAction<CallableType>(std::move(action)) {}
    // Binds a method of the target: CustomAction<int>(SARVO_METHOD(this, Door::OpenBy)).
    template <class Obj, class M>
    CustomAction(Obj* target, M method, std::string_view name) : CustomAction(CallableType(target, method, name)) {}

    const ArgTypeList* ArgTypes() const override {
        if constexpr (sizeof...(Ts) == 0) {
            return nullptr;
        } else {
            return &ArgTypeList::Of<Ts...>();
        }
    }
    std::string_view ActionName() const override { return this->m_Action.Raw().MethodName(); }
    void AddToEvent(BaseEvent& event) override { event.AddArgsListener(sizeof...(Ts), *this); }
    void RemoveFromEvent(BaseEvent& event) override { event.RemoveArgsListener(sizeof...(Ts), *this); }
};

// A new action for a method, its parameters taken from the method.
template <class Obj, class C, class... P>
std::unique_ptr<CustomAction<P...>> MakeAction(Obj* target, void (C::*method)(P...), std::string_view name) {
    return std::make_unique<CustomAction<P...>>(target, method, name);
}
template <class Obj, class C, class... P>
std::unique_ptr<CustomAction<P...>> MakeAction(const Obj* target, void (C::*method)(P...) const,
                                               std::string_view name) {
    return std::make_unique<CustomAction<P...>>(target, method, name);
}

}  // namespace Tovik::Framework::GenericEventSystem
