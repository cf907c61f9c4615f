#pragma once
// Global messages: a queue of named messages delivered to handlers once per frame.
//
// - A message kind is a class derived from Message<Self>; its key is the class's simple name
//   (without namespace), set at construction in BaseMessage::name.
// - A MessageHandler is a bound method (or a plain function) taking the message and returning
//   whether it handled it; two handlers are equal when they have the same target and method.
// - GlobalMessageSystem (a component singleton): AttachListener<T>(handler) appends a handler for
//   T's name (refused, returning false, when an equal one is there already; there is no detach);
//   QueueMessage(message) queues it when some handler was ever attached for its name, and drops it
//   (returning false) otherwise; TriggerMessage(message) delivers it at once: the handlers of its
//   name in attach order, until one returns true.
// - Every frame the queue is delivered oldest first. With maxQueueProcessingTime > 0 the frame
//   adds the frame time per message delivered and stops once the total passes the maximum (with
//   the default 0.16667 and 1/60 s frames: 11 messages a frame); with 0 or less the whole queue
//   is delivered. A handler that throws is not guarded here: the exception ends the frame's
//   delivery (the engine logs it) and the rest of the queue waits for the next frame.
#include "framework/events/Callable.h"  // SARVO_METHOD, with which handlers are made
#include "framework/infrastructure/Singletons.h"

#include "engine/core/TypeRegistry.h"

#include <cstring>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

namespace Tovik::Framework::GlobalMessagingSystem {

// The simple name of a class as messages are keyed: "ScoreMessage" for Game::ScoreMessage.
std::string MessageName(const std::type_info& type);
template <class T>
std::string MessageName() {
    return MessageName(typeid(T));
}

class BaseMessage {
public:
    virtual ~BaseMessage() = default;
    // The simple name of the message's own class: its key.
    std::string name;

protected:
    explicit BaseMessage(std::string messageName) : name(std::move(messageName)) {}
};

// The base of a message kind: class ScoreMessage : public Message<ScoreMessage> { ... };
template <class T>
class Message : public BaseMessage {
protected:
    Message() : BaseMessage(MessageName<T>()) {}
};

class MessageHandler {
public:
    using Function = bool (*)(BaseMessage& message);

    // The empty handler (it handles nothing).
    MessageHandler() = default;
    MessageHandler(Function function);  // NOLINT: a plain function stands for a handler
    // A method of the target: MessageHandler(SARVO_METHOD(this, Hud::OnScore)). The name is not
    // kept, so a handler copies without allocating.
    template <class Obj, class C>
        requires std::is_convertible_v<Obj*, C*>
    MessageHandler(Obj* target, bool (C::*method)(BaseMessage&), std::string_view name) {
        using M = bool (C::*)(BaseMessage&);
        static_assert(sizeof(M) <= sizeof(m_Method), "member function pointer larger than expected");
        if constexpr (std::is_polymorphic_v<Obj>) {
            m_Identity = dynamic_cast<const void*>(target);
        } else {
            m_Identity = target;
        }
        m_Object = static_cast<C*>(target);
        m_MethodType = &typeid(M);
        std::memcpy(m_Method, &method, sizeof(M));
        m_Invoker = [](const MessageHandler& self, BaseMessage& message) {
            M bound;
            std::memcpy(&bound, self.m_Method, sizeof(M));
            return (static_cast<C*>(self.m_Object)->*bound)(message);
        };
    }

    bool IsEmpty() const { return m_Invoker == nullptr && m_Function == nullptr; }
    // Calls the handler; an empty one returns false.
    bool operator()(BaseMessage& message) const;

    friend bool operator==(const MessageHandler& a, const MessageHandler& b);

private:
    const void* m_Identity = nullptr;
    void* m_Object = nullptr;
    const std::type_info* m_MethodType = nullptr;
    alignas(alignof(std::max_align_t)) unsigned char m_Method[3 * sizeof(void*)] = {};
    bool (*m_Invoker)(const MessageHandler& self, BaseMessage& message) = nullptr;
    Function m_Function = nullptr;
};

class GlobalMessageSystem : public Singletons::ComponentSingleton<GlobalMessageSystem> {
public:
    static constexpr const char* NoMessageTypeMessage = "MessagingSystem: AttachListener failed due to no message type specified";

    template <class T>
    bool AttachListener(MessageHandler handler) {
        return AttachListener(MessageName<T>(), std::move(handler));
    }
    // By message name; an empty name logs NoMessageTypeMessage and returns false.
    bool AttachListener(std::string_view messageName, MessageHandler handler);
    bool QueueMessage(std::unique_ptr<BaseMessage> message);
    void TriggerMessage(BaseMessage& message);

    size_t QueuedMessageCount() const { return m_MessageQueue.size(); }

    // Seconds of frame time a frame may spend delivering messages; 0 or less: no limit.
    float maxQueueProcessingTime = 0.16667f;

    static void RegisterFields(Engine::FieldList<GlobalMessageSystem>& f) {
        f.Add("m_KeepAcrossScenes", &GlobalMessageSystem::m_KeepAcrossScenes)
            .Add("maxQueueProcessingTime", &GlobalMessageSystem::maxQueueProcessingTime);
    }

protected:
    void OnFrame() override;

private:
    std::map<std::string, std::vector<MessageHandler>, std::less<>> m_Listeners;
    std::deque<std::unique_ptr<BaseMessage>> m_MessageQueue;
};

}  // namespace Tovik::Framework::GlobalMessagingSystem
