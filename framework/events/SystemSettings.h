#pragma once
// Settings of the event model, fixed for the whole run (nothing in the game changes them; tests do).
#include <climits>

namespace Tovik::Framework::GenericEventSystem {

class SystemSettings {
public:
    // True: each listener is called inside a guard, and what it throws is logged, not passed on.
    static inline bool m_CatchExceptions = true;

    // The capacity an event's listener list is created with (on its first listener).
    static int InitialEventSize() { return m_InitialEventSize; }
    // Clamped to 1 .. INT_MAX.
    static void SetInitialEventSize(int value) { m_InitialEventSize = value < 1 ? 1 : value; }

private:
    static inline int m_InitialEventSize = 2;
};

}  // namespace Tovik::Framework::GenericEventSystem
