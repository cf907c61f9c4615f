/*
 * Keeps handlers by message name and delivers messages to them, at once through TriggerMessage or
 * from a queue that OnFrame drains through the same path. Delivery goes in attach order and ends
 * at the first handler that returns true.
 */
#include "framework/assetevents/GlobalMessageSystem.h"

#include "framework/events/TypeName.h"

#include "engine/core/Time.h"
#include "engine/log/Log.h"

namespace Tovik::Framework::GlobalMessagingSystem {

std::string MessageName(const std::type_info& type) {
    std::string name = GenericEventSystem::DemangledName(type);
    // Drop template arguments, then the namespaces and enclosing classes.
    if (size_t angle = name.find('<'); angle != std::string::npos) name.erase(angle);
    // Relies on the template arguments being gone: Game::Box<Other::Item> is now Game::Box and
    // yields Box, where the last "::" of the full name would have yielded "Item>".
    if (size_t colon = name.rfind("::"); colon != std::string::npos) name.erase(0, colon + 2);
    return name;
}

MessageHandler::MessageHandler(Function function) : m_Function(function) {}

bool MessageHandler::operator()(BaseMessage& message) const {
    if (m_Invoker) return m_Invoker(*this, message);
    if (m_Function) return m_Function(message);
    return false;
}

bool operator==(const MessageHandler& a, const MessageHandler& b) {
    if (a.m_Function != b.m_Function || a.m_Identity != b.m_Identity) return false;
    if ((a.m_MethodType == nullptr) != (b.m_MethodType == nullptr)) return false;
    if (a.m_MethodType && *a.m_MethodType != *b.m_MethodType) return false;
    // Unused bytes of m_Method stay zero, so comparing the whole buffer is sound, also for plain
    // functions.
    return std::memcmp(a.m_Method, b.m_Method, sizeof(a.m_Method)) == 0;
}

bool GlobalMessageSystem::AttachListener(std::string_view messageName, MessageHandler handler) {
    if (messageName.empty()) {
        Engine::Log::Error(NoMessageTypeMessage, this);
        return false;
    }
    auto it = m_Listeners.find(messageName);
    if (it == m_Listeners.end()) it = m_Listeners.emplace(std::string(messageName), std::vector<MessageHandler>()).first;
    for (const MessageHandler& attached : it->second)
        if (attached == handler) return false;
    it->second.push_back(std::move(handler));
    return true;
}

bool GlobalMessageSystem::QueueMessage(std::unique_ptr<BaseMessage> message) {
    // A message nobody has attached for is destroyed here instead of waiting in the queue.
    if (!message || m_Listeners.find(message->name) == m_Listeners.end()) return false;
    m_MessageQueue.push_back(std::move(message));
    return true;
}

void GlobalMessageSystem::TriggerMessage(BaseMessage& message) {
    // The iterator survives handlers that attach under new names, as inserting into a std::map
    // invalidates none.
    auto it = m_Listeners.find(message.name);
    if (it == m_Listeners.end()) return;
    // By index and with a copy of each handler: a handler may attach others meanwhile.
    for (size_t i = 0; i < it->second.size(); ++i) {
        MessageHandler handler = it->second[i];
        if (handler(message)) return;
    }
}

void GlobalMessageSystem::OnFrame() {
    float total = 0;
    while (!m_MessageQueue.empty()) {
        // Checked before each delivery, so the first message always goes out. A limit of 0.05 with
        // 0.02 s frames delivers three: the totals run 0.02, 0.04, 0.06.
        if (maxQueueProcessingTime > 0 && total > maxQueueProcessingTime) return;
        std::unique_ptr<BaseMessage> message = std::move(m_MessageQueue.front());
        // Popped before delivery, so a handler that throws does not get the same message again
        // next frame.
        m_MessageQueue.pop_front();
        TriggerMessage(*message);
        if (maxQueueProcessingTime > 0) total += Engine::Time::DeltaTime();
    }
}

}  // namespace Tovik::Framework::GlobalMessagingSystem
