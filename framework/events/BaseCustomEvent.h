#pragma once
// BaseCustomEvent<TAction, TArgs>: the listener list and the raising walk shared by every event.
// TAction is the event's callable signature (a TypedCallable), TArgs the argument pack passed from
// raising to each call.
//
// The contract of the list (m_ActionList):
// - It is absent until the first listener is added, then made with capacity
//   SystemSettings::InitialEventSize() and kept for the event's life (RemoveAllListeners empties it).
// - Adding appends, with no check for duplicates. Removing walks from the last index down to 0 and
//   removes every entry equal to the given reference.
// - Raising walks by index from the top (count - 1) down to 0, reading the entry at each index
//   when it gets there, and calls each entry whose Action is not empty: listeners run newest first.
//   A listener added during a raise lands above the walk and is first called at the next raise;
//   a listener that removes itself, or any entry at or above the current index, does not disturb
//   the rest of the walk. Entries removed below the current index, or a list cleared, shorten the
//   walk: an index that is no longer valid is skipped. Raising allocates nothing.
// - Each entry is kept alive while it is being called, so a listener may remove itself and still
//   throw (its exception is logged with its name): entries removed during a raise are retired and
//   released when the outermost raise of this event ends.
// - A raise nested inside kMaxRaiseDepth others on the thread is refused (BaseEvent).
// - With SystemSettings::m_CatchExceptions each call is guarded: what a listener throws is logged
//   and the walk goes on; without it the exception leaves the raise and older entries are not called.
#include "framework/events/ActionNotSupportedException.h"
#include "framework/events/ArgumentText.h"
#include "framework/events/BaseAction.h"
#include "framework/events/BaseCustomAction.h"
#include "framework/events/BaseEvent.h"
#include "framework/events/CustomAction.h"
#include "framework/events/IActionReference.h"
#include "framework/events/SystemSettings.h"

#include "engine/core/Exceptions.h"
#include "engine/log/Log.h"

