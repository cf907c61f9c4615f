#pragma once
// ActionCallUtility: calls a stored action at once, by (holder, action index) or by an
// ActionRegisterData record, with zero to six arguments placed between the index (or record) and
// checkCast:
//
//     ActionCallUtility::Call(m_OnEnter, false);              // a stored parameterless action
//     ActionCallUtility::Call(holder, 2, 5, 1.5f, true);      // CustomAction<int, float> at index 2
//
// The argument types pick the caller (ActionCaller<T1..Tn>), so they must be exactly the action's
// parameter types; give them explicitly where a literal would deduce another type
// (Call<float>(holder, 0, 1.0f, true)). Every call uses one shared list of actions (made on first
// use) and allocates only what the holder's AddActions makes. See ActionCaller.h for what a
// mismatch does.
#include "framework/events/ActionCaller.h"

#include <memory>

namespace Tovik::Framework::GenericEventSystem::ActionCalling {

class ActionCallUtility {
public:
    ActionCallUtility() = delete;

    static void Call(IMultipleEventHandler* actionContainer, int actionIndex, bool checkCast) {
        ActionCaller<>::Instance().Call(actionContainer, actionIndex, CallingArguments::NoArgs{}, InitizeActionList(),
                                        checkCast);
    }
    static void Call(const ActionRegisterData& actionData, bool checkCast) {
        ActionCaller<>::Instance().Call(actionData, CallingArguments::NoArgs{}, InitizeActionList(), checkCast);
    }

    template <class T1>
    static void Call(IMultipleEventHandler* actionContainer, int actionIndex, T1 a1, bool checkCast) {
        ByContainer<T1>(actionContainer, actionIndex, checkCast, a1);
    }
    template <class T1>
    static void Call(const ActionRegisterData& actionData, T1 a1, bool checkCast) {
        ByRecord<T1>(actionData, checkCast, a1);
    }

    template <class T1, class T2>
    static void Call(IMultipleEventHandler* actionContainer, int actionIndex, T1 a1, T2 a2, bool checkCast) {
        ByContainer<T1, T2>(actionContainer, actionIndex, checkCast, a1, a2);
    }
    template <class T1, class T2>
    static void Call(const ActionRegisterData& actionData, T1 a1, T2 a2, bool checkCast) {
        ByRecord<T1, T2>(actionData, checkCast, a1, a2);
    }

    template <class T1, class T2, class T3>
    static void Call(IMultipleEventHandler* actionContainer, int actionIndex, T1 a1, T2 a2, T3 a3, bool checkCast) {
        ByContainer<T1, T2, T3>(actionContainer, actionIndex, checkCast, a1, a2, a3);
    }
    template <class T1, class T2, class T3>
    static void Call(const ActionRegisterData& actionData, T1 a1, T2 a2, T3 a3, bool checkCast) {
        ByRecord<T1, T2, T3>(actionData, checkCast, a1, a2, a3);
    }

    template <class T1, class T2, class T3, class T4>
    static void Call(IMultipleEventHandler* actionContainer, int actionIndex, T1 a1, T2 a2, T3 a3, T4 a4,
                     bool checkCast) {
        ByContainer<T1, T2, T3, T4>(actionContainer, actionIndex, checkCast, a1, a2, a3, a4);
    }
    template <class T1, class T2, class T3, class T4>
    static void Call(const ActionRegisterData& actionData, T1 a1, T2 a2, T3 a3, T4 a4, bool checkCast) {
        ByRecord<T1, T2, T3, T4>(actionData, checkCast, a1, a2, a3, a4);
    }

    template <class T1, class T2, class T3, class T4, class T5>
    static void Call(IMultipleEventHandler* actionContainer, int actionIndex, T1 a1, T2 a2, T3 a3, T4 a4, T5 a5,
                     bool checkCast) {
        ByContainer<T1, T2, T3, T4, T5>(actionContainer, actionIndex, checkCast, a1, a2, a3, a4, a5);
    }
    template <class T1, class T2, class T3, class T4, class T5>
    static void Call(const ActionRegisterData& actionData, T1 a1, T2 a2, T3 a3, T4 a4, T5 a5, bool checkCast) {
        ByRecord<T1, T2, T3, T4, T5>(actionData, checkCast, a1, a2, a3, a4, a5);
    }

    template <class T1, class T2, class T3, class T4, class T5, class T6>
    static void Call(IMultipleEventHandler* actionContainer, int actionIndex, T1 a1, T2 a2, T3 a3, T4 a4, T5 a5,
                     T6 a6, bool checkCast) {
        ByContainer<T1, T2, T3, T4, T5, T6>(actionContainer, actionIndex, checkCast, a1, a2, a3, a4, a5, a6);
    }
    template <class T1, class T2, class T3, class T4, class T5, class T6>
    static void Call(const ActionRegisterData& actionData, T1 a1, T2 a2, T3 a3, T4 a4, T5 a5, T6 a6,
                     bool checkCast) {
        ByRecord<T1, T2, T3, T4, T5, T6>(actionData, checkCast, a1, a2, a3, a4, a5, a6);
    }

    // The shared list, made on first use.
    static ActionVector& InitizeActionList() {
        if (!m_AvailableActions) m_AvailableActions = std::make_unique<ActionVector>();
        return *m_AvailableActions;
    }

private:
    template <class... Ts, class... A>
    static void ByContainer(IMultipleEventHandler* actionContainer, int actionIndex, bool checkCast, A&... values) {
        ActionCaller<Ts...>::Instance().Call(actionContainer, actionIndex,
                                             typename ActionCaller<Ts...>::Pack(values...), InitizeActionList(),
                                             checkCast);
    }
    template <class... Ts, class... A>
    static void ByRecord(const ActionRegisterData& actionData, bool checkCast, A&... values) {
        ActionCaller<Ts...>::Instance().Call(actionData, typename ActionCaller<Ts...>::Pack(values...),
                                             InitizeActionList(), checkCast);
    }

    static inline std::unique_ptr<ActionVector> m_AvailableActions;
};

}  // namespace Tovik::Framework::GenericEventSystem::ActionCalling
