#pragma once
// CustomEvent<Ts...>: a typed event with zero to six arguments; CustomEvent<> is the parameterless
// event (CustomEventNoArgs). A holder makes its events with itself and keeps them for its life.
//
//     CustomEvent<Zone*, PlayerController*> OnEnterPlayer;
//     OnEnterPlayer.AddListener(SARVO_METHOD(this, Door::Open));   // Open(Zone*, PlayerController*)
//     OnEnterPlayer.Invoke(zone, player);
//
// It takes actions with the same or fewer leading parameters. An action with k == n parameters is
// cast to the event's signature and wrapped anew; one with k < n is wrapped in the converter for k
// (ActionConverterKArgs), which calls it with the first k arguments. An action whose parameters do
// not fit (ParameterType.h), or with more parameters than the event has arguments, is refused with
// ActionNotSupportedException and the list is unchanged. Values reach listeners as the event's
// argument pack (Args), which Invoke fills from its arguments.
#include "framework/events/ActionConverter.h"
#include "framework/events/BaseCustomEvent.h"
#include "framework/events/CustomAction.h"
#include "framework/events/EventArgs.h"
#include "framework/events/TypedCallable.h"

#include <memory>
#include <utility>

namespace Tovik::Framework::GenericEventSystem {

template <class... Ts>
class CustomEvent : public BaseCustomEvent<TypedCallable<Ts...>, EventArgs<Ts...>> {
    static constexpr int kArity = static_cast<int>(sizeof...(Ts));
    static_assert(kArity <= 6, "events take at most six arguments");

public:
    using CallableType = TypedCallable<Ts...>;
    using Args = EventArgs<Ts...>;
    using Base = BaseCustomEvent<CallableType, Args>;
    using typename Base::Reference;

    CustomEvent() = default;
    // An event belongs to its holder; copying one would copy its listeners' entries.
    CustomEvent(const CustomEvent&) = delete;
    CustomEvent& operator=(const CustomEvent&) = delete;

    // Raises the event: packs the values and calls every listener, newest first. It walks the
    // list as InvokeEvents does and calls each listener as this class's (final) InvokeEvent does,
    // without a virtual call, and directly when the listener's method takes exactly (Ts...) or the
    // listener is a converter. Inlined where it is called, as a loop over a vector would be: what
    // stays at the call site is the list check, the nesting count and one guarded call per
    // listener; the rare paths are out of line.
    [[gnu::always_inline]] void Invoke(Ts... values) {
        if constexpr (kArity == 0) {
            Raise(Args{});
        } else {
            Raise(Args{std::forward<Ts>(values)...});
        }
    }

    // [void] for the parameterless event, (T1..Tn) otherwise.
    const ArgTypeList* ArgTypes() const override {
        if constexpr (kArity == 0) {
            return &ArgTypeList::Of<void>();
        } else {
            return &ArgTypeList::Of<Ts...>();
        }
    }

    std::shared_ptr<BaseCustomAction<CallableType>> GetCustomAction(const CallableType& action) const override {
        return std::make_shared<CustomAction<Ts...>>(action);
    }

    void InvokeEvent(const Reference& entry, const Args& args) final { Call(entry, entry.Action(), args); }

// Counts 0 .. 6 are overridden for every arity; a count above the event's own refuses exactly as
// BaseEvent does.
#define SARVO_EVENT_OVERRIDE(n)                                                \
    void Add##n##ArgsListener(BaseAction& action) override { Add<n>(action); } \
    void Remove##n##ArgsListener(BaseAction& action) override { Remove<n>(action); }
    SARVO_EVENT_OVERRIDE(0)
    SARVO_EVENT_OVERRIDE(1)
    SARVO_EVENT_OVERRIDE(2)
    SARVO_EVENT_OVERRIDE(3)
    SARVO_EVENT_OVERRIDE(4)
    SARVO_EVENT_OVERRIDE(5)
    SARVO_EVENT_OVERRIDE(6)
#undef SARVO_EVENT_OVERRIDE

private:
    using typename Base::Entry;

    // Inlined into Invoke (see BaseCustomEvent::Walk). A listener with a direct invoker (a method
    // taking exactly (Ts...), or a converter) is called here; any other (a cast that converts,
    // an empty callable) goes through CallOther, out of line.
    [[gnu::always_inline]] void Raise(const Args& args) {
        this->Walk([this, &args](const Entry& entry) __attribute__((always_inline)) {
            if (const typename CallableType::Direct direct = entry.direct) [[likely]] {
                const Callable::BoundMethod& bound = entry.bound;
                this->Guarded(*entry.reference, args,
                              [&] { args.Apply([&](auto&&... values) { direct(bound, values...); }); });
            } else {
                CallOther(entry, args);
            }
        });
    }
    [[gnu::noinline]] void CallOther(const Entry& entry, const Args& args) {
        if (entry.action->IsEmpty()) return;
        Call(*entry.reference, *entry.action, args);
    }
    [[gnu::always_inline]] void Call(const Reference& entry, const CallableType& action, const Args& args) {
        this->Guarded(entry, args, [&] { args.Apply(action); });
    }

    template <int K>
    void Add(BaseAction& action) {
        if constexpr (K == kArity) {
            this->AddCorrespondingCustomAction(action);
        } else if constexpr (K < kArity) {
            using Converter = ActionConverter<K, Ts...>;
            typename Converter::Inner inner;
            if (!Converter::Inner::Cast(action.RawAction(), inner)) {
                throw ActionNotSupportedException(this->GetActionUnsupportedAddMessage(action));
            }
            this->AddListener(std::make_shared<Converter>(inner));  // an empty callable throws here
        } else {
            throw ActionNotSupportedException(this->GetActionUnsupportedAddMessage(action));
        }
    }
    template <int K>
    void Remove(BaseAction& action) {
        if constexpr (K == kArity) {
            this->RemoveCorrespondingCustomAction(action);
        } else if constexpr (K < kArity) {
            using Converter = ActionConverter<K, Ts...>;
            typename Converter::Inner inner;
            if (!Converter::Inner::Cast(action.RawAction(), inner)) {
                throw ActionNotSupportedException(this->GetActionUnsupportedRemoveMessage(action));
            }
            const Converter reference(inner);
            this->RemoveListener(static_cast<const Reference&>(reference));
        } else {
            throw ActionNotSupportedException(this->GetActionUnsupportedRemoveMessage(action));
        }
    }
};

// The parameterless event and action by a name of their own.
using CustomEventNoArgs = CustomEvent<>;
using CustomActionNoArgs = CustomAction<>;

}  // namespace Tovik::Framework::GenericEventSystem
