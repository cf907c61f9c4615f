#pragma once
// SudoStraightStateMachine: runs its states one after the other, in list order, without branching,
// so that a scene scripts a short sequence (show this, wait for that, then the next) by wiring.
//
// - A state begins by calling its stored parameterless actions (m_Actions) in order. It then
//   completes by itself (m_AutoComplete: a frame later while m_SwitchOnNextFrame and the object
//   is active in the hierarchy, else at once) or when the first of its stored completion events
//   (m_CompleteEvents, any arguments) is raised. Only the current state's events are watched;
//   every watch is withdrawn on each switch and on stopping.
// - StartMachine (not while running) begins state 0 and then raises OnStart; the end of the last
//   state stops the machine with the index past the end and raises OnEnd. StopMachine (only while
//   running) withdraws the watches and raises OnStop, then OnEnd too when the last state was the
//   current one (the index then goes past the end; otherwise it is kept). A one-frame switch
//   already asked for still happens after a stop, if nothing else moved the index meanwhile.
// - A machine without states ends at once: OnEnd, then OnStart.
// - Completion events with an empty holder, a negative index or an index past the holder's list
//   are not watched; actions with an empty holder are skipped; neither logs.
// - As a condition its value is IsRunning. StraightStateMachineIsInState is true while the
//   machine is in state m_StateNumber (counted from 1), and always when no machine is set.
//
// Enabling starts it (m_AutoStart), disabling stops it (m_AutoStop). Events: 0 OnStart, 1 OnStop,
// 2 OnEnd. Actions: 0 StartMachine, 1 StopMachine. Destruction callbacks run when destroyed.
#include "framework/events/CustomAction.h"
#include "framework/events/CustomEvent.h"
#include "framework/events/IMultipleEvent.h"
#include "framework/events/RegisterData.h"
#include "framework/extensions/ActionHolder.h"
#include "framework/resources/ValueInterfaces.h"

#include "engine/core/Routine.h"
#include "engine/core/TypeRegistry.h"

#include <memory>
#include <vector>

namespace Tovik::Framework::GenericEventSystem::Sequencing {

class SudoStraightStateMachine : public Extensions::ActionHolderComponent,
                                 public IMultipleEvent,
                                 public IValueGetter<bool> {
public:
    struct State {
        std::vector<ActionRegisterData> m_Actions;
        std::vector<EventRegisterData> m_CompleteEvents;
        bool m_AutoComplete = false;

        static void RegisterFields(Engine::FieldList<State>& f) {
            f.Add("m_Actions", &State::m_Actions)
                .Add("m_CompleteEvents", &State::m_CompleteEvents)
                .Add("m_AutoComplete", &State::m_AutoComplete);
        }
    };

    // One watch of one completion event of one state.
    class SwitchStateInfo {
    public:
        SwitchStateInfo(SudoStraightStateMachine& stateMachine, int stateIndex)
            : m_StateMachine(&stateMachine), m_StateIndex(stateIndex) {}
        SwitchStateInfo(const SwitchStateInfo&) = delete;
        SwitchStateInfo& operator=(const SwitchStateInfo&) = delete;

        // `holder` is the object the event belongs to: the watch lets go of an event whose
        // holder is gone without touching it.
        void RegisterEvent(BaseEvent& completeEvent, Engine::Object* holder);
        void UnregisterEvent();
        void OnCompleteState();

        SudoStraightStateMachine* m_StateMachine;
        int m_StateIndex;
        BaseEvent* m_CompleteEvent = nullptr;  // empty until attached

    private:
        Engine::Ref<Engine::Object> m_Holder;
    };

    void StartMachine();
    void StopMachine();
    // Withdraws the watches and sets the index to -1; the running flag stays as it is.
    void ResetStateMachine();

    bool IsRunning() const { return m_IsRunning; }
    int CurrentStateIndex() const { return m_StateIndex; }
    bool GetValue() const override { return m_IsRunning; }

    void AddEvents(EventList list) override;
    void AddActions(ActionList list) override;

    bool m_AutoStart = true;
    bool m_AutoStop = true;
    bool m_SwitchOnNextFrame = true;
    std::vector<State> m_States;

    CustomEvent<> OnStart;
    CustomEvent<> OnStop;
    CustomEvent<> OnEnd;

    static void RegisterFields(Engine::FieldList<SudoStraightStateMachine>& f) {
        f.Add("m_AutoStart", &SudoStraightStateMachine::m_AutoStart)
            .Add("m_AutoStop", &SudoStraightStateMachine::m_AutoStop)
            .Add("m_SwitchOnNextFrame", &SudoStraightStateMachine::m_SwitchOnNextFrame)
            .Add("m_States", &SudoStraightStateMachine::m_States);
    }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void GotoNextState(int fromIndex);
    // Begins the state at m_StateIndex, or ends the run when the index is past the last state.
    void EnterState();
    void PrepareWatches();
    void BeginState();
    void RemoveWatches();
    Engine::Routine SwitchNextFrame(int fromIndex);

    int m_StateIndex = -1;
    bool m_IsRunning = false;
    std::vector<std::unique_ptr<SwitchStateInfo>> m_SwitchInfos;
    std::vector<BaseEvent*> m_EachEvents;
};

class StraightStateMachineIsInState : public Engine::Component, public IValueGetter<bool> {
public:
    bool GetValue() const override;

    Engine::Ref<SudoStraightStateMachine> m_StateMachine;  // may be empty
    int m_StateNumber = 1;

    static void RegisterFields(Engine::FieldList<StraightStateMachineIsInState>& f) {
        f.Add("m_StateMachine", &StraightStateMachineIsInState::m_StateMachine)
            .Add("m_StateNumber", &StraightStateMachineIsInState::m_StateNumber);
    }
};

}  // namespace Tovik::Framework::GenericEventSystem::Sequencing
