#pragma once
// Direct calls of stored actions: a caller resolves (holder, action index) through the holder's
// AddActions list and calls that action at once with an argument pack.
//
// - BaseActionCaller<TCaller, TCustomAction, TArgs>: one shared instance per concrete caller class
//   (Instance(), made on first read, kept for the run). The Call overloads do the resolution;
//   CustomCall(action, args) calls one action.
// - ActionCaller<Ts...>: the caller of CustomAction<Ts...> with the pack Args<Ts...> (NoArgs for
//   ActionCaller<>, also named ActionCallerNoArgs). CustomCall does nothing for an empty callable.
//
// The action's class must match exactly (CustomAction with the same type arguments): unlike an
// event, a direct call neither drops arguments nor takes an action whose parameter is a base
// class of the argument's type. With checkCast true a mismatch (a holder that is not an
// IMultipleEventHandler, an entry of another class) does nothing; with checkCast false it throws
// Engine::InvalidCastException. Empty holders, negative indices and indices past the end do
// nothing, silently. What the called method throws reaches the caller.
//
// Calls may nest: the called action may call stored actions itself. The list is shared, so the
// entry being called is taken out of it first (it stays alive for its call) and the nested call
// refills the list freely.
#include "framework/events/ActionList.h"
#include "framework/events/BaseAction.h"
#include "framework/events/CallingArguments.h"
#include "framework/events/CustomAction.h"
#include "framework/events/IMultipleEventHandler.h"
#include "framework/events/RegisterData.h"
#include "framework/events/TypeName.h"

#include "engine/core/Exceptions.h"

#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

namespace Tovik::Framework::GenericEventSystem::ActionCalling {

using ActionVector = std::vector<std::unique_ptr<BaseAction>>;

template <class TCaller, class TCustomAction, class TArgs>
class BaseActionCaller {
public:
    virtual ~BaseActionCaller() = default;

    // The shared instance of the concrete caller.
    static TCaller& Instance() {
        if (!m_Instance) m_Instance.reset(new TCaller());
        return *m_Instance;
    }

    // Calls one action.
    virtual void CustomCall(TCustomAction& customAction, const TArgs& args) = 0;

    // Call by stored record: the record's holder and index.
    void Call(const ActionRegisterData& actionData, const TArgs& args, ActionVector& availableActions,
              bool checkCast) {
        Engine::Object* object = actionData.m_Action.Get();
        if (object == nullptr) return;
        auto* container = HolderOf<IMultipleEventHandler>(actionData.m_Action);
        if (container == nullptr) {
            if (checkCast) return;
            throw Engine::InvalidCastException(object->ToString() +
                                               " can not be cast to Tovik.Framework.GenericEventSystem.IMultipleEventHandler");
        }
        Call(container, actionData.m_ActionIndex, args, availableActions, checkCast);
    }

    // Call by container.
    void Call(IMultipleEventHandler* actionContainer, int actionIndex, const TArgs& args,
              ActionVector& availableActions, bool checkCast) {
        if (actionContainer == nullptr || actionIndex < 0) return;
        InitializeActions(actionContainer, availableActions);
        struct ClearOnExit {
            ActionVector& list;
            ~ClearOnExit() { list.clear(); }
        } clear{availableActions};
        if (static_cast<size_t>(actionIndex) >= availableActions.size()) return;
        // Taken out of the list: a nested call may refill it while this one runs.
        std::unique_ptr<BaseAction> entry = std::move(availableActions[static_cast<size_t>(actionIndex)]);
        if (!entry) return;
        auto* typed = dynamic_cast<TCustomAction*>(entry.get());
        if (typed == nullptr) {
            if (checkCast) return;
            const BaseAction& held = *entry;
            throw Engine::InvalidCastException(DemangledName(typeid(held)) + " can not be cast to " +
                                               DemangledName(typeid(TCustomAction)));
        }
        CustomCall(*typed, args);
    }

    // Clears the list and fills it with the container's actions.
    void InitializeActions(IMultipleEventHandler* actionContainer, ActionVector& availableActions) {
        availableActions.clear();
        actionContainer->AddActions(ActionList(availableActions));
    }

protected:
    BaseActionCaller() = default;

private:
    static inline std::unique_ptr<TCaller> m_Instance;
};

namespace Detail {
template <class... Ts>
struct PackOf {
    using Type = CallingArguments::Args<Ts...>;
};
template <>
struct PackOf<> {
    using Type = CallingArguments::NoArgs;
};
}  // namespace Detail

template <class... Ts>
class ActionCaller final
    : public BaseActionCaller<ActionCaller<Ts...>, CustomAction<Ts...>, typename Detail::PackOf<Ts...>::Type> {
    static_assert(sizeof...(Ts) <= 6, "actions take at most six parameters");

public:
    using Pack = typename Detail::PackOf<Ts...>::Type;

    void CustomCall(CustomAction<Ts...>& customAction, const Pack& args) override {
        const auto& action = customAction.Action();
        if (action.IsEmpty()) return;
        if constexpr (sizeof...(Ts) == 0) {
            action();
        } else if constexpr (sizeof...(Ts) == 1) {
            action(args.m_Arg);
        } else if constexpr (sizeof...(Ts) == 2) {
            action(args.m_Arg1, args.m_Arg2);
        } else if constexpr (sizeof...(Ts) == 3) {
            action(args.m_Arg1, args.m_Arg2, args.m_Arg3);
        } else if constexpr (sizeof...(Ts) == 4) {
            action(args.m_Arg1, args.m_Arg2, args.m_Arg3, args.m_Arg4);
        } else if constexpr (sizeof...(Ts) == 5) {
            action(args.m_Arg1, args.m_Arg2, args.m_Arg3, args.m_Arg4, args.m_Arg5);
        } else {
            action(args.m_Arg1, args.m_Arg2, args.m_Arg3, args.m_Arg4, args.m_Arg5, args.m_Arg6);
        }
    }

private:
    friend class BaseActionCaller<ActionCaller, CustomAction<Ts...>, Pack>;
    ActionCaller() = default;
};

using ActionCallerNoArgs = ActionCaller<>;

}  // namespace Tovik::Framework::GenericEventSystem::ActionCalling
