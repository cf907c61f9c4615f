#pragma once
// Registers the timers (NormalTimer, SnappedTimer) and MultipleActivator with the type registry
// under their full names, so scene files can name them. Idempotent; registers the event wiring's
// types first.
namespace Tovik::Framework::Timers {
void RegisterTimerTypes();
}  // namespace Tovik::Framework::Timers
