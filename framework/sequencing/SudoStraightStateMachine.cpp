/*
 * Drives the states through a cycle of calls: EnterState attaches the watches, then BeginState
 * calls the actions, and a raised event, an auto-complete or the next-frame routine comes back
 * through GotoNextState, which steps the index and enters again. The parts share m_StateIndex: a
 * switch request carries the index it was made for and is dropped when the two differ. Watches go
 * on before the actions, so an action that raises the completion event itself is still heard.
 */
#include "framework/sequencing/SudoStraightStateMachine.h"

#include "framework/events/ActionCallUtility.h"
#include "framework/events/EventList.h"

#include "engine/core/SceneObject.h"

#include <utility>

namespace Tovik::Framework::GenericEventSystem::Sequencing {

void SudoStraightStateMachine::SwitchStateInfo::RegisterEvent(BaseEvent& completeEvent, Engine::Object* holder) {
    m_CompleteEvent = &completeEvent;
    m_Holder = Engine::Ref<Engine::Object>(holder);
    CustomAction<> action(SARVO_METHOD(this, SwitchStateInfo::OnCompleteState));
    completeEvent.AddListener(action);
}

void SudoStraightStateMachine::SwitchStateInfo::UnregisterEvent() {
    // Emptying the pointer first makes a second call do nothing.
    BaseEvent* completeEvent = std::exchange(m_CompleteEvent, nullptr);
    if (completeEvent == nullptr || !m_Holder) return;
    // Built again from the same object and method as in RegisterEvent, since the action added
    // there is not kept.
    CustomAction<> action(SARVO_METHOD(this, SwitchStateInfo::OnCompleteState));
    completeEvent->RemoveListener(action);
}

// The machine may drop this watch while switching: nothing may touch it afterwards.
void SudoStraightStateMachine::SwitchStateInfo::OnCompleteState() { m_StateMachine->GotoNextState(m_StateIndex); }

void SudoStraightStateMachine::StartMachine() {
    if (m_IsRunning) return;
    m_IsRunning = true;
    m_StateIndex = 0;
    // When the states complete at once, the whole run can finish inside this call, and OnEnd then
    // comes before OnStart.
    EnterState();
    OnStart.Invoke();
}

void SudoStraightStateMachine::StopMachine() {
    if (!m_IsRunning) return;
    m_IsRunning = false;
    RemoveWatches();
    const int count = static_cast<int>(m_States.size());
    // With three states, stopping at index 2 moves it to 3, so a next-frame switch still pending
    // from 2 no longer matches.
    if (m_StateIndex == count - 1) {
        m_StateIndex = count;
        OnStop.Invoke();
        OnEnd.Invoke();
    } else {
        OnStop.Invoke();
    }
}

void SudoStraightStateMachine::ResetStateMachine() {
    RemoveWatches();
    // Switch requests carry indices from 0 up, so none matches while this stands.
    m_StateIndex = -1;
}

void SudoStraightStateMachine::GotoNextState(int fromIndex) {
    // A request made for state 1 that arrives when the index is 2 ends here, so it cannot skip
    // state 2.
    if (fromIndex != m_StateIndex) return;  // stale
    RemoveWatches();
    ++m_StateIndex;
    EnterState();
}

void SudoStraightStateMachine::EnterState() {
    if (m_StateIndex < static_cast<int>(m_States.size())) {
        PrepareWatches();
        BeginState();
    } else {
        m_IsRunning = false;
        OnEnd.Invoke();
    }
}

void SudoStraightStateMachine::PrepareWatches() {
    const State& state = m_States[static_cast<size_t>(m_StateIndex)];
    if (state.m_AutoComplete) return;
    // A copy: attaching can call back into scene code that edits the states.
    const std::vector<EventRegisterData> events = state.m_CompleteEvents;
    for (const EventRegisterData& record : events) {
        IMultipleEvent* holder = HolderOf<IMultipleEvent>(record.m_Event);
        if (holder == nullptr || record.m_EventIndex < 0) continue;
        // Listed even if the event index proves too high; it then stays unattached and
        // UnregisterEvent returns early.
        auto& watch = m_SwitchInfos.emplace_back(std::make_unique<SwitchStateInfo>(*this, m_StateIndex));
        m_EachEvents.clear();
        // The stored index is a position in the holder's AddEvents order: 1 on another machine of
        // this type picks OnStop.
        holder->AddEvents(EventList(m_EachEvents));
        if (static_cast<size_t>(record.m_EventIndex) < m_EachEvents.size() &&
            m_EachEvents[static_cast<size_t>(record.m_EventIndex)] != nullptr)
            watch->RegisterEvent(*m_EachEvents[static_cast<size_t>(record.m_EventIndex)],
                                 dynamic_cast<Engine::Object*>(holder));
        m_EachEvents.clear();
    }
}

void SudoStraightStateMachine::BeginState() {
    // Actions may switch the machine or edit m_States, so the index and the actions are held as
    // locals and the size is tested again after the calls.
    const int index = m_StateIndex;
    const std::vector<ActionRegisterData> actions = m_States[static_cast<size_t>(index)].m_Actions;
    for (const ActionRegisterData& record : actions) ActionCalling::ActionCallUtility::Call(record, false);
    if (static_cast<size_t>(index) >= m_States.size() || !m_States[static_cast<size_t>(index)].m_AutoComplete) return;
    // Without the wait the switch nests: the next state is entered from inside this call.
    if (m_SwitchOnNextFrame && GetSceneObject().IsActiveInHierarchy()) StartRoutine(SwitchNextFrame(index));
    else GotoNextState(index);
}

Engine::Routine SudoStraightStateMachine::SwitchNextFrame(int fromIndex) {
    co_await Engine::Wait::NextFrame();
    GotoNextState(fromIndex);
}

void SudoStraightStateMachine::RemoveWatches() {
    // Taken out first: unregistering must not see a list being emptied.
    std::vector<std::unique_ptr<SwitchStateInfo>> watches = std::move(m_SwitchInfos);
    m_SwitchInfos.clear();
    for (auto& watch : watches) watch->UnregisterEvent();
}

void SudoStraightStateMachine::OnEnable() {
    if (m_AutoStart) StartMachine();
}

void SudoStraightStateMachine::OnDisable() {
    if (m_AutoStop) StopMachine();
}

void SudoStraightStateMachine::OnDestroy() {
    RemoveWatches();  // no event may call a machine that is gone
    ActionHolderComponent::OnDestroy();
}

void SudoStraightStateMachine::AddEvents(EventList list) {
    list.Add(&OnStart);
    list.Add(&OnStop);
    list.Add(&OnEnd);
}

void SudoStraightStateMachine::AddActions(ActionList list) {
    list.Add(MakeAction(SARVO_METHOD(this, SudoStraightStateMachine::StartMachine)));
    list.Add(MakeAction(SARVO_METHOD(this, SudoStraightStateMachine::StopMachine)));
}

bool StraightStateMachineIsInState::GetValue() const {
    const SudoStraightStateMachine* machine = m_StateMachine.Get();
    // Number 1 matches index 0, and 0 matches -1, a machine not yet started or reset; with three
    // states, 4 matches a finished run.
    return machine == nullptr || m_StateNumber - 1 == machine->CurrentStateIndex();
}

}  // namespace Tovik::Framework::GenericEventSystem::Sequencing
