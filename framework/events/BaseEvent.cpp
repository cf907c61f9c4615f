/*
 * Supplies the refusing defaults of the per-count listener operations and the switches that turn a
 * run-time parameter count into a call of one of them. The switch calls a virtual method, so
 * control lands either in an event's override, which may take the action, or in the default here,
 * which throws with the event's and the action's types in its text. Refusing a raise that nests
 * too deeply is separate: it logs and returns normally.
 */
#include "framework/events/BaseEvent.h"

#include "framework/events/ActionNotSupportedException.h"
#include "framework/events/BaseAction.h"

#include "engine/core/Object.h"
#include "engine/log/Log.h"

#include <fmt/format.h>

namespace Tovik::Framework::GenericEventSystem {

#define SARVO_DEFINE_ADD(n)                                                        \
    void BaseEvent::Add##n##ArgsListener(BaseAction& action) {                     \
        throw ActionNotSupportedException(GetActionUnsupportedAddMessage(action)); \
    }
SARVO_EVENT_ARGS_LISTENERS(SARVO_DEFINE_ADD)
#undef SARVO_DEFINE_ADD
#define SARVO_DEFINE_REMOVE(n)                                                        \
    void BaseEvent::Remove##n##ArgsListener(BaseAction& action) {                     \
        throw ActionNotSupportedException(GetActionUnsupportedRemoveMessage(action)); \
    }
SARVO_EVENT_ARGS_LISTENERS(SARVO_DEFINE_REMOVE)
#undef SARVO_DEFINE_REMOVE

void BaseEvent::AddArgsListener(int count, BaseAction& action) {
    // An action with two parameters passes count 2, so case 2 calls Add2ArgsListener. The cases
    // come from the same macro list as the declarations, so the two cannot drift apart.
    switch (count) {
#define SARVO_CASE_ADD(n)             \
    case n:                           \
        Add##n##ArgsListener(action); \
        return;
        SARVO_EVENT_ARGS_LISTENERS(SARVO_CASE_ADD)
#undef SARVO_CASE_ADD
        default:
            // Reached by a negative count or one above 16.
            throw ActionNotSupportedException(GetActionUnsupportedAddMessage(action));
    }
}

void BaseEvent::RemoveArgsListener(int count, BaseAction& action) {
    switch (count) {
#define SARVO_CASE_REMOVE(n)             \
    case n:                              \
        Remove##n##ArgsListener(action); \
        return;
        SARVO_EVENT_ARGS_LISTENERS(SARVO_CASE_REMOVE)
#undef SARVO_CASE_REMOVE
        default:
            throw ActionNotSupportedException(GetActionUnsupportedRemoveMessage(action));
    }
}

// The format text is a run-time pointer, hence fmt::runtime: its placeholders are checked when the
// message is built, not at compile time.
std::string BaseEvent::GetActionUnsupportedAddMessage(const BaseAction& action) const {
    return fmt::format(fmt::runtime(RegisterNotSpportedMessage), ToString(ArgTypes()), action.RawAction().ToString());
}

std::string BaseEvent::GetActionUnsupportedRemoveMessage(const BaseAction& action) const {
    return fmt::format(fmt::runtime(UnRegisterNotSpportedMessage), ToString(ArgTypes()), action.RawAction().ToString());
}

// Returning does not stop the raise, so the caller must skip the listeners itself.
void BaseEvent::RefuseNestedRaise() const {
    Engine::Log::Error(fmt::format("The event {} of {} was not raised: {} raises were already in progress, nested one in "
                                   "another. Its listeners lead back to raising events without end (a wiring loop?).",
                                   ToString(ArgTypes()), m_Holder ? m_Holder->ToString() : std::string("no known holder"),
                                   kMaxRaiseDepth),
                       m_Holder);
}

}  // namespace Tovik::Framework::GenericEventSystem
