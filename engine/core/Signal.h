#pragma once
// Signal<Args...>: a plain list of engine-side callbacks (scene loaded, scene unloaded, ...).
// Connect returns a token for Disconnect. Raising walks a copy, so callbacks may connect or
// disconnect while raised; a callback disconnected during a raise is still called in that raise.
// This is the engine's own notification list; the framework's typed events are separate.
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace Engine {

template <class... Args>
class Signal {
public:
    using Callback = std::function<void(Args...)>;

    uint64_t Connect(Callback callback) {
        uint64_t token = ++m_NextToken;
        m_Slots.emplace_back(token, std::move(callback));
        return token;
    }
    void Disconnect(uint64_t token) {
        std::erase_if(m_Slots, [token](const auto& slot) { return slot.first == token; });
    }
    void Raise(Args... args) const {
        auto slots = m_Slots;
        for (auto& slot : slots) slot.second(args...);
    }
    size_t Count() const { return m_Slots.size(); }
    void Clear() { m_Slots.clear(); }

private:
    std::vector<std::pair<uint64_t, Callback>> m_Slots;
    uint64_t m_NextToken = 0;
};

}  // namespace Engine
