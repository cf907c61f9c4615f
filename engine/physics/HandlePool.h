#pragma once
// HandlePool<T, Handle>: slots of T named by PhysicsHandle values (index + generation). Records
// never move once made (a deque), so Bullet and Box2D objects may point at them. Freed slots are
// reused last-freed-first with a new generation: same calls, same handles.
#include <cstdint>
#include <deque>
#include <optional>
#include <utility>
#include <vector>

namespace Engine {

template <class T, class Handle>
class HandlePool {
public:
    template <class... A>
    Handle Create(A&&... args) {
        uint32_t slot;
        if (!m_free.empty()) {
            slot = m_free.back();
            m_free.pop_back();
        } else {
            slot = uint32_t(m_slots.size());
            m_order.push_back(&m_slots.emplace_back());
        }
        Slot& s = m_slots[slot];
        s.value.emplace(std::forward<A>(args)...);
        return Handle{slot + 1, s.generation};
    }

    // Null for none, for a stale handle or for a slot out of range.
    T* Get(Handle h) {
        if (h.index == 0 || h.index > m_slots.size()) return nullptr;
        Slot& s = m_slots[h.index - 1];
        return (s.generation == h.generation && s.value) ? &*s.value : nullptr;
    }
    const T* Get(Handle h) const { return const_cast<HandlePool*>(this)->Get(h); }

    void Destroy(Handle h) {
        if (!Get(h)) return;
        Slot& s = m_slots[h.index - 1];
        s.value.reset();
        ++s.generation;
        m_free.push_back(h.index - 1);
    }

    // Calls f(handle, T&) for each live record in slot order.
    template <class F>
    void ForEach(F&& f) {
        for (uint32_t i = 0; i < m_order.size(); ++i) {
            Slot& s = *m_order[i];
            if (s.value) f(Handle{i + 1, s.generation}, *s.value);
        }
    }


private:
    struct Slot {
        std::optional<T> value;
        uint32_t generation = 1;
    };
    std::deque<Slot> m_slots;
    std::vector<Slot*> m_order;  // the slots in order, walked faster than the deque
    std::vector<uint32_t> m_free;
};

}  // namespace Engine