#include <fmt/format.h>

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Tovik::Framework::GenericEventSystem {

inline constexpr const char* kListenerExceptionMessage =
    "Exception was caught by generic event system while invoking event. Event type: {0}, Problematic action: "
    "method `{1}` of `{2}` with {3}.\n===Exception: {4}";

template <class TAction, class TArgs>
class BaseCustomEvent : public BaseEvent {
public:
    using Reference = IActionReference<TAction>;
    using ReferencePtr = std::shared_ptr<Reference>;

    // Dispatch on the action's parameter count (see BaseEvent).
    void AddListener(BaseAction& action) override { action.AddToEvent(*this); }
    void RemoveListener(BaseAction& action) override { action.RemoveFromEvent(*this); }
    void RemoveAllListeners() override {
        if (!m_ActionList) return;
        if (m_Raising > 0) {
            for (Entry& entry : *m_ActionList) m_Retired.push_back(std::move(entry.reference));
        }
        m_ActionList->clear();
    }

    // Added virtual operations in their fixed slot order.
    // A new action of the event's own signature around `action`.
    virtual std::shared_ptr<BaseCustomAction<TAction>> GetCustomAction(const TAction& action) const = 0;
    // Calls one listener with the packed arguments (guarded per SystemSettings::m_CatchExceptions).
    virtual void InvokeEvent(const Reference& entry, const TArgs& args) = 0;

    // Appends the reference (an action of this signature or a converter).
    void AddListener(ReferencePtr reference) {
        if (!reference) throw Engine::ArgumentNullException("reference");
        if (!m_ActionList) {
            m_ActionList.emplace();
            m_ActionList->reserve(static_cast<size_t>(SystemSettings::InitialEventSize()));
        }
        const TAction& action = reference->Action();
        m_ActionList->push_back(Entry{std::move(reference), &action, action.DirectInvoker(), action.Raw().Bound()});
    }
    // Removes every entry equal to the reference.
    void RemoveListener(const Reference& reference) {
        if (!m_ActionList) return;
        for (size_t i = m_ActionList->size(); i-- > 0;) {
            if (!(*m_ActionList)[i].reference->Equals(&reference)) continue;
            if (m_Raising > 0) m_Retired.push_back(std::move((*m_ActionList)[i].reference));
            m_ActionList->erase(m_ActionList->begin() + static_cast<std::ptrdiff_t>(i));
        }
    }
    // An action object of this signature as the reference (this overload also settles the choice
    // between the two above for such an object).
    void RemoveListener(BaseCustomAction<TAction>& action) { RemoveListener(static_cast<const Reference&>(action)); }
    // The same with a new action of this signature around the callable.
    void AddListener(const TAction& action) { AddListener(ReferencePtr(GetCustomAction(action))); }
    void RemoveListener(const TAction& action) { RemoveListener(*GetCustomAction(action)); }
    // A method of the target, as a new action with the method's own parameters (so it may take
    // fewer than the event has): event.AddListener(SARVO_METHOD(this, Door::Open)).
    template <class Obj, class M>
    void AddListener(Obj* target, M method, std::string_view name) {
        auto action = MakeAction(target, method, name);
        AddListener(static_cast<BaseAction&>(*action));
    }
    template <class Obj, class M>
    void RemoveListener(Obj* target, M method, std::string_view name) {
        auto action = MakeAction(target, method, name);
        RemoveListener(static_cast<BaseAction&>(*action));
    }

    // Attaches an action of the event's own parameter count: its RawAction cast to TAction, wrapped
    // anew (the given object is not kept). A callable that does not fit is refused.
    void AddCorrespondingCustomAction(BaseAction& action) {
        TAction typed;
        if (!TAction::Cast(action.RawAction(), typed)) {
            throw ActionNotSupportedException(GetActionUnsupportedAddMessage(action));
        }
        AddListener(typed);
    }
    void RemoveCorrespondingCustomAction(BaseAction& action) {
        TAction typed;
        if (!TAction::Cast(action.RawAction(), typed)) {
            throw ActionNotSupportedException(GetActionUnsupportedRemoveMessage(action));
        }
        RemoveListener(typed);
    }

    // The raising walk (see the contract above), each listener called through InvokeEvent.
    void InvokeEvents(const TArgs& args) {
        Walk([this, &args](const Entry& entry) {
            if (entry.direct == nullptr && entry.action->IsEmpty()) return;
            InvokeEvent(*entry.reference, args);
        });
    }

    // Logs a listener's exception at error level, with the listener's target as context when it
    // is an engine object.
    void LogException(const Reference& entry, const std::exception* exception) const {
        Write(entry, "no event arguments", exception);
    }
    void LogException(const Reference& entry, const TArgs& args, const std::exception* exception) const {
        if constexpr (requires { args.Text(); }) {
            Write(entry, "event arguments {" + args.Text() + "}", exception);
        } else {
            Write(entry, "no event arguments", exception);
        }
    }

    // Inspection.
    bool HasActionList() const { return m_ActionList.has_value(); }
    size_t ListenerCount() const { return m_ActionList ? m_ActionList->size() : 0; }
    size_t ActionListCapacity() const { return m_ActionList ? m_ActionList->capacity() : 0; }
    const Reference* ListenerAt(size_t index) const {
        return m_ActionList && index < m_ActionList->size() ? (*m_ActionList)[index].reference.get() : nullptr;
    }

protected:
    // An entry with what a raise reads of it, taken when it is added (an entry's callable never
    // changes): its Action(), and that callable's direct invoker and bound method, kept here so
    // that raising reads the list and not each entry's own object.
    struct Entry {
        ReferencePtr reference;
        const TAction* action;
        typename TAction::Direct direct;
        Callable::BoundMethod bound;
    };

    // The raising walk: invokeOne(entry) calls one listener (CustomEvent passes its own, which
    // calls the common listener straight through entry.direct, with no virtual call). Inlined into
    // the raise, so a raise with nothing changing during it costs the list check, the nesting
    // count and, per listener, the guarded call and one look at the list's size.
    // The entry lies in the list, which the listener may grow: invokeOne reads what it needs of
    // it before the listener runs (the direct invoker reads `bound` first) and not after. The
    // entry is not copied (no reference count per call): one removed during the raise is retired
    // until the raise ends.
    template <class InvokeOne>
    [[gnu::always_inline]] void Walk(const InvokeOne& invokeOne) {
        if (!m_ActionList) return;
        size_t index = m_ActionList->size();
        if (index == 0) return;
        const int depth = t_RaiseDepth;
        if (depth >= kMaxRaiseDepth) [[unlikely]] {
            RefuseNestedRaise();
            return;
        }
        const RaiseScope raising(*this, depth);
        do {
            --index;
            invokeOne((*m_ActionList)[index]);
            // Indexes beyond a list the listener shortened are skipped.
            const size_t count = m_ActionList->size();
            if (index > count) [[unlikely]] index = count;
        } while (index != 0);
    }

    // Calls one entry inside the guard. The guard costs nothing until something is thrown (the
    // try is free; the setting is read only then): with SystemSettings::m_CatchExceptions off
    // the exception goes on unchanged, as if there were no guard, and older entries are not called.
    template <class Call>
    [[gnu::always_inline]] void Guarded(const Reference& entry, const TArgs& args, const Call& call) {
        try {
            call();
        } catch (const std::exception& exception) {
            Caught(entry, args, &exception);
        } catch (...) {
            Caught(entry, args, nullptr);
        }
    }

    std::optional<std::vector<Entry>> m_ActionList;

private:
    // Counts the raises in progress, of this event (the last one to end releases the retired
    // entries) and of all on the thread (the nesting limit). The thread's count is put back to the
    // value it had, as raises nest strictly: a store, where a decrement would read it again (that
    // read-modify-write cost the one-listener raise a fifth of its time).
    struct RaiseScope {
        RaiseScope(BaseCustomEvent& event, int depth) : m_Event(event), m_Depth(depth) {
            ++m_Event.m_Raising;
            t_RaiseDepth = depth + 1;
        }
        ~RaiseScope() {
            t_RaiseDepth = m_Depth;
            if (--m_Event.m_Raising == 0 && !m_Event.m_Retired.empty()) [[unlikely]] m_Event.ReleaseRetired();
        }
        RaiseScope(const RaiseScope&) = delete;
        RaiseScope& operator=(const RaiseScope&) = delete;
        BaseCustomEvent& m_Event;
        const int m_Depth;
    };

    // Entries removed while a raise is in progress, kept alive until it ends.
    std::vector<ReferencePtr> m_Retired;
    int m_Raising = 0;

    // Called from inside the guard's handler, so `throw;` passes the caught exception on.
    [[gnu::noinline, gnu::cold]] void Caught(const Reference& entry, const TArgs& args,
                                             const std::exception* exception) const {
        if (!SystemSettings::m_CatchExceptions) throw;
        LogException(entry, args, exception);
    }
    [[gnu::noinline, gnu::cold]] void ReleaseRetired() { m_Retired.clear(); }

    void Write(const Reference& entry, const std::string& argumentsClause, const std::exception* exception) const {
        const Callable& inner = entry.InternalAction();
        const Callable& shown = inner.IsEmpty() ? entry.Action().Raw() : inner;
        std::string message =
            fmt::format(fmt::runtime(kListenerExceptionMessage), TAction::TypeName(), shown.MethodName(),
                        shown.TargetText(), argumentsClause, ExceptionText(exception));
        Engine::Log::Error(message, shown.TargetObject());
    }
};

}  // namespace Tovik::Framework::GenericEventSystem
