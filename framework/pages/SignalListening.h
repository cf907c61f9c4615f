#pragma once
// SignalListening: one callback connected to an engine signal of another component (a button's
// click, a scroll view's position), for as long as the listener wants it. Start connects (after
// stopping a previous one; nothing for a null source), Stop disconnects from the source if it is
// still there.
#include "engine/core/Object.h"
#include "engine/core/Signal.h"

#include <cstdint>
#include <functional>
#include <utility>

namespace Tovik::Framework::UI {

template <class Source, class... Args>
class SignalListening {
public:
    using Member = Engine::Signal<Args...> Source::*;

    void Start(Source* source, Member signal, std::function<void(Args...)> callback) {
        Stop();
        if (!source) return;
        m_Source = source;
        m_Signal = signal;
        m_Token = (source->*signal).Connect(std::move(callback));
    }
    void Stop() {
        if (Source* source = m_Source.Get()) (source->*m_Signal).Disconnect(m_Token);
        m_Source = nullptr;
    }

private:
    Engine::Ref<Source> m_Source;
    Member m_Signal = nullptr;
    uint64_t m_Token = 0;
};

}  // namespace Tovik::Framework::UI
