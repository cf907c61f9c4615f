#pragma once
// BaseEvent: what every event offers to code that knows neither its arguments nor the action's
// parameters (stored wiring, which names events and actions by position).
//
// Attaching dispatches twice: AddListener(action) calls action.AddToEvent(event), and an action
// with k parameters calls back AddkArgsListener(action). Here every one of those refuses with
// ActionNotSupportedException; an event overrides the counts it can take (0 .. its own argument
// count). Removal is the same with the Remove operations. The virtual operations are declared in
// their fixed slot order.
#include "framework/events/ArgTypeList.h"

#include <string>

namespace Engine {
class Object;
}

namespace Tovik::Framework::GenericEventSystem {

class BaseAction;

#define SARVO_EVENT_ARGS_LISTENERS(X) \
    X(0) X(1) X(2) X(3) X(4) X(5) X(6) X(7) X(8) X(9) X(10) X(11) X(12) X(13) X(14) X(15) X(16)

class BaseEvent {
public:
    static constexpr const char* RegisterNotSpportedMessage =
        "CustomEvent of type {0} does not support registering action: {1}";
    static constexpr const char* UnRegisterNotSpportedMessage =
        "CustomEvent of type {0} does not support unregistering action: {1}";

    virtual ~BaseEvent() = default;

    // The event's argument types ([void] for the parameterless event).
    virtual const ArgTypeList* ArgTypes() const = 0;
    virtual void AddListener(BaseAction& action) = 0;
    virtual void RemoveListener(BaseAction& action) = 0;
    virtual void RemoveAllListeners() = 0;

#define SARVO_DECLARE_ADD(n) virtual void Add##n##ArgsListener(BaseAction& action);
    SARVO_EVENT_ARGS_LISTENERS(SARVO_DECLARE_ADD)
#undef SARVO_DECLARE_ADD
#define SARVO_DECLARE_REMOVE(n) virtual void Remove##n##ArgsListener(BaseAction& action);
    SARVO_EVENT_ARGS_LISTENERS(SARVO_DECLARE_REMOVE)
#undef SARVO_DECLARE_REMOVE

    // The Add/Remove operation for `count` parameters (0 .. 16), as actions call back.
    void AddArgsListener(int count, BaseAction& action);
    void RemoveArgsListener(int count, BaseAction& action);

    // The refusal messages: {0} the event's ArgTypes, {1} the action's RawAction.
    std::string GetActionUnsupportedAddMessage(const BaseAction& action) const;
    std::string GetActionUnsupportedRemoveMessage(const BaseAction& action) const;

    // The object holding this event, as stored wiring found it (IMultipleEvent::AddEvents); null
    // for an event never wired. It names the event in messages.
    const Engine::Object* Holder() const { return m_Holder; }
    void SetHolder(const Engine::Object* holder) { m_Holder = holder; }

    // Raises nest (a listener raises another event, or the same one): at most this many are in
    // progress on one thread, every event's counted together. A raise beyond it is refused with
    // an error naming the event's holder and calls no listener, so a wiring loop (an event whose
    // listeners lead back to raising it) ends instead of overflowing the stack.
    static constexpr int kMaxRaiseDepth = 64;

protected:
    BaseEvent() = default;
    BaseEvent(const BaseEvent&) = default;
    BaseEvent& operator=(const BaseEvent&) = default;

    // The raises in progress on this thread (every event's).
    static inline constinit thread_local int t_RaiseDepth = 0;
    // Logs the refusal of a raise nested past kMaxRaiseDepth.
    [[gnu::cold, gnu::noinline]] void RefuseNestedRaise() const;

private:
    const Engine::Object* m_Holder = nullptr;
};

}  // namespace Tovik::Framework::GenericEventSystem
